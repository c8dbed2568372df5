/*
 * Tracks the channel search model. take turns each edit of the field into a step; begin and finish
 * move the phase through searching to an answered outcome; ticks record picks followed during this
 * search. The caller runs the wait and the request between a start step and finish.
 */
#include "TelvaneCore/Roster/ChannelSearchState.h"

#include "TelvaneCore/Roster/ChannelSearch.h"

namespace telvane {

ChannelSearchPhase ChannelSearchPhase::answered(const std::optional<std::vector<ChannelPick>>& answer) {
    if (!answer) return {Kind::unavailable, {}};
    // No list means no readable answer (unavailable); an empty list means the site found nothing
    // (noMatch).
    if (answer->empty()) return {Kind::noMatch, {}};
    return {Kind::found, *answer};
}

std::string_view ChannelSearchPhase::statusLine() const {
    switch (kind) {
        case Kind::searching: return "Searching…";
        case Kind::noMatch: return "No channels by that name";
        case Kind::unavailable: return "Search unavailable — paste a @handle or URL instead";
        case Kind::found:
        case Kind::idle: break;
    }
    return {};
}

ChannelSearchState::Step ChannelSearchState::take(std::string_view typed) {
    ChannelSearch::Plan plan = ChannelSearch::plan(typed);
    if (plan.kind != ChannelSearch::Plan::Kind::search) {
        reset();
        return Step::reset;
    }
    // Typing "lofi" then "lofi " trims to the same query, so nothing restarts.
    if (asked_ == plan.query) return Step::same;
    // The phase stays: what was shown remains through the wait.
    asked_ = std::move(plan.query);
    // A new query forgets the ticks of the previous one.
    clearTicks();
    return Step::start;
}

bool ChannelSearchState::reset() {
    asked_.reset();
    clearTicks();
    // The query and ticks are cleared either way; the result says only whether the phase itself
    // changed.
    if (phase_.kind == ChannelSearchPhase::Kind::idle) return false;
    phase_ = ChannelSearchPhase::idle();
    return true;
}

bool ChannelSearchState::clearTicks() {
    if (justTicked_.empty()) return false;
    justTicked_.clear();
    return true;
}

bool ChannelSearchState::isFollowed(const ChannelPick& pick, const std::set<std::string>& rosterKeys) const {
    // A ticked id counts as followed before the roster holds it.
    return justTicked_.contains(pick.channelId) || pick.isFollowed(rosterKeys);
}

}  // namespace telvane

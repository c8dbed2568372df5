/*
 * Builds the channels page from an OnboardingSelection, a query and the sign-in state. make lists
 * an added section of picks and typed channels when there is no query, then every starter section
 * that matches the query. When a query matches nothing, it uses submit to choose between an add
 * button and site results. Each row carries the starter, pick or typed text that toggle later
 * hands back to the selection. The select-all, counter, footer and import fields come from the
 * selection and the sign-in flag.
 */
#include "TelvaneCore/Onboarding/ChannelsPageState.h"

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneCore/Roster/ChannelSearch.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// Headings keep the default heading kind and hold no starter, pick or typed value, so toggle does
// nothing for them.
ChannelChoiceItem heading(std::string key, std::string_view label) {
    ChannelChoiceItem item;
    item.key = std::move(key);
    item.title = OnboardingTexts::sectionHeading(label);
    return item;
}

}  // namespace

bool ChannelsPageState::queryPresent(std::string_view query) { return !text::trimmedBlanks(query).empty(); }

bool ChannelsPageState::resetsSearch(const OnboardingSelection& selection, std::string_view query) {
    // True while any starter section matches. A query that normalizes to empty makes matching
    // return every section, so the result is then true whenever sections exist.
    return !selection.matching(query).empty();
}

ChannelsPageState ChannelsPageState::make(const OnboardingSelection& selection, std::string_view query, bool signedIn) {
    ChannelsPageState state;
    state.hasQuery = queryPresent(query);
    using Kind = ChannelChoiceItem::Kind;
    // The added section appears ahead of the starters only when there is no query and at least one
    // pick or typed channel exists.
    if (!state.hasQuery && (!selection.extras().empty() || !selection.typed().empty())) {
        state.items.push_back(heading("added", OnboardingTexts::addedSection));
        for (const auto& pick : selection.extras()) {
            ChannelChoiceItem row;
            row.kind = Kind::picked;
            // Keys are prefixed by row kind, so a pick, a typed entry and a starter with the same
            // text still get distinct keys. Starter keys also carry the group id, since one handle
            // can sit in several sections.
            row.key = "pick:" + pick.channelId;
            row.title = pick.title;
            row.handle = pick.displayHandle().value_or("");
            row.initials = OnboardingTexts::initials(pick.title);
            row.ticked = selection.isTicked(pick);
            row.locked = selection.isLocked(pick);
            row.pick = pick;
            state.items.push_back(std::move(row));
        }
        for (const auto& typed : selection.typed()) {
            ChannelChoiceItem row;
            row.kind = Kind::typed;
            row.key = "typed:" + typed;
            row.title = typed;
            // A typed text shaped like a channel id shows the label Channel id instead of a
            // handle.
            row.handle = isChannelIdShape(typed) ? "Channel id" : FollowedChannel::displayHandle(typed);
            row.initials = OnboardingTexts::initials(typed);
            row.ticked = selection.isTicked(std::string_view(typed));
            row.locked = selection.isLocked(std::string_view(typed));
            row.typed = typed;
            state.items.push_back(std::move(row));
        }
    }
    // With no query this is every section; with a query, only sections holding a matching channel,
    // each cut down to its matches.
    const auto sections = selection.matching(query);
    for (const auto& section : sections) {
        state.items.push_back(heading("section:" + section.groupId, section.label));
        for (const auto& channel : section.channels) {
            ChannelChoiceItem row;
            row.kind = Kind::starter;
            row.key = "starter:" + section.groupId + "/" + channel.handle;
            row.title = channel.title;
            row.handle = FollowedChannel::displayHandle(channel.handle);
            row.initials = OnboardingTexts::initials(channel.title);
            row.ticked = selection.isTicked(channel);
            row.locked = selection.isLocked(channel);
            row.starter = channel;
            state.items.push_back(std::move(row));
        }
    }
    // Only a present query that matches no starter gets a search block. If submit turns the query
    // into a handle, the page offers to add it; anything else, including a query submit treats as
    // nothing, shows site results.
    if (state.hasQuery && sections.empty()) {
        const Submit submitted = submit(query);
        if (submitted.kind == Submit::Kind::addTyped) {
            state.searchBlock = SearchBlock::addButton;
            state.addTitle = OnboardingTexts::addButton(submitted.text);
        } else {
            state.searchBlock = SearchBlock::results;
        }
    }
    state.selectAll = selection.selectAllState();
    state.selectAllTarget = selection.selectAllTarget();
    // setAll acts on every row key, not only the rows a query shows, so select all is offered only
    // when there is no query.
    state.selectAllEnabled = !state.hasQuery;
    const int selected = selection.selectedCount();
    state.counter = OnboardingTexts::counter(selected, selection.totalCount());
    // The footer shows only when no row is selected.
    state.footerVisible = selected == 0;
    state.showsImport = signedIn;
    return state;
}

ChannelsPageState::Submit ChannelsPageState::submit(std::string_view query) {
    // The plan from ChannelSearch decides. nothing yields an empty Submit, search passes the raw
    // query on, and direct becomes addTyped only if WatchList parses a channel from the query.
    const auto plan = ChannelSearch::plan(query);
    switch (plan.kind) {
        case ChannelSearch::Plan::Kind::nothing: return {};
        case ChannelSearch::Plan::Kind::search: return {Submit::Kind::search, std::string(query)};
        case ChannelSearch::Plan::Kind::direct:
            if (const auto channel = WatchList::parseOne(query)) return {Submit::Kind::addTyped, channel->handle};
            return {};
    }
    return {};
}

void ChannelsPageState::toggle(OnboardingSelection& selection, const ChannelChoiceItem& item) {
    // Locked rows never change. Whichever optional value is set picks the selection overload, and
    // the typed text is used only for typed rows.
    if (item.locked) return;
    if (item.starter) {
        selection.toggle(*item.starter);
    } else if (item.pick) {
        selection.toggle(*item.pick);
    } else if (item.kind == ChannelChoiceItem::Kind::typed) {
        selection.toggle(std::string_view(item.typed));
    }
}

}  // namespace telvane

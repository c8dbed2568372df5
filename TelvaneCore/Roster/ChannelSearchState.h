#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Roster/ChannelPick.h"

namespace telvane {

// What a channel search shows: its outcome, or that it is waiting or working.
struct ChannelSearchPhase {
    enum class Kind { found, idle, searching, noMatch, unavailable };
    Kind kind = Kind::idle;
    std::vector<ChannelPick> picks;  // found only, never empty there

    static ChannelSearchPhase idle() { return {}; }
    static ChannelSearchPhase searching() { return {Kind::searching, {}}; }
    // No list: no readable answer came back; an empty list: the site found nothing.
    static ChannelSearchPhase answered(const std::optional<std::vector<ChannelPick>>& answer);

    // The one line shown while no rows are; empty in idle and found.
    std::string_view statusLine() const;

    bool operator==(const ChannelSearchPhase&) const = default;
};

// The search model's state and its steps, without the wait or the request:
// the caller runs the debounce and the search and reports back here.
class ChannelSearchState {
public:
    enum class Step {
        reset,  // nothing to look up: the state went back to idle
        same,   // the query already asked: nothing changes
        start,  // a new query (`asked`): wait, then search
    };

    // Typed text, on every change of the field.
    Step take(std::string_view typed);
    // The wait ended: the phase becomes searching.
    void begin() { phase_ = ChannelSearchPhase::searching(); }
    void finish(const std::optional<std::vector<ChannelPick>>& answer) { phase_ = ChannelSearchPhase::answered(answer); }
    // Back to idle, forgetting the query and the ticks. True when the phase changed.
    bool reset();
    // True when there were ticks.
    bool clearTicks();
    // True when the pick was not ticked before.
    bool tick(const std::string& channelId) { return justTicked_.insert(channelId).second; }

    // Ticked just now, or already in the roster under its handle or id.
    bool isFollowed(const ChannelPick& pick, const std::set<std::string>& rosterKeys) const;

    const ChannelSearchPhase& phase() const { return phase_; }
    const std::set<std::string>& justTicked() const { return justTicked_; }
    const std::optional<std::string>& asked() const { return asked_; }
    // The picks of a found phase, else none.
    const std::vector<ChannelPick>& picks() const { return phase_.picks; }

private:
    ChannelSearchPhase phase_;
    std::set<std::string> justTicked_;
    std::optional<std::string> asked_;
};

}  // namespace telvane

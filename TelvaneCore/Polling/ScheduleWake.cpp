/*
 * Decides, for a channel whose newest stream is scheduled, which of three phases it is in relative
 * to the start and how soon to poll it. `state` narrows a snapshot down to a dated, unexpired,
 * upcoming stream that has no waiting-room stamp, and tags it with `phase`. `pollDelay` turns the
 * start and now into the next row delay. `backstopDue` says when a fresh discovery should confirm
 * the schedule, and `describe` renders the state as text. Every function works only from its
 * arguments and the fixed lead, grace and backstop constants.
 */
#include "TelvaneCore/Polling/ScheduleWake.h"

#include <algorithm>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Polling/PollPolicy.h"

namespace telvane::ScheduleWake {

namespace {

// A late stream is looked at as often as a live one.
constexpr double latePollDelay = PollPolicy::liveInterval;

}  // namespace

// With wakeLead 300 and lateGrace 1800: a start 400 s away is asleep, 100 s away is awake, 1000 s
// past is still awake, and exactly 1800 s past is already late.
Phase phase(Date start, Date now) {
    const double untilStart = start - now;
    if (untilStart > wakeLead) return Phase::asleep;
    if (untilStart > -lateGrace) return Phase::awake;
    return Phase::late;
}

std::optional<State> state(const LiveSnapshot& snapshot, Date now) {
    if (classify(snapshot, now) != StreamPhase::upcoming) return std::nullopt;
    if (!snapshot.videoId) return std::nullopt;
    // Waiting-room streams have no real start to wake for.
    if (snapshot.upcomingSince) return std::nullopt;
    if (isExpiredUpcoming(snapshot, now)) return std::nullopt;
    if (!snapshot.scheduledStart) return std::nullopt;
    return State{phase(*snapshot.scheduledStart, now), *snapshot.scheduledStart};
}

double pollDelay(Date start, Date now) {
    const double untilStart = start - now;
    switch (phase(start, now)) {
        case Phase::asleep: {
            // The tier widens with distance: more than 7200 s away polls every 900 s, more than
            // 1800 s away every 300 s, and anything nearer every 60 s.
            const double tier = untilStart > PollPolicy::farUpcomingThreshold   ? PollPolicy::farUpcomingInterval
                                : untilStart > PollPolicy::midUpcomingThreshold ? PollPolicy::midUpcomingInterval
                                                                                : PollPolicy::nearUpcomingInterval;
            // Capping at untilStart - wakeLead makes the next poll land on the wake time. For
            // example, a start 320 s away gives min(20, 60) = 20, while 310 s away gives 10, which
            // is raised to the 15 s floor.
            return std::max(std::min(untilStart - wakeLead, tier), PollPolicy::imminentInterval);
        }
        case Phase::awake: return PollPolicy::imminentInterval;
        case Phase::late: return latePollDelay;
    }
    // Reached only for a Phase value outside the three enumerators.
    return latePollDelay;
}

bool backstopDue(const std::optional<State>& state, std::optional<Date> lastDiscover, bool alertsEnabled, Date now) {
    if (!state) return false;
    if (!lastDiscover) return true;
    const double elapsed = now - *lastDiscover;
    // A last discovery stamped after now (the clock was set back) counts as due.
    if (elapsed < 0) return true;
    const double base = alertsEnabled ? PollPolicy::alertingDiscoverInterval : PollPolicy::discoverInterval;
    // A late stream waits only the base interval. An asleep or awake one waits at least 900 s:
    // that is 900 s with alerts (base 120) and 1800 s without.
    const double wait = state->phase == Phase::late ? base : std::max(base, backstopInterval);
    return elapsed >= wait;
}

std::string describe(const std::optional<State>& state) {
    if (!state) return "no schedule";
    switch (state->phase) {
        case Phase::asleep:
            return "asleep until " + formatISO8601(state->wakeAt()) + " (starts " + formatISO8601(state->start) + ")";
        case Phase::awake: return "awake (starts " + formatISO8601(state->start) + ")";
        case Phase::late: return "late (was due " + formatISO8601(state->start) + ")";
    }
    return "no schedule";
}

}  // namespace telvane::ScheduleWake

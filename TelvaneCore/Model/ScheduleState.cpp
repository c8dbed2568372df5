/*
 * Classifies an upcoming stream as on time, late or a likely no-show by how far the clock is past
 * its scheduled start, and phrases the result for display. shown decides the case at one clock,
 * then rebased re-measures the overdue amount at another.
 */
#include "TelvaneCore/Model/ScheduleState.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Model/CountdownPhrase.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/WaitingRoom.h"

namespace telvane {

std::optional<ScheduleState> ScheduleState::of(const LiveSnapshot& snapshot, Date now) {
    if (classify(snapshot, now) != StreamPhase::upcoming) return std::nullopt;
    if (DailyUpload::isUploadRow(snapshot) || WaitingRoom::isUndated(snapshot) || !snapshot.scheduledStart) {
        return std::nullopt;
    }
    // Negative before the start, which falls through to onTime.
    const double overdue = now - *snapshot.scheduledStart;
    // No-show is tested first because its threshold is the larger; at 4000 s overdue both would
    // match.
    if (overdue >= upcomingNoShowAfter) return noShow(overdue);
    if (overdue >= upcomingLateAfter) return late(overdue);
    return onTime();
}

std::optional<ScheduleState> ScheduleState::shown(const LiveSnapshot& snapshot, Date scheduleClock, Date now) {
    auto state = of(snapshot, scheduleClock);
    if (!state) return std::nullopt;
    // Example: late at the schedule clock, with the start 20 minutes before now, gives late with
    // 1200 s.
    return state->rebased(snapshot.scheduledStart, now);
}

ScheduleState ScheduleState::rebased(std::optional<Date> start, Date now) const {
    if (!start || kind == Kind::onTime) return *this;
    // Clamped at zero, so a start later than now never gives a negative amount.
    return {kind, std::max(0.0, now - *start)};
}

std::string latePhrase(double overdue) {
    // Example: 5430 s is 90 whole minutes, shown as "late · 1h 30m".
    const double wholeMinutes = std::trunc(overdue / 60);
    // Negative (and NaN) counts as no minutes; absurd amounts are held in range.
    const long long m = wholeMinutes > 0 ? static_cast<long long>(std::min(wholeMinutes, 1e15)) : 0;
    if (m < 60) return fmt::format("late \u00B7 {} min", m);
    const long long h = m / 60, r = m % 60;
    if (r != 0) return fmt::format("late \u00B7 {}h {}m", h, r);
    return fmt::format("late \u00B7 {}h", h);
}

std::optional<std::string> upcomingPhrase(std::optional<Date> start, const std::optional<ScheduleState>& state,
                                          Date now) {
    // A late or no-show state wins over the countdown even when a start is known.
    if (state && state->isLate()) return latePhrase(state->overdue);
    if (!start) return std::nullopt;
    return countdownPhrase(*start, now);
}

}  // namespace telvane

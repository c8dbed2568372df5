#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Whether an upcoming stream with a real scheduled start is on time, late
// (900 s overdue) or a probable no-show (3600 s overdue).
struct ScheduleState {
    enum class Kind { late, noShow, onTime };

    Kind kind = Kind::onTime;
    double overdue = 0;  // seconds; always 0 for onTime

    static ScheduleState late(double overdue) { return {Kind::late, overdue}; }
    static ScheduleState noShow(double overdue) { return {Kind::noShow, overdue}; }
    static ScheduleState onTime() { return {Kind::onTime, 0}; }

    bool isLate() const { return kind != Kind::onTime; }
    bool isNoShow() const { return kind == Kind::noShow; }

    // None unless the snapshot is upcoming at `now`, not an upload, not an
    // undated waiting-room placeholder, and has a scheduled start.
    [[nodiscard]] static std::optional<ScheduleState> of(const LiveSnapshot& snapshot, Date now);
    // The case is decided at the menu model's clock; only the amount follows `now`.
    [[nodiscard]] static std::optional<ScheduleState> shown(const LiveSnapshot& snapshot, Date scheduleClock, Date now);
    // Late and no-show states re-measured from `start` (never below zero).
    ScheduleState rebased(std::optional<Date> start, Date now) const;

    bool operator==(const ScheduleState&) const = default;
};

// "late · 12 min", "late · 1h 30m", "late · 2h".
std::string latePhrase(double overdue);

// The late phrase for a late state, else the countdown to the start.
[[nodiscard]] std::optional<std::string> upcomingPhrase(std::optional<Date> start,
                                                        const std::optional<ScheduleState>& state, Date now);

}  // namespace telvane

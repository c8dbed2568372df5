#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// A channel whose newest stream is scheduled: when to wake before the start,
// how long it stays about to start, how often to poll while waiting and when
// a fresh discovery should back the schedule up.
namespace ScheduleWake {

inline constexpr double wakeLead = 300;
inline constexpr double lateGrace = 1800;
inline constexpr double backstopInterval = 900;

enum class Phase { asleep, awake, late };

struct State {
    Phase phase = Phase::asleep;
    Date start;

    Date wakeAt() const { return start - wakeLead; }

    bool operator==(const State&) const = default;
};

Phase phase(Date start, Date now);

// Only for an upcoming, unexpired stream with a video id, a scheduled start
// and no waiting-room stamp.
[[nodiscard]] std::optional<State> state(const LiveSnapshot& snapshot, Date now);

// Never sleeps past the wake time, never below 15 s.
double pollDelay(Date start, Date now);

bool backstopDue(const std::optional<State>& state, std::optional<Date> lastDiscover, bool alertsEnabled, Date now);

// "asleep until …", "awake (starts …)", "late (was due …)", "no schedule".
std::string describe(const std::optional<State>& state);

}  // namespace ScheduleWake

template <>
struct EnumText<ScheduleWake::Phase> {
    static constexpr std::array<std::pair<ScheduleWake::Phase, std::string_view>, 3> names{{
        {ScheduleWake::Phase::asleep, "asleep"},
        {ScheduleWake::Phase::awake, "awake"},
        {ScheduleWake::Phase::late, "late"},
    }};
};

}  // namespace telvane

/*
 * Checks the ScheduleWake rules against one fixed clock: the phase a scheduled start puts a
 * channel in, how long to wait before the next poll, which snapshots have a schedule at all, when
 * a backstop poll is due and how a state is described. Each table feeds times as seconds before or
 * after now, so every tier boundary is pinned on both sides.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Polling/ScheduleWake.h"

using namespace telvane;
using ScheduleWake::Phase;
using ScheduleWake::State;

namespace {

const Date scheduleWakeNow = Date::fromUnix(1769882400);  // 2026-01-31T18:00:00Z

// Snapshot with a video id and only a scheduled start, `seconds` from now; a negative value means
// overdue.
LiveSnapshot scheduledIn(double seconds) {
    LiveSnapshot s{"chan"};
    s.videoId = "abcdefghijk";
    s.scheduledStart = scheduleWakeNow + seconds;
    return s;
}

}  // namespace

TEST(ScheduleWake, ConstantsAndPhaseTexts) {
    EXPECT_EQ(ScheduleWake::wakeLead, 300);
    EXPECT_EQ(ScheduleWake::lateGrace, 1800);
    EXPECT_EQ(ScheduleWake::backstopInterval, 900);

    EXPECT_EQ(textOf(Phase::asleep), "asleep");
    EXPECT_EQ(textOf(Phase::awake), "awake");
    EXPECT_EQ(textOf(Phase::late), "late");
    EXPECT_EQ(enumFromText<Phase>("awake"), Phase::awake);
    EXPECT_EQ(enumFromText<Phase>("Awake"), std::nullopt);
    EXPECT_EQ(enumFromText<Phase>("early"), std::nullopt);
}

TEST(ScheduleWake, PhaseBoundaries) {
    struct Case {
        double untilStart;
        Phase expected;
    };
    // Asleep until the 300 s wake lead, awake through 1799 s overdue, and late from the 1800 s
    // grace on.
    const Case cases[] = {
        {86400, Phase::asleep}, {300.5, Phase::asleep}, {300, Phase::awake},   {0, Phase::awake},
        {-1799, Phase::awake},  {-1800, Phase::late},   {-86400, Phase::late},
    };
    for (const auto& c : cases) EXPECT_EQ(ScheduleWake::phase(scheduleWakeNow + c.untilStart, scheduleWakeNow), c.expected) << c.untilStart;
}

TEST(ScheduleWake, PollDelayTiers) {
    struct Case {
        double untilStart, expected;
    };
    // Past 7200 s ahead the 900 s backstop interval applies; from 7200 down to 1801 it is 300, and
    // down to 400 it is 60. At 350 s the expected 50 s ends exactly at the wake lead (350 − 300),
    // while 310 and 305 expect 15, so shorter waits are raised to 15. Awake stays at 15 and late
    // polls every 120 s.
    const Case cases[] = {
        {7201, 900}, {7500, 900}, {7200, 300}, {1801, 300}, {1800, 60},  {400, 60},    {350, 50},
        {310, 15},   {305, 15},   {300, 15},   {0, 15},     {-1799, 15}, {-1800, 120}, {-86400, 120},
    };
    for (const auto& c : cases) EXPECT_EQ(ScheduleWake::pollDelay(scheduleWakeNow + c.untilStart, scheduleWakeNow), c.expected) << c.untilStart;
}

TEST(ScheduleWake, StateOnlyForRealSchedules) {
    // A state exists only for a video with a scheduled start that has not started, carries no
    // upcomingSince stamp and is at most 14400 s overdue; 14401 s overdue gives none while 14400 s
    // is still late.
    LiveSnapshot live = scheduledIn(-60);
    live.actualStart = scheduleWakeNow - 30;
    LiveSnapshot noVideo = scheduledIn(600);
    noVideo.videoId.reset();
    LiveSnapshot stamped = scheduledIn(600);
    stamped.upcomingSince = scheduleWakeNow - 60;
    const LiveSnapshot expired = scheduledIn(-14401);
    const LiveSnapshot offline{"chan"};
    for (const auto& s : {live, noVideo, stamped, expired, offline})
        EXPECT_EQ(ScheduleWake::state(s, scheduleWakeNow), std::nullopt);

    EXPECT_EQ(ScheduleWake::state(scheduledIn(-1200), scheduleWakeNow), (State{Phase::awake, scheduleWakeNow - 1200}));
    EXPECT_EQ(ScheduleWake::state(scheduledIn(3600), scheduleWakeNow), (State{Phase::asleep, scheduleWakeNow + 3600}));
    EXPECT_EQ(ScheduleWake::state(scheduledIn(-14400), scheduleWakeNow), (State{Phase::late, scheduleWakeNow - 14400}));
    // wakeAt lies the 300 s wake lead before the start.
    EXPECT_EQ((State{Phase::asleep, scheduleWakeNow}).wakeAt(), scheduleWakeNow - 300);
}

TEST(ScheduleWake, BackstopDue) {
    struct Case {
        const char* name;
        std::optional<Phase> phase;
        std::optional<double> sinceLast;
        bool alerts, expected;
    };
    // No state never asks, and no previous poll or one stamped after now always asks. Otherwise
    // the gap depends on phase and alerting: alerting and awake waits 900 s, alerting and late
    // waits 120 s, and asleep at 899 s is not yet due. Without alerts, both awake and late wait
    // 1800 s.
    const Case cases[] = {
        {"no schedule", std::nullopt, std::nullopt, true, false},
        {"never discovered", Phase::asleep, std::nullopt, false, true},
        {"clock set back", Phase::asleep, -1, false, true},
        {"awake, alerting, 899 s", Phase::awake, 899, true, false},
        {"awake, alerting, 900 s", Phase::awake, 900, true, true},
        {"asleep, alerting, 899 s", Phase::asleep, 899, true, false},
        {"late, alerting, 119 s", Phase::late, 119, true, false},
        {"late, alerting, 120 s", Phase::late, 120, true, true},
        {"awake, quiet, 1799 s", Phase::awake, 1799, false, false},
        {"awake, quiet, 1800 s", Phase::awake, 1800, false, true},
        {"late, quiet, 1799 s", Phase::late, 1799, false, false},
        {"late, quiet, 1800 s", Phase::late, 1800, false, true},
    };
    for (const auto& c : cases) {
        const std::optional<State> state = c.phase ? std::optional(State{*c.phase, scheduleWakeNow}) : std::nullopt;
        const std::optional<Date> last = c.sinceLast ? std::optional(scheduleWakeNow - *c.sinceLast) : std::nullopt;
        EXPECT_EQ(ScheduleWake::backstopDue(state, last, c.alerts, scheduleWakeNow), c.expected) << c.name;
    }
}

TEST(ScheduleWake, Describe) {
    // Asleep describes its wake time 300 s before the start, and both times print in whole
    // seconds.
    const Date start = scheduleWakeNow + 0.75;  // fractions are dropped
    EXPECT_EQ(ScheduleWake::describe(std::nullopt), "no schedule");
    EXPECT_EQ(ScheduleWake::describe(State{Phase::asleep, start}),
              "asleep until 2026-01-31T17:55:00Z (starts 2026-01-31T18:00:00Z)");
    EXPECT_EQ(ScheduleWake::describe(State{Phase::awake, start}), "awake (starts 2026-01-31T18:00:00Z)");
    EXPECT_EQ(ScheduleWake::describe(State{Phase::late, start}), "late (was due 2026-01-31T18:00:00Z)");
}

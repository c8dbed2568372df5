/*
 * Tests how ScheduleState grades a scheduled stream by how long it is overdue, and when no state
 * applies at all. It also checks how a shown state is rebased on a later clock, and the late and
 * countdown phrases. The local PrintTo lets gtest print states in failure messages.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/CountdownPhrase.h"
#include "TelvaneCore/Model/ScheduleState.h"

using namespace telvane;

namespace {

const Date scheduleStateNow{700000000};

// The schedule is the only time set, placed overdue seconds before now, so a negative value
// schedules it ahead.
LiveSnapshot scheduled(double overdue) {
    LiveSnapshot s{"chan"};
    s.videoId = "vid1";
    s.scheduledStart = scheduleStateNow - overdue;
    return s;
}

}  // namespace

namespace telvane {
// Defined in telvane so gtest finds it for ScheduleState, showing kind and overdue when a
// comparison fails.
void PrintTo(const ScheduleState& s, std::ostream* os) {
    *os << (s.kind == ScheduleState::Kind::onTime ? "onTime"
            : s.kind == ScheduleState::Kind::late ? "late"
                                                  : "noShow")
        << "(" << s.overdue << ")";
}
}  // namespace telvane

TEST(ScheduleState, CodesAtTheMarks) {
    struct Case {
        double overdue;
        std::optional<ScheduleState> state;
    };
    // Below 900 seconds overdue is onTime with no overdue kept. 900 up to below 3600 is late and
    // 3600 or more is noShow, each keeping the exact overdue.
    const Case cases[] = {
        {-600, ScheduleState::onTime()},     {899.9, ScheduleState::onTime()},
        {900, ScheduleState::late(900)},     {3599.5, ScheduleState::late(3599.5)},
        {3600, ScheduleState::noShow(3600)}, {90000, ScheduleState::noShow(90000)},
    };
    for (const auto& c : cases) EXPECT_EQ(ScheduleState::of(scheduled(c.overdue), scheduleStateNow), c.state) << c.overdue;
    EXPECT_EQ(ScheduleState::of(scheduled(3599.9), scheduleStateNow)->kind, ScheduleState::Kind::late);

    EXPECT_TRUE(ScheduleState::late(1).isLate());
    EXPECT_FALSE(ScheduleState::late(1).isNoShow());
    // noShow also counts as late, so isLate covers both kinds.
    EXPECT_TRUE(ScheduleState::noShow(1).isLate());
    EXPECT_TRUE(ScheduleState::noShow(1).isNoShow());
    EXPECT_FALSE(ScheduleState::onTime().isLate());
    EXPECT_NE(ScheduleState::late(900), ScheduleState::late(901));
}

TEST(ScheduleState, NoStateOutsideRealSchedules) {
    LiveSnapshot upload = scheduled(1000);
    upload.publishedAt = scheduleStateNow - 10;
    LiveSnapshot stamped = scheduled(1000);
    stamped.upcomingSince = scheduleStateNow - 2000;
    LiveSnapshot live = scheduled(1000);
    live.actualStart = scheduleStateNow - 10;
    LiveSnapshot ended = scheduled(1000);
    ended.actualEnd = scheduleStateNow - 10;
    LiveSnapshot unscheduled{"chan"};
    // A publish time, an upcomingSince stamp, a start, an end or a missing schedule each give no
    // state.
    for (const auto& s : {upload, stamped, live, ended, unscheduled}) {
        EXPECT_EQ(ScheduleState::of(s, scheduleStateNow), std::nullopt);
    }
}

TEST(ScheduleState, ShownAndRebased) {
    const LiveSnapshot s = scheduled(0);  // starts at `now`
    // shown takes the kind from the first time and the overdue from the second. Classified at now
    // + 1000 the stream is late, and its overdue measured at now + 1020 is 1020. When the second
    // time precedes the schedule, the overdue is floored to 0.
    EXPECT_EQ(ScheduleState::shown(s, scheduleStateNow + 100, scheduleStateNow + 3600), ScheduleState::onTime());
    EXPECT_EQ(ScheduleState::shown(s, scheduleStateNow + 1000, scheduleStateNow + 1000), ScheduleState::late(1000));
    EXPECT_EQ(ScheduleState::shown(s, scheduleStateNow + 1000, scheduleStateNow + 1020), ScheduleState::late(1020));
    EXPECT_EQ(ScheduleState::shown(s, scheduleStateNow + 1000, scheduleStateNow - 50), ScheduleState::late(0));
    EXPECT_EQ(ScheduleState::shown(s, scheduleStateNow + 4000, scheduleStateNow + 4000), ScheduleState::noShow(4000));

    // rebased recomputes the overdue as the clock minus the given schedule, floored at 0: now −
    // (now + 60) gives 0. With no schedule the state is kept as it was, and onTime stays onTime.
    EXPECT_EQ(ScheduleState::late(1000).rebased(scheduleStateNow + 60, scheduleStateNow), ScheduleState::late(0));
    EXPECT_EQ(ScheduleState::noShow(5000).rebased(scheduleStateNow - 4000, scheduleStateNow), ScheduleState::noShow(4000));
    EXPECT_EQ(ScheduleState::late(1000).rebased(std::nullopt, scheduleStateNow), ScheduleState::late(1000));
    EXPECT_EQ(ScheduleState::onTime().rebased(scheduleStateNow - 4000, scheduleStateNow), ScheduleState::onTime());
}

TEST(ScheduleState, LatePhrases) {
    struct Case {
        double overdue;
        const char* phrase;
    };
    // Under an hour, minutes are floored (59 gives 0 min, 3599 gives 59 min) and negatives show 0
    // min. From an hour on, hours show with any leftover minutes and drop zero ones.
    const Case cases[] = {
        {-30, "late · 0 min"},  {0, "late · 0 min"},     {59, "late · 0 min"},
        {60, "late · 1 min"},   {3599, "late · 59 min"}, {3600, "late · 1h"},
        {3660, "late · 1h 1m"}, {5400, "late · 1h 30m"}, {7200, "late · 2h"},
    };
    for (const auto& c : cases) EXPECT_EQ(latePhrase(c.overdue), c.phrase) << c.overdue;
}

TEST(ScheduleState, UpcomingPhrase) {
    // Overdue states phrase as late: 1000 seconds gives 16 min and 4000 gives 1h 6m. An onTime
    // state or none counts down to the schedule instead, and no schedule gives no phrase.
    EXPECT_EQ(upcomingPhrase(scheduleStateNow - 1000, ScheduleState::late(1000), scheduleStateNow), "late · 16 min");
    EXPECT_EQ(upcomingPhrase(scheduleStateNow - 4000, ScheduleState::noShow(4000), scheduleStateNow), "late · 1h 6m");
    EXPECT_EQ(upcomingPhrase(scheduleStateNow + 300, ScheduleState::onTime(), scheduleStateNow), "in 5 min");
    EXPECT_EQ(upcomingPhrase(scheduleStateNow + 300, std::nullopt, scheduleStateNow), "in 5 min");
    EXPECT_EQ(upcomingPhrase(std::nullopt, ScheduleState::onTime(), scheduleStateNow), std::nullopt);
}

TEST(CountdownPhrase, Boundaries) {
    struct Case {
        double d;
        const char* phrase;
    };
    // Zero or less reads "starting soon", and under a minute shows seconds. Minutes and hours are
    // floored, and hours drop zero minutes. From 86400 on, whole days are floored, with "1 day"
    // singular.
    const Case cases[] = {
        {-5, "starting soon"}, {0, "starting soon"},   {0.4, "in 1s"},        {59.9, "in 59s"},    {60, "in 1 min"},
        {119, "in 1 min"},     {120, "in 2 min"},      {3599, "in 59 min"},   {3600, "in 1h"},     {3659, "in 1h"},
        {3660, "in 1h 1m"},    {7500, "in 2h 5m"},     {86399, "in 23h 59m"}, {86400, "in 1 day"}, {172799, "in 1 day"},
        {172800, "in 2 days"}, {900000, "in 10 days"},
    };
    for (const auto& c : cases) EXPECT_EQ(countdownPhrase(scheduleStateNow + c.d, scheduleStateNow), c.phrase) << c.d;
}

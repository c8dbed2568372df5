/*
 * Checks LearnedHabits, which learns a channel's usual hours from past live sightings and slows
 * polling outside them. `slotWeights` turns sightings into decayed weights for hour slots in a
 * HabitCalendar's zone. `isHabitual` reads those weights for one instant, and `standing`
 * classifies an instant from the sightings and the last time live. `pollDelay` then turns the base
 * interval and that standing into a wait.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/LearnedHabits.h"

using namespace telvane;
using Kind = LearnedHabits::Standing::Kind;

namespace {

// In this zone the local hours and UTC hours are the same.
const HabitCalendar utc("UTC");
constexpr double learnedHabitsHour = 3600;
constexpr double learnedHabitsDay = 86400;

// Five Mondays at 20:00 UTC: 2 November to 30 November 2026.
std::vector<Date> mondayEvenings() {
    // Five sightings a week apart are exactly enough for the history check in the next test.
    std::vector<Date> out;
    for (int week = 0; week < 5; ++week) out.push_back(fromCivilUTC(2026, 11, 2, 20) + week * 7 * learnedHabitsDay);
    return out;
}

}  // namespace

// At least five sightings are needed, and the oldest must be at least 14 days old. Thirteen days
// and 23 hours is still not enough.
TEST(LearnedHabits, NeedsEnoughHistory) {
    const Date now = fromCivilUTC(2026, 12, 9, 12);
    std::vector<Date> four(4, now - 30 * learnedHabitsDay);
    EXPECT_EQ(LearnedHabits::standing(four, std::nullopt, now, utc).kind, Kind::learning);

    std::vector<Date> five(5, now - (14 * learnedHabitsDay - learnedHabitsHour));
    EXPECT_EQ(LearnedHabits::standing(five, std::nullopt, now, utc).kind, Kind::learning);
    five[0] = now - 14 * learnedHabitsDay;
    EXPECT_NE(LearnedHabits::standing(five, std::nullopt, now, utc).kind, Kind::learning);
}

// The standing is recentlyLive while the last live time is under three hours ago. At exactly three
// hours it returns to the habit check.
TEST(LearnedHabits, RecentlyLiveWinsForThreeHours) {
    const Date now = fromCivilUTC(2026, 12, 9, 20);  // a habitual Wednesday hour
    EXPECT_EQ(LearnedHabits::standing(mondayEvenings(), now - (3 * learnedHabitsHour - 60), now, utc).kind, Kind::recentlyLive);
    EXPECT_EQ(LearnedHabits::standing(mondayEvenings(), now - 3 * learnedHabitsHour, now, utc).kind, Kind::habitual);
}

// Weekday sightings are pooled, so Monday 20:00 makes Wednesday habitual from 19:00 to 21:59, the
// hour itself plus one hour either side. 22:00 is outside that span. Weekend slots are kept apart
// from weekdays, so Saturday 20:00 is off-habit.
TEST(LearnedHabits, WeekdayHoursAndTheirNeighbours) {
    const auto obs = mondayEvenings();
    struct Case {
        Date at;
        Kind kind;
    };
    const Case cases[] = {
        {fromCivilUTC(2026, 12, 9, 19, 10), Kind::habitual},  // Wednesday
        {fromCivilUTC(2026, 12, 9, 20, 59), Kind::habitual},
        {fromCivilUTC(2026, 12, 9, 21, 30), Kind::habitual},
        {fromCivilUTC(2026, 12, 9, 22, 0), Kind::offHabit},
        {fromCivilUTC(2026, 12, 12, 20, 0), Kind::offHabit},  // Saturday: a weekend slot
    };
    for (const auto& c : cases)
        EXPECT_EQ(LearnedHabits::standing(obs, std::nullopt, c.at, utc).kind, c.kind) << formatISO8601(c.at);

    // From Saturday 20:00 the next usual hour is Monday 19:00.
    const auto off = LearnedHabits::standing(obs, std::nullopt, fromCivilUTC(2026, 12, 12, 20, 15), utc);
    EXPECT_EQ(off.nextHabitual, fromCivilUTC(2026, 12, 14, 19));
    EXPECT_EQ(LearnedHabits::describe(off), "off-habit, every 5 min until 2026-12-14T19:00:00Z");
}

// A single sighting still counts after 42 days, two halvings to a weight of 0.25, for its own hour
// and one hour either side. After 43 days it no longer counts. A future sighting is capped at
// weight 1.0.
TEST(LearnedHabits, WeightHalvesEveryThreeWeeks) {
    const Date seen = fromCivilUTC(2026, 11, 4, 15);  // Wednesday
    const auto at42 = LearnedHabits::slotWeights({seen}, seen + 42 * learnedHabitsDay, utc);
    for (int h : {14, 15, 16})
        EXPECT_TRUE(LearnedHabits::isHabitual(fromCivilUTC(2026, 12, 16, h, 30), at42, utc)) << h;
    EXPECT_FALSE(LearnedHabits::isHabitual(fromCivilUTC(2026, 12, 16, 17, 30), at42, utc));
    const auto at43 = LearnedHabits::slotWeights({seen}, seen + 43 * learnedHabitsDay, utc);
    EXPECT_FALSE(LearnedHabits::isHabitual(fromCivilUTC(2026, 12, 17, 15, 30), at43, utc));
    // Sightings in the future weigh as new, never more.
    EXPECT_DOUBLE_EQ(LearnedHabits::slotWeights({seen + learnedHabitsDay}, seen, utc).begin()->second, 1.0);
}

// Neighbour hours cross midnight. Saturday 23:00 reaches Sunday 00:30, and Sunday 23:00 reaches
// Monday 00:30. A weekday 01:00 reaches Monday 00:30 through the weekday pool. Saturday 01:00 does
// not, because it is in the weekend pool.
TEST(LearnedHabits, MidnightNeighboursCrossIntoTheWeekend) {
    const Date sundayHalfPast = fromCivilUTC(2026, 12, 13, 0, 30);
    const Date saturday23 = fromCivilUTC(2026, 12, 12, 23);
    EXPECT_TRUE(
        LearnedHabits::isHabitual(sundayHalfPast, LearnedHabits::slotWeights({saturday23}, saturday23, utc), utc));
    const Date mondayHalfPast = fromCivilUTC(2026, 12, 14, 0, 30);
    const Date sunday23 = fromCivilUTC(2026, 12, 13, 23);
    EXPECT_TRUE(LearnedHabits::isHabitual(mondayHalfPast, LearnedHabits::slotWeights({sunday23}, sunday23, utc), utc));
    const Date weekday1 = fromCivilUTC(2026, 12, 9, 1);
    EXPECT_TRUE(LearnedHabits::isHabitual(mondayHalfPast, LearnedHabits::slotWeights({weekday1}, weekday1, utc), utc));
    const Date saturday1 = fromCivilUTC(2026, 12, 12, 1);
    EXPECT_FALSE(
        LearnedHabits::isHabitual(mondayHalfPast, LearnedHabits::slotWeights({saturday1}, saturday1, utc), utc));
}

// Hours, starts of hours and weekdays are all local. A weekday of 1 is Sunday, and startOfHour
// lands on :30 in UTC.
TEST(LearnedHabits, HalfHourZoneUsesLocalHours) {
    const HabitCalendar kolkata("Asia/Kolkata");       // UTC+5:30
    const Date t = fromCivilUTC(2026, 12, 9, 14, 10);  // 19:40 local
    EXPECT_EQ(kolkata.hour(t), 19);
    EXPECT_EQ(kolkata.startOfHour(t), fromCivilUTC(2026, 12, 9, 13, 30));
    EXPECT_EQ(kolkata.weekday(fromCivilUTC(2026, 12, 12, 19)), 1);  // 00:30 Sunday local, Saturday in UTC
    // The next usual hour starts on a local hour, i.e. at half past in UTC.
    std::vector<Date> obs;
    for (int week = 0; week < 5; ++week)
        obs.push_back(fromCivilUTC(2026, 11, 2, 14, 45) + week * 7 * learnedHabitsDay);  // Mondays 20:15 local
    const auto off = LearnedHabits::standing(obs, std::nullopt, fromCivilUTC(2026, 12, 9, 10, 0), kolkata);
    EXPECT_EQ(off.nextHabitual, fromCivilUTC(2026, 12, 9, 13, 30));  // 19:00 local
}

TEST(LearnedHabits, HabitsFollowLocalTimeAcrossDaylightSaving) {
    const HabitCalendar berlin("Europe/Berlin");
    // Mondays 20:00 in winter (UTC+1), 2 to 23 March 2026 and one in February.
    std::vector<Date> obs;
    // Sightings are bucketed by local hour, so after the clocks change the habitual hour moves one
    // hour earlier in UTC.
    for (int week = 0; week < 5; ++week) obs.push_back(fromCivilUTC(2026, 2, 23, 19) + week * 7 * learnedHabitsDay);
    // 30 March is summer time (UTC+2): 20:00 local is 18:00 UTC.
    EXPECT_EQ(LearnedHabits::standing(obs, std::nullopt, fromCivilUTC(2026, 3, 30, 18, 30), berlin).kind,
              Kind::habitual);
    EXPECT_EQ(LearnedHabits::standing(obs, std::nullopt, fromCivilUTC(2026, 3, 30, 21, 0), berlin).kind,
              Kind::offHabit);
    EXPECT_EQ(berlin.hour(fromCivilUTC(2026, 3, 30, 18, 30)), 20);
}

// Off-habit polling waits at least 300 seconds but not past the next usual hour: at 16:58 the wait
// is 120 seconds to 17:00. A base interval longer than 300 is kept. With no usual hour left the
// wait is 300. When habitual, or when the feature is disabled, the base interval is returned.
TEST(LearnedHabits, PollDelay) {
    const Date now = fromCivilUTC(2026, 12, 9, 14, 20);
    const auto off = LearnedHabits::Standing::offHabit(fromCivilUTC(2026, 12, 9, 17));
    EXPECT_EQ(LearnedHabits::pollDelay(60, off, now), 300);
    EXPECT_EQ(LearnedHabits::pollDelay(60, off, fromCivilUTC(2026, 12, 9, 16, 58)), 120);
    EXPECT_EQ(LearnedHabits::pollDelay(900, off, now), 900);
    EXPECT_EQ(LearnedHabits::pollDelay(60, LearnedHabits::Standing::offHabit(std::nullopt), now), 300);
    EXPECT_EQ(LearnedHabits::pollDelay(60, LearnedHabits::Standing::habitual(), now), 60);
    EXPECT_EQ(LearnedHabits::pollDelay(60, off, now, /*enabled=*/false), 60);
}

// `applies` is false for live in every case shown. For upcoming it is true only with false then
// true, and for offline and ended it is true with both flags true.
TEST(LearnedHabits, AppliesAndDescriptions) {
    EXPECT_FALSE(LearnedHabits::applies(StreamPhase::offline, false, false));
    EXPECT_TRUE(LearnedHabits::applies(StreamPhase::offline, true, true));
    EXPECT_TRUE(LearnedHabits::applies(StreamPhase::ended, true, true));
    EXPECT_TRUE(LearnedHabits::applies(StreamPhase::upcoming, false, true));
    EXPECT_FALSE(LearnedHabits::applies(StreamPhase::upcoming, true, true));
    EXPECT_FALSE(LearnedHabits::applies(StreamPhase::live, false, true));
    EXPECT_EQ(LearnedHabits::describe(LearnedHabits::Standing::offHabit(std::nullopt)),
              "off-habit, every 5 min (no usual hour left)");
    EXPECT_EQ(LearnedHabits::describe(LearnedHabits::Standing::learning()),
              "learning (not enough history, polled as before)");
    EXPECT_EQ(LearnedHabits::describe(LearnedHabits::Standing::recentlyLive()), "recently live (polled as before)");
    EXPECT_EQ(LearnedHabits::describe(LearnedHabits::Standing::habitual()), "usual hours (polled as before)");
}

// Three no-shows out of four count as often missing. Two out of four do not, and neither does a
// single no-show or an empty history.
TEST(LearnedHabits, OftenMissesSchedules) {
    using O = ScheduleOutcome;
    EXPECT_TRUE(LearnedHabits::oftenMissesSchedules({O::noShow, O::started, O::noShow, O::noShow}));
    EXPECT_FALSE(LearnedHabits::oftenMissesSchedules({O::started, O::started, O::noShow, O::noShow}));
    EXPECT_FALSE(LearnedHabits::oftenMissesSchedules({O::noShow}));
    EXPECT_FALSE(LearnedHabits::oftenMissesSchedules({}));
}

/*
 * Checks HabitCalendar's civil-day arithmetic in a named time zone: the local day an instant falls
 * on, when that day starts, and how long it lasts when a daylight-saving change falls inside it.
 * It also covers the fixed-offset fallback for an unknown zone name and the empty results for a
 * non-finite instant.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Support/HabitCalendar.h"

using namespace telvane;

// 2026 in Los Angeles: clocks go forward on 8 March and back on 1 November.
TEST(CalendarDay, PacificDaysAcrossDaylightSavingChanges) {
    const HabitCalendar pacific("America/Los_Angeles");
    struct Case {
        Date at;
        const char* day;
        Date startOfDay;
        double hoursToNextMidnight;
    };
    // Standard time is UTC-8 and daylight time is UTC-7, so local midnight is 08:00 UTC before the
    // spring change and 07:00 UTC after it. The spring-change day therefore runs from 08:00 to
    // 07:00 UTC, 23 hours, and the autumn one runs 25 hours. The rows give the last and first
    // second around each midnight.
    const Case cases[] = {
        {fromCivilUTC(2026, 3, 8, 7, 59, 59), "2026-03-07", fromCivilUTC(2026, 3, 7, 8), 24},
        {fromCivilUTC(2026, 3, 8, 8), "2026-03-08", fromCivilUTC(2026, 3, 8, 8), 23},
        {fromCivilUTC(2026, 3, 9, 6, 59, 59), "2026-03-08", fromCivilUTC(2026, 3, 8, 8), 23},
        {fromCivilUTC(2026, 3, 9, 7), "2026-03-09", fromCivilUTC(2026, 3, 9, 7), 24},
        {fromCivilUTC(2026, 11, 1, 6, 59, 59), "2026-10-31", fromCivilUTC(2026, 10, 31, 7), 24},
        {fromCivilUTC(2026, 11, 1, 7), "2026-11-01", fromCivilUTC(2026, 11, 1, 7), 25},
        {fromCivilUTC(2026, 11, 2, 7, 59, 59), "2026-11-01", fromCivilUTC(2026, 11, 1, 7), 25},
        {fromCivilUTC(2026, 11, 2, 8), "2026-11-02", fromCivilUTC(2026, 11, 2, 8), 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pacific.dayText(c.at), c.day) << c.day;
        const auto start = pacific.startOfDay(c.at);
        ASSERT_TRUE(start);
        EXPECT_EQ(*start, c.startOfDay) << c.day;
        const auto next = pacific.addingDays(*start, 1);
        ASSERT_TRUE(next);
        // The day is measured by stepping one calendar day from its start, not by adding 86400
        // seconds, so the 23 and 25 hour lengths show through.
        EXPECT_EQ(*next - *start, c.hoursToNextMidnight * 3600) << c.day;
    }
}

TEST(CalendarDay, UnknownZoneFallsBackToTheFixedOffset) {
    // An unknown name falls back to a fixed -28800 seconds (UTC-8) with no daylight saving. So
    // 07:59 UTC is still the previous local day, and local midnight is 08:00 UTC even in summer.
    const auto fixed = HabitCalendar::zoneOrFixedOffset("Nowhere/Atall", -28800);
    EXPECT_EQ(fixed.offsetSeconds(fromCivilUTC(2026, 7, 1)), -28800);
    EXPECT_EQ(fixed.dayText(fromCivilUTC(2026, 7, 1, 7, 59)), "2026-06-30");
    EXPECT_EQ(fixed.startOfDay(fromCivilUTC(2026, 7, 1, 12)), fromCivilUTC(2026, 7, 1, 8));

    // A zone that resolves ignores the fallback offset and follows its own rules.
    const auto known = HabitCalendar::zoneOrFixedOffset("America/Los_Angeles", -28800);
    EXPECT_EQ(known.offsetSeconds(fromCivilUTC(2026, 7, 1)), -25200);  // summer time
}

TEST(CalendarDay, NonFiniteInstantGivesNothing) {
    const HabitCalendar utc("UTC");
    // Each calendar call returns an empty optional for NaN rather than a made-up day.
    const Date nan{std::numeric_limits<double>::quiet_NaN()};
    EXPECT_FALSE(utc.dayText(nan));
    EXPECT_FALSE(utc.startOfDay(nan));
    EXPECT_FALSE(utc.addingDays(nan, 1));
}

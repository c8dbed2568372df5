/*
 * Tests reading texts like "45 minutes ago" into a date before a fixed now. The count and unit
 * must directly precede the first "ago", which may have other words around it and is matched in
 * any case. Words, signs, tabs and unknown units that break that form give no date. Seconds and
 * minutes subtract exactly, while hours and longer also cut the result to the start of its hour.
 */
#include "TelvaneCore/Support/RelativeTime.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

// The seconds and minutes in now make the cut to the hour visible: 3 hours before 10:59:30 is
// 07:59:30, which is cut to 07:00.
const Date kNow = fromCivilUTC(2024, 5, 1, 10, 59, 30);

TEST(RelativeTimeTest, ReadsAgesAgainstNow) {
    // "2 years ago" counts 730 whole days back from the cut hour, not calendar years. "1 month
    // ago" here lands on the first of the previous month at the cut hour. "+2" reads as 2 while
    // "-2" gives nothing, and spaces may repeat between words but a tab may not.
    struct Case {
        const char* text;
        std::optional<Date> expected;
    } cases[] = {
        {"now", kNow},
        {"  Just Now \n", kNow},
        {"45 minutes ago", kNow - 2700},
        {"45 MINUTES AGO", kNow - 2700},
        {"Ago 45 minutes ago", std::nullopt},  // only the first "ago" counts
        {"45 minutes ago ago", kNow - 2700},
        {"Gestreamt 45 minutes ago · 1,2 Mio.", kNow - 2700},
        {"NOW", kNow},
        {"ago", std::nullopt},
        {"45 ago", std::nullopt},
        {"45 minutes agone", std::nullopt},
        {"1 second ago", kNow - 1},
        {"3 hours ago", fromCivilUTC(2024, 5, 1, 7)},  // cut to the start of its hour
        {"streamed 3 hours ago", fromCivilUTC(2024, 5, 1, 7)},
        {"Premiered 3 hours ago today", fromCivilUTC(2024, 5, 1, 7)},
        {"3  hours   ago", fromCivilUTC(2024, 5, 1, 7)},
        {"0 hours ago", fromCivilUTC(2024, 5, 1, 10)},
        {"1 days ago", fromCivilUTC(2024, 4, 30, 10)},
        {"2 weeks ago", fromCivilUTC(2024, 4, 17, 10)},
        {"1 month ago", fromCivilUTC(2024, 4, 1, 10)},
        {"2 years ago", fromCivilUTC(2024, 5, 1, 10) - 730 * 86400.0},
        {"+2 days ago", fromCivilUTC(2024, 4, 29, 10)},
        {"an hour ago", std::nullopt},
        {"a day ago", std::nullopt},
        {"3 hours", std::nullopt},
        {"hours ago", std::nullopt},
        {"-2 days ago", std::nullopt},
        {"3 fortnights ago", std::nullopt},
        {"3 hourss ago", std::nullopt},
        {"3\thours ago", std::nullopt},
        {"1.2K views", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RelativeTime::date(c.text, kNow), c.expected) << c.text;
}

TEST(RelativeTimeTest, CountsOutOfRangeGiveNoDate) {
    // Counts at and just past the largest signed 64-bit value, and those beyond the range of
    // dates, all give no date.
    for (const char* text :
         {"300000000000 years ago", "9223372036854775807 seconds ago", "9223372036854775808 seconds ago",
          "99999999999999999999 days ago", "100000000000 years ago"}) {
        EXPECT_EQ(RelativeTime::date(text, kNow), std::nullopt) << text;
    }
    // A large count that still lands on a real day reads; the day before
    // year 1 does not.
    EXPECT_TRUE(RelativeTime::date("2000 years ago", kNow).has_value());
    // These are the whole days from the start of year 1 to now. That many days back still lands
    // within year 1, but one more does not.
    const auto daysSinceYearOne = static_cast<long long>((kNow - fromCivilUTC(1, 1, 1)) / 86400);
    EXPECT_TRUE(RelativeTime::date(std::to_string(daysSinceYearOne) + " days ago", kNow).has_value());
    EXPECT_EQ(RelativeTime::date(std::to_string(daysSinceYearOne + 1) + " days ago", kNow), std::nullopt);
}

}  // namespace
}  // namespace telvane

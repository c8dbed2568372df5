/*
 * Pins Date's conventions: seconds counted from a reference instant in UTC, strict parsing and
 * formatting of internet date-times, a compact UTC stamp, arithmetic and ordering, and the range
 * of instants that can be formatted.
 */
#include <limits>

#include <gtest/gtest.h>

#include "TelvaneCore/Support/Date.h"

using namespace telvane;

TEST(Date, ReferenceDateIsTheStartOf2001) {
    EXPECT_EQ(formatISO8601(Date{0}), "2001-01-01T00:00:00Z");
    // 978307200 Unix seconds is the reference instant, so fromUnix subtracts that offset.
    EXPECT_EQ(Date::fromUnix(978307200).secondsSinceReferenceDate, 0);
    EXPECT_EQ(formatISO8601(Date{-1}), "2000-12-31T23:59:59Z");
    EXPECT_EQ(formatISO8601(Date{0.999}), "2001-01-01T00:00:00Z");  // fractions are dropped
}

TEST(Date, ParsesStrictInternetDateTimes) {
    struct Case {
        const char* text;
        std::optional<const char*> utc;  // formatted back in UTC, or nullopt when rejected
    };
    // parseISO8601 takes only whole seconds with Z or a colon offset, and subtracts the offset to
    // reach UTC. For example, 15:59:30-05:30 becomes 21:29:30Z. It rejects fractions, a space
    // separator, a missing zone, a colonless offset, trailing text, field values out of range and
    // bare numbers.
    const Case cases[] = {
        {"2024-02-29T12:30:45Z", "2024-02-29T12:30:45Z"},
        {"2022-07-12T15:59:30+00:00", "2022-07-12T15:59:30Z"},
        {"2022-07-12T15:59:30+02:00", "2022-07-12T13:59:30Z"},
        {"2022-07-12T15:59:30-05:30", "2022-07-12T21:29:30Z"},
        {"1999-12-31T23:59:59Z", "1999-12-31T23:59:59Z"},
        {"2023-02-29T00:00:00Z", std::nullopt},  // not a leap year
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-01-01T24:00:00Z", std::nullopt},
        {"2024-01-01T00:00:60Z", std::nullopt},
        {"2024-01-01T00:00:00", std::nullopt},  // no zone
        {"2024-01-01 00:00:00Z", std::nullopt},
        {"2024-01-01T00:00:00.5Z", std::nullopt},
        {"2024-01-01T00:00:00+0100", std::nullopt},
        {"2024-01-01T00:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
        {"786240000", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = parseISO8601(c.text);
        if (c.utc) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(formatISO8601(*parsed), *c.utc) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
}

TEST(Date, CompactStampIsUTC) {
    // The stamp is yyyyMMdd-HHmmss, zero-padded and always in UTC.
    EXPECT_EQ(formatCompactStampUTC(fromCivilUTC(2026, 12, 12, 5, 7, 9)), "20261212-050709");
    EXPECT_EQ(formatCompactStampUTC(fromCivilUTC(1970, 1, 1)), "19700101-000000");
}

TEST(Date, ArithmeticAndOrder) {
    const Date a{100};
    EXPECT_EQ((a + 50) - a, 50);
    // distantPast and distantFuture bracket ordinary instants, and distantFuture formats as the
    // start of year 4001.
    EXPECT_LT(Date::distantPast(), a);
    EXPECT_LT(a, Date::distantFuture());
    EXPECT_EQ(formatISO8601(Date::distantFuture()), "4001-01-01T00:00:00Z");
}

TEST(Date, FormattableInstantsAreYearsOneTo9999) {
    // The formattable range is half open, so endOfFormattable itself is outside it and one second
    // before it is the last instant that formats.
    EXPECT_EQ(Date::firstFormattable(), fromCivilUTC(1, 1, 1));
    EXPECT_EQ(Date::endOfFormattable(), fromCivilUTC(10000, 1, 1));
    EXPECT_EQ(formatISO8601(Date::firstFormattable()), "0001-01-01T00:00:00Z");
    EXPECT_EQ(formatISO8601(Date::endOfFormattable() - 1), "9999-12-31T23:59:59Z");
    EXPECT_EQ(Date::formattableFromUnix(0), Date::fromUnix(0));
    // formattableFromUnix refuses, rather than clamps, non-finite values, huge magnitudes and the
    // instants just past each end of the range.
    for (const double unix :
         {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          Date::endOfFormattable().unixSeconds(), Date::firstFormattable().unixSeconds() - 1}) {
        EXPECT_EQ(Date::formattableFromUnix(unix), std::nullopt) << unix;
    }
}

/*
 * Checks ISO8601::parse, which requires a full date, time to the second and a zone, and may keep a
 * fraction of a second. Results are accepted only inside years 1 to 9999 after the offset is
 * applied, since that is what a date can show.
 */
#include "TelvaneCore/Support/ISO8601.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(ISO8601Test, ReadsInternetDateTimesWithAndWithoutFraction) {
    const Date base = fromCivilUTC(2024, 5, 1, 12, 34, 56);
    struct Case {
        const char* text;
        // nullopt marks text that must be refused, such as a missing seconds field or zone, an
        // empty fraction or leading space.
        std::optional<Date> expected;
    } cases[] = {
        {"2024-05-01T12:34:56Z", base},
        {"2024-05-01T12:34:56+02:00", base - 7200},
        {"2023-02-28T14:00:00+00:00", fromCivilUTC(2023, 2, 28, 14)},
        {"2024-05-01", std::nullopt},
        {"2024-05-01T12:34Z", std::nullopt},
        {"2024-05-01T12:34:56", std::nullopt},
        {"2024-05-01T12:34:56.Z", std::nullopt},
        {" 2024-05-01T12:34:56Z", std::nullopt},
        {"", std::nullopt},
        // Years 1 to 9999 only, after the offset: what a date can show.
        {"0001-01-01T00:00:00Z", fromCivilUTC(1, 1, 1)},
        {"9999-12-31T23:59:59.5Z", fromCivilUTC(9999, 12, 31, 23, 59, 59.5)},
        {"0000-06-01T00:00:00Z", std::nullopt},
        {"0001-01-01T00:00:00+00:01", std::nullopt},
        {"9999-12-31T23:59:59-00:01", std::nullopt},
    };
    // An offset can push a time at either end out of range. For example, year 1 midnight at +00:01
    // is the previous year in UTC, so it is refused.
    for (const auto& c : cases) EXPECT_EQ(ISO8601::parse(c.text), c.expected) << c.text;
}

TEST(ISO8601Test, KeepsFractionalSeconds) {
    const auto date = ISO8601::parse("2024-05-01T12:34:56.789Z");
    ASSERT_TRUE(date);
    // A tolerance is used because .789 has no exact binary value.
    EXPECT_NEAR(*date - fromCivilUTC(2024, 5, 1, 12, 34, 56), 0.789, 1e-6);
    const auto offset = ISO8601::parse("2024-05-01T12:34:56.5-01:30");
    ASSERT_TRUE(offset);
    // -01:30 adds 90 minutes, so 12:34:56.5 local is 14:04:56.5 UTC.
    EXPECT_NEAR(*offset - fromCivilUTC(2024, 5, 1, 14, 4, 56), 0.5, 1e-6);
}

}  // namespace
}  // namespace telvane

/*
 * Checks SaveRetention's rules for when a saved video was seen long enough ago to be due, how seen
 * dates from several channel records merge, and how records that lack dates get one.
 */
#include "TelvaneCore/Saves/SaveRetention.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

const Date now{800000000};
constexpr double day = 86400;

// A save is due once now minus seenAt reaches days times 86400 seconds: exactly 7 days is due, one
// second less is not. Zero or negative days, no seen date and a date in the future are never due.
TEST(SaveRetention, OneSaveIsDueFromExactlyItsDays) {
    struct Case {
        std::optional<double> seenAgo;
        long days;
        bool due;
    };
    const std::vector<Case> cases = {
        {7 * day, 7, true},       {7 * day - 1, 7, false}, {30 * day, 0, false}, {30 * day, -3, false},
        {std::nullopt, 7, false}, {day, 1, true},          {-day, 1, false},  // seen in the future
    };
    for (const auto& c : cases) {
        std::optional<Date> seenAt;
        if (c.seenAgo) seenAt = now - *c.seenAgo;
        EXPECT_EQ(SaveRetention::expired(seenAt, now, c.days), c.due)
            << (c.seenAgo ? *c.seenAgo : -1) << " days " << c.days;
    }
}

// Builds a SeenRecord from its ids, its per-id seen dates and an optional mark.
SeenRecord record(std::vector<std::string> ids, std::map<std::string, Date> seenAt,
                  std::optional<std::string> mark = std::nullopt) {
    SeenRecord r;
    r.ids = std::move(ids);
    r.seenAt = std::move(seenAt);
    r.mark = std::move(mark);
    return r;
}

TEST(SaveRetention, SeenDatesGatherEveryChannelAndKeepTheEarliestDate) {
    const Date early{1000}, late{5000};
    // "a-channel" sorts first, so taking the last visited record would give
    // the later date whichever way round the dates are put.
    for (const auto& [first, second] : std::vector<std::pair<Date, Date>>{{early, late}, {late, early}}) {
        // Zz99Yy88Xx7 appears only in a seenAt map, not in ids, yet still appears in the merged
        // result.
        const std::map<std::string, SeenRecord> records = {
            {"a-channel", record({"Qw3-rT_9Zk1", "Aa11Bb22Cc3"}, {{"Qw3-rT_9Zk1", first}, {"Aa11Bb22Cc3", Date{7}}})},
            {"z-channel", record({"Qw3-rT_9Zk1"}, {{"Qw3-rT_9Zk1", second}, {"Zz99Yy88Xx7", Date{9}}})},
        };
        const auto dates = SaveRetention::seenDates(records);
        const std::map<std::string, Date> expected = {
            {"Qw3-rT_9Zk1", early}, {"Aa11Bb22Cc3", Date{7}}, {"Zz99Yy88Xx7", Date{9}}};
        EXPECT_EQ(dates, expected);
    }
    EXPECT_TRUE(SaveRetention::seenDates({}).empty());
}

// migratingSeenDates gives nullopt when no record lacks a date. Otherwise it returns every record,
// with each undated id and the mark dated at the given time.
TEST(SaveRetention, MigrationDatesOnlyWhatLacksADate) {
    const Date at{4242};
    const auto dated = record({"Qw3-rT_9Zk1"}, {{"Qw3-rT_9Zk1", Date{1}}});
    EXPECT_EQ(SaveRetention::migratingSeenDates({}, at), std::nullopt);
    EXPECT_EQ(SaveRetention::migratingSeenDates({{"c", dated}}, at), std::nullopt);

    const auto undated = record({"Aa11Bb22Cc3"}, {}, "Mm55Nn66Oo7");
    const auto migrated = SaveRetention::migratingSeenDates({{"c", dated}, {"d", undated}}, at);
    ASSERT_TRUE(migrated);
    EXPECT_EQ(migrated->at("c"), dated);  // unchanged records stay in the result
    EXPECT_EQ(migrated->at("d").seenAt, (std::map<std::string, Date>{{"Aa11Bb22Cc3", at}, {"Mm55Nn66Oo7", at}}));
}

}  // namespace
}  // namespace telvane

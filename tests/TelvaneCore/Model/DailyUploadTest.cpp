/*
 * Checks DailyUpload's free functions, which turn an upload's publish time and its members flag
 * into badge text, freshness, banner titles and a phase. `phase` also needs a SeenRecord and the
 * current feed, and `keepNewer` picks which fetched upload replaces the one held. Every time is an
 * age before a fixed instant, so each boundary can be written as an exact number of seconds.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/DailyUpload.h"

using namespace telvane;

namespace {

const Date dailyUploadNow{700000000};
// These constants keep the boundary ages readable: `48 * hour` is 172800 seconds.
constexpr double minute = 60, hour = 3600, day = 86400;

// An absent `age` leaves `publishedAt` unset. An absent `members` leaves `membersOnly` unset,
// which the tests expect to behave like false.
LiveSnapshot dailyUploadUpload(std::optional<double> age, std::optional<bool> members = std::nullopt, const char* id = "vid1") {
    LiveSnapshot s{"chan"};
    s.videoId = id;
    if (age) s.publishedAt = dailyUploadNow - *age;
    s.membersOnly = members;
    return s;
}

}  // namespace

// The dailyUploads badges run as whole hours below a day, "YESTERDAY" from 24h up to 48h, then
// whole days. The other modes say "TODAY" for under a day, days below 14, whole weeks below 63
// days, then months of 30 days, floored. For example, 62d23h gives 8w, 63 days gives 2mo, 89 days
// gives 2mo and 90 days gives 3mo. A negative age, meaning a future date, reads "TODAY".
TEST(DailyUpload, AgeBadgesAtTheirBoundaries) {
    struct Case {
        double age;
        const char* daily;
        const char* shows;
    };
    const Case cases[] = {
        {59 * minute + 59, "TODAY", "TODAY"},
        {hour, "1H AGO", "TODAY"},
        {23 * hour + 59 * minute, "23H AGO", "TODAY"},
        {24 * hour, "YESTERDAY", "1d AGO"},
        {47 * hour + 59 * minute, "YESTERDAY", "1d AGO"},
        {48 * hour, "2D AGO", "2d AGO"},
        {13 * day + 23 * hour, "13D AGO", "13d AGO"},
        {14 * day, "14D AGO", "2w AGO"},
        {62 * day + 23 * hour, "62D AGO", "8w AGO"},
        {63 * day, "63D AGO", "2mo AGO"},
        {89 * day, "89D AGO", "2mo AGO"},
        {90 * day, "90D AGO", "3mo AGO"},
        {-hour, "TODAY", "TODAY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(DailyUpload::badge(dailyUploadNow - c.age, GroupMode::dailyUploads, dailyUploadNow), c.daily);
        for (auto mode : {GroupMode::shows, GroupMode::shorts, GroupMode::liveStreams}) {
            EXPECT_EQ(DailyUpload::badge(dailyUploadNow - c.age, mode, dailyUploadNow), c.shows);
        }
    }
    // With no date there is no badge.
    EXPECT_EQ(DailyUpload::badge(std::optional<Date>{}, GroupMode::shows, dailyUploadNow), std::nullopt);
}

// When a date is present, "MEMBERS" replaces the age text, but without a date there is no badge at
// all. The toast says "NEW" wherever the card would say "TODAY", and otherwise repeats the card.
TEST(DailyUpload, CardAndToastBadges) {
    struct Case {
        LiveSnapshot snapshot;
        std::optional<std::string> card, toast;
        const char* what;
    };
    const Case cases[] = {
        {dailyUploadUpload({}, true), std::nullopt, std::nullopt, "members-only without a date"},
        {dailyUploadUpload(10, true), "MEMBERS", "MEMBERS", "members-only under an hour"},
        {dailyUploadUpload(2 * day, true), "MEMBERS", "MEMBERS", "members-only older"},
        {dailyUploadUpload(10, false), "TODAY", "NEW", "not members, fresh"},
        {dailyUploadUpload(10), "TODAY", "NEW", "members absent, fresh"},
        {dailyUploadUpload(-10), "TODAY", "NEW", "published in the future"},
        {dailyUploadUpload(2 * hour), "2H AGO", "2H AGO", "two hours"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyUpload::badge(c.snapshot, GroupMode::dailyUploads, dailyUploadNow), c.card) << c.what;
        EXPECT_EQ(DailyUpload::toastBadge(c.snapshot, GroupMode::dailyUploads, dailyUploadNow), c.toast) << c.what;
    }
    // Outside dailyUploads the toast follows the same rule: "NEW" when fresh, otherwise the mode's
    // own age text.
    EXPECT_EQ(DailyUpload::toastBadge(dailyUploadNow - 10, GroupMode::shows, dailyUploadNow), "NEW");
    EXPECT_EQ(DailyUpload::toastBadge(dailyUploadNow - 2 * day, GroupMode::shows, dailyUploadNow), "2d AGO");
}

// In dailyUploads an upload is fresh up to exactly one day old, and an upload with no date is not
// fresh. Modes without a freshness window treat even an undated upload as fresh.
TEST(DailyUpload, FreshnessAndTitles) {
    EXPECT_TRUE(DailyUpload::isFresh(dailyUploadNow - day, GroupMode::dailyUploads, dailyUploadNow));
    EXPECT_FALSE(DailyUpload::isFresh(dailyUploadNow - day - 1, GroupMode::dailyUploads, dailyUploadNow));
    EXPECT_FALSE(DailyUpload::isFresh(std::nullopt, GroupMode::dailyUploads, dailyUploadNow));
    EXPECT_TRUE(DailyUpload::isFresh(std::nullopt, GroupMode::shows, dailyUploadNow));

    // Shorts and shows have their own banner wording. Every other mode, liveStreams included, uses
    // the daily wording.
    EXPECT_EQ(DailyUpload::bannerTitle(GroupMode::shorts, "Chan"), "New Short from Chan");
    EXPECT_EQ(DailyUpload::bannerTitle(GroupMode::shows, "Chan"), "New episode from Chan");
    EXPECT_EQ(DailyUpload::bannerTitle(GroupMode::dailyUploads, "Chan"), "Chan posted today's video");
    EXPECT_EQ(DailyUpload::bannerTitle(GroupMode::liveStreams, "Chan"), "Chan posted today's video");
}

// `upcoming` means the upload should still be shown, and `offline` means it should not. Shown
// uploads need a non-empty id, and in dailyUploads they must also be fresh. The SeenRecord holds
// "ticked" and the mark "marked", which the feed places half a day old. A ticked id is hidden, as
// is an upload older than the marked one; a newer upload is shown.
TEST(DailyUpload, Phase) {
    const std::vector<LiveSnapshot> feed{dailyUploadUpload(day / 2, {}, "marked")};
    const SeenRecord seen{{"ticked"}, "marked", {}};
    struct Case {
        std::optional<double> age;
        std::optional<std::string> id;
        std::optional<SeenRecord> seen;
        GroupMode mode;
        StreamPhase phase;
        const char* what;
    };
    const Case cases[] = {
        {day, "v", std::nullopt, GroupMode::dailyUploads, StreamPhase::upcoming, "exactly a day, unseen"},
        {day + 1, "v", std::nullopt, GroupMode::dailyUploads, StreamPhase::offline, "a second older"},
        {day + 1, "v", std::nullopt, GroupMode::shows, StreamPhase::upcoming, "shows: no freshness"},
        {{}, "v", std::nullopt, GroupMode::dailyUploads, StreamPhase::offline, "daily without a date"},
        {{}, "v", std::nullopt, GroupMode::shorts, StreamPhase::upcoming, "shorts without a date"},
        {10, "", std::nullopt, GroupMode::shows, StreamPhase::offline, "empty id"},
        {10, std::nullopt, std::nullopt, GroupMode::shows, StreamPhase::offline, "no id"},
        {10, "ticked", seen, GroupMode::shows, StreamPhase::offline, "ticked"},
        {day, "older", seen, GroupMode::shows, StreamPhase::offline, "older than the mark"},
        {10, "newer", seen, GroupMode::shows, StreamPhase::upcoming, "newer than the mark"},
    };
    for (const auto& c : cases) {
        // Turns the case's optional age into an optional publish date measured from the same
        // instant.
        const std::optional<Date> published = c.age ? std::optional<Date>(dailyUploadNow - *c.age) : std::nullopt;
        EXPECT_EQ(DailyUpload::phase(published, c.id, c.seen, feed, c.mode, dailyUploadNow), c.phase) << c.what;
    }
}

// An empty fetch keeps nothing, and an empty hold takes the fetch. The same id takes the fetch
// even when it is older, and two absent ids count as the same. A different video is adopted only
// when it is published no earlier than the held one, or when the held one has no date.
TEST(DailyUpload, KeepNewer) {
    const Date ten = fromCivilUTC(2024, 5, 1, 10);
    // A null `id` leaves `videoId` unset.
    auto at = [](const char* id, std::optional<Date> published) {
        LiveSnapshot s{"chan"};
        if (id) s.videoId = id;
        s.publishedAt = published;
        return s;
    };
    struct Case {
        std::optional<LiveSnapshot> held, fetched, kept;
        const char* what;
    };
    const Case cases[] = {
        {at("a", ten), std::nullopt, std::nullopt, "nothing fetched"},
        {std::nullopt, at("b", ten), at("b", ten), "nothing held"},
        {at("a", ten), at("a", ten - 60), at("a", ten - 60), "same video refreshes"},
        {at(nullptr, ten), at(nullptr, ten - 60), at(nullptr, ten - 60), "two absent ids are the same"},
        {at("a", ten), at("b", ten - 60), std::nullopt, "older video refused"},
        {at("a", ten), at("b", ten), at("b", ten), "same instant adopted"},
        {at("a", std::nullopt), at("b", ten - 60), at("b", ten - 60), "held without a date"},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyUpload::keepNewer(c.held, c.fetched), c.kept) << c.what;
}

/*
 * Checks liveTabStrikeStep. It reads the channel's live tab for live streams that no refresh
 * answered, confirms those the tab lists and strikes those it leaves out. At the second miss in a
 * row it ends the stream by setting actualEnd to the call's time. The caller passes in the current
 * strike counts, and the outcome carries the streams, the LiveTabAnswer for later passes to reuse,
 * and LoadEvidence whose strikes field holds the new counts. The last test runs the real catalog
 * against a stubbed site to show which tab layouts count as readable.
 */
#include <gtest/gtest.h>

#include "FakeCatalog.h"
#include "PollingTestSupport.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Polling/LiveTabStrikes.h"
#include "TelvaneCore/Support/TelLog.h"
#include "tests/TelvaneCore/Catalog/CatalogSiteStub.h"

using namespace telvane;
using namespace telvane::testing;

// When no live stream is open, because there is none or each one was answered, the step makes no
// request and returns the streams unchanged with a notAsked answer and empty evidence.
TEST(LiveTabStrikeStep, NoOpenLiveStreamAsksNothing) {
    const struct {
        const char* name;
        std::vector<LiveSnapshot> streams;
        std::set<std::string> answered;
    } cases[] = {
        {"no live stream", {upcomingStream("up0001"), endedStream("end001")}, {}},
        {"every live stream answered", {liveStream("live01"), liveStream("live02")}, {"live01", "live02"}},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        const auto outcome = liveTabStrikeStep(c.streams, c.answered, catalog, ownChannel(), {}, std::nullopt, now);
        EXPECT_EQ(outcome, (StrikeOutcome{c.streams, LiveTabAnswer::notAsked(), LoadEvidence::none()})) << c.name;
        EXPECT_TRUE(catalog.calls().empty()) << c.name;
    }
}

// The fake has no liveTab, so the single read is unreadable. live01's existing strike is neither
// raised nor cleared, because the evidence leaves the counts unchanged.
TEST(LiveTabStrikeStep, AnUnreadableTabStrikesNobody) {
    FakeCatalog catalog;
    const std::vector<LiveSnapshot> streams = {liveStream("live01")};
    const auto outcome = liveTabStrikeStep(streams, {}, catalog, ownChannel(), {{"live01", 1}}, std::nullopt, now);
    EXPECT_EQ(outcome, (StrikeOutcome{streams, LiveTabAnswer::answered(std::nullopt), LoadEvidence::none()}));
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"liveTab"});
}

// The first call misses live01 and gives it strike 1, and answrd is never checked because it was
// answered. The second call, 60 s later with that count, ends live01 at the second call's time and
// drops its count.
TEST(LiveTabStrikeStep, TwoMissesInARowEndTheStream) {
    FakeCatalog catalog;
    catalog.liveTab = std::vector{liveStream("other1")};
    const std::vector<LiveSnapshot> streams = {liveStream("live01"), liveStream("answrd")};
    LogCapture capture;
    const auto first = liveTabStrikeStep(streams, {"answrd"}, catalog, ownChannel(), {}, std::nullopt, now);
    EXPECT_EQ(first.streams, streams);
    EXPECT_EQ(first.evidence.strikes, LiveTabStrikeChange::replacing({{"live01", 1}}));
    // The tab read is returned so later passes in the same tick can reuse it without asking again.
    EXPECT_EQ(first.liveTab, LiveTabAnswer::answered(catalog.liveTab));

    const auto second =
        liveTabStrikeStep(streams, {"answrd"}, catalog, ownChannel(), {{"live01", 1}}, std::nullopt, now + 60);
    EXPECT_EQ(second.streams[0].actualEnd, now + 60);
    EXPECT_FALSE(second.streams[1].actualEnd);
    EXPECT_EQ(second.evidence.strikes, LiveTabStrikeChange::replacing({}));
    EXPECT_FALSE(second.evidence.confirmed);
    EXPECT_EQ(capture.messages("catalog"),
              (std::vector<std::string>{"live tab: live01 not listed for somechan (strike 1 of 2)",
                                        "live tab: live01 not listed for somechan twice — ending it"}));
}

// A listed stream is confirmed and its earlier strike is cleared. playerAnswered stays false.
TEST(LiveTabStrikeStep, AListedStreamIsConfirmed) {
    FakeCatalog catalog;
    catalog.liveTab = std::vector{liveStream("live01")};
    const std::vector<LiveSnapshot> streams = {liveStream("live01")};
    const auto outcome = liveTabStrikeStep(streams, {}, catalog, ownChannel(), {{"live01", 1}}, std::nullopt, now);
    EXPECT_EQ(outcome.streams, streams);
    EXPECT_TRUE(outcome.evidence.confirmed);
    EXPECT_FALSE(outcome.evidence.playerAnswered);
    EXPECT_EQ(outcome.evidence.strikes, LiveTabStrikeChange::replacing({}));
}

// The channel's live tab as the real catalog reads it from the site: an
// older-layout tab that lists the held stream confirms it, a tab of a layout
// the readers do not know strikes and ends nothing, and a readable tab
// without the stream ends it at its second miss.
TEST(LiveTabStrikeStep, TheCatalogsReadingOfTheTabDecides) {
    // The same id is used for the followed channel and the held stream, so the held row counts as
    // this channel's own.
    const std::string firstpost = "UCz8QaiQxApLq8sLNcszYyJw";
    const FollowedChannel channel("Firstpost", firstpost, std::string("Firstpost"));
    // The real /streams page's data is the tab's browse answer.
    const auto older = embeddedJSONObject(
        "var ytInitialData = ",
        test::readFile(test::fixture("html/ylc_channel-page_streams_live-and-scheduled_Firstpost_2025-10.html")));
    // The older-layout fixture must yield embedded data for the first case to mean anything.
    ASSERT_TRUE(older);
    // A browse answer whose grid items use a layout the parsers do not read, although it contains
    // the held id. It must count as unreadable, leaving the counts and the stream untouched.
    const std::string unknown =
        R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":true,"content":
        {"richGridRenderer":{"contents":[{"richItemRenderer":{"content":{"videoViewModel":{"videoId":"Kq_tocerdMw"}}}},
        {"richItemRenderer":{"content":{"videoViewModel":{"videoId":"Q5DLX854XVw"}}}}]}}}}]}}})";
    // A recorded browse answer that is readable but does not list the held id.
    const std::string pastOnly = test::mockBody("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json");

    LiveSnapshot held = liveStream("Kq_tocerdMw", firstpost);
    held.channelHandle = "Firstpost";
    const std::vector<LiveSnapshot> streams = {held};
    // The held stream starts one strike down, so a miss that is believed ends it.
    const LiveTabStrikeChange::Counts once = {{"Kq_tocerdMw", 1}};
    struct Case {
        const char* name;
        std::string tab;
        LiveTabStrikeChange strikes;
        bool confirmed;
        bool ended;
        bool readable;
    } cases[] = {
        {"older layout listing it", *older, LiveTabStrikeChange::replacing({}), true, false, true},
        {"layout the readers do not know", unknown, LiveTabStrikeChange::unchanged(), false, false, false},
        {"readable, without it", pastOnly, LiveTabStrikeChange::replacing({}), false, true, true},
    };
    for (const auto& c : cases) {
        test::CatalogSite site;
        // Every browse request gets a 200 status with the case's body.
        site.answer("/youtubei/v1/browse", {200, c.tab});
        auto catalog = site.catalog(now);
        const auto outcome = liveTabStrikeStep(streams, {}, catalog, channel, once, std::nullopt, now);
        EXPECT_EQ(outcome.evidence.strikes, c.strikes) << c.name;
        EXPECT_EQ(outcome.evidence.confirmed, c.confirmed) << c.name;
        EXPECT_EQ(outcome.streams[0].actualEnd.has_value(), c.ended) << c.name;
        EXPECT_EQ(outcome.liveTab.streams().has_value(), c.readable) << c.name;
        // Each case makes exactly one browse request, whatever the layout.
        EXPECT_EQ(site.count("/youtubei/v1/browse"), 1u) << c.name;
    }
}

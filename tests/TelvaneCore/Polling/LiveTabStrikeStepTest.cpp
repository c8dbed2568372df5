#include <gtest/gtest.h>

#include "FakeCatalog.h"
#include "PollingTestSupport.h"
#include "TelvaneCore/Polling/LiveTabStrikes.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;
using namespace telvane::testing;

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

TEST(LiveTabStrikeStep, AnUnreadableTabStrikesNobody) {
    FakeCatalog catalog;
    const std::vector<LiveSnapshot> streams = {liveStream("live01")};
    const auto outcome = liveTabStrikeStep(streams, {}, catalog, ownChannel(), {{"live01", 1}}, std::nullopt, now);
    EXPECT_EQ(outcome, (StrikeOutcome{streams, LiveTabAnswer::answered(std::nullopt), LoadEvidence::none()}));
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"liveTab"});
}

TEST(LiveTabStrikeStep, TwoMissesInARowEndTheStream) {
    FakeCatalog catalog;
    catalog.liveTab = std::vector{liveStream("other1")};
    const std::vector<LiveSnapshot> streams = {liveStream("live01"), liveStream("answrd")};
    LogCapture capture;
    const auto first = liveTabStrikeStep(streams, {"answrd"}, catalog, ownChannel(), {}, std::nullopt, now);
    EXPECT_EQ(first.streams, streams);
    EXPECT_EQ(first.evidence.strikes, LiveTabStrikeChange::replacing({{"live01", 1}}));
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

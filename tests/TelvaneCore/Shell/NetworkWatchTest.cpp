/*
 * Exercises NetworkWatch, which turns each path report into a Change, limits how often reconnect
 * scrapes run, formats log lines and maps reachability to a satisfied flag. A Change holds four
 * values: the previous path state (nullopt before any report), whether to forget, whether the path
 * has just come back, and whether to schedule an offline retry.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Shell/NetworkWatch.h"

using namespace telvane;

namespace {

const Date t0{800000000};

}  // namespace

TEST(NetworkWatch, FirstReportOfflineForgetsAndRetries) {
    NetworkWatch watch;
    const auto change = watch.apply(false);
    EXPECT_EQ(change, (NetworkWatch::Change{std::nullopt, true, false, true}));
    EXPECT_EQ(watch.pathSatisfied, false);
}

TEST(NetworkWatch, FirstReportOnlineStartsNothing) {
    NetworkWatch watch;
    EXPECT_EQ(watch.apply(true), (NetworkWatch::Change{std::nullopt, false, false, false}));
}

TEST(NetworkWatch, DownThenUp) {
    NetworkWatch watch;
    watch.apply(true);
    EXPECT_EQ(watch.apply(false), (NetworkWatch::Change{true, true, false, true}));
    // Still down: no second forget, another retry.
    EXPECT_EQ(watch.apply(false), (NetworkWatch::Change{false, false, false, true}));
    // Coming back from down sets only the third flag. The next up report, whose previous state is
    // true, asks for nothing.
    EXPECT_EQ(watch.apply(true), (NetworkWatch::Change{false, false, true, false}));
    EXPECT_EQ(watch.apply(true), (NetworkWatch::Change{true, false, false, false}));
}

TEST(NetworkWatch, RetryRunsTheReconnectOnlyWithoutRecordedOffline) {
    // A retry runs the reconnect only when the path is satisfied and the state it saw was not a
    // recorded false.
    EXPECT_TRUE(NetworkWatch::retryRunsReconnect(true, std::nullopt));
    EXPECT_TRUE(NetworkWatch::retryRunsReconnect(true, true));
    EXPECT_FALSE(NetworkWatch::retryRunsReconnect(true, false));  // applying it started the tick
    EXPECT_FALSE(NetworkWatch::retryRunsReconnect(false, true));
}

TEST(NetworkWatch, ReconnectScrapesAtMostEveryHalfHour) {
    NetworkWatch watch;
    EXPECT_TRUE(watch.takeReconnectScrape(t0));
    EXPECT_FALSE(watch.takeReconnectScrape(t0 + 600));  // ten minutes later
    EXPECT_EQ(watch.lastReconnectScrape, t0);
    // The half-hour limit is inclusive: a scrape 1800 s after the last one is allowed and becomes
    // the new mark, while the call refused at 600 s left the mark where it was.
    EXPECT_TRUE(watch.takeReconnectScrape(t0 + 1800));
    EXPECT_EQ(watch.lastReconnectScrape, t0 + 1800);
}

TEST(NetworkWatch, LogLines) {
    EXPECT_EQ(NetworkWatch::pathLine(true, std::nullopt), "path up (was none)");
    EXPECT_EQ(NetworkWatch::pathLine(false, true), "path down (was true)");
    EXPECT_EQ(NetworkWatch::pathLine(true, false), "path up (was false)");
    EXPECT_EQ(NetworkWatch::retryLine(false), "offline retry: re-sampled the path, satisfied=false");
}

TEST(NetworkWatch, ReachabilityToPathState) {
    using R = NetworkWatch::Reachability;
    EXPECT_TRUE(NetworkWatch::satisfied(std::nullopt));  // no source: run as online
    EXPECT_TRUE(NetworkWatch::satisfied(R::unknown));
    EXPECT_TRUE(NetworkWatch::satisfied(R::online));
    EXPECT_TRUE(NetworkWatch::satisfied(R::site));
    EXPECT_FALSE(NetworkWatch::satisfied(R::local));
    EXPECT_FALSE(NetworkWatch::satisfied(R::disconnected));
}

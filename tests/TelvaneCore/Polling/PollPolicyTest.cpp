/*
 * Checks PollPolicy: its interval constants, stableHash (FNV-1a over lower-cased text), elapsed
 * and due checks, a daily upload delay and spread offset fixed per channel by hashing its name,
 * tick jitter seeded from whole seconds, the next tick delay with its floor and cap, the per-phase
 * poll delay, and the gates for discovery, offline reconcile, concurrent rescan and page
 * discovery. Across these gates a clock set back, which gives a negative elapsed time, counts as
 * the interval having passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TelvaneCore/Polling/PollPolicy.h"

using namespace telvane;

namespace {

// 2026-01-31T18:00:00Z; its decimal seconds hash to a jitter of 1.8 s.
const Date start = Date::fromUnix(1769882400);
// Every time in these tests is an offset from this fixed clock.
const Date pollPolicyNow = start;

// A row with a video id and no times, which the discovery tests treat as offline.
LiveSnapshot withVideo() {
    LiveSnapshot s{"chan"};
    s.videoId = "abcdefghijk";
    return s;
}

// True when the value is a whole number of tenths, within 1e-9.
bool isTenth(double value) { return std::fabs(value * 10 - std::round(value * 10)) < 1e-9; }

}  // namespace

TEST(PollPolicy, Constants) {
    struct Case {
        const char* name;
        double value, expected;
    };
    const Case cases[] = {
        {"discoverInterval", PollPolicy::discoverInterval, 1800},
        {"alertingDiscoverInterval", PollPolicy::alertingDiscoverInterval, 120},
        {"liveInterval", PollPolicy::liveInterval, 120},
        {"farUpcomingInterval", PollPolicy::farUpcomingInterval, 900},
        {"midUpcomingInterval", PollPolicy::midUpcomingInterval, 300},
        {"nearUpcomingInterval", PollPolicy::nearUpcomingInterval, 60},
        {"imminentInterval", PollPolicy::imminentInterval, 15},
        {"offlineRetryInterval", PollPolicy::offlineRetryInterval, 60},
        {"confirmationGap", PollPolicy::confirmationGap, 600},
        {"longestDelay", PollPolicy::longestDelay, 3600},
        {"dailyUploadMinInterval", PollPolicy::dailyUploadMinInterval, 1800},
        {"dailyUploadMaxInterval", PollPolicy::dailyUploadMaxInterval, 3600},
        {"tickJitterSpan", PollPolicy::tickJitterSpan, 8},
        {"tickFloor", PollPolicy::tickFloor, 15},
        {"maxSpreadWindow", PollPolicy::maxSpreadWindow, 10},
        {"spreadMargin", PollPolicy::spreadMargin, 20},
        {"farUpcomingThreshold", PollPolicy::farUpcomingThreshold, 7200},
        {"midUpcomingThreshold", PollPolicy::midUpcomingThreshold, 1800},
        {"pageDiscoverInterval", PollPolicy::pageDiscoverInterval, 86400},
        {"probeReconcileInterval", PollPolicy::probeReconcileInterval, 1800},
        {"quietReconcileInterval", PollPolicy::quietReconcileInterval, 14400},
        {"concurrentRescanInterval", PollPolicy::concurrentRescanInterval, 900},
        {"pageFallbackInterval", PollPolicy::pageFallbackInterval, 600},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

// Lower-casing is Unicode-aware and independent of the process locale: stableHash("FooBar") equals
// fnv1a64("foobar"), and capital sharp s folds to ß. Empty text hashes to the same value as
// fnv1a64 of empty text.
TEST(PollPolicy, StableHashIsFnv1aOfTheLowerCasedText) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);

    EXPECT_EQ(stableHash(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(stableHash("FooBar"), 0x85944171f73967e8ULL);
    EXPECT_EQ(stableHash("ÄÖÜ Ωμέγα"), stableHash("äöü ωμέγα"));
    EXPECT_EQ(stableHash("ẞ"), stableHash("ß"));
    // Root-locale rules, whatever the process locale: "İ" becomes "i" + U+0307.
    EXPECT_EQ(stableHash("İ"), fnv1a64("i\xCC\x87"));
    EXPECT_NE(stableHash("İ"), fnv1a64("i"));
}

// Elapsed from 120 s on, with 119.9 s not yet. A last time in the future (negative elapsed) also
// counts as elapsed.
TEST(PollPolicy, HasElapsed) {
    struct Case {
        double elapsed;
        bool expected;
    };
    const Case cases[] = {{0, false}, {119.9, false}, {120, true}, {5000, true}, {-1, true}, {-86400, true}};
    for (const auto& c : cases) EXPECT_EQ(PollPolicy::hasElapsed(120, pollPolicyNow - c.elapsed, pollPolicyNow), c.expected) << c.elapsed;
}

// Tolerance is 1 s up to a 10 s delay, a tenth of the delay at 100 s, and capped at 60 s from 600
// s. The reported delay rounds up to whole seconds within 1..3600, so 59.1 becomes 60 and -30
// becomes 1.
TEST(PollPolicy, ToleranceAndReportedDelay) {
    const std::pair<double, double> tolerances[] = {{0, 1}, {5, 1}, {10, 1}, {100, 10}, {600, 60}, {1000, 60}};
    for (const auto& [delay, expected] : tolerances) EXPECT_EQ(PollPolicy::tolerance(delay), expected) << delay;

    const std::pair<double, double> reported[] = {{0.2, 1}, {0, 1},         {-30, 1},     {59.1, 60},
                                                  {60, 60}, {3599.5, 3600}, {3600, 3600}, {7200, 3600}};
    for (const auto& [delay, expected] : reported) EXPECT_EQ(PollPolicy::reportedDelay(delay), expected) << delay;
}

// Due at or before now and not due up to 3600 s ahead. A target more than 3600 s ahead counts as
// due again.
TEST(PollPolicy, IsDue) {
    struct Case {
        double ahead;
        bool expected;
    };
    const Case cases[] = {{-1, true}, {0, true}, {0.5, false}, {3600, false}, {3601, true}};
    for (const auto& c : cases) EXPECT_EQ(PollPolicy::isDue(pollPolicyNow + c.ahead, pollPolicyNow), c.expected) << c.ahead;
}

// The delay is fixed per lower-cased name, lies between 1800 and 3600 s and is always a whole
// number of minutes.
TEST(PollPolicy, DailyUploadDelayIsAWholeMinuteFixedPerChannel) {
    EXPECT_EQ(PollPolicy::dailyUploadDelay("somechannel"), 2640);
    EXPECT_EQ(PollPolicy::dailyUploadDelay("lofigirl"), 3120);
    EXPECT_EQ(PollPolicy::dailyUploadDelay("chan"), 1860);
    EXPECT_EQ(PollPolicy::dailyUploadDelay("SomeChannel"), PollPolicy::dailyUploadDelay("somechannel"));
    for (int i = 0; i < 500; ++i) {
        const double delay = PollPolicy::dailyUploadDelay("channel-" + std::to_string(i));
        EXPECT_GE(delay, PollPolicy::dailyUploadMinInterval);
        EXPECT_LE(delay, PollPolicy::dailyUploadMaxInterval);
        EXPECT_EQ(std::fmod(delay, 60), 0) << delay;
    }
}

// Jitter is a whole number of tenths from 0 to 7.9 for every seed in a 500-second run.
TEST(PollPolicy, TickJitter) {
    EXPECT_DOUBLE_EQ(PollPolicy::tickJitter(1769882400), 1.8);
    EXPECT_DOUBLE_EQ(PollPolicy::tickJitter(1769882401), 6.9);
    EXPECT_DOUBLE_EQ(PollPolicy::tickJitter(0), 7.9);
    for (std::uint64_t seed = 1769882400; seed < 1769882900; ++seed) {
        const double jitter = PollPolicy::tickJitter(seed);
        EXPECT_GE(jitter, 0);
        EXPECT_LE(jitter, 7.9);
        EXPECT_TRUE(isTenth(jitter)) << jitter;
    }
}

// The smallest finite row, raised to 15 and capped at 1800, gets the jitter (1.8 s for this start)
// added and the tick's duration taken off, with a floor of 15. For example {120} with a 10 s tick
// gives 120 + 1.8 − 10 = 111.8, and {5} gives 15 + 1.8 = 16.8. A negative duration counts as zero.
TEST(PollPolicy, NextTickDelay) {
    struct Case {
        const char* name;
        std::vector<double> rows;
        double took;
        double expected;
    };
    const Case cases[] = {
        {"no rows", {}, 0, 1801.8},
        {"below the floor", {5}, 0, 16.8},
        {"at the floor", {15}, 0, 16.8},
        {"smallest row wins", {300, 120, 900}, 0, 121.8},
        {"just below the cap", {1799}, 0, 1800.8},
        {"capped at the discovery interval", {5000}, 0, 1801.8},
        {"tick time subtracted", {120}, 10, 111.8},
        {"long tick floors", {120}, 2000, 15},
        {"exactly to the floor", {120}, 106.8, 15},
        {"not a number ignored", {std::nan(""), 300}, 0, 301.8},
        // The clock set back during the tick: counts as no time, not as a
        // postponement by the size of the jump.
        {"clock set back", {120}, -3600, 121.8},
        {"clock set back, no rows", {}, -1, 1801.8},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PollPolicy::nextTickDelay(c.rows, start, start + c.took), c.expected, 1e-6) << c.name;
    }
}

// The jitter seed is the start's whole second: 0.9 s later gives the same 1.8, 1 s later gives
// 6.9. Negative, infinite and NaN starts still give delays within 15 and 120 + 7.9.
TEST(PollPolicy, NextTickJitterFollowsTheStartSecond) {
    const std::vector<double> rows{120};
    EXPECT_NEAR(PollPolicy::nextTickDelay(rows, start + 0.9, start + 0.9), 121.8, 1e-9);
    EXPECT_NEAR(PollPolicy::nextTickDelay(rows, start + 1, start + 1), 126.9, 1e-9);
    // Starts the seed cannot express still give a delay within the bounds.
    for (const Date odd : {Date::fromUnix(-5), Date{std::numeric_limits<double>::infinity()},
                           Date{std::numeric_limits<double>::quiet_NaN()}}) {
        const double delay = PollPolicy::nextTickDelay(rows, odd, start);
        EXPECT_GE(delay, 15);
        EXPECT_LE(delay, 127.9);
    }
}

// The window is the interval minus the 20 s margin, clamped to 0..10, so 25 gives 5 and 1800 gives
// 10. Negative and NaN intervals give 0.
TEST(PollPolicy, SpreadWindow) {
    const std::pair<double, double> cases[] = {{0, 0},   {20, 0},    {25, 5}, {29.5, 9.5},
                                               {30, 10}, {1800, 10}, {-5, 0}, {std::nan(""), 0}};
    for (const auto& [interval, expected] : cases) EXPECT_EQ(PollPolicy::spreadWindow(interval), expected) << interval;
}

// A window of zero, below zero or NaN gives 0. Otherwise the offset is a whole number of tenths
// below the window, fixed per lower-cased name, and stays defined for a huge window.
TEST(PollPolicy, SpreadOffset) {
    for (const double window : {0.0, -1.0, std::nan("")}) {
        EXPECT_EQ(PollPolicy::spreadOffset("somechannel", window), 0) << window;
    }
    EXPECT_DOUBLE_EQ(PollPolicy::spreadOffset("somechannel", 10), 7.6);
    EXPECT_DOUBLE_EQ(PollPolicy::spreadOffset("somechannel", 2.55), 0.1);  // 25 slots
    EXPECT_EQ(PollPolicy::spreadOffset("somechannel", 0.05), 0);           // one slot
    EXPECT_EQ(PollPolicy::spreadOffset("SomeChannel", 10), PollPolicy::spreadOffset("somechannel", 10));
    EXPECT_EQ(PollPolicy::spreadOffset("chan", 1e300), PollPolicy::spreadOffset("chan", 1e300));
    for (int i = 0; i < 300; ++i) {
        const double offset = PollPolicy::spreadOffset("channel-" + std::to_string(i), 10);
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, 9.9);
        EXPECT_TRUE(isTenth(offset)) << offset;
    }
}

// Live polls every 120 s. Upcoming polls every 900 s when more than 7200 s out, every 60 s at 400
// s out, and every 15 s without a known start. Without a video id, and when offline or ended, the
// delay is 120 s when alerting and 1800 s when quiet.
TEST(PollPolicy, NextDelay) {
    struct Case {
        const char* name;
        StreamPhase phase;
        std::optional<Date> scheduledStart;
        bool hasVideoId, alerts;
        double expected;
    };
    const Case cases[] = {
        {"live", StreamPhase::live, std::nullopt, true, false, 120},
        {"upcoming far", StreamPhase::upcoming, pollPolicyNow + 7201, true, false, 900},
        {"upcoming near", StreamPhase::upcoming, pollPolicyNow + 400, true, true, 60},
        {"upcoming without a start", StreamPhase::upcoming, std::nullopt, true, false, 15},
        {"upcoming without a video, alerting", StreamPhase::upcoming, pollPolicyNow + 7201, false, true, 120},
        {"upcoming without a video, quiet", StreamPhase::upcoming, pollPolicyNow + 7201, false, false, 1800},
        {"offline, alerting", StreamPhase::offline, std::nullopt, true, true, 120},
        {"offline, quiet", StreamPhase::offline, std::nullopt, false, false, 1800},
        {"ended, alerting", StreamPhase::ended, std::nullopt, true, true, 120},
        {"ended, quiet", StreamPhase::ended, std::nullopt, true, false, 1800},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PollPolicy::nextDelay(c.phase, c.scheduledStart, pollPolicyNow, c.hasVideoId, c.alerts), c.expected) << c.name;
    }
}

// Forcing always discovers. Otherwise a live or upcoming row with a video id never does, even if
// never discovered. Other rows discover once 120 s (alerting) or 1800 s (quiet) have passed, both
// inclusive, or when never discovered before.
TEST(PollPolicy, ShouldDiscover) {
    const LiveSnapshot noVideo{"chan"};
    const LiveSnapshot offline = withVideo();
    LiveSnapshot ended = withVideo();
    ended.actualStart = pollPolicyNow - 7200;
    ended.actualEnd = pollPolicyNow - 60;
    LiveSnapshot live = withVideo();
    live.actualStart = pollPolicyNow - 60;
    LiveSnapshot upcoming = withVideo();
    upcoming.scheduledStart = pollPolicyNow + 600;

    struct Case {
        const char* name;
        const LiveSnapshot& snapshot;
        std::optional<double> sinceLast;
        bool force, alerts, expected;
    };
    const Case cases[] = {
        {"forced, just discovered", live, 1, true, false, true},
        {"1 s ago, no video", noVideo, 1, false, true, false},
        {"1 s ago, offline", offline, 1, false, true, false},
        {"121 s, alerting, no video", noVideo, 121, false, true, true},
        {"121 s, alerting, offline", offline, 121, false, true, true},
        {"121 s, alerting, ended", ended, 121, false, true, true},
        {"121 s, alerting, live", live, 121, false, true, false},
        {"121 s, alerting, upcoming", upcoming, 121, false, true, false},
        {"120 s, alerting, no video", noVideo, 120, false, true, true},
        {"119 s, alerting, no video", noVideo, 119, false, true, false},
        {"121 s, quiet, no video", noVideo, 121, false, false, false},
        {"1799 s, quiet, offline", offline, 1799, false, false, false},
        {"1800 s, quiet, offline", offline, 1800, false, false, true},
        {"never, no video", noVideo, std::nullopt, false, false, true},
        {"never, live", live, std::nullopt, false, true, false},
        // The clock set back: the interval counts as over, the snapshot decides.
        {"clock set back, no video", noVideo, -3600, false, false, true},
        {"clock set back, ended", ended, -1, false, true, true},
        {"clock set back, live", live, -3600, false, true, false},
    };
    for (const auto& c : cases) {
        const std::optional<Date> last = c.sinceLast ? std::optional(pollPolicyNow - *c.sinceLast) : std::nullopt;
        EXPECT_EQ(PollPolicy::shouldDiscover(c.snapshot, last, pollPolicyNow, c.force, c.alerts), c.expected) << c.name;
    }
}

// Offline reconcile runs when the boolean is set, when there is no last time, or once the given
// interval has passed (inclusive). Concurrent rescan runs every 900 s or when never done before.
// Page discovery runs when forced. Otherwise it waits 600 s after a failed probe and 86400 s
// otherwise, and with no last time it runs only after a failed probe.
TEST(PollPolicy, ReconcileRescanAndPageDiscoveryTests) {
    const auto ago = [](double seconds) { return std::optional<Date>(pollPolicyNow - seconds); };

    EXPECT_TRUE(PollPolicy::shouldReconcileOffline(ago(1), pollPolicyNow, true, 1800));
    EXPECT_TRUE(PollPolicy::shouldReconcileOffline(std::nullopt, pollPolicyNow, false, 1800));
    EXPECT_FALSE(PollPolicy::shouldReconcileOffline(ago(1799), pollPolicyNow, false, 1800));
    EXPECT_TRUE(PollPolicy::shouldReconcileOffline(ago(1800), pollPolicyNow, false, 1800));
    EXPECT_FALSE(PollPolicy::shouldReconcileOffline(ago(14399), pollPolicyNow, false, 14400));
    EXPECT_TRUE(PollPolicy::shouldReconcileOffline(ago(-3600), pollPolicyNow, false, 14400));  // clock set back

    EXPECT_TRUE(PollPolicy::shouldRescanConcurrent(std::nullopt, pollPolicyNow));
    EXPECT_FALSE(PollPolicy::shouldRescanConcurrent(ago(899), pollPolicyNow));
    EXPECT_TRUE(PollPolicy::shouldRescanConcurrent(ago(900), pollPolicyNow));
    EXPECT_TRUE(PollPolicy::shouldRescanConcurrent(ago(-60), pollPolicyNow));  // clock set back

    struct Case {
        std::optional<double> sinceLast;
        bool force, probeFailed, expected;
    };
    const Case cases[] = {
        {1, true, false, true},       {std::nullopt, false, true, true}, {std::nullopt, false, false, false},
        {599, false, true, false},    {600, false, true, true},          {599, false, false, false},
        {86399, false, false, false}, {86400, false, false, true},       {-60, false, true, true},
        {-86400, false, false, true},
    };
    for (const auto& c : cases) {
        const std::optional<Date> last = c.sinceLast ? ago(*c.sinceLast) : std::nullopt;
        EXPECT_EQ(PollPolicy::shouldPageDiscover(last, pollPolicyNow, c.force, c.probeFailed), c.expected)
            << (c.sinceLast ? *c.sinceLast : -1.0) << " failed " << c.probeFailed;
    }
}

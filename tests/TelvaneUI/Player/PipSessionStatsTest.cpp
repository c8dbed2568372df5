/*
 * Checks the statistics overlay of a PiP session. Turning stats on creates the overlay and a usage
 * sampler; turning them off drops both, resets the smoother and emits statsChanged once. Usage
 * readings reach the shelf only when the rows they produce change, and sampling happens only while
 * the window is shown and not minimised. Stats asked for before a window exists appear at the next
 * relayout. StatsRig counts every statsChanged emission.
 */
#include <gtest/gtest.h>

#include "PlayerRig.h"

namespace telvane::test {
namespace {

struct StatsRig : SessionRig {
    // Emissions of statsChanged since the rig was built; tests compare against a value taken
    // before each act.
    int changes = 0;

    StatsRig() {
        QObject::connect(session.get(), &PipSession::statsChanged, [this] { ++changes; });
    }
};

TEST(PipSessionStats, TurningStatsOnStartsTheOverlayAndSamplerAndOffDropsBoth) {
    StatsRig rig;
    rig.open();
    ASSERT_EQ(rig.session->statsOverlay(), nullptr);
    rig.session->setShowsStats(true);
    ASSERT_NE(rig.session->statsOverlay(), nullptr);
    ASSERT_NE(rig.session->usageSampler(), nullptr);
    EXPECT_TRUE(rig.session->usageSampler()->isRunning());

    // The reading taken at once arrives even for a window out of sight.
    ASSERT_TRUE(waitUntil([&] { return rig.session->statsOverlay()->usage().has_value(); }, 10000));
    EXPECT_TRUE(rig.session->statsOverlay()->usage()->memoryBytes);

    const int before = rig.changes;
    rig.session->setShowsStats(false);
    EXPECT_EQ(rig.session->statsOverlay(), nullptr);
    EXPECT_EQ(rig.session->usageSampler(), nullptr);
    // The smoother is reset to its default-constructed state.
    EXPECT_EQ(rig.session->statsSmoother(), PipStatsSmoother{});
    EXPECT_EQ(rig.changes, before + 1) << "the shelf hears that the statistics went";
    // With stats off, a new reading emits nothing.
    rig.session->receiveUsage({.cpuPercent = 5.0});
    EXPECT_EQ(rig.changes, before + 1) << "no overlay, no intake";
}

TEST(PipSessionStats, UsageReachesTheShelfOnlyWhenItsRowsChange) {
    StatsRig rig;
    rig.open();
    rig.session->setShowsStats(true);
    // The sampler's own readings are not this test's.
    rig.session->usageSampler()->stop();
    QCoreApplication::processEvents();
    rig.session->statsOverlay()->setUsage(std::nullopt);
    const int before = rig.changes;
    rig.session->receiveUsage({.cpuPercent = 20.2, .memoryBytes = 300'000'000});
    // The test expects this reading, 0.4 points lower with the same memory, to leave the rows
    // unchanged, so it emits nothing.
    rig.session->receiveUsage({.cpuPercent = 19.8, .memoryBytes = 300'000'000});
    EXPECT_EQ(rig.changes, before + 1);
    // An empty reading changes the rows once and clears the usage.
    rig.session->receiveUsage({});
    EXPECT_EQ(rig.changes, before + 2);
    EXPECT_EQ(rig.session->statsOverlay()->usage(), std::nullopt) << "a sample that knows nothing clears the rows";
}

TEST(PipSessionStats, AWindowOutOfSightIsNotSampled) {
    StatsRig rig;
    rig.open();
    rig.session->setShowsStats(true);
    ProcessUsageSampler& sampler = *rig.session->usageSampler();
    PlayerWindow& window = *rig.session->window();
    // A window that was never shown is not sampled.
    EXPECT_FALSE(sampler.shouldSample()) << "hidden";
    window.show();
    ASSERT_TRUE(waitUntil([&] { return sampler.shouldSample(); }, 10000)) << "shown and exposed";
    window.showMinimized();
    // Minimising stops sampling; the window is hidden again at the end.
    EXPECT_TRUE(waitUntil([&] { return !sampler.shouldSample(); }, 10000)) << "minimised";
    window.hide();
}

TEST(PipSessionStats, StatsWantedBeforeTheWindowWaitForTheRelayout) {
    SessionRig rig;
    rig.session->setShowsStats(true);
    // With no window yet, the request is held.
    EXPECT_EQ(rig.session->statsOverlay(), nullptr) << "no window yet";
    rig.open();
    // The relayout creates the overlay and the sampler that were requested earlier.
    rig.session->relayout(false);
    ASSERT_NE(rig.session->statsOverlay(), nullptr);
    EXPECT_NE(rig.session->usageSampler(), nullptr);

    // Closing tears down both.
    rig.session->close(false, PipClose::Reason::userX);
    EXPECT_EQ(rig.session->statsOverlay(), nullptr) << "the tear-down drops it";
    EXPECT_EQ(rig.session->usageSampler(), nullptr);
}

// The page's statistics, the quality decision and the decode line all reach
// the text the shelf shows.
TEST(PipSessionStats, TheTextHoldsThePagesStatisticsAndTheLastQualityDecision) {
    StatsRig rig;
    rig.open();
    // The window gets a fixed size before the stats are turned on.
    rig.session->window()->resize(640, 360);
    rig.session->setShowsStats(true);
    ASSERT_NE(rig.session->statsOverlay(), nullptr);
    rig.post(Json("ready"));
    const int before = rig.changes;
    // A page stats report with width, height, frame rate and quality emits a change and is kept as
    // the last reading.
    rig.post(Json(R"(playback:stats:{"vw":1280,"vh":720,"fps":30,"q":"medium"})"));
    EXPECT_GT(rig.changes, before);
    ASSERT_TRUE(rig.session->lastStatsReading().has_value());
    // A decode error forces H.264; a lowered ceiling is the last decision.
    rig.post(Json("playback:mediaerror:3:PIPELINE_ERROR_DECODE"));
    rig.session->pushQuality("small", PipDecode::Reason::dropped, false);
    // Builds the shelf text from the last reading; an empty string if none is kept.
    const auto text = rig.session->statsOverlay()->statsHelp(rig.session->lastStatsReading()).value_or("");
    // Rows are a padded label and a value: resolution 1280, the lowered ceiling, and a decode row.
    EXPECT_NE(text.find("res     1280"), std::string::npos) << text;
    EXPECT_NE(text.find("limit   small"), std::string::npos) << text;
    EXPECT_NE(text.find("decode  "), std::string::npos) << text;

    rig.session->setShowsStats(false);
    // Turning stats off also drops the kept page reading.
    EXPECT_FALSE(rig.session->lastStatsReading().has_value());
}

}  // namespace
}  // namespace telvane::test

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <vector>

#include "PlayerRig.h"
#include "TelvaneUI/Player/ProcessUsageSampler.h"

namespace telvane::test {

namespace {

constexpr std::uint64_t oneSecond = 1'000'000'000;

// The sampler over this process on a clock the test moves.
struct SamplerRig {
    std::atomic<std::uint64_t> now{oneSecond};
    ProcessUsageSampler sampler{ProcessUsageProbe(ProcessTree(::getpid()), "/nonexistent"),
                                [this] { return now.load(); }};
    std::vector<PipProcessUsage> readings;

    ProcessUsageSampler::Handler into(std::vector<PipProcessUsage>& list) {
        return [&list](const PipProcessUsage& usage) { list.push_back(usage); };
    }
    bool waitFor(std::size_t count) {
        return waitUntil([&] { return readings.size() >= count; }, 10000);
    }
};

}  // namespace

TEST(ProcessUsageSampler, ReadsAtStartThenOnEachTickItIsAllowed) {
    SamplerRig rig;
    // Only the ticks the test makes may read: the sampler's own second may
    // pass while a slow run waits.
    bool visible = false;
    rig.sampler.shouldSample = [&] { return visible; };
    rig.sampler.start(rig.into(rig.readings));
    EXPECT_TRUE(rig.sampler.isRunning());
    ASSERT_TRUE(rig.waitFor(1));
    EXPECT_FALSE(rig.readings[0].cpuPercent) << "nothing to compare the first reading with";
    EXPECT_TRUE(rig.readings[0].memoryBytes);

    rig.now += oneSecond;
    rig.sampler.tick();  // the window is not on screen: skipped
    visible = true;
    rig.now += oneSecond;
    rig.sampler.tick();
    visible = false;
    ASSERT_TRUE(rig.waitFor(2));
    ASSERT_EQ(rig.readings.size(), 2U) << "the skipped tick took no reading";
    ASSERT_TRUE(rig.readings[1].cpuPercent);
    EXPECT_GE(*rig.readings[1].cpuPercent, 0.0);

    rig.sampler.stop();
    EXPECT_FALSE(rig.sampler.isRunning());
}

TEST(ProcessUsageSampler, ReadingsAfterAStopReachOnlyANewHandler) {
    SamplerRig rig;
    rig.sampler.shouldSample = [] { return false; };  // only the readings at start
    std::vector<PipProcessUsage> old;
    rig.sampler.start(rig.into(old));
    rig.sampler.stop();  // before the reading under way arrives
    rig.sampler.start(rig.into(rig.readings));
    ASSERT_TRUE(rig.waitFor(1));
    EXPECT_TRUE(old.empty());
    for (const auto& reading : rig.readings) EXPECT_FALSE(reading.cpuPercent) << "each start begins afresh";
}

}  // namespace telvane::test

/*
 * Tests the probe that finds out whether the machine can decode video in hardware. A support
 * object built with its own probe function runs that function once, however many threads ask
 * first, and then keeps the answer. The static VAAPI probe answers none without a render node or a
 * library that loads. The shared instance hands back the same answer object on every call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "TelvaneCore/Player/HardwareDecodeSupport.h"
#include "TestSupport.h"

using namespace telvane;

TEST(HardwareDecodeSupport, ProbesOnceUnderConcurrentFirstUse) {
    std::atomic<int> probes = 0;
    HardwareDecodeSupport support([&] {
        ++probes;
        return HardwareDecodeSupport::Answer(DecodeSignals::HardwareDecode{.av1 = false, .vp9 = true});
    });
    constexpr int readers = 8;
    // The latch holds all eight readers until every one has arrived, so their first calls to
    // answer() race; the probe counter then shows whether the one-time guard held.
    std::latch start(readers);
    std::vector<HardwareDecodeSupport::Answer> seen(readers);
    std::vector<std::thread> threads;
    for (int i = 0; i < readers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(i)] = support.answer();
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(probes, 1);
    for (const auto& answer : seen) EXPECT_EQ(answer, (DecodeSignals::HardwareDecode{.av1 = false, .vp9 = true}));
    // Later readers keep the first answer without asking again.
    EXPECT_TRUE(support.answer()->vp9);
    EXPECT_EQ(probes, 1);
}

TEST(HardwareDecodeSupport, NoneWithoutARenderNodeOrTheLibraries) {
    test::TempDir dri;
    EXPECT_FALSE(HardwareDecodeSupport::probeVaapi(dri.path()));
    EXPECT_FALSE(HardwareDecodeSupport::probeVaapi(dri / "missing"));
    test::writeFile(dri / "card0", "");
    test::writeFile(dri / "renderD129", "");
    test::writeFile(dri / "renderD128", "");
    // Only renderD entries are listed, so card0 drops out, and they come back sorted: renderD128
    // precedes renderD129 though it was written after it.
    EXPECT_EQ(HardwareDecodeSupport::renderNodes(dri.path()),
              (std::vector<std::filesystem::path>{dri / "renderD128", dri / "renderD129"}));
    EXPECT_FALSE(HardwareDecodeSupport::probeVaapi(dri.path(), "libtelvane-absent-va.so.2", "libva-drm.so.2"));
    EXPECT_FALSE(HardwareDecodeSupport::probeVaapi(dri.path(), "libva.so.2", "libtelvane-absent-va-drm.so.2"));
}

TEST(HardwareDecodeSupport, TheMachinesAnswer) {
    // This machine's own probe, as the program asks it; without a render
    // node (no GPU, as on the build machines) the answer is none.
    const auto& answer = HardwareDecodeSupport::shared().answer();
    if (HardwareDecodeSupport::renderNodes("/dev/dri").empty()) {
        EXPECT_FALSE(answer);
    }
    // Comparing addresses checks that shared() is a single instance whose answer is kept, not
    // worked out again on each call.
    EXPECT_EQ(&answer, &HardwareDecodeSupport::shared().answer());
}

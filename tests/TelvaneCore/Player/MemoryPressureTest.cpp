/*
 * Tests reading the kernel's memory pressure file, deciding from two readings whether memory was
 * short in between, and the watch that reads the file on a scheduler and reports each short
 * interval. Stall totals are in microseconds, so 3,000,000 means three seconds. The watch tests
 * run on FakeScheduler, where readings happen only as advance() moves the clock, ten seconds per
 * step here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Player/MemoryPressureWatch.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::FakeScheduler;

namespace {

MemoryPressure::Stall stallOf(double avg10, double avg60, double avg300, std::uint64_t total) {
    return MemoryPressure::Stall{avg10, avg60, avg300, total};
}

// Writes the kernel's two-line shape with every average at zero; only the totals are varied, as
// they alone decide shortness here.
void writePressure(const std::filesystem::path& file, std::uint64_t some, std::uint64_t full) {
    std::ofstream(file) << "some avg10=0.00 avg60=0.00 avg300=0.00 total=" << some
                        << "\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=" << full << "\n";
}

}  // namespace

TEST(MemoryPressure, ReadsTheKernelsFileInEachShape) {
    struct Case {
        const char* file;
        std::optional<MemoryPressure::Reading> expected;
    };
    const std::vector<Case> cases = {
        {"memory-both.txt",
         MemoryPressure::Reading{stallOf(1.19, 0.27, 0.06, 22144654), stallOf(0.57, 0.12, 0.02, 8222183)}},
        {"memory-some-only.txt", MemoryPressure::Reading{stallOf(0, 0, 0, 1500), std::nullopt}},
        // A line missing a field or with a number that does not read counts as absent.
        {"memory-garbled.txt", std::nullopt},
        {"memory-empty.txt", std::nullopt},
        {"absent.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryPressure::read(test::fixture(std::string("pressure/") + c.file)), c.expected) << c.file;
    }
    // A field a later kernel adds is passed over.
    EXPECT_EQ(MemoryPressure::parse("full avg10=1.00 avg60=2.00 avg300=3.00 total=7 peak=9\n"),
              (MemoryPressure::Reading{std::nullopt, stallOf(1, 2, 3, 7)}));
}

TEST(MemoryPressure, ShortWhenStallsTakeTheirShareOfTheTime) {
    using MemoryPressure::Reading;
    const Reading before{stallOf(0, 0, 0, 1'000'000), stallOf(0, 0, 0, 500'000)};
    const auto after = [](std::uint64_t some, std::uint64_t full) {
        return Reading{stallOf(0, 0, 0, some), stallOf(0, 0, 0, full)};
    };
    struct Case {
        const char* name;
        Reading now;
        double seconds;
        bool expected;
    };
    // 'some' growing by 1,000,000 over 10 s is a tenth of the time and counts as short, while
    // 999,999 doesn't. 'full' growing by 500,000 is a twentieth and is short too, but over 20 s
    // the same growth is half of each share and isn't. A counter that went back, zero seconds, or
    // a missing 'full' with a small 'some' all give false.
    const std::vector<Case> cases = {
        {"no stall", before, 10, false},
        {"some stalled just short of a tenth", after(1'999'999, 500'000), 10, false},
        {"some stalled a tenth", after(2'000'000, 500'000), 10, true},
        {"full stalled a twentieth", after(1'500'000, 1'000'000), 10, true},
        {"the same stall over a longer time", after(1'500'000, 1'000'000), 20, false},
        {"a counter that went back", after(0, 0), 10, false},
        {"no time passed", after(9'000'000, 9'000'000), 0, false},
        {"full missing now: only some counts", Reading{stallOf(0, 0, 0, 1'500'000), std::nullopt}, 10, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MemoryPressure::wasShort(before, c.now, c.seconds), c.expected) << c.name;
}

TEST(MemoryPressureWatch, TellsEachReadingThatFoundMemoryShort) {
    const test::TempDir dir;
    const auto file = dir / "memory";
    writePressure(file, 0, 0);
    FakeScheduler clock;
    const Date started = clock.now();
    std::vector<Date> at;
    MemoryPressureWatch timed(clock, file, [&](Date when) { at.push_back(when); });
    // start() succeeds only when the file reads; that first reading is the baseline the next one
    // is measured against.
    ASSERT_TRUE(timed.start());

    clock.advance(10);
    EXPECT_TRUE(at.empty());
    writePressure(file, 3'000'000, 0);  // 3 s of 10 with some task waiting
    clock.advance(10);
    writePressure(file, 3'000'000, 0);
    clock.advance(10);              // no new stall
    std::filesystem::remove(file);  // a reading that fails is skipped
    clock.advance(10);
    writePressure(file, 3'000'000, 2'000'000);  // full stalls over the 20 s since the last reading
    clock.advance(10);
    // Reports are dated at the end of the short interval: at 20, when 'some' rose 3 s in 10, and
    // at 50, when 'full' rose 2 s over the 20 s since the reading at 30, the failed one at 40
    // being skipped; that is a tenth, above a twentieth.
    EXPECT_EQ(at, (std::vector<Date>{started + 20, started + 50}));
    EXPECT_TRUE(timed.watching());
}

TEST(MemoryPressureWatch, NeverStartsWhereTheKernelOffersNoFile) {
    FakeScheduler clock;
    int told = 0;
    for (const char* name : {"absent.txt", "memory-empty.txt", "memory-garbled.txt"}) {
        MemoryPressureWatch watch(clock, test::fixture(std::string("pressure/") + name), [&](Date) { ++told; });
        EXPECT_FALSE(watch.start()) << name;
        EXPECT_FALSE(watch.watching()) << name;
        // No pending work shows that a failed start leaves nothing armed on the clock.
        EXPECT_EQ(clock.pending(), 0U) << name;
    }
}

/*
 * Checks that the picture-in-picture stats overlay calls onChange only when its printed text would
 * change, that it keeps the latest usage sample either way, and that statsHelp lays out its rows
 * with aligned labels. Each table case gets a fresh CountedOverlay, applies its steps in order,
 * and compares how many times onChange fired. Usage figures print as whole percents and decimal
 * megabytes, so samples that differ only below that precision leave the text alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipStatsOverlay.h"

using namespace telvane;

namespace {

using OverlayStep = std::function<void(PipStatsOverlay&)>;

// Counts onChange calls. The lambda captures this, so a CountedOverlay must be built where it is
// used and never copied or moved, or the count would go to the old object.
struct CountedOverlay {
    PipStatsOverlay overlay;
    int told = 0;
    CountedOverlay() {
        overlay.onChange = [this] { ++told; };
    }
};

// A limit note that is applied. Its last flag is the one heldBack clears, which is enough to
// change the printed text.
const PipDecodeNote steppedDown{"hd720", PipDecode::Reason::thermal, false, true};

// Each helper wraps one overlay call in a step, so a case can list mixed calls as one vector. The
// argument is captured by value, so the step outlives its caller's temporaries.
OverlayStep decodeNoteOf(std::optional<std::string> note) {
    return [note](PipStatsOverlay& o) { o.setDecodeNote(note); };
}
OverlayStep limitNoteOf(std::optional<PipDecodeNote> note) {
    return [note](PipStatsOverlay& o) { o.setLimitNote(note); };
}
OverlayStep usageSampleOf(PipProcessUsage usage) {
    return [usage](PipStatsOverlay& o) { o.receiveUsage(usage); };
}

}  // namespace

TEST(PipStatsOverlay, TellsOnlyOfChangesToTheText) {
    PipDecodeNote heldBack = steppedDown;
    heldBack.applied = false;
    struct Case {
        const char* name;
        std::vector<OverlayStep> steps;
        int told;
    };
    // 12.2% and 11.6% both print as 12%, so only the first tells. 13.0% prints differently and
    // tells again. A usage whose only figure is negative counts as nothing. An empty sample before
    // any usage changes nothing, but after one it clears the usage row and tells.
    const Case cases[] = {
        {"the same decode note twice", {decodeNoteOf("hw none"), decodeNoteOf("hw none")}, 1},
        {"no decode note after none", {decodeNoteOf(std::nullopt)}, 0},
        {"a decode note and its removal", {decodeNoteOf("hw none"), decodeNoteOf(std::nullopt)}, 2},
        {"the same limit twice", {limitNoteOf(steppedDown), limitNoteOf(steppedDown)}, 1},
        {"a limit held back after applied", {limitNoteOf(steppedDown), limitNoteOf(heldBack)}, 2},
        {"usage that prints the same", {usageSampleOf({.cpuPercent = 12.2}), usageSampleOf({.cpuPercent = 11.6})}, 1},
        {"usage that prints differently",
         {usageSampleOf({.cpuPercent = 12.2}), usageSampleOf({.cpuPercent = 13.0})},
         2},
        {"an equal usage again",
         {usageSampleOf({.memoryBytes = 5'000'000}), usageSampleOf({.memoryBytes = 5'000'000})},
         1},
        {"a usage of nothing but unreadable figures", {usageSampleOf({.cpuPercent = -1.0})}, 0},
        {"a sample that knows nothing before any usage", {usageSampleOf({})}, 0},
        {"a sample that knows nothing after a usage", {usageSampleOf({.gpuPercent = 40.0}), usageSampleOf({})}, 2},
    };
    for (const auto& c : cases) {
        CountedOverlay counted;
        for (const auto& step : c.steps) step(counted.overlay);
        EXPECT_EQ(counted.told, c.told) << c.name;
    }
}

// The stored usage follows every sample, even one that prints the same, and an empty sample resets
// it to nullopt.
TEST(PipStatsOverlay, KeepsTheLatestUsageAndClearsItOnANoneSample) {
    CountedOverlay counted;
    counted.overlay.receiveUsage({.cpuPercent = 12.2});
    counted.overlay.receiveUsage({.cpuPercent = 11.6});
    EXPECT_EQ(counted.overlay.usage(), (PipProcessUsage{.cpuPercent = 11.6})) << "stored even when not told";
    counted.overlay.receiveUsage({});
    EXPECT_EQ(counted.overlay.usage(), std::nullopt);
}

// Labels are padded to eight columns. Rows are joined by newlines with none at the end. The
// reading's rows come first, then limit, decode, cpu and mem. 3/600 prints as 0.50%, 48.6% rounds
// to 49%, and 412,000,000 bytes prints as 412 MB.
TEST(PipStatsOverlay, HelpTextAlignsTheValues) {
    PipStatsOverlay overlay;
    EXPECT_EQ(overlay.statsHelp(std::nullopt), std::nullopt) << "no rows, no text";

    overlay.setDecodeNote("hw none");
    EXPECT_EQ(overlay.statsHelp(std::nullopt), "decode  hw none") << "without a reading the overlay's rows still show";

    PipStatsSmoother::Reading reading;
    reading.stats = {.vw = 1280, .vh = 720, .df = 3, .tf = 600};
    overlay.setLimitNote(steppedDown);
    overlay.receiveUsage({.cpuPercent = 48.6, .memoryBytes = 412'000'000});
    EXPECT_EQ(overlay.statsHelp(reading), std::optional<std::string>("res     1280\u00D7720\n"
                                                                     "dropped 3/600 (0.50%)\n"
                                                                     "limit   hd720 \u00B7 thermal\n"
                                                                     "decode  hw none\n"
                                                                     "cpu     49%\n"
                                                                     "mem     412 MB"));
}

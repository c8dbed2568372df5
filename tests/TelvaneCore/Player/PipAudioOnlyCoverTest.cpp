/*
 * Checks that layout places a 26-high symbol band across the cover and a text band inset 12 on
 * each side, centred as a group, and gives nothing for a zero-sized cover.
 */
#include "TelvaneCore/Player/PipAudioOnlyCover.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(PipAudioOnlyCover, GroupCentredSymbolOverText) {
    struct Case {
        Size cover;
        double textHeight;
        std::optional<PipAudioOnlyCover::Layout> want;
    };
    // The 20-wide cover leaves the text band a width of 0 rather than a negative one.
    const Case cases[] = {
        // gy = (189 + 16 + 36) / 2 - 26 = 94.5
        {{400, 189}, 16, PipAudioOnlyCover::Layout{{0, 94.5, 400, 26}, {12, 68.5, 376, 16}}},
        {{20, 100}, 15, PipAudioOnlyCover::Layout{{0, 49.5, 20, 26}, {12, 24.5, 0, 15}}},
        {{0, 100}, 15, std::nullopt},
        {{100, 0}, 15, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PipAudioOnlyCover::layout(c.cover, c.textHeight), c.want) << c.cover.width << "x" << c.cover.height;
}

}  // namespace
}  // namespace telvane

/*
 * Tests PipOverlayFrame::buffering for the buffering indicator and the cover over a window.
 */
#include "TelvaneCore/Player/PipOverlayFrame.h"

#include <gtest/gtest.h>

#include <string>

#include "GeometryPrinters.h"

namespace telvane {
namespace {

TEST(PipOverlayFrame, BufferingIndicatorAndCover) {
    struct Case {
        std::string name;
        Rect window;
        bool covers;
        Rect expected;
    };
    // The cover leaves a 36-high strip at the bottom (261 − 225). The 64 × 56 indicator is centred
    // in the rest, as in 1168 = 1000 + (400 − 64) / 2 and 384.5 = 300 + (225 − 56) / 2, and is
    // pinned to the top or left edge when too little room is left.
    const Case cases[] = {
        {"indicator in a 400 x 261 window", {1000, 300, 400, 261}, false, {1168, 384.5, 64, 56}},
        {"indicator in a window under 92 high", {0, 0, 400, 80}, false, {168, 0, 64, 56}},
        {"indicator in a window narrower than it", {10, 0, 40, 300}, false, {10, 104, 64, 56}},
        {"cover below the chrome strip", {1000, 300, 400, 261}, true, {1000, 300, 400, 225}},
        {"cover of a window lower than the strip", {0, 0, 400, 20}, true, {0, 0, 400, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(PipOverlayFrame::buffering(c.window, c.covers), c.expected) << c.name;
}

}  // namespace
}  // namespace telvane

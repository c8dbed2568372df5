/*
 * Checks where the shelf strip and the video go: the size class picked from the panel, the strip's
 * frame relative to the panel, and the video's frame shrinking for the full-screen band and the
 * chat column.
 */
#include "TelvaneCore/Plugins/ShelfPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace telvane {
namespace {

using PipShelf::SizeClass;

TEST(ShelfPlacement, StripAtTheSizeClassEdges) {
    struct Case {
        std::string name;
        Rect panel;
        bool fullScreen;
        bool band;
        SizeClass size;
        Rect frame;
    };
    // The strip hangs under the 16-point resize bar with a 2-point gap.
    const Case cases[] = {
        {"320 by 200 is regular", {100, 500, 320, 200}, false, false, SizeClass::regular, {100, 456, 320, 26}},
        {"319 wide is tiny", {100, 500, 319, 200}, false, false, SizeClass::tiny, {100, 460, 319, 22}},
        {"199 high is tiny", {100, 500, 480, 199}, false, false, SizeClass::tiny, {100, 460, 480, 22}},
        {"full screen with a band", {0, 0, 1920, 1080}, true, true, SizeClass::fullScreen, {0, 0, 1920, 34}},
        {"full screen before the band", {0, 0, 1920, 1080}, true, false, SizeClass::fullScreen, {0, -44, 1920, 26}},
    };
    // Under 320 wide or 200 high is tiny, with a 22-point strip against regular's 26. Outside the
    // band the strip sits above the panel's y: 500 - 16 - 2 - 26 = 456, 500 - 16 - 2 - 22 = 460,
    // and in full screen 0 - 16 - 2 - 26 = -44. With a band, the strip is the 34-point band at the
    // top.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShelfPlacement::sizeClass(c.panel, c.fullScreen), c.size);
        const auto split = PipShelf::fullScreenSplit(c.panel, c.band, false);
        EXPECT_EQ(ShelfPlacement::frame(c.panel, c.fullScreen, split), c.frame);
    }
    // With no panel known yet, the size class defaults to regular.
    EXPECT_EQ(ShelfPlacement::sizeClass(std::nullopt, false), SizeClass::regular);
}

TEST(ShelfPlacement, VideoGivesWayToBandAndColumn) {
    // Outside full screen, or with no band, the video fills the content. With a band it loses 34
    // points at the top, and with the column as well its width drops from 1000 to 740.
    const Size content{1000, 600};
    EXPECT_EQ(ShelfPlacement::videoFrame(content, false, true, true), (Rect{0, 0, 1000, 600}));
    EXPECT_EQ(ShelfPlacement::videoFrame(content, true, false, false), (Rect{0, 0, 1000, 600}));
    EXPECT_EQ(ShelfPlacement::videoFrame(content, true, true, false), (Rect{0, 34, 1000, 566}));
    EXPECT_EQ(ShelfPlacement::videoFrame(content, true, true, true), (Rect{0, 34, 740, 566}));
}

}  // namespace
}  // namespace telvane

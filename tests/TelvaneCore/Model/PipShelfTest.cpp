/*
 * Tests the shelf strip shown with the picture-in-picture player: size classes from the window's
 * dimensions, and the strip's frame above the player. It also covers how a full-screen area is
 * split between video, band and chat. Lastly, it checks how a ShelfPill derives text, marks and
 * emphasis from its items.
 */
#include "TelvaneCore/Model/PipShelf.h"

#include <gtest/gtest.h>

#include <string>

#include "GeometryPrinters.h"

namespace telvane {
namespace {

using PipShelf::SizeClass;
using Run = PipShelfItem::Run;
using Mark = PipShelfItem::Mark;

// An empty text yields an item with no runs, so mark-only and empty items can be built.
PipShelfItem item(std::string id, PluginID plugin, std::string text, std::optional<Mark> mark = std::nullopt,
                  ShelfPillEmphasis emphasis = ShelfPillEmphasis::normal) {
    std::vector<Run> runs;
    if (!text.empty()) runs.push_back({std::move(text), PipShelfItem::Tone::value});
    return {std::move(id), plugin, std::move(runs), mark, emphasis};
}

TEST(PipShelf, SizeClasses) {
    struct Case {
        double width, height;
        bool full;
        SizeClass expected;
    };
    // Under 320 wide or under 200 high is tiny, 320 × 200 is regular, and full screen wins at any
    // size.
    const Case cases[] = {
        {319, 400, false, SizeClass::tiny},        {400, 199, false, SizeClass::tiny},
        {320, 200, false, SizeClass::regular},     {10, 10, true, SizeClass::fullScreen},
        {1920, 1080, true, SizeClass::fullScreen},
    };
    for (const auto& c : cases) EXPECT_EQ(PipShelf::sizeClass(c.width, c.height, c.full), c.expected);
    EXPECT_EQ(PipShelf::height(SizeClass::tiny), 22);
    EXPECT_EQ(PipShelf::height(SizeClass::regular), 26);
    EXPECT_EQ(PipShelf::height(SizeClass::fullScreen), 34);
}

TEST(PipShelf, StripFrames) {
    const Rect pip{100, 300, 400, 225};
    // Both heights end the strip at y = 282, 18 points above the player's top at 300: 256 + 26 and
    // 260 + 22. Full screen reuses the regular 26-point frame, not 34.
    EXPECT_EQ(PipShelf::frame(pip, SizeClass::regular), (Rect{100, 256, 400, 26}));
    EXPECT_EQ(PipShelf::frame(pip, SizeClass::tiny), (Rect{100, 260, 400, 22}));
    EXPECT_EQ(PipShelf::frame(pip, SizeClass::fullScreen), (Rect{100, 256, 400, 26}));
}

TEST(PipShelf, FullScreenSplit) {
    const Rect screen{0, 0, 1920, 1080};
    // Chat takes the right 499 of 1920 points, leaving 1421 for video. The band spans the video
    // part, 34 high at the top, and the video starts below it, at a height of 1080 − 34 = 1046.
    // The third case gives chat 260 of 1000 points at x = 1920 + 740.
    EXPECT_EQ(PipShelf::fullScreenSplit(screen, true, true),
              (PipShelf::FullScreenSplit{{0, 34, 1421, 1046}, Rect{0, 0, 1421, 34}, Rect{1421, 0, 499, 1080}}));
    EXPECT_EQ(PipShelf::fullScreenSplit(screen, false, false), (PipShelf::FullScreenSplit{screen, {}, {}}));
    EXPECT_EQ(PipShelf::fullScreenSplit({1920, 100, 1000, 800}, false, true),
              (PipShelf::FullScreenSplit{{1920, 100, 740, 800}, {}, Rect{2660, 100, 260, 800}}));
    // The band shows once there is a pill.
    EXPECT_FALSE(PipShelf::bandVisible({}));
    EXPECT_TRUE(PipShelf::bandVisible({ShelfPill{ShelfPill::Kind::clock, {item("t", PluginID::clock, "21:47")}}}));
}

TEST(ShelfPill, Derived) {
    const ShelfPill texts{ShelfPill::Kind::stats,
                          {item("a", PluginID::stats, "1080p"), item("b", PluginID::stats, "", Mark::ring(0.5)),
                           item("c", PluginID::stats, "60fps")}};
    // Text joins the non-empty runs with a space, and the mark-only middle item adds no run, so
    // only 2 runs result.
    EXPECT_EQ(texts.text(), "1080p 60fps");
    EXPECT_EQ(texts.runs().size(), 2U);
    const ShelfPill trailing{ShelfPill::Kind::stats,
                             {item("a", PluginID::stats, "up 6:52"), item("b", PluginID::stats, "", Mark::liveDot())}};
    EXPECT_EQ(trailing.text(), "up 6:52");
    EXPECT_TRUE(trailing.liveDot());
    EXPECT_EQ(trailing.ring(), std::nullopt);

    const ShelfPill marks{
        ShelfPill::Kind::clock,
        {item("a", PluginID::clock, "x", Mark::liveDot()), item("b", PluginID::clock, "y", Mark::ring(0.5)),
         item("c", PluginID::clock, "z", Mark::ring(0.9), ShelfPillEmphasis::fading)}};
    // ring reports the first ring's value, 0.5 rather than 0.9, and the fading third item makes
    // the pill's emphasis fading.
    EXPECT_EQ(marks.ring(), 0.5);
    EXPECT_EQ(marks.emphasis(), ShelfPillEmphasis::fading);
    EXPECT_EQ(texts.emphasis(), ShelfPillEmphasis::normal);

    // The ticker pill belongs to the chat plugin.
    EXPECT_EQ(ShelfPill::plugin(ShelfPill::Kind::ticker), PluginID::chat);
    EXPECT_EQ(ShelfPill::kindOf(PluginID::clock), ShelfPill::Kind::clock);
    EXPECT_TRUE(item("e", PluginID::chat, "").isEmpty());
    // An item with a mark is not empty even without text.
    EXPECT_FALSE(item("e", PluginID::chat, "", Mark::ring(0)).isEmpty());
}

}  // namespace
}  // namespace telvane

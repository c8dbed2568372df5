/*
 * Covers the picture-in-picture chrome pieces as pure functions and one small state holder. These
 * are the bar's slot order and widths, the corner row that drops share, heart and live controls as
 * the window narrows, and the like control's display state. The remaining tests check the
 * local-playback badge's chip and handle text, and the "seen" pill's text and font size. Expected
 * frames are literal numbers traced from fixed sizes and gaps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeometryPrinters.h"
#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipCornerRow.h"
#include "TelvaneCore/Player/PipLikeControl.h"
#include "TelvaneCore/Player/PipLocalBadge.h"
#include "TelvaneCore/Player/PipSeenPill.h"

namespace telvane {
namespace {

using PipChromeBar::Button;
using PipChromeBar::Slot;

TEST(PipChromeBar, RightSlots) {
    const Slot rule = Slot::rule();
    // With rules on, a rule separates the main buttons from pin and pin from close. Seen adds a
    // leading button with its own rule, and with rules off the same buttons come with no rules.
    EXPECT_EQ(PipChromeBar::rightSlots(false, true),
              (std::vector<Slot>{Slot::of(Button::audioOnly), Slot::of(Button::stats), Slot::of(Button::chat), rule,
                                 Slot::of(Button::pin), rule, Slot::of(Button::close)}));
    EXPECT_EQ(PipChromeBar::rightSlots(true, true),
              (std::vector<Slot>{Slot::of(Button::seen), rule, Slot::of(Button::audioOnly), Slot::of(Button::stats),
                                 Slot::of(Button::chat), rule, Slot::of(Button::pin), rule, Slot::of(Button::close)}));
    EXPECT_EQ(PipChromeBar::rightSlots(false, false),
              (std::vector<Slot>{Slot::of(Button::audioOnly), Slot::of(Button::stats), Slot::of(Button::chat),
                                 Slot::of(Button::pin), Slot::of(Button::close)}));
    EXPECT_EQ(textOf(Button::audioOnly), "audioOnly");
}

TEST(PipChromeBar, Widths) {
    struct Case {
        bool seen, picker, ruled;
        double fixed;
    };
    // The base width is 226, and each rule is 18. The picker adds 22 plus a fourth left rule, and
    // seen adds 22. All three together give 226 + 36 + 40 + 22 + 18 = 342.
    const Case cases[] = {
        {false, false, false, 226},          {true, true, true, 342},
        {false, false, true, 226 + 36},       // two right-hand rules
        {false, true, false, 226 + 18 + 22},  // a fourth left rule and the picker
        {true, false, false, 226 + 22},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipChromeBar::fixedWidth(c.seen, c.picker, c.ruled), c.fixed) << c.seen << c.picker << c.ruled;
    }
    // Text room is the width minus the fixed part, 200 − 226 = −26, and is allowed to go negative.
    EXPECT_EQ(PipChromeBar::textRoom(200, false, false, false), -26);
    EXPECT_EQ(PipChromeBar::leftRuleCount(true), 4);
    EXPECT_EQ(PipChromeBar::audioOnlyHelp(true), "Show the picture (audio only is on)");
    EXPECT_EQ(PipChromeBar::audioOnlyHelp(false), "Audio only");
    EXPECT_EQ(PipChromeBar::statsHelp(true), "Hide playback stats");
    EXPECT_EQ(PipChromeBar::statsHelp(false), "Show playback stats");
}

// The share button is 28 wide at the window's right; the row must start at
// x ≥ 56. Full row: share, heart (28 each) and live (54) with gaps of 8 take
// 28 + 8 + 28 + 8 + 54 = 126.
TEST(PipCornerRow, DropsControlsAsTheWindowNarrows) {
    // Builds a share rect 28 wide whose right edge sits at the given x.
    const auto share = [](double maxX) { return Rect{maxX - 28, 100, 28, 24}; };
    struct Case {
        std::string name;
        double shareMaxX;
        bool heart, live;
        std::optional<Rect> share, heartRect, liveRect;
    };
    // At 190 the share sits at 162, the heart at 162 − 8 − 28 = 126 and the live chip at 126 − 8 −
    // 54 = 64. At 145 there is room for live but not share beside it, so live alone moves to 145 −
    // 54 = 91. At 83, share would start at 55 < 56, so nothing is placed.
    const Case cases[] = {
        {"everything fits", 190, true, true, share(190), Rect{126, 100, 28, 24}, Rect{64, 100, 54, 24}},
        {"exactly at the limit", 56 + 126, true, true, share(182), Rect{118, 100, 28, 24}, Rect{56, 100, 54, 24}},
        {"heart dropped", 181, true, true, share(181), std::nullopt, Rect{181 - 28 - 8 - 54, 100, 54, 24}},
        {"only the live chip", 56 + 89, true, true, std::nullopt, std::nullopt, Rect{145 - 54, 100, 54, 24}},
        {"nothing, not even share", 56 + 53, true, true, std::nullopt, std::nullopt, std::nullopt},
        {"no live and no room for share", 83, true, false, std::nullopt, std::nullopt, std::nullopt},
        {"share alone", 84, false, false, share(84), std::nullopt, std::nullopt},
        {"share and heart", 120, true, false, share(120), Rect{56, 100, 28, 24}, std::nullopt},
    };
    for (const auto& c : cases) {
        const PipCornerRow row = PipCornerRow::layout(share(c.shareMaxX), c.heart, c.live);
        EXPECT_EQ(row.share, c.share) << c.name;
        EXPECT_EQ(row.heart, c.heartRect) << c.name;
        EXPECT_EQ(row.live, c.liveRect) << c.name;
        // `heartFrame` must agree with the heart from the full layout.
        EXPECT_EQ(PipCornerRow::heartFrame(share(c.shareMaxX), c.heart, c.live), c.heartRect) << c.name;
    }
}

// The glyph is 36 × 32, 12 from the right edge and 48 from the top; the row
// must start 56 points from the left.
TEST(PipCornerRow, TheShareGlyphKeepsItsCornerUntilTheRowHasNoSlotForIt) {
    struct Case {
        const char* name;
        Size content;
        bool live;
        std::optional<Rect> frame;
    };
    const Case cases[] = {
        {"default window", {400, 225}, true, Rect{352, 48, 36, 32}},
        {"tall window", {180, 320}, false, Rect{132, 48, 36, 32}},
        {"the chip takes the heart's room", {170, 225}, true, Rect{122, 48, 36, 32}},
        {"too narrow for share beside the chip", {165, 225}, true, std::nullopt},
        {"share alone", {104, 225}, false, Rect{56, 48, 36, 32}},
        {"too narrow for share alone", {103, 225}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipCornerRow::shareGlyphFrame(c.content, c.live), c.frame) << c.name;
    }
    EXPECT_EQ(PipCornerRow::shareFrame({400, 225}), (Rect{352, 145, 36, 32}));
}

TEST(PipLikeControl, ClicksAndReports) {
    PipLikeControl heart;
    // Before any report the heart is hidden and refuses clicks.
    EXPECT_EQ(heart.display(), PipLikeDisplay::hidden);
    EXPECT_FALSE(heart.clicked());

    heart.received(PipLike::off);
    EXPECT_EQ(heart.display(), PipLikeDisplay::outlined);
    EXPECT_TRUE(heart.acceptsClick());
    // One click on an outlined heart fills it, and a second click is refused.
    EXPECT_TRUE(heart.clicked());
    EXPECT_EQ(heart.display(), PipLikeDisplay::filled);
    EXPECT_FALSE(heart.clicked());

    // A received "on" moves to the liked phase, and a later "off" makes it outlined and clickable
    // again.
    heart.received(PipLike::on);
    EXPECT_EQ(heart.display(), PipLikeDisplay::filled);
    EXPECT_EQ(heart.phase, PipLikeControl::Phase::liked);
    heart.received(PipLike::off);
    EXPECT_EQ(heart.display(), PipLikeDisplay::outlined);
    EXPECT_TRUE(heart.acceptsClick());

    PipLikeControl unavailable;
    unavailable.received(PipLike::unavailable);
    EXPECT_EQ(unavailable.display(), PipLikeDisplay::hidden);
    EXPECT_FALSE(unavailable.clicked());
    // Equality compares the received value and the phase together.
    EXPECT_EQ(unavailable, (PipLikeControl{PipLike::unavailable, PipLikeControl::Phase::watching}));

    EXPECT_EQ(symbol(PipLikeDisplay::filled), "heart.fill");
    EXPECT_EQ(symbol(PipLikeDisplay::outlined), "heart");
}

TEST(PipLocalBadge, ChipAndHandle) {
    // The first two flags pick saved, hidden or the given chip unchanged, as these three rows
    // show.
    EXPECT_EQ(PipLocalBadge::chip(true, true, PipLiveChip::behind(12)), PipLiveChip::saved());
    EXPECT_EQ(PipLocalBadge::chip(false, true, PipLiveChip::behind(12)), PipLiveChip::hidden());
    EXPECT_EQ(PipLocalBadge::chip(false, false, PipLiveChip::behind(12)), PipLiveChip::behind(12));

    struct Case {
        std::string handle;
        bool local;
        std::string expected;
    };
    // Without local playback the handle passes through untouched. With it, surrounding spaces and
    // tabs are trimmed before the suffix, and a blank handle leaves only "on this computer". The
    // newline row shows a trailing newline is not trimmed.
    const Case cases[] = {
        {"@someone", false, "@someone"},
        {"  @someone \t", false, "  @someone \t"},
        {"  @someone \t", true, "@someone \u00B7 on this computer"},
        {"   ", true, "on this computer"},
        {"", true, "on this computer"},
        {"@someone\n", true, "@someone\n \u00B7 on this computer"},
    };
    for (const auto& c : cases) EXPECT_EQ(PipLocalBadge::handleText(c.handle, c.local), c.expected) << c.handle;
}

TEST(PipSeenPill, TextsAndFont) {
    const std::string t34(34, 'x');
    struct Case {
        std::optional<std::string> next;
        std::string expected;
    };
    // A missing or empty next item reads "queue empty". Names longer than 34 characters are cut to
    // 34 plus an ellipsis, counting user-perceived characters. So 33 letters plus a two-code-point
    // flag make 34, and the trailing z is cut.
    const Case cases[] = {
        {std::nullopt, "seen \u00B7 queue empty"},
        {"", "seen \u00B7 queue empty"},
        {"Episode 2", "seen \u00B7 next: Episode 2"},
        {t34, "seen \u00B7 next: " + t34},
        {t34 + "y", "seen \u00B7 next: " + t34 + "\u2026"},
        // Characters as the reader sees them: a flag is one.
        {std::string(33, 'x') + "\U0001F1E9\U0001F1EA" + "z",
         "seen \u00B7 next: " + std::string(33, 'x') + "\U0001F1E9\U0001F1EA\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(PipSeenPill::text(c.next), c.expected);
    // The font stays at 20 for a second argument of 4 and shrinks to 16 at 5 and 11 at 10.
    EXPECT_EQ(PipSeenPill::fontPoints(20, 4), 20);
    EXPECT_EQ(PipSeenPill::fontPoints(20, 10), 11);
    EXPECT_EQ(PipSeenPill::fontPoints(20, 5), 16);
}

}  // namespace
}  // namespace telvane

/*
 * Checks the picture-in-picture volume read-out: what each level shows, when it fades, and how big
 * its label is drawn. A FakeScheduler stands in for the clock, so tests move time with advance and
 * see the fade timer's effect through view(). The view's alpha drops to 0 when the fade starts,
 * but the read-out stays shown until fadedOut is called. labelStyle takes the window size, the
 * character count and, when given, the drawn width per point and the chrome's bottom.
 */
#include "TelvaneCore/Player/PipVolumeOsd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeScheduler.h"
#include "GeometryPrinters.h"

namespace telvane {
namespace {

// A level above zero shows "N%" at full alpha. Zero or below hides the read-out and shows the mute
// badge.
TEST(PipVolumeOsd, WhatEachLevelShows) {
    struct Case {
        const char* name;
        int level;
        bool shown;
        double alpha;
        const char* text;
        bool badge;
    };
    const Case cases[] = {
        {"a level shows itself", 42, true, 1, "42%", false},
        {"full", 100, true, 1, "100%", false},
        {"zero hides the display and shows the badge", 0, false, 0, "", true},
        {"below zero is muted too", -5, false, 0, "", true},
    };
    for (const auto& c : cases) {
        test::FakeScheduler clock;
        PipVolumeOsd osd(clock);
        osd.refresh(c.level);
        EXPECT_EQ(osd.view().shown, c.shown) << c.name;
        EXPECT_EQ(osd.view().alpha, c.alpha) << c.name;
        EXPECT_EQ(osd.view().text, c.text) << c.name;
        EXPECT_EQ(osd.view().muteBadgeShown, c.badge) << c.name;
    }
}

// Fading in takes 0.12 s. The read-out holds until 0.85 s after the last refresh, here 0.5+0.85 =
// 1.35 s after the first, then fades over 0.18 s.
TEST(PipVolumeOsd, FadesOutAfterTheLastChange) {
    test::FakeScheduler clock;
    PipVolumeOsd osd(clock);
    osd.refresh(50);
    EXPECT_EQ(osd.view().fadeSeconds, 0.12);
    clock.advance(0.5);
    osd.refresh(55);
    clock.advance(0.84);
    EXPECT_EQ(osd.view().alpha, 1) << "0.85 s after the last change, not the first";
    clock.advance(0.01);
    EXPECT_EQ(osd.view().alpha, 0);
    EXPECT_EQ(osd.view().fadeSeconds, 0.18);
    EXPECT_TRUE(osd.view().shown) << "still on screen while it fades";
    osd.fadedOut();
    EXPECT_FALSE(osd.view().shown);
}

// The fadedOut from the fade that hide started arrives after the new refresh, and it must not hide
// the read-out now on screen.
TEST(PipVolumeOsd, AShowDuringTheFadeKeepsItOnScreen) {
    test::FakeScheduler clock;
    PipVolumeOsd osd(clock);
    osd.refresh(50);
    osd.hide();
    osd.refresh(60);
    osd.fadedOut();  // the earlier fade's end
    EXPECT_TRUE(osd.view().shown);
    EXPECT_EQ(osd.view().text, "60%");
}

// Muting swaps the read-out for the badge, and any level above zero swaps back. Each change fires
// changed.
TEST(PipVolumeOsd, MutingAndRestoring) {
    test::FakeScheduler clock;
    PipVolumeOsd osd(clock);
    int changes = 0;
    osd.changed = [&] { ++changes; };
    osd.refresh(30);
    osd.refresh(0);
    EXPECT_TRUE(osd.view().muteBadgeShown);
    EXPECT_EQ(osd.view().alpha, 0);
    osd.refresh(50);
    EXPECT_FALSE(osd.view().muteBadgeShown);
    EXPECT_EQ(osd.view().text, "50%");
    EXPECT_GT(changes, 0);
}

TEST(PipVolumeOsd, LabelSizes) {
    struct Case {
        const char* name;
        Size bounds;
        int characters;
        double points;
        Rect frame;
    };
    // Five characters give 148.5×0.8 = 118.8. The label is 1.15 times its points tall, centred,
    // full width, and cut to the window's height, so in a 60-tall window 72×1.15 = 82.8 becomes
    // 60.
    const Case cases[] = {
        // min(480 / 3.2, max(270 × 0.55, 72)) = min(150, 148.5)
        {"a typical window", {480, 270}, 3, 148.5, {0, (270 - 148.5 * 1.15) / 2, 480, 148.5 * 1.15}},
        {"narrow: the width decides", {256, 144}, 4, 79.2, {0, (144 - 79.2 * 1.15) / 2, 256, 79.2 * 1.15}},
        {"short: at least 72 unless too narrow", {400, 100}, 2, 72, {0, (100 - 72 * 1.15) / 2, 400, 72 * 1.15}},
        {"five characters shrink by four fifths",
         {480, 270},
         5,
         118.8,
         {0, (270 - 118.8 * 1.15) / 2, 480, 118.8 * 1.15}},
        {"never below 11", {40, 20}, 40, 11, {0, (20 - 11 * 1.15) / 2, 40, 11 * 1.15}},
        {"the label never outgrows a flat display", {480, 60}, 3, 72, {0, 0, 480, 60}},
    };
    for (const auto& c : cases) {
        const auto style = PipVolumeOsd::labelStyle(c.bounds, c.characters);
        EXPECT_NEAR(style.fontPoints, c.points, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.x, c.frame.x, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.y, c.frame.y, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.width, c.frame.width, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.height, c.frame.height, 1e-9) << c.name;
    }
}

// With four characters in 400×225 the window gives 123.75. At 2.5 per point that is about 309
// wide, which fits in 400−24 = 376. At 3.6 it would be 445.5, so the points shrink to 376/3.6 ≈
// 104.4.
TEST(PipVolumeOsd, TheDrawnWidthKeepsTheLabelWhole) {
    struct Case {
        const char* name;
        Size bounds;
        double perPoint;
        double points;
    };
    const Case cases[] = {
        // 400 × 225: 123.75 by the window's size.
        {"a narrow font keeps the size the window gives", {400, 225}, 2.5, 123.75},
        {"a wide one shrinks to the width less 12 each side", {400, 225}, 3.6, 376 / 3.6},
        {"never below 11", {60, 40}, 3.6, 11},
    };
    for (const auto& c : cases) {
        const auto style = PipVolumeOsd::labelStyle(c.bounds, 4, c.perPoint);
        EXPECT_NEAR(style.fontPoints, c.points, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.height, std::min(c.points * 1.15, c.bounds.height), 1e-9) << c.name;
    }
}

// Scrolling over a window shows its chrome: its bar, and the share button and
// the mute badge under it, 80 points down. The read-out keeps below them,
// centred in the window where that is low enough, else right under them and
// no taller than the room there.
TEST(PipVolumeOsd, TheLabelKeepsBelowTheChrome) {
    // The chrome's bottom is 80 down. In 400×225 the centred label would start at 41.3, so it
    // moves to 80 and keeps its size, since 80+142.3 ≤ 225. In 280×157.5 only 77.5 remains, so the
    // height becomes 77.5 and the points 77.5/1.15. In 280×90 the points stay at 11 while the
    // frame keeps to the 10 left.
    EXPECT_EQ(PipVolumeOsd::chromeBottom, 80);
    struct Case {
        const char* name;
        Size bounds;
        double points;
        Rect frame;
    };
    const Case cases[] = {
        // 123.75 by the window's size; centred it would start 41.3 down.
        {"the default window: the size it had, moved under the chrome",
         {400, 225},
         123.75,
         {0, 80, 400, 123.75 * 1.15}},
        // 86.625 by the window's size; 77.5 under the chrome.
        {"the least window: smaller, to the room under the chrome", {280, 157.5}, 77.5 / 1.15, {0, 80, 280, 77.5}},
        // 247.5 by the window's size, 284.6 tall: centred it starts 82.7 down.
        {"a large window: centred, as before", {800, 450}, 247.5, {0, (450 - 247.5 * 1.15) / 2, 800, 247.5 * 1.15}},
        {"never below 11, nor past the window's bottom", {280, 90}, 11, {0, 80, 280, 10}},
    };
    for (const auto& c : cases) {
        const auto style = PipVolumeOsd::labelStyle(c.bounds, 4, 2.5, PipVolumeOsd::chromeBottom);
        EXPECT_NEAR(style.fontPoints, c.points, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.x, c.frame.x, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.y, c.frame.y, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.width, c.frame.width, 1e-9) << c.name;
        EXPECT_NEAR(style.frame.height, c.frame.height, 1e-9) << c.name;
    }
}

}  // namespace
}  // namespace telvane

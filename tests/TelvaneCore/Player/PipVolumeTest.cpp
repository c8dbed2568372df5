/*
 * Checks the picture-in-picture volume rules. VolumeScroll turns one wheel or trackpad delta into
 * a new 0–100 level and keeps a fractional carry between calls. PipVolume supplies the per-level
 * step sizes, curve factors, labels and overlay sizes. PipInputAdapter turns Qt key and wheel
 * values into the inputs that PipFullScreen and VolumeScroll take. The last check feeds an adapter
 * wheel result straight into VolumeScroll, so the two must agree on units.
 */
#include "TelvaneCore/Player/PipVolume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneCore/Player/PipFullScreen.h"
#include "TelvaneCore/Player/PipInputAdapter.h"

#include "GeometryPrinters.h"

namespace telvane {
namespace {

TEST(PipVolume, OneScrollEvent) {
    // Each row starts a fresh VolumeScroll at carryBefore, then checks the returned level and the
    // carry left over. Coarse notches move whole steps: 5 at level 50 and 2 at level 5. Seven
    // notches move only three steps. Reaching 0 or 100 empties the carry. The precise rows fit 18
    // points at 50 moving 5.4 (level 55, carry 0.4) and 19 points moving 14.25 (level 64, carry
    // 0.25), so the flick boundary lies between 18 and 19.
    struct Case {
        std::string name;
        double delta;
        bool precise;
        int level;
        double carryBefore;
        int expected;
        double carryAfter;
    };
    const Case cases[] = {
        {"notch up at 50", 1, false, 50, 0, 55, 0},
        {"seven notches move three", 7, false, 50, 0, 65, 0},
        {"notch up at 95 reaches 100", 1, false, 95, 0, 100, 0},
        {"reaching 100 clears the carry", 1, false, 95, 0.7, 100, 0},
        {"notch down at 5", -1, false, 5, 0, 3, 0},
        {"tiny wheel delta moves a notch", 0.2, false, 50, 0, 55, 0},
        {"zero delta keeps level and carry", 0, false, 50, 0.4, 50, 0.4},
        {"flick down at 100", -19, true, 100, 0, 72, -0.5},
        {"18 points is not a flick", 18, true, 50, 0, 55, 0.4},
        {"19 points is a flick", 19, true, 50, 0, 64, 0.25},
        {"down to zero clears the carry", -3, false, 4, -0.5, 0, 0},
        {"negative level steps as 0, never below 0", -1, false, -20, 0, 0, 0},
        {"negative level up", 1, false, -20, 0, 0, 0},
        {"above 99 is 100", 2, true, 99, 0, 100, 0},
        {"99 stays below a whole step", 1, true, 99, 0, 99, 0.6},
    };
    for (const auto& c : cases) {
        VolumeScroll scroll{c.carryBefore};
        EXPECT_EQ(scroll.apply(c.delta, c.precise, c.level), c.expected) << c.name;
        EXPECT_NEAR(scroll.carry, c.carryAfter, 1e-9) << c.name;
    }
}

TEST(PipVolume, PreciseScrollingCarriesFractions) {
    VolumeScroll scroll;
    int level = 0;
    std::vector<int> levels;
    // From 0, each 10-point precise scroll adds 1.2 in these expected values. The running totals
    // 1.2, 2.4, 3.6, 4.8, 6.0 and 7.2 truncate to 1, 2, 3, 4, 6 and 7, which only works if the
    // carry survives between calls.
    for (int i = 0; i < 6; ++i) {
        level = scroll.apply(10, true, level);
        levels.push_back(level);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 6, 7}));
}

TEST(PipVolume, StepsFactorsLabelsAndSizes) {
    struct Case {
        int level;
        double step;
        double factor;
    };
    // Steps are 2 below 25, 3 from 25, 5 at 50 and 10 from 95 up. Each curve factor listed is the
    // step divided by 10. Levels below 0 or above 100 take the end values.
    const Case cases[] = {{-5, 2, 0.2}, {0, 2, 0.2},   {24, 2, 0.2},   {25, 3, 0.3},
                          {50, 5, 0.5}, {95, 10, 1.0}, {100, 10, 1.0}, {140, 10, 1.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PipVolume::stepPercent(c.level), c.step) << c.level;
        EXPECT_DOUBLE_EQ(PipVolume::curveFactor(c.level), c.factor) << c.level;
    }
    EXPECT_EQ(PipVolume::percentLabel(140), "100%");
    EXPECT_EQ(PipVolume::percentLabel(-5), "0%");
    EXPECT_EQ(PipVolume::percentLabel(37), "37%");
    EXPECT_TRUE(PipVolume::isMuted(0));
    EXPECT_TRUE(PipVolume::isMuted(-1));
    EXPECT_FALSE(PipVolume::isMuted(1));
    EXPECT_EQ(PipVolume::upIsLouder(3, true), -3);
    EXPECT_EQ(PipVolume::upIsLouder(3, false), 3);
    EXPECT_DOUBLE_EQ(PipVolume::osdFontPoints({400, 225}), 123.75);
    EXPECT_EQ(PipVolume::osdFontPoints({400, 100}), 72);
    EXPECT_EQ(PipVolume::muteBadgeFrame({400, 225}, 36), (Rect{12, 145, 36, 32}));
}

TEST(PipInputAdapter, KeysAndWheels) {
    using namespace PipInputAdapter;
    struct KeyCase {
        int qtKey;
        unsigned modifiers;
        bool toggles;
    };
    // Only Shift with Return or Enter toggles full screen; adding Meta, Control or Alt, or using
    // another key, does not.
    const KeyCase keys[] = {
        {qtKeyReturn, qtShiftModifier, true},
        {qtKeyEnter, qtShiftModifier, true},
        {qtKeyReturn, 0, false},
        {qtKeyReturn, qtShiftModifier | qtMetaModifier, false},
        {qtKeyReturn, qtShiftModifier | qtControlModifier, false},
        {qtKeyEnter, qtShiftModifier | qtAltModifier, false},
        {0x20, qtShiftModifier, false},  // Space
    };
    for (const auto& k : keys) {
        const KeyInput in = key(k.qtKey, k.modifiers);
        EXPECT_EQ(PipFullScreen::isToggle(in.keyCode, in.shift, in.command, in.option, in.control), k.toggles)
            << std::hex << k.qtKey << " " << k.modifiers;
    }

    // wheel takes the angle delta, the pixel delta and an inversion flag. 120 angle units are one
    // coarse notch. Any nonzero pixel delta wins and marks the input precise. The flag flips the
    // sign.
    EXPECT_EQ(wheel(120, 0, false), (WheelInput{1, false}));
    EXPECT_EQ(wheel(-240, 0, false), (WheelInput{-2, false}));
    EXPECT_EQ(wheel(120, 0, true), (WheelInput{-1, false}));
    EXPECT_EQ(wheel(120, 7.5, false), (WheelInput{7.5, true}));
    EXPECT_EQ(wheel(0, 7.5, true), (WheelInput{-7.5, true}));

    // One wheel notch at 50 is one step of 5.
    VolumeScroll scroll;
    const WheelInput notch = wheel(120, 0, false);
    EXPECT_EQ(scroll.apply(notch.deltaY, notch.precise, 50), 55);
}

}  // namespace
}  // namespace telvane

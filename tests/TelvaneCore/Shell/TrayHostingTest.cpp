#include <gtest/gtest.h>

#include "GeometryPrinters.h"
#include "TelvaneCore/Shell/TrayHosting.h"

using namespace telvane;

TEST(TrayHosting, FittedHeight) {
    struct Case {
        double asked;
        double fitted;
    };
    const Case cases[] = {{219.6, 220}, {400.4, 400}, {400.5, 401}, {120, 220}, {-5, 220}, {980, 980}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TrayHosting::fittedHeight(c.asked), c.fitted) << c.asked;
    EXPECT_FALSE(TrayHosting::needsResize(400, 400.3));
    EXPECT_TRUE(TrayHosting::needsResize(400, 400.5));
    EXPECT_TRUE(TrayHosting::needsResize(400, 399.5));
}

TEST(TrayHosting, IconClick) {
    using C = TrayHosting::IconClick;
    struct Case {
        TrayPinState pin;
        bool visible;
        C click;
    };
    const Case cases[] = {
        {TrayPinState::tray, false, C::show},     {TrayPinState::tray, true, C::hide},
        {TrayPinState::floating, false, C::dock}, {TrayPinState::floating, true, C::dock},
        {TrayPinState::pinned, false, C::show},   {TrayPinState::pinned, true, C::hide},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayHosting::iconClick(c.pin, c.visible), c.click) << static_cast<int>(c.pin) << c.visible;
    }
}

TEST(TrayHosting, PlacementUnderTheIcon) {
    // The icon 400 pt from its screen's right edge; the panel centred under it.
    const Rect screen{0, 0, 1440, 875};
    const Rect icon{1022, 875, 36, 25};
    const Rect frame = TrayHosting::placement(icon, screen, screen, std::nullopt, 320);
    EXPECT_EQ(frame, (Rect{1040 - 210, 875 - 6 - 320, 420, 320}));
    // An icon near the edge: the panel stays 8 pt inside it.
    EXPECT_EQ(TrayHosting::placement(Rect{1322, 875, 36, 25}, screen, screen, std::nullopt, 320).x, 1440 - 8 - 420);
}

TEST(TrayHosting, PlacementKeepsTheIconsDistanceOnTheLargerScreen) {
    const Rect small{0, 0, 1440, 875};
    const Rect large{1440, -200, 2560, 1415};
    const Rect icon{1022, 875, 36, 25};  // centre 400 pt from the small screen's right edge
    const Rect frame = TrayHosting::placement(icon, small, large, std::nullopt, 500);
    EXPECT_DOUBLE_EQ(frame.x, large.maxX() - 400 - 210);
    EXPECT_DOUBLE_EQ(frame.maxY(), large.maxY() - 6);
    // Near the right edge the panel stays 8 pt inside.
    const Rect edgeIcon{1420, 875, 20, 25};
    EXPECT_DOUBLE_EQ(TrayHosting::placement(edgeIcon, small, large, std::nullopt, 500).maxX(), large.maxX() - 8);
}

TEST(TrayHosting, PlacementWithoutAnIconPosition) {
    const Rect screen{0, 0, 1920, 1050};
    // The top-right corner of the preferred area, 8 pt in from its right edge.
    EXPECT_EQ(TrayHosting::placement(std::nullopt, std::nullopt, screen, std::nullopt, 320),
              (Rect{1920 - 8 - 420, 1050 - 6 - 320, 420, 320}));
    // No preferred area: the main screen; no main screen: 1440 x 900.
    const Rect main{0, 0, 1280, 800};
    EXPECT_EQ(TrayHosting::placement(std::nullopt, std::nullopt, Rect{}, main, 320).maxX(), 1280 - 8);
    EXPECT_EQ(TrayHosting::placement(std::nullopt, std::nullopt, Rect{}, std::nullopt, 320).maxX(), 1440 - 8);
    // Taller than the screen: the bottom margin wins.
    EXPECT_EQ(TrayHosting::placement(std::nullopt, std::nullopt, screen, std::nullopt, 1200).y, 8);
}

TEST(TrayHosting, ClickElsewhere) {
    const Rect panel{1000, 400, 420, 320};
    const Rect icon{1190, 875, 36, 25};
    const Point outside{200, 200};
    EXPECT_TRUE(TrayHosting::dismissesOnClick(TrayPinState::tray, true, outside, panel, icon));
    EXPECT_TRUE(TrayHosting::dismissesOnClick(TrayPinState::floating, true, outside, panel, icon));
    EXPECT_FALSE(TrayHosting::dismissesOnClick(TrayPinState::pinned, true, outside, panel, icon));
    EXPECT_FALSE(TrayHosting::dismissesOnClick(TrayPinState::tray, false, outside, panel, icon));
    EXPECT_FALSE(TrayHosting::dismissesOnClick(TrayPinState::tray, true, {1100, 500}, panel, icon));
    // The icon's own click toggles; its mouse-down must not hide the panel first.
    EXPECT_FALSE(TrayHosting::dismissesOnClick(TrayPinState::tray, true, {1200, 880}, panel, icon));
    EXPECT_TRUE(TrayHosting::dismissesOnClick(TrayPinState::tray, true, {1200, 880}, panel, std::nullopt));
}

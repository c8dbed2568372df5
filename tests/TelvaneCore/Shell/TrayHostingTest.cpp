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

// A 1280 x 800 screen as the layout rules see it (y up); the tray's icon is
// 22 x 22, 1 from the top edge or 4 from the bottom edge, 12 from the right.
TEST(TrayHosting, PlacementBesideTheIcon) {
    const Rect whole{0, 0, 1280, 800};
    const Rect topIcon{1257, 777, 22, 22};
    const Rect bottomIcon{1254, 4, 22, 22};
    struct Case {
        const char* name;
        Rect icon;
        Rect visible;  // the screen without the panels' struts
        double height;
        Rect expected;
    };
    const Case cases[] = {
        // A top tray whose strut the window manager keeps clear: 6 below the strut.
        {"top tray, strut excluded", topIcon, {0, 0, 1280, 776}, 300, {852, 776 - 6 - 300, 420, 300}},
        // No window manager, so no strut: 6 below the icon, never over it.
        {"top tray, no strut", topIcon, whole, 300, {852, 777 - 6 - 300, 420, 300}},
        // A bottom tray: the panel opens above it.
        {"bottom tray, strut excluded", bottomIcon, {0, 30, 1280, 770}, 300, {852, 30 + 6, 420, 300}},
        {"bottom tray, no strut", bottomIcon, whole, 300, {852, 26 + 6, 420, 300}},
        // Too tall to fit above the icon: 8 under the top edge.
        {"bottom tray, no strut, tall panel", bottomIcon, whole, 770, {852, 800 - 8 - 770, 420, 770}},
        // Taller than the screen: the bottom margin wins, as under a top tray.
        {"bottom tray, taller than the screen", bottomIcon, {0, 30, 1280, 770}, 900, {852, 30 + 8, 420, 900}},
        {"top tray, taller than the screen", topIcon, {0, 0, 1280, 776}, 900, {852, 8, 420, 900}},
        // An icon in the middle of a top tray: centred under it.
        {"icon left of the corner", {600, 777, 22, 22}, {0, 0, 1280, 776}, 300, {611 - 210, 776 - 6 - 300, 420, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrayHosting::placement(c.icon, c.visible, c.visible, std::nullopt, c.height), c.expected) << c.name;
    }
}

TEST(TrayHosting, TheIconsScreenIsTheOneWhoseFrameHoldsIt) {
    // The main screen, and a larger one to its right whose bottom tray's
    // strut (30) holds the icon: outside every visible frame.
    const DisplayInfo main{{0, 0, 1280, 800}, {0, 0, 1280, 776}, true};
    const DisplayInfo second{{1280, -280, 1920, 1080}, {1280, -250, 1920, 1050}, false};
    const std::vector<DisplayInfo> displays{main, second};
    const Rect icon{3160, -276, 22, 22};
    ASSERT_EQ(TrayHosting::iconScreen(icon, displays), second.visible);
    EXPECT_EQ(TrayHosting::iconScreen(Rect{1257, 777, 22, 22}, displays), main.visible);
    EXPECT_EQ(TrayHosting::iconScreen(Rect{-500, 0, 22, 22}, displays), std::nullopt);
    EXPECT_EQ(TrayHosting::iconScreen(icon, {}), std::nullopt);
    // On that screen the panel opens above the icon, 6 above the strut.
    const Rect frame =
        TrayHosting::placement(icon, TrayHosting::iconScreen(icon, displays), second.visible, main.visible, 300);
    EXPECT_EQ(frame, (Rect{3200 - 8 - 420, -250 + 6, 420, 300}));
}

TEST(TrayHosting, AResizedPanelKeepsTheEdgeFacingTheIcon) {
    const Rect visible{0, 30, 1280, 770};
    const Rect bottomIcon{1254, 4, 22, 22};
    const Rect topIcon{1257, 777, 22, 22};
    EXPECT_TRUE(TrayHosting::opensAbove(bottomIcon, visible));
    EXPECT_FALSE(TrayHosting::opensAbove(topIcon, visible));
    EXPECT_FALSE(TrayHosting::opensAbove(std::nullopt, visible));
    EXPECT_FALSE(TrayHosting::opensAbove(bottomIcon, std::nullopt));
    // Opened above a bottom tray, it grows upwards and its bottom stays 6 above the strut.
    const Rect above = TrayHosting::placement(bottomIcon, visible, visible, std::nullopt, 263);
    EXPECT_EQ(TrayHosting::resized(above, 353, true), (Rect{852, 36, 420, 353}));
    EXPECT_EQ(TrayHosting::resized(above, 220, true), (Rect{852, 36, 420, 220}));
    // Under a top tray, and torn off or pinned, the top stays.
    const Rect below{852, 470, 420, 300};
    EXPECT_EQ(TrayHosting::resized(below, 400, false), (Rect{852, 370, 420, 400}));
    EXPECT_EQ(TrayHosting::resized(below, 220, false), (Rect{852, 550, 420, 220}));
}

TEST(TrayHosting, WithoutATrayThePanelWindowIsCentred) {
    EXPECT_EQ(TrayHosting::windowFrame(Rect{0, 30, 1280, 770}, std::nullopt, 300), (Rect{430, 265, 420, 300}));
    EXPECT_EQ(TrayHosting::windowFrame(Rect{}, Rect{0, 0, 1280, 800}, 301), (Rect{430, 250, 420, 301}));
    EXPECT_EQ(TrayHosting::windowFrame(Rect{}, std::nullopt, 300), (Rect{510, 300, 420, 300}));
}

TEST(TrayHosting, PanelWindowAndEscape) {
    using W = TrayHosting::PanelWindow;
    struct Case {
        TrayPinState pin;
        bool trayShown;
        W window;
        bool escapeCloses;
    };
    const Case cases[] = {
        {TrayPinState::tray, true, W::dropDown, true},     {TrayPinState::floating, true, W::dropDown, true},
        {TrayPinState::pinned, true, W::desktop, false},   {TrayPinState::tray, false, W::window, false},
        {TrayPinState::floating, false, W::window, false}, {TrayPinState::pinned, false, W::window, false},
    };
    for (const Case& c : cases) {
        const W window = TrayHosting::panelWindow(c.pin, c.trayShown);
        EXPECT_EQ(window, c.window) << static_cast<int>(c.pin) << c.trayShown;
        EXPECT_EQ(TrayHosting::closesOnEscape(window), c.escapeCloses) << static_cast<int>(c.pin) << c.trayShown;
    }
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

// A press that the open drop-down took: only a right press on the icon opens its menu.
TEST(TrayHosting, ARightPressOnTheIconOpensItsMenu) {
    const Rect icon{1190, 875, 36, 25};
    const struct {
        bool right;
        Point at;
        std::optional<Rect> icon;
        bool opens;
    } cases[] = {
        {true, {1200, 880}, icon, true}, {false, {1200, 880}, icon, false},
        {true, {200, 200}, icon, false}, {true, {1200, 880}, std::nullopt, false},
        {true, {1190, 875}, icon, true}, {true, {1226, 880}, icon, false},  // its edges
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayHosting::pressOpensMenu(c.right, c.at, c.icon), c.opens) << c.right << " " << c.at.x;
    }
}

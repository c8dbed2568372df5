/*
 * Tests the tray's height planning in the classic geometry, where a live card is 96 pt, an offline
 * one 44 and the gap between cards 8. chromeHeight is the height around the cards, and
 * maxTrayHeight the tallest panel a screen allows. bodyBudgets splits the rest among open,
 * non-empty sections, each budget ending at a whole card when one fits. overflows and fittedHeight
 * build on those budgets, and isOnScreen checks a card against a scrolled budget.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayRows.h"
#include "TelvaneCore/Tray/TrayViewport.h"

using namespace telvane;
using namespace telvane::test;
namespace V = TrayViewport;

namespace {

const TrayGeometry& classic = TrayGeometry::classic;

ChannelStatus card(StreamPhase phase) { return trayRow({"c", phase}); }
const ChannelStatus liveCard = card(StreamPhase::live);
const ChannelStatus offCard = card(StreamPhase::offline);

MenuSection trayViewportSection(const char* id, std::vector<ChannelStatus> rows) {
    return {ChannelGroup(id, id, false, 0, GroupMode::liveStreams), std::move(rows)};
}

// A stack of `n` live cards: 96 n + 8 (n - 1).
std::vector<ChannelStatus> trayViewportLives(int n) { return std::vector<ChannelStatus>(static_cast<std::size_t>(n), liveCard); }

// The screen height at which `available` points are left for cards.
double screenFor(double available, const std::vector<MenuSection>& sections, const V::Inputs& in) {
    // Adds the chrome for these sections and inputs, plus the 48 pt that maxTrayHeight keeps free,
    // to the height wanted for cards.
    const int open = V::openSectionCount(sections, in.collapsed);
    return available +
           V::chromeHeight(static_cast<int>(sections.size()), open, in.adding, in.addingGroup, in.warning, classic) +
           48;
}

}  // namespace

TEST(TrayViewport, SizesAndChrome) {
    // A 1000 pt screen gives 952, and a 200 pt screen is raised to 240.
    EXPECT_EQ(V::maxTrayHeight(200), 240);
    EXPECT_EQ(V::maxTrayHeight(1000), 952);
    EXPECT_EQ(V::groupCap, 408);
    EXPECT_EQ(V::cardStackHeight({}, classic), 0);
    // The stack is 96 + 8 + 44 + 8 + 96 = 252. In the dense geometry offline cards take no height.
    EXPECT_EQ(V::cardStackHeight({liveCard, offCard, liveCard}, classic), 252);
    EXPECT_EQ(V::cardStackHeight({offCard, offCard}, TrayGeometry::dense), 0);

    struct Case {
        int sections;
        std::optional<int> open;
        bool adding, addingGroup, warning;
        double height;
    };
    // With three sections, each open one adds to the 180 of none open: one gives 188 and all three
    // 204. Open counts above the section count or below zero are clamped.
    const Case cases[] = {
        {3, 1, false, false, false, 188},
        {3, std::nullopt, false, false, false, 204},  // all open
        {3, 9, false, false, false, 204},             // clamped to n
        {3, -2, false, false, false, 180},            // clamped to 0
        {0, std::nullopt, false, false, false, 98},
        {1, 1, true, true, true, 1 + 50 + 6 + 8 + 11 + 20 + 8 + 44 + 90 + 22},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(V::chromeHeight(c.sections, c.open, c.adding, c.addingGroup, c.warning, classic), c.height)
            << c.sections << " " << c.open.value_or(-99);
    }
    EXPECT_EQ(V::emptyTrayHeight(false, false, classic), 135);
    EXPECT_EQ(V::emptyTrayHeight(true, true, classic), 135 + 90 + 22);
}

TEST(TrayViewport, AllocatedStack) {
    const std::vector<ChannelStatus> rows{liveCard, offCard, liveCard};
    struct Case {
        double budget;
        double height;
    };
    // Cards are taken whole while they fit. 200 holds the first two (96 + 8 + 44 = 148) and 147
    // only the first. A budget under one card, like 90, is returned as it is, and a negative one
    // gives 0.
    const Case cases[] = {{300, 252}, {252, 252}, {200, 148}, {148, 148}, {147, 96}, {90, 90}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(V::allocatedStackHeight(rows, c.budget, classic), c.height) << c.budget;
    EXPECT_EQ(V::allocatedStackHeight({}, 100, classic), 0);
}

TEST(TrayViewport, OneOpenSectionStopsAtWholeCards) {
    const std::vector<MenuSection> sections{trayViewportSection("a", {liveCard, offCard, liveCard}), trayViewportSection("b", {offCard})};
    V::Inputs in;
    in.collapsed = {"b"};
    in.screenHeight = screenFor(200, sections, in);
    const auto budgets = V::bodyBudgets(sections, in, classic);
    // Only open sections get a budget, and a's 252 stack stops at the two whole cards that fit in
    // 200.
    EXPECT_EQ(budgets, (std::map<std::string, double>{{"a", 148}}));
    EXPECT_TRUE(V::overflows(sections, in, classic));
    // The panel shrinks by what whole cards leave unused: 200 − 148 = 52 under the cap.
    EXPECT_EQ(V::fittedHeight(sections, in, classic), in.screenHeight - 48 - 200 + 148);

    in.screenHeight = screenFor(90, sections, in);
    // Under one whole card, the whole 90 goes to the section.
    EXPECT_EQ(V::bodyBudgets(sections, in, classic).at("a"), 90);
}

TEST(TrayViewport, SharesPassOnWhatWholeCardsLeave) {
    // Stacks of 304 (three cards) and 96, 200 points to share.
    const std::vector<MenuSection> sections{trayViewportSection("a", trayViewportLives(3)), trayViewportSection("b", trayViewportLives(1))};
    V::Inputs in;
    in.screenHeight = screenFor(200, sections, in);
    const auto budgets = V::bodyBudgets(sections, in, classic);
    // a's share is 200 * 304 / 400 = 152: one card (96); b gets the other 104 and holds its card.
    EXPECT_EQ(budgets.at("a"), 96);
    EXPECT_EQ(budgets.at("b"), 96);

    // The content exactly as tall as the panel may be does not overflow.
    in.screenHeight = screenFor(400, sections, in);
    EXPECT_FALSE(V::overflows(sections, in, classic));
    // Content that fits with no slack makes the panel exactly the cap.
    EXPECT_EQ(V::fittedHeight(sections, in, classic), V::maxTrayHeight(in.screenHeight));
    in.screenHeight -= 1;
    EXPECT_TRUE(V::overflows(sections, in, classic));
}

TEST(TrayViewport, FoldedAndEmptySections) {
    const std::vector<MenuSection> sections{trayViewportSection("a", trayViewportLives(2)), trayViewportSection("empty", {}), trayViewportSection("b", {offCard})};
    V::Inputs plain;
    plain.screenHeight = 2000;
    V::Inputs noise = plain;
    // Collapsing an empty section, or an id no section has, changes neither the budgets nor the
    // height.
    noise.collapsed = {"empty", "nowhere"};
    // The empty section never counts as open, so three sections give two.
    EXPECT_EQ(V::openSectionCount(sections, plain.collapsed), 2);
    EXPECT_EQ(V::bodyBudgets(sections, noise, classic), V::bodyBudgets(sections, plain, classic));
    EXPECT_EQ(V::fittedHeight(sections, noise, classic), V::fittedHeight(sections, plain, classic));
    // Two live cards make 96 + 8 + 96 = 200 and one offline card 44, and the empty section gets no
    // entry.
    EXPECT_EQ(V::bodyBudgets(sections, plain, classic), (std::map<std::string, double>{{"a", 200}, {"b", 44}}));

    V::Inputs folded = plain;
    folded.collapsed = {"a", "b"};
    // With every non-empty section folded, no budget is made.
    EXPECT_TRUE(V::bodyBudgets(sections, folded, classic).empty());
}

TEST(TrayViewport, ChromeTallerThanTheScreen) {
    std::vector<MenuSection> sections;
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) sections.push_back(trayViewportSection(id, trayViewportLives(1)));
    V::Inputs in;
    in.screenHeight = 100;
    // The chrome of ten sections exceeds a 100 pt screen, so every budget drops to 0 and the panel
    // falls back to the 240 floor.
    for (const auto& [id, budget] : V::bodyBudgets(sections, in, classic)) EXPECT_EQ(budget, 0) << id;
    EXPECT_EQ(V::fittedHeight(sections, in, classic), 240);
}

TEST(TrayViewport, OnScreen) {
    const std::vector<ChannelStatus> rows{liveCard, offCard, liveCard};
    struct Case {
        long index;
        double offset, cap;
        bool shown;
    };
    // Indices outside the three rows are never shown. A cap of 0 still shows the first card at
    // offset 0.
    const Case cases[] = {
        {-1, 0, 500, false},  {3, 0, 500, false}, {0, 0, 0, true}, {2, 0, 148, true},  // top 156 within 148 + 8
        {2, 0, 147, false},                                                            // one point short
        {0, 104, 100, true},                                                           // bottom 96 within 104 - 8
        {0, 105, 100, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(V::isOnScreen(c.index, rows, c.offset, c.cap, classic), c.shown) << c.index << " " << c.offset;
    }
}

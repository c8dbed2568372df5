/*
 * Checks PopoverView's panel arithmetic and section state. It covers the fitted height and the
 * fold of the promotional banner, per-section height budgets, seeding and toggling the set of
 * collapsed sections, and when the panel clock must run. Every menu is built offline at `trayNow`
 * through `menuOf`, and rows come from `trayRow`. Most expected heights are sums of the classic
 * chrome totals given beside `twoLive`.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/BadgeCadence.h"
#include "TelvaneCore/Tray/PopoverView.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;
namespace P = PopoverView;

namespace {

using IDs = std::set<std::string>;

// The id doubles as the label. Every section here is in liveStreams mode with sortIndex 0.
MenuSection popoverViewSection(const char* id, std::vector<ChannelStatus> rows) {
    return {ChannelGroup(id, id, false, 0, GroupMode::liveStreams), std::move(rows)};
}

// `rows` are the menu's rows outside any section. PanelClock relies on them to show that rows
// outside the sections also count.
MenuModel menuOf(std::vector<MenuSection> sections, std::vector<ChannelStatus> rows = {}) {
    return MenuModel(StreamPhase::offline, std::move(rows), "", std::move(sections), trayNow);
}

const ChannelStatus popoverViewLive = trayRow({"l", StreamPhase::live});
const ChannelStatus popoverViewOff = trayRow({"o"});
// Upcoming, starting 90 s after `trayNow`.
const ChannelStatus soon = trayRow({"s", StreamPhase::upcoming, true, 90});
// An upload row counting nothing down, though its start is near.
const ChannelStatus popoverViewUpload = trayRow({"u", StreamPhase::upcoming, true, 5, 3600});

// One open section of two live cards: 200 pt of cards under 126 pt of
// classic chrome (rules 1, footer 50, list 6 + 8, hairline 11, header 20,
// gap 8, add-group row 22).
const MenuModel twoLive = menuOf({popoverViewSection("a", {popoverViewLive, popoverViewLive})});
// Two empty sections: the classic fitted height of this empty panel is 135, with no cards.
const MenuModel noRows = menuOf({popoverViewSection("a", {}), popoverViewSection("b", {})});

// Sets only the screen height and whether banner slides exist. The layout, fold flags and add-bar
// state keep their defaults.
P::Inputs inputs(double screen, bool slides) {
    P::Inputs in;
    in.viewport.screenHeight = screen;
    in.hasPromoSlides = slides;
    return in;
}

}  // namespace

// The banner costs 100 pt when shown, 24 pt when folded to a strip, and nothing without slides.
// Each two-card section accounts for 200 = 2 × 96 + 8 pt, with one 8 pt gap between the cards.
TEST(PopoverView, HeightsAndThePromotionalFold) {
    struct Case {
        const MenuModel& menu;
        P::Inputs in;
        bool overflows;
        double promo;
        double fitted;
        const char* what;
    };
    // Copies the inputs and applies one change, so a case can differ from `inputs(...)` inside the
    // array initializer.
    auto with = [](P::Inputs in, auto change) {
        change(in);
        return in;
    };
    // Checked folded at 400: max(400 - 24 - 48, 240) = 328 ≥ 326, so both cards fit under the
    // strip. A 100 pt screen still leaves `noRows` unfolded unless the user folds it.
    const Case cases[] = {
        {twoLive, inputs(1000, true), false, 100, 126 + 200 + 100, "fits with the banner"},
        {twoLive, inputs(1000, false), false, 0, 326, "no slides, no promotional part"},
        // 326 > max(400 - 100 - 48, 240): folded to the strip, which leaves
        // room for both cards.
        {twoLive, inputs(400, true), true, 24, 326 + 24, "folded for want of room"},
        {twoLive, inputs(400, false), true, 0, 326, "the fold costs nothing without slides"},
        // Unfolded, the list gets max(300 - 48, 240) - 126 = 114 pt: one card.
        {twoLive, with(inputs(400, true), [](P::Inputs& in) { in.promoRevealed = true; }), false, 100,
         126 + 96 + 100, "revealed by the user"},
        {twoLive, with(inputs(1000, true), [](P::Inputs& in) { in.promoCollapsed = true; }), true, 24, 326 + 24,
         "folded by the user"},
        {noRows, inputs(100, true), false, 100, 135 + 100, "an empty panel never folds on its own"},
        {noRows, with(inputs(100, true), [](P::Inputs& in) { in.promoCollapsed = true; }), true, 24, 135 + 24,
         "an empty panel folded by the user"},
        {noRows, with(inputs(1000, false),
                      [](P::Inputs& in) {
                          in.viewport.adding = true;
                          in.viewport.warning = true;
                          in.viewport.addingGroup = true;  // no add-group row on an empty panel
                      }),
         false, 0, 135 + 90 + 22, "empty with the add bar and a warning"},
        {twoLive, with(inputs(1000, false), [](P::Inputs& in) { in.layout = TrayLayout::dense; }), false, 0,
         TrayViewport::fittedHeight(twoLive.sections, inputs(1000, false).viewport, TrayGeometry::dense),
         "the layout's geometry"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P::overflows(c.menu, c.in), c.overflows) << c.what;
        EXPECT_EQ(P::promoHeight(c.menu, c.in), c.promo) << c.what;
        EXPECT_EQ(P::fittedPanelHeight(c.menu, c.in), c.fitted) << c.what;
    }
}

// The search results box must fit in the room above the add bar. When it does not, the panel grows
// by the shortfall instead of covering the bar.
TEST(PopoverView, APanelTooShortForTheSearchBoxGrowsToHoldItAboveTheAddBar) {
    struct Case {
        TrayLayout layout;
        bool adding;
        double results;
        bool slides;
        double fitted;
        const char* what;
    };
    // Empty, with the bar open: classic 135 + 90, of which 84 stand above
    // the bar; dense 84 + 1 + 36 + 80 = 201, shown in the least 220, 103 above.
    const Case cases[] = {
        {TrayLayout::classic, true, 0, false, 225, "no search box"},
        {TrayLayout::classic, true, 80, false, 225, "80 + 4 fits the 84 above the bar"},
        {TrayLayout::classic, true, 97, false, 225 + 17, "97 + 4 does not: the panel grows by the rest"},
        {TrayLayout::classic, false, 97, false, 135, "a box left over from a closed bar is not shown"},
        {TrayLayout::classic, true, 97, true, 225 + 100 + 17, "the banner above takes none of the room"},
        {TrayLayout::dense, true, 97, false, 201, "the least height holds it"},
        {TrayLayout::dense, true, 120, false, 220 + 21, "beyond the least height"},
    };
    for (const auto& c : cases) {
        P::Inputs in = inputs(1000, c.slides);
        in.layout = c.layout;
        in.viewport.adding = c.adding;
        in.searchResults = c.results;
        // The least height sets the room measured above the bar. It does not raise the fitted
        // height itself, which stays 135 for the closed-bar case.
        in.leastHeight = 220;
        EXPECT_EQ(P::fittedPanelHeight(noRows, in), c.fitted) << c.what;
    }
}

// A section's budget is the height its cards may take. At 400 pt the folded banner leaves room for
// both cards (200), while the revealed one leaves room for one (96).
TEST(PopoverView, SectionBudgets) {
    // The budgets see the screen less the promotional part actually shown.
    EXPECT_EQ(P::sectionBudgets(twoLive, inputs(400, true)), (std::map<std::string, double>{{"a", 200}}));
    P::Inputs revealed = inputs(400, true);
    revealed.promoRevealed = true;
    EXPECT_EQ(P::sectionBudgets(twoLive, revealed), (std::map<std::string, double>{{"a", 96}}));
    revealed.viewport.collapsed = {"a"};
    // A collapsed section gets no entry in the budget map.
    EXPECT_TRUE(P::sectionBudgets(twoLive, revealed).empty());

    const std::map<std::string, double> budgets{{"a", 96}};
    EXPECT_EQ(P::bodyBudget(budgets, "a", TrayGeometry::classic), 96);
    // An id missing from the map gets the default body of four 96 pt cards and three 8 pt gaps:
    // 384 + 24 = 408.
    EXPECT_EQ(P::bodyBudget(budgets, "b", TrayGeometry::classic), 4 * 96 + 3 * 8);
    EXPECT_EQ(P::separatorPad(TrayGeometry::classic), 5);
}

// The Collapse value is the set of collapsed ids plus a seeded flag. A first seeding opens one
// section, and later calls keep the user's choices and only fold sections that have become empty.
// A menu marked unchecked folds and opens sections without setting the flag, so the first checked
// menu still seeds afresh.
TEST(PopoverView, SeedingTheCollapsedSet) {
    const std::vector<MenuSection> sections{popoverViewSection("a", {popoverViewOff}), popoverViewSection("b", {popoverViewLive}), popoverViewSection("c", {soon}),
                                            popoverViewSection("d", {})};
    // Before the first check every channel sits offline in the last bucket.
    const std::vector<MenuSection> beforeCheck{popoverViewSection("b", {}), popoverViewSection("c", {}), popoverViewSection("e", {popoverViewOff, popoverViewOff, popoverViewOff})};
    // Marks the menu as not yet checked. The seeding cases below treat such menus differently.
    const auto unchecked = [](std::vector<MenuSection> of) {
        MenuModel menu = menuOf(std::move(of));
        menu.unchecked = true;
        return menu;
    };
    struct Case {
        MenuModel menu;
        P::Collapse current;
        P::Collapse seeded;
        const char* what;
    };
    const Case cases[] = {
        {menuOf({}), {{"x"}, false}, {{"x"}, false}, "no sections: nothing changes, not even the seeded flag"},
        {menuOf(sections), {}, {{"a", "c", "d"}, true}, "first seeding opens the first live or upcoming"},
        {menuOf({popoverViewSection("a", {popoverViewOff}), popoverViewSection("d", {})}), {}, {{"d"}, true}, "else the first with rows"},
        {menuOf(sections), {{}, true}, {{"c", "d"}, true}, "two live sections: only the first stays open"},
        {menuOf(sections), {{"b"}, true}, {{"b", "d"}, true}, "the user's choice is kept"},
        {menuOf(sections), {{"a", "b", "c"}, true}, {{"a", "b", "c", "d"}, true}, "an emptied section folds"},
        {unchecked(beforeCheck), {}, {{"b", "c"}, false}, "unchecked rows fold and open but do not seed"},
        {unchecked(sections), {{"b", "c", "e"}, false}, {{"a", "c", "d"}, false}, "an unchecked menu seeds afresh"},
        {menuOf(sections), {{"b", "c"}, false}, {{"a", "c", "d"}, true}, "the first checked rows seed"},
        {unchecked(sections), {{"b"}, true}, {{"b", "d"}, true}, "once seeded, an unchecked menu keeps choices"},
    };
    for (const auto& c : cases) EXPECT_EQ(P::seedCollapse(c.menu, c.current), c.seeded) << c.what;
}

// At most one non-empty section is open after toggling one open. An empty section is always left
// collapsed.
TEST(PopoverView, ToggleSection) {
    const std::vector<MenuSection> sections{popoverViewSection("a", {popoverViewOff}), popoverViewSection("b", {popoverViewLive}), popoverViewSection("c", {})};
    struct Case {
        const char* id;
        IDs collapsed;
        IDs after;
        const char* what;
    };
    const Case cases[] = {
        {"a", {"a", "c"}, {"b", "c"}, "opening folds every other section"},
        {"a", {"a", "b", "c"}, {"b", "c"}, "opening from all folded"},
        {"b", {"a", "c"}, {"a", "b", "c"}, "closing folds only that one"},
        {"c", {}, {"c"}, "an empty section never opens"},
        {"c", {"c"}, {"c"}, "an empty folded section stays folded"},
        {"gone", {"gone", "a"}, {"a", "b", "c"}, "a folded id of no section opens nothing"},
        {"gone", {"a"}, {"a", "gone"}, "an open id of no section is folded"},
    };
    for (const auto& c : cases) EXPECT_EQ(P::toggleSection(c.id, sections, c.collapsed), c.after) << c.what;
}

TEST(PopoverView, PanelClock) {
    struct Case {
        MenuModel menu;
        bool scheduled;
        const char* what;
    };
    // The clock runs for any upcoming broadcast row, in a section or not, and even one with no
    // start. Upload rows alone never start it.
    const Case cases[] = {
        {menuOf({popoverViewSection("a", {popoverViewLive, popoverViewOff})}), false, "nothing upcoming"},
        {menuOf({popoverViewSection("a", {popoverViewLive}), popoverViewSection("b", {soon})}), true, "an upcoming row in a later section"},
        {menuOf({}, {soon}), true, "an upcoming row outside the sections"},
        {menuOf({popoverViewSection("a", {popoverViewUpload})}, {popoverViewUpload}), false, "only upload rows"},
        {menuOf({popoverViewSection("a", {trayRow({"n", StreamPhase::upcoming})})}), true, "upcoming without a start"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P::hasScheduledRows(c.menu), c.scheduled) << c.what;
        // The clock is needed only with the first flag true and the second false, and then only
        // when a scheduled row exists.
        EXPECT_EQ(P::clockNeeded(true, false, c.menu), c.scheduled) << c.what;
        EXPECT_FALSE(P::clockNeeded(false, false, c.menu)) << c.what;
        EXPECT_FALSE(P::clockNeeded(true, true, c.menu)) << c.what;
    }

    // 90 s ahead the text changes in 30 s; the upload row's start 5 s ahead
    // and an ended row's old start are not counted.
    ChannelStatus ended = trayRow({"e", StreamPhase::ended});
    // An ended row's start 2 s ahead would otherwise be the nearest moment.
    ended.snapshot.scheduledStart = trayNow + 2;
    const MenuModel mixed = menuOf({popoverViewSection("a", {popoverViewUpload, soon}), popoverViewSection("b", {ended})}, {popoverViewUpload});
    EXPECT_DOUBLE_EQ(P::badgeCadence(mixed, trayNow), 30 + BadgeCadence::landingSlack);
    // With nothing upcoming the badge falls back to the slowest cadence.
    EXPECT_DOUBLE_EQ(P::badgeCadence(menuOf({popoverViewSection("a", {popoverViewLive})}), trayNow), BadgeCadence::slowest);

    struct Step {
        bool running, needed;
        P::ClockStep step;
    };
    const Step steps[] = {
        {false, false, P::ClockStep::none},
        {false, true, P::ClockStep::start},
        {true, false, P::ClockStep::stop},
        {true, true, P::ClockStep::restart},
    };
    // Running and needed gives a restart rather than none, so a running clock is rebuilt every
    // time it is still needed.
    for (const auto& s : steps) EXPECT_EQ(P::syncClock(s.running, s.needed), s.step) << s.running << s.needed;
}

/*
 * Tests GroupDrag, which reorders group sections by dragging their headers. changed() takes a
 * translation against a Panel of menu, folded ids, height budgets and geometry.
 * displayedSections() and groupOffset() give the order and per-section shift to draw. ended()
 * yields the saved order with a generation, and settle() with that generation ends the drop
 * animation unless a newer drag began. The history and idle sections never move.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/GroupDrag.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

using Ids = std::vector<std::string>;

const TrayGeometry& groupDragGeometry = TrayGeometry::classic;

// Rows are offline, so each costs 44 pt in an open section; Folded panels ignore them by folding
// everything.
MenuSection section(const std::string& id, int offlineRows = 1) {
    std::vector<ChannelStatus> rows;
    for (int i = 0; i < offlineRows; ++i) rows.push_back(trayRow({id + std::to_string(i), StreamPhase::offline}));
    return {ChannelGroup(id, id, true, 0, GroupMode::liveStreams), rows};
}

std::vector<MenuSection> sections(const Ids& ids) {
    std::vector<MenuSection> out;
    for (const auto& id : ids) out.push_back(section(id));
    return out;
}

Ids idsOf(const std::vector<MenuSection>& list) {
    Ids out;
    for (const auto& s : list) out.push_back(s.id());
    return out;
}

// Every section folded: each 28 pt tall, 11 pt apart, one pitch 39 pt.
struct Folded {
    std::vector<MenuSection> menu;
    std::set<std::string> collapsed;
    std::map<std::string, double> budgets;

    // Folding every id makes each section a bare 28 pt header, so offsets in the tests come in
    // multiples of the 39 pt pitch.
    explicit Folded(const Ids& ids) : menu(sections(ids)), collapsed(ids.begin(), ids.end()) {}
    GroupDrag::Panel panel() const { return {menu, collapsed, budgets, groupDragGeometry}; }
};

std::vector<double> groupDragOffsets(const GroupDrag& drag, const std::vector<MenuSection>& menu) {
    std::vector<double> out;
    const auto shown = drag.displayedSections(menu);
    // Offsets are read in displayed order, so index i pairs with whichever section is currently
    // shown there.
    for (std::size_t i = 0; i < shown.size(); ++i) out.push_back(drag.groupOffset(static_cast<long>(i), shown[i].id()));
    return out;
}

}  // namespace

TEST(GroupDrag, StackMeasuresEachSection) {
    std::vector<MenuSection> menu{section("_today", 2),   section("folded", 3), section("open", 2),
                                  section("budgeted", 3), section("empty", 0),  section("open", 1)};
    menu[0].rows[0].phase = StreamPhase::ended;
    const std::set<std::string> collapsed{"folded"};
    const std::map<std::string, double> budgets{{"budgeted", 150}, {"absent", 500}};
    const GroupDrag::Panel panel{menu, collapsed, budgets, groupDragGeometry};
    // _today is 28 header + 96 ended row + 8 gap + 44 offline row. A folded section is its header
    // alone, and open sums its rows. A budget of 150 replaces the rows' height. Empty and absent
    // ids are header only, so absent's 500 budget is unused. Only the first of the repeated "open"
    // ids is measured, and 11 is the gap.
    EXPECT_EQ(GroupDrag::stack({"_today", "folded", "open", "budgeted", "empty", "absent"}, panel),
              (ReorderStack{{28 + 96 + 8 + 44, 28, 28 + 44 + 8 + 44, 28 + 150, 28, 28}, 11}));
}

TEST(GroupDrag, CanReorder) {
    struct Case {
        Ids ids;
        bool can;
    };
    // Reordering needs at least two movable sections; history and idle do not count toward that.
    const Case cases[] = {
        {{"_today", "live", "idle"}, false},
        {{"live"}, false},
        {{"live", "news"}, true},
        {{"_today", "live", "news", "idle"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupDrag::canReorder(sections(c.ids)), c.can) << ::testing::PrintToString(c.ids);
}

TEST(GroupDrag, DropsAmongTheMovableGroups) {
    const Ids withToday{"_today", "live", "news", "idle"};
    struct Case {
        Ids ids;
        const char* id;
        double translation;
        long hover;
        std::vector<double> offsets;
        double travel;
        Ids saved;
        const char* what;
    };
    // Dragging live 500 pt down clamps the hover to slot 2, the last movable one. Live shifts 78,
    // two pitches, while news rises 39 into its place. After release 39 pt is left to settle, the
    // distance from the new slot. A 5 pt drag stays in slot 1, moves only the dragged section and
    // settles to 0.
    const Case cases[] = {
        {withToday,
         "live",
         500,
         2,
         {0, 78, -39, 0},
         39,
         {"_today", "news", "live", "idle"},
         "to the last movable slot; the idle bucket stays below"},
        {withToday,
         "news",
         -500,
         1,
         {0, 39, -78, 0},
         -39,
         {"_today", "news", "live", "idle"},
         "to the first movable slot, never above the history"},
        {withToday, "live", 5, 1, {0, 5, 0, 0}, 0, withToday, "released in its own slot"},
        {{"live", "news"}, "news", -500, 0, {39, -39}, -39, {"news", "live"}, "two groups swap"},
        {{"live", "news"}, "news", 0, 1, {0, 0}, 0, {"live", "news"}, "two groups, released in place"},
    };
    for (const auto& c : cases) {
        const Folded panel(c.ids);
        GroupDrag drag;
        // One changed() call both starts the drag and moves it to the translation.
        drag.changed(c.id, c.translation, panel.panel());
        EXPECT_EQ(drag.drag().hoverIndex(), c.hover) << c.what;
        EXPECT_EQ(groupDragOffsets(drag, panel.menu), c.offsets) << c.what;
        // A drop is returned even when the order is unchanged, as the released-in-place cases
        // expect.
        const auto drop = drag.ended(panel.panel());
        ASSERT_TRUE(drop) << c.what;
        EXPECT_EQ(drop->order, c.saved) << c.what;
        EXPECT_EQ(drag.drag().dragOffset(), c.travel) << c.what;
    }
}

TEST(GroupDrag, FixedGroupsAndLoneGroupsDoNotMove) {
    struct Case {
        Ids ids;
        const char* id;
    };
    const Case cases[] = {
        {{"_today", "live", "idle"}, "live"},
        {{"_today", "live", "news", "idle"}, "idle"},
        {{"_today", "live", "news", "idle"}, "_today"},
    };
    // A lone movable group, the idle bucket and the history all refuse to start. Nothing is
    // active, no drop is saved, and the menu order is shown.
    for (const auto& c : cases) {
        const Folded panel(c.ids);
        GroupDrag drag;
        drag.changed(c.id, 200, panel.panel());
        EXPECT_FALSE(drag.drag().isActive()) << c.id;
        EXPECT_EQ(drag.ended(panel.panel()), std::nullopt) << c.id;
        EXPECT_EQ(idsOf(drag.displayedSections(panel.menu)), c.ids) << c.id;
    }
}

TEST(GroupDrag, Lifecycle) {
    Folded panel({"_today", "live", "news", "music", "idle"});
    GroupDrag drag;
    // A fresh drag redraws animated; the dragged section follows the pointer, so it does not
    // spring.
    EXPECT_EQ(drag.changed("music", -40, panel.panel()), ReorderDrag::Redraw::animated);
    EXPECT_TRUE(drag.isDragging("music"));
    EXPECT_FALSE(drag.drag().springs("music"));

    // A menu update during the drag: the sections keep the drag's order, and
    // one that went away is left out.
    Folded updated({"_today", "news", "live", "idle"});
    // news and live arrive swapped, but the drag's order wins, and music, missing from the update,
    // is left out.
    EXPECT_EQ(idsOf(drag.displayedSections(updated.menu)), (Ids{"_today", "live", "news", "idle"}));

    // -80 pt is about two pitches up from slot 3, so the hover lands on slot 1, just below the
    // history.
    drag.changed("music", -80, panel.panel());
    EXPECT_EQ(drag.drag().hoverIndex(), 1);
    const auto first = drag.ended(panel.panel());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->order, (Ids{"_today", "music", "live", "news", "idle"}));
    // Each drag takes a new generation; once released, music springs into its slot.
    EXPECT_EQ(first->generation, 1);
    EXPECT_TRUE(drag.drag().springs("music"));
    EXPECT_EQ(drag.ended(panel.panel()), std::nullopt) << "a second release saves nothing again";

    // A second drag within the settle starts from the order on screen and
    // outlives the first drop's settle step.
    EXPECT_EQ(drag.changed("live", 0, panel.panel()), ReorderDrag::Redraw::instant);
    EXPECT_EQ(drag.drag().generation(), 2);
    EXPECT_EQ(idsOf(drag.displayedSections(panel.menu)), first->order);
    EXPECT_FALSE(drag.settle(first->generation));
    EXPECT_TRUE(drag.drag().isActive());

    drag.changed("live", 500, panel.panel());
    const auto second = drag.ended(panel.panel());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->order, (Ids{"_today", "music", "news", "live", "idle"}));
    // Only the latest generation's settle ends the drag; offsets then return to 0 and sections
    // follow the menu again.
    EXPECT_TRUE(drag.settle(second->generation));
    EXPECT_FALSE(drag.drag().isActive());
    EXPECT_EQ(drag.groupOffset(3, "live"), 0);
    EXPECT_EQ(idsOf(drag.displayedSections(updated.menu)), idsOf(updated.menu));
}

TEST(GroupDrag, ReleaseAfterTheGroupsStoppedMovingSavesNothing) {
    GroupDrag drag;
    EXPECT_EQ(drag.ended(Folded({"live", "news"}).panel()), std::nullopt) << "nothing dragged";

    drag.changed("news", -100, Folded({"live", "news"}).panel());
    // Ending against a panel with fewer than two movable groups saves nothing and drops the drag.
    EXPECT_EQ(drag.ended(Folded({"_today", "news", "idle"}).panel()), std::nullopt);
    EXPECT_FALSE(drag.drag().isActive());
}

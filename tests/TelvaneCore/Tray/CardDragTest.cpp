/*
 * Drives CardDrag through whole gestures on a section of three offline cards. changed feeds
 * pointer translations, ended returns the drop order with a generation number, and settle ends the
 * glide for that generation. While a drag or settle is active, shownRows keeps the cards as they
 * stood when the drag began, and cardOffset gives each card's displacement. The tests read these
 * offsets to see where each card sits. Sections in other modes, the group built with false and
 * unknown cards must never start or save a drag.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/CardDrag.h"
#include "TelvaneCore/Tray/CardDragOrder.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

using Keys = std::vector<std::string>;

// The expected pixel offsets below depend on the card heights and the 8 pt gap of the classic
// geometry.
const TrayGeometry& geometry = TrayGeometry::classic;

// Three offline cards, 44 pt each with 8 pt gaps: one pitch is 52 pt.
MenuSection liveSection() {
    std::vector<ChannelStatus> rows;
    long sortIndex = 1;
    for (const char* handle : {"aaa", "bbb", "ccc"}) {
        RowSpec spec{handle};
        // Sort indices count up from 1, so the section shows aaa, bbb, ccc.
        spec.sortIndex = sortIndex++;
        rows.push_back(trayRow(spec));
    }
    return {ChannelGroup("live", "Live", true, 0, GroupMode::liveStreams), rows};
}

// Collects each shown card's offset by position and key, in the kept order while a drag is active.
std::vector<double> offsets(const CardDrag& drag, const MenuSection& section) {
    std::vector<double> out;
    const auto& rows = drag.shownRows(section.rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out.push_back(drag.cardOffset(static_cast<long>(i), CardDragOrder::cardKey(rows[i])));
    }
    return out;
}

}  // namespace

TEST(CardDrag, StackOfMixedCards) {
    // Live and upcoming cards stack 96 pt tall and an offline one 44 pt, with an 8 pt gap between
    // them.
    const std::vector<ChannelStatus> rows{trayRow({"on", StreamPhase::live}), trayRow({"off"}),
                                          trayRow({"soon", StreamPhase::upcoming})};
    EXPECT_EQ(CardDrag::stack(rows, geometry), (ReorderStack{{96, 44, 96}, 8}));
}

TEST(CardDrag, FollowsThePointerInsideTheList) {
    struct Case {
        const char* key;
        double translation;
        double dragOffset;
        long hover;
        std::vector<double> offsets;
        const char* what;
    };
    // bbb moves to slot 2 at 34 pt down, which is half the 52 pt pitch plus the 8 pt gap; 33 pt
    // keeps slot 1. The drag offset is held between the end slots: aaa dragged up stays at 0, and
    // a 500 pt push gives 104, two pitches, while each passed card shifts one pitch (±52).
    const Case cases[] = {
        {"aaa", -50, 0, 0, {0, 0, 0}, "the first card held at the top"},
        {"ccc", 50, 0, 2, {0, 0, 0}, "the last card held at the bottom"},
        {"aaa", 500, 104, 2, {104, -52, -52}, "down past every card"},
        {"ccc", -500, -104, 0, {52, 52, -104}, "up past every card"},
        {"bbb", 33, 33, 1, {0, 33, 0}, "short of halfway to the next slot and a gap"},
        {"bbb", 34, 34, 2, {0, 34, -52}, "past it"},
        {"bbb", -33, -33, 1, {0, -33, 0}, "as far short upwards"},
        {"bbb", -35, -35, 0, {52, -35, 0}, "past it upwards"},
    };
    for (const auto& c : cases) {
        const MenuSection section = liveSection();
        CardDrag drag;
        // A fresh CardDrag for each case, so no state from an earlier case carries over.
        drag.changed(section, c.key, c.translation, geometry);
        EXPECT_TRUE(drag.isDragging(c.key)) << c.what;
        EXPECT_EQ(drag.drag().dragOffset(), c.dragOffset) << c.what;
        EXPECT_EQ(drag.drag().hoverIndex(), c.hover) << c.what;
        EXPECT_EQ(offsets(drag, section), c.offsets) << c.what;
        // The dragged card follows the pointer; the others spring aside.
        EXPECT_FALSE(drag.drag().springs(c.key)) << c.what;
        EXPECT_TRUE(drag.drag().springs(c.key == std::string("aaa") ? "bbb" : "aaa")) << c.what;
    }
}

TEST(CardDrag, DropHandsTheOrderAndSettles) {
    MenuSection section = liveSection();
    CardDrag drag;
    // The first change of a drag asks for an animated redraw; a drag begun during a settle asks
    // for an instant one, as shown below.
    EXPECT_EQ(drag.changed(section, "ccc", -30, geometry), ReorderDrag::Redraw::animated);
    drag.changed(section, "ccc", -500, geometry);
    // Both changes belong to one drag, so the generation stays at 1.
    EXPECT_EQ(drag.drag().generation(), 1);

    // A model update during the drag leaves the cards under the pointer alone.
    MenuSection updated = section;
    // The model swaps aaa and bbb mid-drag, yet shownRows still returns the order from the start
    // of the drag.
    std::swap(updated.rows[0], updated.rows[1]);
    EXPECT_EQ(handlesOf(drag.shownRows(updated.rows)), (Keys{"aaa", "bbb", "ccc"}));

    // The drop puts ccc first and carries generation 1, which is what the later settle call must
    // name.
    const auto drop = drag.ended(updated, trayNow, geometry);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->order, (Keys{"ccc", "aaa", "bbb"}));
    EXPECT_EQ(drop->generation, 1);
    // The card glides into its slot while the others stay pushed.
    EXPECT_EQ(drag.drag().phase(), ReorderDrag::Phase::settling);
    EXPECT_TRUE(drag.drag().springs("ccc"));
    // While settling, ccc still sits 104 pt up and the others 52 pt down, as at release, until
    // settle runs.
    EXPECT_EQ(offsets(drag, section), (std::vector<double>{52, 52, -104}));
    EXPECT_TRUE(drag.drag().isActive());
    EXPECT_EQ(drag.ended(updated, trayNow, geometry), std::nullopt) << "a second release saves nothing again";

    // settle(0) names no drop and is refused. settle(1) ends the settle, clears the dragged id and
    // lets shownRows follow the model again with zero offsets.
    EXPECT_FALSE(drag.settle(0));
    EXPECT_TRUE(drag.settle(1));
    EXPECT_FALSE(drag.drag().isActive());
    EXPECT_EQ(drag.drag().draggingId(), std::nullopt);
    EXPECT_EQ(handlesOf(drag.shownRows(updated.rows)), (Keys{"bbb", "aaa", "ccc"}));
    EXPECT_EQ(offsets(drag, updated), (std::vector<double>{0, 0, 0}));
}

TEST(CardDrag, ReleasedInItsOwnSlotStillSaves) {
    const MenuSection section = liveSection();
    CardDrag drag;
    // 40 pt passes the 34 pt threshold into slot 2; 3 pt brings the card back to its own slot.
    drag.changed(section, "bbb", 40, geometry);  // over slot 2
    drag.changed(section, "bbb", 3, geometry);   // and back
    const auto drop = drag.ended(section, trayNow, geometry);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->order, (Keys{"aaa", "bbb", "ccc"}));
    // Even an unchanged order is handed back for saving, and the drag offset returns to 0.
    EXPECT_EQ(drag.drag().dragOffset(), 0);
}

TEST(CardDrag, SecondDragDuringTheSettle) {
    const MenuSection section = liveSection();
    for (const char* second : {"aaa", "ccc"}) {
        CardDrag drag;
        drag.changed(section, "ccc", -500, geometry);
        const auto first = drag.ended(section, trayNow, geometry);
        ASSERT_TRUE(first);

        // Begun before the model has the new order: it starts from the cards
        // as they stand on screen, and the first drop's settle does nothing.
        EXPECT_EQ(drag.changed(section, second, 0, geometry), ReorderDrag::Redraw::instant) << second;
        EXPECT_EQ(drag.drag().generation(), 2) << second;
        EXPECT_EQ(handlesOf(drag.shownRows(section.rows)), (Keys{"ccc", "aaa", "bbb"})) << second;
        EXPECT_EQ(offsets(drag, section), (std::vector<double>{0, 0, 0})) << second;
        // The stale generation-1 settle is refused, so it cannot end the drag that is still
        // running.
        EXPECT_FALSE(drag.settle(first->generation)) << second;
        EXPECT_EQ(drag.drag().phase(), ReorderDrag::Phase::dragging) << second;

        drag.changed(section, second, 500, geometry);
        const auto drop = drag.ended(section, trayNow, geometry);
        ASSERT_TRUE(drop) << second;
        // A 500 pt push down puts the second card last, whether it started as aaa or ccc.
        EXPECT_EQ(drop->order.back(), second);
        EXPECT_TRUE(drag.settle(drop->generation)) << second;
    }
}

TEST(CardDrag, SectionsThatKeepTheirOwnOrder) {
    // Daily-uploads, shows and shorts sections, and the "idle" group built with false as its third
    // argument, must never start a drag or save a drop.
    const ChannelGroup groups[] = {
        ChannelGroup("daily", "Daily", true, 1, GroupMode::dailyUploads),
        ChannelGroup("shows", "Shows", true, 2, GroupMode::shows),
        ChannelGroup("shorts", "Shorts", true, 3, GroupMode::shorts),
        ChannelGroup("idle", "Idle", false, 4, GroupMode::liveStreams),
    };
    for (const auto& group : groups) {
        MenuSection section = liveSection();
        section.group = group;
        CardDrag drag;
        drag.changed(section, "aaa", 200, geometry);
        EXPECT_FALSE(drag.drag().isActive()) << group.id;
        EXPECT_EQ(drag.ended(section, trayNow, geometry), std::nullopt) << group.id;
    }
}

TEST(CardDrag, CardNotInTheListSavesNothing) {
    MenuSection section = liveSection();
    CardDrag drag;
    // The key "gone" has no row, so nothing moves and nothing is saved.
    drag.changed(section, "gone", 100, geometry);
    EXPECT_EQ(offsets(drag, section), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(drag.ended(section, trayNow, geometry), std::nullopt);
    EXPECT_FALSE(drag.drag().isActive());

    // A drag whose section stopped taking drags before the release.
    drag.changed(section, "aaa", 100, geometry);
    // Switching the section to shows mode before release makes ended save nothing and drop the
    // drag.
    section.group.mode = GroupMode::shows;
    EXPECT_EQ(drag.ended(section, trayNow, geometry), std::nullopt);
    EXPECT_FALSE(drag.drag().isActive());
    EXPECT_EQ(drag.ended(section, trayNow, geometry), std::nullopt) << "a release with nothing dragged";
}

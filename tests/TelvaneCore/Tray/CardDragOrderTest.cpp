/*
 * Checks how a dropped card order becomes stored sort indices. saved turns the order the user let
 * go of into the order to store: it picks one that still shows the dragged card where it was
 * dropped once the tray sorts the rows by phase, and falls back to plain insertion when no order
 * can. settled writes an order into the rows' sortIndex fields. The shown helper sorts the settled
 * rows the way a live-streams section does, so the tests can confirm that a stored order displays
 * the drop.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/CardDragOrder.h"
#include "TelvaneCore/Tray/RowOrder.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

using Keys = std::vector<std::string>;

// Builds a tray row with the given phase and sort index; confirmed is true unless the caller says
// otherwise.
ChannelStatus placed(const char* handle, StreamPhase phase, long sortIndex, bool confirmed = true) {
    RowSpec spec{handle, phase, confirmed};
    spec.sortIndex = sortIndex;
    if (phase == StreamPhase::upcoming) spec.startIn = -4000;  // a probable no-show
    return trayRow(spec);
}

// Sorts the rows the way a live-streams section does at trayNow and returns their handles in
// display order.
Keys shown(const std::vector<ChannelStatus>& rows) {
    return handlesOf(sortedRows(rows, GroupMode::liveStreams, trayNow));
}

}  // namespace

TEST(CardDragOrder, Saved) {
    const std::vector<ChannelStatus> offline{placed("aaa", StreamPhase::offline, 1),
                                             placed("bbb", StreamPhase::offline, 2),
                                             placed("ccc", StreamPhase::offline, 3)};
    // Shown as [c, u, x]: the confirmed live card takes the first live place.
    const std::vector<ChannelStatus> lives{placed("uuu", StreamPhase::live, 1, false),
                                           placed("ccc", StreamPhase::live, 2), placed("xxx", StreamPhase::offline, 3)};
    // Both rows are live with the same index, but bbb is unconfirmed: no stored order can show it
    // above aaa, so saved keeps the plain insertion and settled still shows aaa first.
    const std::vector<ChannelStatus> bothLive{placed("aaa", StreamPhase::live, 0),
                                              placed("bbb", StreamPhase::live, 0, false)};
    // Shown as [l, n, o]: the no-show sinks below the live card.
    const std::vector<ChannelStatus> noShow{placed("nnn", StreamPhase::upcoming, 1),
                                            placed("lll", StreamPhase::live, 2),
                                            placed("ooo", StreamPhase::offline, 3)};
    struct Case {
        std::vector<ChannelStatus> rows;
        Keys dropped;
        std::string dragged;
        Keys saved;
        const char* what;
    };
    const Case cases[] = {
        {offline, {"ccc", "aaa", "bbb"}, "ccc", {"ccc", "aaa", "bbb"}, "plain move to the top"},
        {offline, {"aaa", "ccc", "bbb"}, "ccc", {"aaa", "ccc", "bbb"}, "plain move up one"},
        {offline, {"aaa", "bbb"}, "ccc", {"aaa", "bbb"}, "dragged card not in the drop"},
        {offline, {"zzz", "aaa", "bbb", "ccc"}, "zzz", {"aaa", "bbb", "ccc"}, "no row for the dragged card"},
        {lives, {"xxx", "ccc", "uuu"}, "xxx", {"xxx", "uuu", "ccc"}, "nearest order that shows the card on top"},
        {bothLive, {"bbb", "aaa"}, "bbb", {"bbb", "aaa"}, "no order can: plain insertion"},
        {noShow, {"ooo", "lll", "nnn"}, "ooo", {"nnn", "ooo", "lll"}, "the no-show keeps sinking"},
        {noShow, {"nnn", "lll", "ooo"}, "nnn", {"nnn", "lll", "ooo"}, "a no-show cannot lead"},
    };
    // dropped is the visible order after release and dragged is the moved card's key; a key with
    // no row, such as "zzz", is left out of the result.
    for (const auto& c : cases) {
        EXPECT_EQ(CardDragOrder::saved(c.dropped, c.dragged, c.rows, trayNow), c.saved) << c.what;
    }
    // The stored orders show the card where it was let go.
    EXPECT_EQ(shown(CardDragOrder::settled(lives, {"xxx", "uuu", "ccc"})), (Keys{"xxx", "ccc", "uuu"}));
    // The no-show stored first still shows last, below the live and offline cards, which is where
    // it was dropped.
    EXPECT_EQ(shown(CardDragOrder::settled(noShow, {"nnn", "ooo", "lll"})), (Keys{"ooo", "lll", "nnn"}));
    EXPECT_EQ(shown(CardDragOrder::settled(bothLive, {"bbb", "aaa"})), (Keys{"aaa", "bbb"}));
}

TEST(CardDragOrder, Settled) {
    const std::vector<ChannelStatus> rows{placed("aaa", StreamPhase::offline, 5),
                                          placed("BBB", StreamPhase::offline, 0),
                                          placed("ccc", StreamPhase::offline, 2)};
    // Sort indices are position plus one: "bbb" at 0 gives BBB index 1 and "aaa" at 1 gives index
    // 2. The repeated "bbb" is ignored, the key "bbb" still finds the handle "BBB", and ccc keeps
    // its 2.
    const auto settled = CardDragOrder::settled(rows, {"bbb", "aaa", "bbb"});
    EXPECT_EQ(handlesOf(settled), (Keys{"aaa", "BBB", "ccc"}));  // not reordered
    EXPECT_EQ(settled[0].channel.sortIndex, 2);
    EXPECT_EQ(settled[1].channel.sortIndex, 1);  // the first place of a repeated key
    EXPECT_EQ(settled[2].channel.sortIndex, 2);  // not in the order: kept
    // An empty order leaves every row as it was.
    EXPECT_EQ(CardDragOrder::settled(rows, {}), rows);
}

/*
 * Tests how ShelfLayout turns shelf items into pills grouped by kind, which metrics each size
 * class gets, and how sample pills come from optional per-kind builders. item builds a shelf item
 * with a single value-toned run, or with no run when the text is empty, so cases differ only in
 * id, plugin, text and mark. kinds reduces pills to their kinds for comparison. The expected
 * results put pills in the order stats, ticker, clock, whatever the order of the items.
 */
#include "TelvaneCore/Player/ShelfLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvane {
namespace {

using PipShelf::SizeClass;
using Kind = ShelfPill::Kind;

// An empty text leaves the item with no runs, and such an item shows only when it carries a mark.
PipShelfItem item(std::string id, PluginID plugin, std::string text,
                  std::optional<PipShelfItem::Mark> mark = std::nullopt) {
    std::vector<PipShelfItem::Run> runs;
    if (!text.empty()) runs.push_back({std::move(text), PipShelfItem::Tone::value});
    return {std::move(id), plugin, std::move(runs), mark, ShelfPillEmphasis::normal};
}

std::vector<Kind> kinds(const std::vector<ShelfPill>& pills) {
    std::vector<Kind> out;
    for (const auto& p : pills) out.push_back(p.kind);
    return out;
}

TEST(ShelfLayout, Grouping) {
    const auto clock = item("time", PluginID::clock, "21:47");
    const auto ticker = item("msg", PluginID::chat, "hello");
    const auto stats = item("q", PluginID::stats, "1080p60");
    const auto ringOnly = item("sleep", PluginID::clock, "", PipShelfItem::Mark::ring(0.8));
    const auto blank = item("blank", PluginID::stats, "");
    struct Case {
        std::string name;
        std::vector<PipShelfItem> items;
        SizeClass size;
        bool column;
        std::vector<Kind> expected;
    };
    // The ticker pill is dropped only in full screen with the column present. Items with neither
    // text nor mark make no pill, while a clock item with only a ring still makes a clock pill.
    const Case cases[] = {
        {"kind order whatever the item order",
         {clock, ticker, stats},
         SizeClass::regular,
         false,
         {Kind::stats, Kind::ticker, Kind::clock}},
        {"ticker hidden beside the full-screen column",
         {clock, ticker, stats},
         SizeClass::fullScreen,
         true,
         {Kind::stats, Kind::clock}},
        {"ticker kept in a window with the column", {ticker}, SizeClass::regular, true, {Kind::ticker}},
        {"ticker kept in full screen without the column", {ticker}, SizeClass::fullScreen, false, {Kind::ticker}},
        {"empty items dropped, ring kept", {blank, ringOnly}, SizeClass::tiny, false, {Kind::clock}},
        {"nothing to show", {blank}, SizeClass::regular, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(kinds(ShelfLayout::pills(c.items, c.size, c.column)), c.expected) << c.name;

    // clock and ringOnly both come from the clock plugin, so they share one pill, second after
    // stats, in their input order.
    const auto grouped = ShelfLayout::pills({clock, stats, ringOnly}, SizeClass::regular, false);
    ASSERT_EQ(grouped.size(), 2U);
    EXPECT_EQ(grouped[1].items, (std::vector<PipShelfItem>{clock, ringOnly}));
}

TEST(ShelfLayout, Metrics) {
    // Tiny and regular differ only in the first, second and fourth fields. Full screen differs
    // from regular only in the fourth field and in the last, which is 16 instead of 0.
    EXPECT_EQ(ShelfLayout::metrics(SizeClass::tiny), (ShelfLayout::Metrics{20, 8, 6, 10, 6, 11, 2, 1, 0}));
    EXPECT_EQ(ShelfLayout::metrics(SizeClass::regular), (ShelfLayout::Metrics{24, 10, 6, 11, 6, 11, 2, 1, 0}));
    EXPECT_EQ(ShelfLayout::metrics(SizeClass::fullScreen), (ShelfLayout::Metrics{24, 10, 6, 12, 6, 11, 2, 1, 16}));
}

TEST(ShelfLayout, SamplePillsComeFromTheBuilders) {
    // Without builders there are no sample pills of any kind.
    EXPECT_TRUE(ShelfLayout::samplePills(SizeClass::regular).empty());
    EXPECT_EQ(ShelfLayout::samplePill(Kind::clock, SizeClass::regular), std::nullopt);

    std::vector<SizeClass> asked;
    // Only clock and ticker have builders, so a stats sample gives nothing.
    ShelfLayout::SampleBuilders builders;
    // asked records the size class each call receives, showing that samplePills passes its own
    // size to the clock builder exactly once.
    builders.clock = [&](SizeClass size) {
        asked.push_back(size);
        return std::vector<PipShelfItem>{item("time", PluginID::clock, "21:47")};
    };
    builders.ticker = [](SizeClass) {
        return std::vector<PipShelfItem>{item("msg", PluginID::chat, std::string(ShelfLayout::Sample::tickerText))};
    };
    const auto pills = ShelfLayout::samplePills(SizeClass::fullScreen, builders);
    // Sample pills follow the same kind order as real pills: ticker before clock.
    EXPECT_EQ(kinds(pills), (std::vector<Kind>{Kind::ticker, Kind::clock}));
    EXPECT_EQ(asked, std::vector<SizeClass>{SizeClass::fullScreen});
    const auto clockPill = ShelfLayout::samplePill(Kind::clock, SizeClass::tiny, builders);
    ASSERT_TRUE(clockPill);
    // The pill's text is the text of its item's run.
    EXPECT_EQ(clockPill->text(), "21:47");
    EXPECT_EQ(ShelfLayout::samplePill(Kind::stats, SizeClass::tiny, builders), std::nullopt);
}

}  // namespace
}  // namespace telvane

/*
 * Tests the helpers behind a group section's view. Header titles are cased by layout, name style
 * and locale. The header model reports fold state, row count, alerts and movability, and theme
 * inks colour the header parts. The card stack fits a section's rows into a height budget and
 * decides which cards are on screen while scrolled.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/GroupSectionView.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;
namespace G = GroupSectionView;

namespace {

MenuSection groupSectionViewSection(const char* id, const char* label, bool alerts, std::vector<ChannelStatus> rows) {
    return {ChannelGroup(id, label, alerts, 0, GroupMode::liveStreams), std::move(rows)};
}

const ChannelStatus groupSectionViewLive = trayRow({"l", StreamPhase::live});
const ChannelStatus off = trayRow({"o"});

std::vector<ChannelStatus> lives(std::size_t n) { return std::vector<ChannelStatus>(n, groupSectionViewLive); }

}  // namespace

TEST(GroupSectionView, HeaderTitle) {
    using L = TrayLayout;
    using S = NameStyle;
    struct Case {
        const char* label;
        S style;
        L layout;
        const char* locale;
        const char* title;
    };
    // With asWritten the layout picks the casing. Classic uppercases, quiet capitalises only the
    // first letter and keeps the rest, and tidy and dense lowercase. Any other style overrides the
    // layout.
    const Case cases[] = {
        {"music night", S::asWritten, L::classic, "en_US", "MUSIC NIGHT"},
        {"music night", S::asWritten, L::quiet, "en_US", "Music night"},
        {"music night", S::asWritten, L::tidy, "en_US", "music night"},
        {"music night", S::asWritten, L::dense, "en_US", "music night"},
        {"Music Night", S::asWritten, L::quiet, "en_US", "Music Night"},
        {"Music Night", S::asWritten, L::tidy, "en_US", "music night"},
        {"", S::asWritten, L::quiet, "en_US", ""},
        // The user's style wins in every layout.
        {"music night", S::titleCase, L::classic, "en_US", "Music Night"},
        {"music night", S::titleCase, L::tidy, "en_US", "Music Night"},
        {"Music Night", S::lowercase, L::classic, "en_US", "music night"},
        {"Music Night", S::uppercase, L::dense, "en_US", "MUSIC NIGHT"},
        // Cased in the given locale, by whole characters.
        {"istanbul", S::asWritten, L::classic, "tr_TR", "\u0130STANBUL"},
        {"izmir gece", S::asWritten, L::quiet, "tr_TR", "\u0130zmir gece"},
        {"IRMAK", S::asWritten, L::tidy, "tr_TR", "\u0131rmak"},
        {"e\u0301clair", S::asWritten, L::quiet, "en_US", "E\u0301clair"},
        {"\xff"
         "abc",
         S::asWritten, L::quiet, "en_US",
         "\uFFFD"
         "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::headerTitle(c.label, c.style, c.layout, c.locale), c.title) << c.label << " " << c.locale;
    }
}

TEST(GroupSectionView, Header) {
    // dense shares the tidy header; classic headers are 20 pt in the classic geometry.
    EXPECT_EQ(G::headerKind(TrayLayout::classic), G::HeaderKind::classic);
    EXPECT_EQ(G::headerKind(TrayLayout::tidy), G::HeaderKind::tidy);
    EXPECT_EQ(G::headerKind(TrayLayout::quiet), G::HeaderKind::quiet);
    EXPECT_EQ(G::headerKind(TrayLayout::dense), G::HeaderKind::tidy);
    EXPECT_EQ(G::classicHeaderHeight(TrayGeometry::classic), 20);

    struct Case {
        MenuSection section;
        bool collapsed;
        bool open;
        std::size_t count;
        bool alertsOff;
        bool movable;
        const char* what;
    };
    // An empty section reads as closed even when not collapsed, and alertsOff mirrors a false
    // alerts flag. The idle and history ids are never movable.
    const Case cases[] = {
        {groupSectionViewSection("live", "Live", true, {groupSectionViewLive, off}), false, true, 2, false, true,
         "open"},
        {groupSectionViewSection("live", "Live", true, {groupSectionViewLive, off}), true, false, 2, false, true,
         "closed by the user"},
        {groupSectionViewSection("ambient", "Ambient", false, {}), false, false, 0, true, true,
         "empty: closed, count 0"},
        {groupSectionViewSection("idle", "Idle", true, {off}), false, true, 1, false, false,
         "the idle bucket stays put"},
        {groupSectionViewSection("_today", "Last 24h", true, {off}), false, true, 1, false, false,
         "so does the history"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::isOpen(c.section, c.collapsed), c.open) << c.what;
        // isDraggingGroup is passed true, so every header reports it; the tidy layout fixes the
        // kind for all cases.
        const G::Header h = G::header(c.section, c.collapsed, true, NameStyle::asWritten, TrayLayout::tidy, "en_US");
        EXPECT_EQ(h.kind, G::HeaderKind::tidy) << c.what;
        EXPECT_EQ(h.title, G::headerTitle(c.section.group.label, NameStyle::asWritten, TrayLayout::tidy, "en_US"));
        EXPECT_EQ(h.collapsed, !c.open) << c.what;
        EXPECT_EQ(h.chevron(), c.open ? "chevron.down" : "chevron.right") << c.what;
        EXPECT_EQ(h.accessibilityValue(), c.open ? "expanded" : "collapsed") << c.what;
        EXPECT_EQ(h.count, c.count) << c.what;
        EXPECT_EQ(h.alertsOff, c.alertsOff) << c.what;
        EXPECT_EQ(h.isMovable, c.movable) << c.what;
        EXPECT_TRUE(h.isDraggingGroup) << c.what;
    }
}

TEST(GroupSectionView, HeaderInks) {
    const ThemePalette& paper = ThemePalette::paper;
    const ThemePalette& ember = ThemePalette::ember;
    // Paper uses its primary text ink for the count, while ember uses white at fixed alphas. The
    // drag handle is brighter when passed true.
    EXPECT_EQ(G::countInk(paper), paper.textPrimary);
    EXPECT_EQ(G::countInk(ember), white);
    EXPECT_EQ(G::alertsOffInk(ember), white.withAlpha(0.35));
    EXPECT_EQ(G::countCapsule(paper), black.withAlpha(0.06));
    EXPECT_EQ(G::countCapsule(ember), white.withAlpha(0.10));
    EXPECT_EQ(G::dragHandleInk(ember, true), white.withAlpha(0.70));
    EXPECT_EQ(G::dragHandleInk(ember, false), white.withAlpha(0.32));
}

TEST(GroupSectionView, CardStack) {
    const TrayGeometry& g = TrayGeometry::classic;
    struct Case {
        std::vector<ChannelStatus> rows;
        double budget;
        G::CardStack stack;
        const char* what;
    };
    // Fields are full height, shown height and whether it scrolls. Live cards are 96 pt with 8 pt
    // gaps, so three make 304, and at 250 only two whole cards (200) show. Up to 1 pt over shows
    // the budget without scrolling, and more scrolls. An offline card is 44 pt: 44 + 8 + 96 = 148,
    // and 60 shows the first card.
    const Case cases[] = {
        {lives(3), 400, {304, 304, false}, "everything fits"},
        {lives(3), 250, {304, 200, true}, "two whole cards, then scrolling"},
        {lives(1), 95, {96, 95, false}, "exactly 1 pt over is rounding"},
        {lives(1), 94.5, {96, 94.5, true}, "1.5 pt over scrolls"},
        {{off, groupSectionViewLive}, 60, {148, 44, true}, "a compact first card"},
        {{}, 0, {0, 0, false}, "no rows"},
    };
    for (const auto& c : cases) EXPECT_EQ(G::cardStack(c.rows, c.budget, g), c.stack) << c.what;

    // Four cards in 200 pt: the last one shows only once scrolled near it.
    const auto rows = lives(4);
    // Four cards in 200 pt: card 3 starts at 3 × 104 = 312, below the view at scroll 0 but inside
    // it at 150. Card 0 ends at 96, out of view at 250. An unscrolled stack shows every card.
    const G::CardStack scrolled = G::cardStack(rows, 200, g);
    ASSERT_TRUE(scrolled.scrolls);
    EXPECT_TRUE(G::cardOnScreen(scrolled, 0, rows, 0, g));
    EXPECT_FALSE(G::cardOnScreen(scrolled, 3, rows, 0, g));
    EXPECT_TRUE(G::cardOnScreen(scrolled, 3, rows, 150, g));
    EXPECT_FALSE(G::cardOnScreen(scrolled, 0, rows, 250, g));
    const G::CardStack flat = G::cardStack(rows, 1000, g);
    EXPECT_TRUE(G::cardOnScreen(flat, 3, rows, 0, g));
}

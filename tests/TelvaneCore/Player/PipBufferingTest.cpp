/*
 * Checks the pure picture-in-picture buffering helpers against literal expected values. It covers
 * when the loading pill shows or hides, the pill's frame and bar geometry, and the title and
 * padding sizes derived from picture width. It also covers the swap and resume cards, and the
 * `swapFit` search that shrinks the title until a card fits. The last tests replay event sequences
 * through the `Swap` and `Placeholder` reducers and read back their covers. Each reducer case
 * starts from a freshly constructed object, so no state carries between cases.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/PipBuffering.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_buffering_test {
using namespace PipBuffering;

// Each row gives buffering, swapping, resuming, shown and enabled, then the expected action.
// Buffering on an enabled, hidden pill shows it after 0.4, and an already shown pill gets None. A
// disabled pill is hidden even while buffering. A swap or resume shows it at once even when
// disabled, unless it is already shown.
TEST(PipBuffering, PillAction) {
    struct Case {
        bool buffering, swapping, resuming, shown, enabled;
        Action expected;
    };
    const Case cases[] = {
        {true, false, false, false, true, Show{0.4}}, {true, false, false, true, true, None{}},
        {false, false, false, true, true, Hide{0}},   {false, false, false, false, true, None{}},
        {true, false, false, true, false, Hide{0}},   {true, false, false, false, false, None{}},
        {false, true, false, false, false, Show{0}},  {false, false, true, false, false, Show{0}},
        {false, true, false, true, false, None{}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Streaming the row index makes a failure name its case.
        EXPECT_EQ(action(c.buffering, c.swapping, c.resuming, c.shown, c.enabled), c.expected) << i;
    }
}

TEST(PipBuffering, PillGeometry) {
    // The pill stays 64 × 56 and centres horizontally, so (300 − 64) / 2 = 118.
    EXPECT_EQ(frame({300, 200}), (Rect{118, 54, 64, 56}));
    // In a picture smaller than the pill, the origin pins at 0, 0 rather than going negative.
    EXPECT_EQ(frame({50, 30}), (Rect{0, 0, 64, 56}));
    // Bar index 2 in a 64 × 56 pill with step 14 sits at x = 2 × 14 + 14 = 42, and each bar is 8 ×
    // 10.
    EXPECT_EQ(barFrame(2, {64, 56}, 14), (Rect{2 * 14 + 14, 14, 8, 10}));
    EXPECT_DOUBLE_EQ(barDelay(2), 0.24);
    // Centring 100 × 50 in 300 × 200 gives (100, 75). A size wider than its container keeps its
    // own size and is placed at the origin.
    EXPECT_EQ(centred({100, 50}, {300, 200}), (Rect{100, 75, 100, 50}));
    EXPECT_EQ(centred({400, 50}, {300, 20}), (Rect{0, 0, 400, 50}));
}

TEST(PipBuffering, TitleSizes) {
    // The title size is 12 at widths up to 280 and 20 from 800 up, growing in between.
    const std::pair<double, double> cases[] = {{100, 12},   {280, 12}, {380, 13.5}, {480, 15},
                                               {640, 17.5}, {800, 20}, {1000, 20}};
    for (const auto& [w, pt] : cases) EXPECT_DOUBLE_EQ(swapTitlePointSize(w), pt) << w;
    // The loading text here is four fifths of the title size: 15 gives 12, and 8 gives 6.4 in
    // `SwapFit`.
    EXPECT_DOUBLE_EQ(swapLoadingPointSize(15), 12);
    // Padding is 0.95 × the title point size rounded, with the unrounded value in the trailing
    // comments.
    EXPECT_EQ(swapCardPadding(17.5), 17);  // 16.625
    EXPECT_EQ(swapCardPadding(15), 14);    // 14.25
}

TEST(PipBuffering, SwapCard) {
    // Card width caps at 520 in a wide picture. It floors at 64 even when that overflows a 60-wide
    // picture, which `fitsPicture` then reports as false.
    EXPECT_EQ(SwapCard({1000, 600}, 1, std::nullopt).size.width, 520);
    EXPECT_EQ(SwapCard({400, 600}, 1, std::nullopt).size.width, 344);
    EXPECT_EQ(SwapCard({60, 600}, 1, std::nullopt).size.width, 64);
    EXPECT_FALSE(SwapCard({60, 600}, 1, std::nullopt).fitsPicture());

    // t 20: padding 19, gap 10, loading line round(16 × 1.35) = 22, title line 27.
    const SwapCard three({1000, 600}, 5, std::nullopt);
    // A request for five title lines is capped at three.
    EXPECT_EQ(three.titleLines, 3);
    // With three lines the height is 38 + 28 + 10 + 22 + 10 + 81 = 189.
    EXPECT_EQ(three.size.height, 2 * 19 + 28 + 10 + 22 + 10 + 27 * 3);
    // The title block is inset by the padding, 520 − 38 = 482 wide and 3 × 27 = 81 tall.
    EXPECT_EQ(three.titleFrame(), (Rect{19, 19, 520 - 38, 81}));
    EXPECT_EQ(three.loadingFrame(), (Rect{19, three.size.height - 19 - 28 - 10 - 22, 482, 22}));
    // The card centres in the picture: (1000 − 520) / 2 = 240.
    EXPECT_EQ(three.frame(), (Rect{240, (600 - three.size.height) / 2, 520, three.size.height}));
    const SwapCard none({1000, 600}, -1, std::nullopt);
    EXPECT_EQ(none.titleLines, 0);
    // With no title lines, the title block and its gap both drop out, leaving 98.
    EXPECT_EQ(none.size.height, 2 * 19 + 28 + 10 + 22);
    EXPECT_EQ(none.titleFrame().height, 0);
    // A given title size of 10 replaces the width-derived 20.
    const SwapCard given({1000, 600}, 1, 10.0);
    EXPECT_EQ(given.padding, 10);  // 9.5 rounds away from zero
}

TEST(PipBuffering, SwapFit) {
    // The line counter ignores its inputs and always reports four lines. The search then bottoms
    // out at 8 pt with three lines, flagged as truncating.
    const auto alwaysFour = [](double, double) { return 4; };
    const SwapFit smallest = swapFit({1000, 600}, alwaysFour);
    EXPECT_TRUE(smallest.truncates);
    EXPECT_EQ(smallest.card.titlePointSize, 8);
    EXPECT_EQ(smallest.card.titleLines, 3);
    EXPECT_EQ(smallest.card.size, (Size{520, 94}));
    EXPECT_DOUBLE_EQ(smallest.card.loadingPointSize, 6.4);

    // Even the 64 floor overflows a 60-wide picture, so the result truncates.
    const SwapFit narrow = swapFit({60, 600}, [](double, double) { return 1; });
    EXPECT_TRUE(narrow.truncates);
    EXPECT_EQ(narrow.card.size.width, 64);

    // Two lines fit at full size in a roomy picture.
    const SwapFit roomy = swapFit({1000, 600}, [](double, double) { return 2; });
    EXPECT_FALSE(roomy.truncates);
    // Two lines fit at the width's full 20 pt, so the card equals one built with 20 given
    // explicitly.
    EXPECT_EQ(roomy.card, SwapCard({1000, 600}, 2, 20.0));

    // A short picture shrinks the title until the card fits.
    double asked = 0;
    // The counter records the last size it was asked about. Equality with the final size shows the
    // chosen card was measured at that size.
    const SwapFit shrunk = swapFit({1000, 120}, [&](double pt, double) {
        asked = pt;
        return 1;
    });
    EXPECT_FALSE(shrunk.truncates);
    EXPECT_LT(shrunk.card.titlePointSize, 20);
    EXPECT_LE(shrunk.card.size.height, 120);
    EXPECT_EQ(asked, shrunk.card.titlePointSize);
}

TEST(PipBuffering, ResumeCard) {
    // At width 1000 the label is 16 pt, and the padding 0.9 × 16 = 14.4 rounds to 14. The height
    // is a 22 label plus 2 × 14.
    const ResumeCard card({1000, 600});
    EXPECT_DOUBLE_EQ(card.pointSize, 16);
    EXPECT_EQ(card.padding, 14);  // 14.4
    EXPECT_EQ(card.size, (Size{360, 22 + 28}));
    // The label is inset by the padding on each side: 360 − 28 = 332.
    EXPECT_EQ(card.labelFrame(), (Rect{14, 14, 332, 22}));
    EXPECT_EQ(ResumeCard({300, 200}).size.width, 216);
}

TEST(PipBuffering, SwapCover) {
    using S = Swap::Signal;
    struct Case {
        const char* name;
        std::vector<Swap::Event> events;
        Swap::Cover cover;
        double opacity;
        bool bars;
    };
    // Each case names an event sequence and the cover, sheet opacity and bars it must leave. Begin
    // titles are trimmed, and a resume seen during a swap waits until played before showing. A
    // later Begin cancels a pending resume.
    const std::vector<Case> cases = {
        {"idle", {}, Swap::Plain::none, 0, true},
        {"played before any begin", {S::played}, Swap::Plain::none, 0, true},
        {"begin trims the title", {Swap::Begin{"  Stream two \n"}}, Swap::SwapCover{"Stream two"}, 1.0, true},
        {"resume alone", {S::resumeSeek}, Swap::Plain::resume, 0.72, false},
        {"resume during a swap keeps the swap card",
         {Swap::Begin{"A"}, S::resumeSeek},
         Swap::SwapCover{"A"},
         1.0,
         true},
        {"the resume card stays after the swap ends",
         {Swap::Begin{"A"}, S::resumeSeek, S::played},
         Swap::Plain::resume,
         0.72,
         false},
        {"and goes when the seek lands",
         {Swap::Begin{"A"}, S::resumeSeek, S::played, S::resumeLanded},
         Swap::Plain::none,
         0,
         true},
        {"begin ends a resume", {S::resumeSeek, Swap::Begin{"B"}, S::timedOut}, Swap::Plain::none, 0, true},
        {"buffering changes no cover", {Swap::Buffering{true}}, Swap::Plain::none, 0, true},
        {"resume timeout", {S::resumeSeek, S::resumeTimedOut}, Swap::Plain::none, 0, true},
    };
    for (const auto& c : cases) {
        // A fresh `Swap` per case keeps one sequence's state out of the next.
        Swap swap;
        for (const auto& e : c.events) swap.apply(e);
        EXPECT_EQ(swap.cover(), c.cover) << c.name;
        EXPECT_EQ(swap.sheetOpacity(), c.opacity) << c.name;
        EXPECT_EQ(swap.showsBars(), c.bars) << c.name;
        // The sheet shows exactly when its opacity is above zero, checked for every case.
        EXPECT_EQ(swap.showsSheet(), c.opacity > 0) << c.name;
    }
    // Beginning a swap leaves an earlier buffering flag set.
    Swap swap;
    swap.apply(Swap::Buffering{true});
    swap.apply(Swap::Begin{"x"});
    EXPECT_TRUE(swap.buffering);
}

TEST(PipBuffering, Placeholder) {
    // The placeholder shows only after an `Open` carrying a value. An empty `Open`, a timeout or a
    // played signal each hide it again.
    Placeholder p;
    p.apply(Placeholder::Open{std::nullopt});
    EXPECT_FALSE(p.isShowing());
    p.apply(Placeholder::Open{"https://i.ytimg.com/vi/abcdefghijk/hqdefault.jpg"});
    EXPECT_TRUE(p.isShowing());
    p.apply(Placeholder::Open{std::nullopt});
    EXPECT_FALSE(p.isShowing());
    p.apply(Placeholder::Open{"u"});
    p.apply(Placeholder::Signal::timedOut);
    EXPECT_FALSE(p.isShowing());
    p.apply(Placeholder::Open{"u"});
    p.apply(Placeholder::Signal::played);
    EXPECT_FALSE(p.isShowing());
}

}  // namespace pip_buffering_test

/*
 * Tests the picture-in-picture plugin shelf and its parts. PipPluginShelf attaches one panel to a
 * player window and fades it in or out, taking the pointer only when a pill needs it.
 * ShelfStripModel and ShelfStripView lay pills into fixed slots. PipPluginShelfView writes to the
 * model only on change and follows ThemeCenter. ShelfPillView animates pulses and ticker rolls.
 * Every animation is gated by a reducesMotion hook, and each test sets it so that it either runs
 * the animation through the event loop or expects an immediate result.
 */
#include "TelvaneUI/Plugins/PipPluginShelf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>

#include "../Support/Clicks.h"
#include "ShelfRig.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Plugins/PipPluginShelfView.h"
#include "TelvaneUI/Plugins/ShelfPillView.h"
#include "TelvaneUI/Plugins/ShelfStripModel.h"
#include "TelvaneUI/Plugins/ShelfStripView.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane {
namespace {

using Kind = ShelfPill::Kind;
using PipShelf::SizeClass;
using test::samplePill;

constexpr Rect underPlayer{200, 400, 480, 26};

// The constructor flag becomes the shelf's reducesMotion answer, so each test chooses instant or
// animated fades; attach defaults to the underPlayer frame.
struct ShelfFixture {
    test::StandInPlayer player;
    PipPluginShelf shelf;
    explicit ShelfFixture(bool still) {
        shelf.reducesMotion = [still] { return still; };
    }
    void attach(const Rect& frame = underPlayer) { shelf.attach(&player.window, frame); }
};

// A second attach must keep the same view and only take the new frame; with motion allowed, the
// panel starts fully transparent and runUntil waits for the fade-in to reach full opacity.
TEST(PipPluginShelf, AttachMakesOneWindowAndThenOnlyMovesIt) {
    ShelfFixture f(false);
    f.attach();
    ASSERT_NE(f.shelf.panel(), nullptr);
    PipPluginShelfView* view = f.shelf.view();
    EXPECT_DOUBLE_EQ(f.shelf.panel()->windowOpacity(), 0.0);  // fading in
    // With no pills yet, nothing needs the pointer, so clicks pass through to the player.
    EXPECT_TRUE(f.shelf.panel()->ignoresMouse());
    const Rect moved{260, 380, 480, 26};
    f.attach(moved);
    EXPECT_EQ(f.shelf.view(), view);
    EXPECT_EQ(f.shelf.frame(), moved);
    EXPECT_TRUE(test::runUntil([&] { return f.shelf.panel()->windowOpacity() == 1.0; }));
}

// With reduced motion, the shelf is fully opaque right after attach, and fadeOut tears down and
// runs its completion before returning.
TEST(PipPluginShelf, ReducedMotionShowsAndGoesAtOnce) {
    ShelfFixture f(true);
    f.attach();
    EXPECT_DOUBLE_EQ(f.shelf.panel()->windowOpacity(), 1.0);
    int done = 0;
    f.shelf.fadeOut([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(f.shelf.torn());
    EXPECT_EQ(f.shelf.panel(), nullptr);

    // Nothing to fade: the completion runs at once too.
    PipPluginShelf never;
    // A shelf that was never attached has nothing to fade, yet still calls the completion exactly
    // once.
    never.fadeOut([&] { ++done; });
    EXPECT_EQ(done, 2);
}

// The shelf takes the mouse only for a clock, or for statistics that carry a help text; help given
// without a statistics pill is not stored in the model.
TEST(PipPluginShelf, ThePointerPassesUnlessAClockOrAHelpNeedsIt) {
    struct Case {
        std::string name;
        std::vector<ShelfPill> pills;
        std::optional<std::string> help;
        bool takesMouse;
        std::optional<std::string> shownHelp;
    };
    const auto stats = samplePill(Kind::stats, SizeClass::regular);
    const auto ticker = samplePill(Kind::ticker, SizeClass::regular);
    const auto clock = samplePill(Kind::clock, SizeClass::regular);
    const Case cases[] = {
        {"ticker only", {ticker}, std::nullopt, false, std::nullopt},
        {"a help without statistics is dropped", {ticker}, "Resolution 1920×1080", false, std::nullopt},
        {"statistics with their help", {stats, ticker}, "Resolution 1920×1080", true, "Resolution 1920×1080"},
        {"a clock to click", {clock}, std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShelfFixture f(true);
        f.attach();
        f.shelf.update(c.pills, SizeClass::regular, c.help);
        EXPECT_EQ(f.shelf.takesMouse(), c.takesMouse);
        EXPECT_EQ(f.shelf.view()->model().statsHelp(), c.shownHelp);
    }
}

// After tearDown, the click handler is cleared and view() is null, so a second click on the old
// pill must not raise the count.
TEST(PipPluginShelf, AClickOnTheClockRunsTheHandlerUntilTornDown) {
    ShelfFixture f(true);
    int clicks = 0;
    f.shelf.setOnClockClick([&] { ++clicks; });
    f.attach();
    f.shelf.update({samplePill(Kind::clock, SizeClass::regular)}, SizeClass::regular, std::nullopt);
    ShelfPillView* clock = f.shelf.view()->strip().pillView(Kind::clock);
    ASSERT_NE(clock, nullptr);
    test::clickCentre(*clock);
    EXPECT_EQ(clicks, 1);
    f.shelf.tearDown();
    EXPECT_FALSE(f.shelf.onClockClick());
    EXPECT_EQ(f.shelf.view(), nullptr);
    // The pill widget is still alive here, because no posted events have run since tearDown.
    test::clickCentre(*clock);
    EXPECT_EQ(clicks, 1);
}

// A QPointer watches the view through the shelf's destruction. The view is only deleted once
// DeferredDelete events are sent, and until then it must still receive theme changes.
TEST(PipPluginShelf, ANewThemeAfterTheShelfWentReachesOnlyItsView) {
    test::StandInPlayer player;
    auto shelf = std::make_unique<PipPluginShelf>();
    shelf->reducesMotion = [] { return true; };
    shelf->attach(&player.window, underPlayer);
    shelf->update({samplePill(Kind::ticker, SizeClass::regular)}, SizeClass::regular, std::nullopt);
    const QPointer<PipPluginShelfView> view = shelf->view();
    // Faded out and dropped: its window and view go on the event loop's next pass.
    shelf->tearDown();
    shelf.reset();
    ASSERT_TRUE(view);
    const ThemePalette before = ThemeCenter::shared().palette();
    // Picks whichever palette differs from the current one, so setPalette is a real change.
    const ThemePalette& next = before == ThemePalette::paper ? ThemePalette::midnight : ThemePalette::paper;
    ThemeCenter::shared().setPalette(next);
    EXPECT_EQ(view->model().palette(), next);
    // The shared palette is restored before the check that the view is gone, so later tests start
    // from the same theme.
    ThemeCenter::shared().setPalette(before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
}

// A second fadeOut supersedes the first: only its completion runs, and the extra processEvents
// gives a late first completion the chance to show up.
TEST(PipPluginShelf, OnlyTheLastFadeOutCompletes) {
    ShelfFixture f(false);
    f.attach();
    int first = 0;
    int last = 0;
    f.shelf.fadeOut([&] { ++first; });
    f.shelf.fadeOut([&] { ++last; });
    EXPECT_FALSE(f.shelf.torn());
    ASSERT_TRUE(test::runUntil([&] { return last > 0; }));
    EXPECT_TRUE(f.shelf.torn());
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
}

// Statistics sit at x 0 and clock at the right edge, each at its size-hint width; the ticker fills
// the space between with a 6-pixel gap beside each neighbour. geometry().right() + 1 is the
// exclusive right edge: with a 600-pixel strip, statistics 100 wide and the clock at x 520, the
// ticker spans 106 to 514.
TEST(ShelfStrip, SlotsHoldStatisticsLeftTickerBetweenClockRight) {
    struct Case {
        std::string name;
        std::vector<Kind> kinds;
    };
    const Case cases[] = {
        {"ticker alone", {Kind::ticker}},
        {"statistics and clock", {Kind::stats, Kind::clock}},
        {"all three", {Kind::stats, Kind::ticker, Kind::clock}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShelfStripModel model(ThemePalette::ember);
        ShelfStripView strip(model);
        strip.reducesMotion = [] { return true; };
        strip.resize(600, 26);
        std::vector<ShelfPill> pills;
        for (const Kind kind : c.kinds) pills.push_back(samplePill(kind, SizeClass::regular));
        model.setPills(pills);
        const ShelfPillView* stats = strip.pillView(Kind::stats);
        const ShelfPillView* ticker = strip.pillView(Kind::ticker);
        const ShelfPillView* clock = strip.pillView(Kind::clock);
        if (stats) {
            EXPECT_EQ(stats->x(), 0);
            EXPECT_EQ(stats->width(), stats->sizeHint().width());
        }
        if (clock) {
            EXPECT_EQ(clock->geometry().right() + 1, strip.width());
            EXPECT_EQ(clock->width(), clock->sizeHint().width());
        }
        if (ticker) {
            EXPECT_EQ(ticker->x(), stats ? stats->geometry().right() + 1 + 6 : 0);
            EXPECT_EQ(ticker->geometry().right() + 1, clock ? clock->x() - 6 : strip.width());
        }
    }
}

// Two pills of one kind produce a single view, and it shows the first pill.
TEST(ShelfStrip, OnlyTheFirstPillOfAKindShows) {
    ShelfStripModel model(ThemePalette::ember);
    ShelfStripView strip(model);
    strip.reducesMotion = [] { return true; };
    strip.resize(600, 26);
    auto first = samplePill(Kind::ticker, SizeClass::regular);
    auto second = ShelfPill{Kind::ticker, {test::tickerItem("second line")}};
    model.setPills({first, second});
    ASSERT_NE(strip.pillView(Kind::ticker), nullptr);
    EXPECT_EQ(strip.pillView(Kind::ticker)->pill(), first);
}

// Full screen insets both ends by 16 pixels: statistics start at 16 and the clock ends at 1264.
TEST(ShelfStrip, FullScreenInsetsTheBand) {
    ShelfStripModel model(ThemePalette::ember);
    ShelfStripView strip(model);
    strip.reducesMotion = [] { return true; };
    strip.resize(1280, 34);
    model.setSizeClass(SizeClass::fullScreen);
    model.setPills({samplePill(Kind::stats, SizeClass::fullScreen), samplePill(Kind::clock, SizeClass::fullScreen)});
    EXPECT_EQ(strip.pillView(Kind::stats)->x(), 16);
    EXPECT_EQ(strip.pillView(Kind::clock)->geometry().right() + 1, 1280 - 16);
}

// Starting from ember makes the first theme change below a real change. The first update writes
// only the pills, because the size class and empty help already match; the repeat writes nothing;
// tiny plus help adds two writes.
TEST(PipPluginShelfView, WritesOnlyWhatChangedAndFollowsTheTheme) {
    ThemeCenter::shared().setPalette(ThemePalette::ember);
    PipPluginShelfView view(QRect(0, 0, 480, 26));
    int writes = 0;
    QObject::connect(&view.model(), &ShelfStripModel::changed, [&] { ++writes; });
    const std::vector<ShelfPill> pills{samplePill(Kind::clock, SizeClass::regular)};
    view.update(pills, SizeClass::regular, std::nullopt);
    EXPECT_EQ(writes, 1);  // the pills; the size class and help were already so
    view.update(pills, SizeClass::regular, std::nullopt);
    EXPECT_EQ(writes, 1);
    view.update(pills, SizeClass::tiny, "help");
    EXPECT_EQ(writes, 3);

    // A ThemeCenter change reaches the model as one write, and setting the same palette again adds
    // none.
    ThemeCenter::shared().setPalette(ThemePalette::paper);
    EXPECT_EQ(view.model().palette(), ThemePalette::paper);
    EXPECT_EQ(writes, 4);
    view.setThemePalette(ThemePalette::paper);
    EXPECT_EQ(writes, 4);
    ThemeCenter::shared().setPalette(ThemePalette::ember);
}

// A pulse starts only on a turn into fading, including a pill first built fading. Staying fading
// with new text does not pulse again, while going back to the plain clock and then fading again
// does. During a pulse the scale rises above 1.03 and settles back to exactly 1.0.
TEST(ShelfPillView, PulsesOnceOnEachTurnToFading) {
    auto clock = samplePill(Kind::clock, SizeClass::regular);
    auto fading = clock;
    for (auto& item : fading.items) item.emphasis = ShelfPill::Emphasis::fading;

    ShelfPillView first(fading, SizeClass::regular, ThemePalette::ember);  // first shown fading
    EXPECT_TRUE(first.pulsing());

    ShelfPillView view(clock, SizeClass::regular, ThemePalette::ember);
    view.reducesMotion = [] { return false; };
    EXPECT_FALSE(view.pulsing());
    view.setPill(fading);
    EXPECT_TRUE(view.pulsing());
    EXPECT_TRUE(test::runUntil([&] { return view.scale() > 1.03; }));
    ASSERT_TRUE(test::runUntil([&] { return !view.pulsing(); }));
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
    fading.items.front().runs.front().text += " ";  // still fading: no second pulse
    view.setPill(fading);
    EXPECT_FALSE(view.pulsing());
    view.setPill(clock);
    view.setPill(fading);
    EXPECT_TRUE(view.pulsing());

    ShelfPillView still(clock, SizeClass::regular, ThemePalette::ember);
    still.reducesMotion = [] { return true; };
    still.setPill(fading);
    EXPECT_FALSE(still.pulsing());
    EXPECT_DOUBLE_EQ(still.scale(), 1.0);
}

// A new ticker line rolls in only while motion is allowed; with reduced motion the text swaps
// without a roll.
TEST(ShelfPillView, ATickerRollsItsNewLineIn) {
    ShelfPill line{Kind::ticker, {test::tickerItem("first")}};
    ShelfPillView view(line, SizeClass::regular, ThemePalette::ember);
    view.reducesMotion = [] { return false; };
    view.setPill(ShelfPill{Kind::ticker, {test::tickerItem("second")}});
    EXPECT_TRUE(view.rolling());
    EXPECT_TRUE(test::runUntil([&] { return !view.rolling(); }));

    view.reducesMotion = [] { return true; };
    view.setPill(ShelfPill{Kind::ticker, {test::tickerItem("third")}});
    EXPECT_FALSE(view.rolling());
}

// Height is 20 for tiny and 24 for both regular and full screen; the accessible name always equals
// the pill's text.
TEST(ShelfPillView, SizesFollowTheSizeClass) {
    struct Case {
        SizeClass size;
        int height;
    };
    for (const auto& c : {Case{SizeClass::tiny, 20}, Case{SizeClass::regular, 24}, Case{SizeClass::fullScreen, 24}}) {
        SCOPED_TRACE(textOf(c.size));
        ShelfPillView view(samplePill(Kind::clock, c.size), c.size, ThemePalette::ember);
        EXPECT_EQ(view.sizeHint().height(), c.height);
        EXPECT_EQ(view.accessibleName().toStdString(), samplePill(Kind::clock, c.size).text());
    }
    // A single item, as the settings preview it, makes a pill of its plugin.
    ShelfPillView one(test::tickerItem(), SizeClass::tiny, ThemePalette::paper);
    EXPECT_EQ(one.pill().kind, Kind::ticker);
}

}  // namespace
}  // namespace telvane

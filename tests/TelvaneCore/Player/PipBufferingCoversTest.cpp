/*
 * Tests the buffering indicator and its covers on a hand-moved clock. Buffering shows a small card
 * after a delay, and startSwap and resumeSeek put up covers that end on their own after a
 * time-out. setPlaceholder asks loadStill for a still, which appears only when stillReady reports
 * the same URL. Each test reads the result through look() and frame(), and the clock's pending
 * count shows whether timers were cancelled.
 */
#include "TelvaneCore/Player/PipBufferingCovers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeScheduler.h"

namespace telvane {
namespace {

using Cover = PipBufferingCovers::Cover;
using Look = PipBufferingCovers::Look;

// A covers machine on a hand-moved clock, with what it asked for and the
// brightest the overlay has been.
struct CoversRig {
    test::FakeScheduler clock;
    // Declared after clock, so the clock exists when covers is built and outlives it.
    PipBufferingCovers covers{clock};
    std::vector<std::string> loads;
    int changes = 0;
    // Sampled at every changed call, so it records a panel that lit up even if it was hidden again
    // by the end.
    double brightest = 0;

    CoversRig() {
        // Loads are only recorded. A test reports a finished load itself by calling stillReady.
        covers.loadStill = [this](const std::string& url) { loads.push_back(url); };
        covers.changed = [this] {
            ++changes;
            brightest = std::max(brightest, covers.look().panelOpacity);
        };
    }
};

struct CoversCase {
    std::string name;
    std::function<void(CoversRig&)> script;
    std::function<void(const CoversRig&)> check;
};

TEST(PipBufferingCovers, Timeline) {
    const std::string still = "https://i.ytimg.com/vi/abc/hqdefault.jpg";
    const std::vector<CoversCase> cases{
        {"buffering that ends within the delay shows nothing",
         [](CoversRig& r) {
             r.covers.buffering(true);
             r.clock.advance(0.3);
             r.covers.buffering(false);
             r.clock.advance(2);
         },
         [](const CoversRig& r) {
             EXPECT_EQ(r.brightest, 0);
             EXPECT_FALSE(r.covers.look().shown);
             // Stopping within the delay also cancels its timer.
             EXPECT_EQ(r.clock.pending(), 0u);
         }},
        {"buffering that lasts shows the small card after the delay, fading in",
         [](CoversRig& r) {
             r.covers.buffering(true);
             // At 0.39 s the overlay already counts as shown, but its panel is still clear. The
             // card appears at 0.4 s.
             r.clock.advance(0.39);
             EXPECT_EQ(r.covers.look().panelOpacity, 0);
             EXPECT_TRUE(r.covers.look().shown);
             r.clock.advance(0.01);
         },
         [](const CoversRig& r) {
             const Look& look = r.covers.look();
             EXPECT_EQ(look.panelOpacity, 1);
             // The card fades in over 0.2 s.
             EXPECT_DOUBLE_EQ(look.panelSeconds, 0.2);
             EXPECT_TRUE(look.bouncing);
             EXPECT_FALSE(look.wholePicture);
             EXPECT_EQ(look.sheetOpacity, 0);
             EXPECT_FALSE(look.loadingVisible);
             // The 64 × 56 card is centred: (400 − 64) / 2 = 168 and (189 − 56) / 2 = 66.5.
             EXPECT_EQ(r.covers.frame({400, 189}), (Rect{168, 66.5, 64, 56}));
         }},
        {"a hide fades out in 0.15 s, then the bars stop",
         [](CoversRig& r) {
             r.covers.buffering(true);
             r.clock.advance(1);
             r.covers.buffering(false);
             // The panel targets 0 at once with a 0.15 s fade, while the bars keep bouncing until
             // the fade has run.
             EXPECT_EQ(r.covers.look().panelOpacity, 0);
             EXPECT_DOUBLE_EQ(r.covers.look().panelSeconds, 0.15);
             EXPECT_TRUE(r.covers.look().bouncing);
             r.clock.advance(0.15);
         },
         [](const CoversRig& r) { EXPECT_FALSE(r.covers.look().bouncing); }},
        {"switched off, buffering never shows but the covers do",
         [](CoversRig& r) {
             // While disabled, buffering never lights the panel, yet a swap cover still shows at
             // full opacity.
             r.covers.setEnabled(false);
             r.covers.buffering(true);
             r.clock.advance(5);
             EXPECT_EQ(r.brightest, 0);
             r.covers.startSwap("Next stream");
         },
         [](const CoversRig& r) {
             EXPECT_EQ(r.covers.look().panelOpacity, 1);
             EXPECT_EQ(r.covers.look().cover, Cover::swap);
         }},
        {"the swap cover is black with the bars, Loading and the title",
         [](CoversRig& r) { r.covers.startSwap("  Night drive  "); },
         [](const CoversRig& r) {
             const Look& look = r.covers.look();
             EXPECT_EQ(look.sheetOpacity, 1);
             EXPECT_TRUE(look.wholePicture);
             EXPECT_TRUE(look.barsVisible);
             EXPECT_EQ(look.loadingText, "Loading");
             EXPECT_TRUE(look.loadingVisible);
             // The title is trimmed of its surrounding spaces.
             EXPECT_EQ(look.title, "Night drive");
             EXPECT_TRUE(look.titleVisible);
             // A swap cover fills the whole cover frame.
             EXPECT_EQ(r.covers.frame({400, 189}), (Rect{0, 0, 400, 189}));
         }},
        {"a white-space title gives the cover without a title line",
         [](CoversRig& r) { r.covers.startSwap(" \t "); },
         [](const CoversRig& r) {
             EXPECT_EQ(r.covers.look().cover, Cover::swap);
             EXPECT_EQ(r.covers.look().sheetOpacity, 1);
             EXPECT_TRUE(r.covers.look().loadingVisible);
             // Only the title line goes. The cover, the sheet and Loading still show.
             EXPECT_FALSE(r.covers.look().titleVisible);
         }},
        {"a swap whose first frame never plays ends by itself after 12 s",
         [](CoversRig& r) {
             r.covers.startSwap("Stuck");
             r.clock.advance(11.9);
             EXPECT_EQ(r.covers.look().cover, Cover::swap);
             // The swap ends itself at exactly 12 s.
             r.clock.advance(0.1);
         },
         [](const CoversRig& r) {
             EXPECT_EQ(r.covers.look().cover, Cover::none);
             EXPECT_EQ(r.covers.look().panelOpacity, 0);
         }},
        {"a cover shows at once over a pending indicator; the first frame ends it",
         [](CoversRig& r) {
             r.covers.buffering(true);
             r.covers.startSwap("Next");
             // The swap cover shows at full opacity at once, without the 0.4 s delay.
             EXPECT_EQ(r.covers.look().panelOpacity, 1);
             r.covers.endSwap();
         },
         [](const CoversRig& r) {
             EXPECT_EQ(r.covers.look().cover, Cover::none);
             // After endSwap, the buffering indicator is left showing as the small card at full
             // opacity.
             EXPECT_TRUE(r.covers.look().shown);
             EXPECT_EQ(r.covers.look().panelOpacity, 1);
             EXPECT_FALSE(r.covers.look().wholePicture);
         }},
        {"the resume card dims, has no bars, and times out after 3.5 s",
         [](CoversRig& r) {
             r.covers.resumeSeek();
             const Look& look = r.covers.look();
             EXPECT_EQ(look.cover, Cover::resume);
             // The resume sheet only dims the picture, to 0.72.
             EXPECT_DOUBLE_EQ(look.sheetOpacity, 0.72);
             EXPECT_FALSE(look.barsVisible);
             EXPECT_EQ(look.loadingText, "Seeking to previous playback");
             EXPECT_FALSE(look.titleVisible);
             r.clock.advance(3.5);
         },
         [](const CoversRig& r) { EXPECT_EQ(r.covers.look().cover, Cover::none); }},
        {"a swap replaces a resume and its time-out",
         [](CoversRig& r) {
             r.covers.resumeSeek();
             r.covers.startSwap("Other");
             // Four seconds is past the resume's 3.5 s time-out, yet the swap stays, so the resume
             // timer was cancelled.
             r.clock.advance(4);
         },
         [](const CoversRig& r) { EXPECT_EQ(r.covers.look().cover, Cover::swap); }},
        {"a still shows at once at 0.6, dims to 0.3 after 1.5 s, fades after 3.5 s",
         [&still](CoversRig& r) {
             r.covers.setPlaceholder(still);
             // setPlaceholder only asks for the still. Nothing shows until stillReady reports it.
             EXPECT_FALSE(r.covers.look().stillOnScreen);
             r.covers.stillReady(still);
             const Look& look = r.covers.look();
             EXPECT_TRUE(look.stillOnScreen);
             EXPECT_DOUBLE_EQ(look.stillOpacity, 0.6);
             EXPECT_EQ(look.panelOpacity, 1);
             // The panel is at full opacity at once, with no fade.
             EXPECT_EQ(look.panelSeconds, 0);
             EXPECT_TRUE(look.wholePicture);
             EXPECT_FALSE(look.cardVisible);
             r.clock.advance(1.5);
             // At 1.5 s the still dims to 0.3 over 0.3 s.
             EXPECT_DOUBLE_EQ(r.covers.look().stillOpacity, 0.3);
             EXPECT_DOUBLE_EQ(r.covers.look().stillSeconds, 0.3);
             r.clock.advance(2);
             // At 3.5 s the still fades to 0 but stays on screen until that fade ends 0.3 s later.
             EXPECT_EQ(r.covers.look().stillOpacity, 0);
             EXPECT_TRUE(r.covers.look().stillOnScreen);
             r.clock.advance(0.3);
         },
         [&still](const CoversRig& r) {
             // The still was requested exactly once.
             EXPECT_EQ(r.loads, std::vector<std::string>{still});
             EXPECT_FALSE(r.covers.look().stillOnScreen);
             // stillURL is cleared along with the still.
             EXPECT_FALSE(r.covers.stillURL());
             EXPECT_EQ(r.covers.look().panelOpacity, 0);
             EXPECT_FALSE(r.covers.look().wholePicture);
         }},
        {"no still, or the same still again, changes nothing",
         [&still](CoversRig& r) {
             r.covers.setPlaceholder(std::nullopt);
             r.covers.setPlaceholder(still);
             // No still asks for nothing, and the same URL given twice is loaded once.
             r.covers.setPlaceholder(still);
         },
         [&still](const CoversRig& r) { EXPECT_EQ(r.loads, std::vector<std::string>{still}); }},
        {"a still made after the window moved on is not shown",
         [&still](CoversRig& r) {
             r.covers.setPlaceholder(still);
             r.covers.setPlaceholder(std::string("https://i.ytimg.com/vi/other/hqdefault.jpg"));
             // The ready still belongs to the URL that was replaced, so it is ignored.
             r.covers.stillReady(still);
         },
         [](const CoversRig& r) { EXPECT_FALSE(r.covers.look().stillOnScreen); }},
        {"a still that comes after its time-out is not shown",
         [&still](CoversRig& r) {
             r.covers.setPlaceholder(still);
             // The still's 3.5 s time-out has already run out, counted from setPlaceholder.
             r.clock.advance(3.5);
             r.covers.stillReady(still);
         },
         [](const CoversRig& r) { EXPECT_FALSE(r.covers.look().stillOnScreen); }},
        {"a hide under a still only stops the bars; removing the still hides the overlay",
         [&still](CoversRig& r) {
             r.covers.setPlaceholder(still);
             r.covers.stillReady(still);
             r.covers.buffering(true);
             r.clock.advance(0.4);
             // The buffering card shows over the still after the usual 0.4 s.
             EXPECT_TRUE(r.covers.look().cardVisible);
             EXPECT_TRUE(r.covers.look().bouncing);
             r.covers.buffering(false);
             // Hiding buffering stops the bars and the card at once, but the still keeps the panel
             // at full opacity.
             EXPECT_EQ(r.covers.look().panelOpacity, 1);
             EXPECT_FALSE(r.covers.look().bouncing);
             EXPECT_FALSE(r.covers.look().cardVisible);
             r.covers.dropPlaceholder();
             // Dropping the still then fades the overlay out over 0.3 s.
             r.clock.advance(0.3);
         },
         [](const CoversRig& r) {
             EXPECT_EQ(r.covers.look().panelOpacity, 0);
             EXPECT_FALSE(r.covers.look().stillOnScreen);
         }},
        {"the first frame drops the still before its time-out",
         [&still](CoversRig& r) {
             r.covers.setPlaceholder(still);
             r.covers.stillReady(still);
             r.clock.advance(0.5);
             r.covers.dropPlaceholder();
             // Dropping the still sets its opacity to 0 at once and cancels its pending dim and
             // fade timers.
             EXPECT_EQ(r.covers.look().stillOpacity, 0);
             r.clock.advance(0.3);
         },
         [](const CoversRig& r) {
             EXPECT_FALSE(r.covers.look().stillOnScreen);
             EXPECT_EQ(r.clock.pending(), 0u);
         }},
        {"tear-down cancels every pending step",
         [&still](CoversRig& r) {
             r.covers.buffering(true);
             r.covers.startSwap("x");
             r.covers.resumeSeek();
             r.covers.setPlaceholder(still);
             r.covers.stillReady(still);
             r.covers.tearDown();
         },
         [](const CoversRig& r) {
             // tearDown leaves no timers and restores the default look.
             EXPECT_EQ(r.clock.pending(), 0u);
             EXPECT_EQ(r.covers.look(), Look{});
         }},
    };
    // Each case gets a fresh rig, and SCOPED_TRACE names the case in any failure.
    for (const CoversCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoversRig rig;
        c.script(rig);
        c.check(rig);
    }
}

// Each step here has nothing to undo or change, so it must leave the look at its default and call
// changed zero times.
TEST(PipBufferingCovers, QuietStepsTellNobody) {
    const std::vector<std::pair<std::string, std::function<void(PipBufferingCovers&)>>> steps{
        {"endSwap without a swap", [](PipBufferingCovers& c) { c.endSwap(); }},
        {"endResume without a resume", [](PipBufferingCovers& c) { c.endResume(); }},
        {"dropPlaceholder without a still", [](PipBufferingCovers& c) { c.dropPlaceholder(); }},
        {"the same setting again", [](PipBufferingCovers& c) { c.setEnabled(true); }},
        {"a still nobody asked for", [](PipBufferingCovers& c) { c.stillReady("https://i.ytimg.com/x.jpg"); }},
    };
    for (const auto& [name, step] : steps) {
        CoversRig rig;
        step(rig.covers);
        EXPECT_EQ(rig.changes, 0) << name;
        EXPECT_EQ(rig.covers.look(), Look{}) << name;
    }
}

}  // namespace
}  // namespace telvane

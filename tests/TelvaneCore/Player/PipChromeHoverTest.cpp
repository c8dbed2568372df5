/*
 * Drives `PipChromeHover` with a fake clock and a host that logs each request as a text line. The
 * checks cover what the hover asks of the window and page when the pointer enters, leaves, or
 * moves over the stream picker. They also cover the 0.3 linger before the chrome hides and a newly
 * shown window. `PipChromeViews` is checked as a pure table from inputs to the set of visible
 * views.
 */
#include "TelvaneCore/Player/PipChromeHover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeScheduler.h"

namespace telvane {
namespace {

using test::FakeScheduler;

// Records what the hover asks of the window and the page, one line each.
class RecordingChromeHost final : public PipChromeHover::Host {
public:
    // Each override appends one fixed line, so tests compare the whole ordered log.
    void setChromeShown(bool shown) override { lines.push_back(shown ? "show" : "hide"); }
    void tellPageHover(bool hovering) override { lines.push_back(hovering ? "page hover" : "page leave"); }
    // Tests flip this to make the pointer count as still inside the player's frame.
    bool pointerWithinFrame() const override { return withinFrame; }
    void hideVolumeDisplay() override { lines.push_back("volume off"); }
    std::vector<std::string> lines;
    bool withinFrame = false;
};

// Members are built in declaration order, so the clock and host exist before `hover` takes them.
struct ChromeRig {
    FakeScheduler clock;
    RecordingChromeHost host;
    PipChromeHover hover{clock, host};
};

using Lines = std::vector<std::string>;

TEST(PipChromeHover, FadesOutThreeTenthsOfASecondAfterThePointerLeaves) {
    ChromeRig rig;
    rig.hover.pointerEntered();
    rig.hover.pointerLeft();
    rig.clock.advance(0.29);
    // Leaving reports "page leave" and hides the volume display at once. The chrome itself stays
    // until 0.3 has passed.
    EXPECT_EQ(rig.host.lines, (Lines{"show", "page hover", "page leave", "volume off"}));
    rig.clock.advance(0.01);
    // At 0.3 the chrome hides and the page is told "page leave" a second time.
    EXPECT_EQ(rig.host.lines, (Lines{"show", "page hover", "page leave", "volume off", "hide", "page leave"}));
    EXPECT_FALSE(rig.hover.lingering());
}

TEST(PipChromeHover, ANewWindowsChromeGoesWithoutAHover) {
    struct Case {
        const char* name;
        bool pointerOver;
        Lines expected;
    };
    const Case cases[] = {
        {"pointer elsewhere: hidden after the linger", false, {"hide", "page leave"}},
        {"pointer over the window: kept", true, {"show", "page hover"}},
    };
    for (const auto& c : cases) {
        ChromeRig rig;
        if (c.pointerOver) rig.hover.pointerEntered();
        // A shown window with the pointer elsewhere stays quiet for at least 0.29, then hides
        // without any hover. With the pointer over it, the only lines are the two from
        // `pointerEntered`.
        rig.hover.windowShown();
        rig.clock.advance(0.29);
        EXPECT_EQ(rig.host.lines.size(), c.pointerOver ? 2U : 0U) << c.name;
        rig.clock.advance(16);
        EXPECT_EQ(rig.host.lines, c.expected) << c.name;
    }
}

TEST(PipChromeHover, ThePointerBackWithinTheLingerKeepsTheChrome) {
    ChromeRig rig;
    rig.hover.pointerEntered();
    rig.hover.pointerLeft();
    rig.clock.advance(0.2);
    // Re-entering at 0.2 cancels the pending hide, so only a second show and page hover follow.
    rig.hover.pointerEntered();
    rig.clock.advance(5);
    EXPECT_EQ(rig.host.lines, (Lines{"show", "page hover", "page leave", "volume off", "show", "page hover"}));
}

TEST(PipChromeHover, TheLingerRestartsWhileThePointerIsStillWithinTheFrame) {
    ChromeRig rig;
    rig.hover.pointerEntered();
    rig.hover.pointerLeft();
    rig.host.lines.clear();
    // While the host reports the pointer inside the frame, the linger keeps restarting and nothing
    // hides even after 0.9. It hides 0.3 after that stops.
    rig.host.withinFrame = true;  // over an overlay window lying on the player
    rig.clock.advance(0.9);
    EXPECT_TRUE(rig.host.lines.empty());
    EXPECT_TRUE(rig.hover.lingering());
    rig.host.withinFrame = false;
    rig.clock.advance(0.3);
    EXPECT_EQ(rig.host.lines, (Lines{"hide", "page leave"}));
}

TEST(PipChromeHover, TheStreamPickerHoldsTheChromeUntilThePointerLeavesIt) {
    ChromeRig rig;
    rig.hover.pointerEntered();
    rig.hover.pickerEntered();
    rig.host.lines.clear();
    // With the pointer over the picker, leaving the window only hides the volume display. The
    // chrome and the page hover wait for `pickerLeft`.
    rig.hover.pointerLeft();
    rig.clock.advance(1);
    // The page keeps its hover while the pointer is over the picker.
    EXPECT_EQ(rig.host.lines, (Lines{"volume off"}));
    rig.hover.pickerLeft();
    rig.clock.advance(0.3);
    EXPECT_EQ(rig.host.lines, (Lines{"volume off", "hide", "page leave"}));
}

TEST(PipChromeHover, LeavingThePickerInsideTheWindowLingersNothing) {
    ChromeRig rig;
    rig.hover.pointerEntered();
    rig.hover.pickerEntered();
    // Leaving the picker while still inside the window starts no linger.
    rig.hover.pickerLeft();
    EXPECT_FALSE(rig.hover.lingering());
}

TEST(PipChromeHover, StoppedNothingFires) {
    ChromeRig rig;
    rig.hover.pointerEntered();
    rig.hover.pointerLeft();
    // Stopping cancels the pending hide, so advancing the clock logs nothing.
    rig.hover.stop();
    rig.host.lines.clear();
    rig.clock.advance(1);
    EXPECT_TRUE(rig.host.lines.empty());
}

TEST(PipChromeViews, WhichViewsShowWithTheChrome) {
    struct Case {
        std::string name;
        PipChromeViews::Inputs in;
        PipChromeViews expected;
    };
    // Omitted fields take the struct's defaults, which the one-stream row shows yield only the
    // bar. Arrows need more than one page and no failure card. The heart needs `likeHidden` false,
    // and the live chip needs both a frame and a request.
    const Case cases[] = {
        {"hidden", {.shown = false, .pageCount = 3, .likeHidden = false, .chipHasFrame = true, .chipWanted = true}, {}},
        {"shown, one stream", {.shown = true, .pageCount = 1}, {.bar = true}},
        {"shown, three streams", {.shown = true, .pageCount = 3}, {.bar = true, .arrows = true}},
        {"failure card hides the arrows", {.shown = true, .failure = true, .pageCount = 3}, {.bar = true}},
        {"heart", {.shown = true, .likeHidden = false}, {.bar = true, .like = true}},
        {"chip without a frame", {.shown = true, .chipWanted = true}, {.bar = true}},
        {"chip", {.shown = true, .chipHasFrame = true, .chipWanted = true}, {.bar = true, .liveChip = true}},
    };
    for (const auto& c : cases) EXPECT_EQ(PipChromeViews::of(c.in), c.expected) << c.name;
}

}  // namespace
}  // namespace telvane

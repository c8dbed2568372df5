/*
 * Tests how a picture-in-picture window closes, using a PipCloseState built on a fake scheduler, a
 * bridge attached to a scripted page, and a host window that records each call. A first close logs
 * its reason under "player", ends the ramp, flushes prefs and reports the close. It then either
 * tears the window down at once or fades the window and the page volume out first. The tests check
 * that only the first close counts and that teardown happens once, whether the fade completes or
 * the deadline fires. They also check that a missing panel or the quit path skips parts of this
 * sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FakeScheduler.h"
#include "ScriptedPage.h"
#include "TelvaneCore/Player/PipCloseState.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_close_state_test {

using Reason = PipClose::Reason;

// Each host call is recorded as a string in steps, so a test can compare the order of the close
// sequence; panel sets what hasPanel answers.
struct Window : PipCloseHost {
    bool panel = true;
    std::vector<std::string> steps;

    std::string videoId() const override { return "abcdefghijk"; }
    void endRamp() override { steps.push_back("endRamp"); }
    void flushPrefs() override { steps.push_back("flushPrefs"); }
    void reportClosed(const std::string& id) override { steps.push_back("closed " + id); }
    bool hasPanel() const override { return panel; }
    void fadeOutWindow() override { steps.push_back("fadeOut"); }
    void tearDown() override { steps.push_back("tearDown"); }
};

struct Closing {
    test::FakeScheduler clock;
    test::ScriptedPage page;
    PipBridge bridge;
    Window window;
    // Declared after clock, bridge and window, so the references it takes are to members that are
    // already constructed, since members are built in declaration order.
    PipCloseState closing{clock, bridge, window};

    // Attaching the bridge to the page's evaluator makes any script the bridge runs show up in
    // page.scripts.
    Closing() { bridge.attach(page.evaluator()); }
};

struct ReasonCase {
    Reason reason;
    std::string text;
    bool fades;
};

TEST(PipCloseState, NineReasons) {
    const std::vector<ReasonCase> cases{
        {Reason::userX, "userX", true},
        {Reason::sleepTimer, "sleepTimer", true},
        {Reason::autoCloseEnded, "autoCloseEnded", true},
        {Reason::autoCloseVanished, "autoCloseVanished", true},
        {Reason::windowClosed, "windowClosed", false},
        {Reason::queueFinished, "queueFinished", true},
        {Reason::seenLastEpisode, "seenLastEpisode", true},
        {Reason::appQuit, "appQuit", false},
        {Reason::alreadyOpen, "alreadyOpen", true},
    };
    // Makes the table cover every Reason: a new reason fails here until a row is added for it.
    ASSERT_EQ(cases.size(), allCases<Reason>().size());
    for (const auto& c : cases) {
        LogCapture log;
        Closing w;
        EXPECT_EQ(PipClose::fades(c.reason), c.fades) << c.text;
        // On a fresh state the first close returns true, with the fade flag taken from the reason
        // itself.
        EXPECT_TRUE(w.closing.close(PipClose::fades(c.reason), c.reason));
        EXPECT_EQ(log.messages("player"), std::vector<std::string>{"close: abcdefghijk reason=" + c.text});
        // The two expected sequences share the first three steps and differ only in the last one:
        // an immediate tearDown or a fadeOut.
        const std::vector<std::string> atOnce{"endRamp", "flushPrefs", "closed abcdefghijk", "tearDown"};
        const std::vector<std::string> faded{"endRamp", "flushPrefs", "closed abcdefghijk", "fadeOut"};
        EXPECT_EQ(w.window.steps, c.fades ? faded : atOnce) << c.text;
        // A fading close also runs fadeEmbedVolumeOut(300) on the page, while an immediate close
        // runs no script at all.
        EXPECT_EQ(w.page.scripts,
                  c.fades ? std::vector<std::string>{"fadeEmbedVolumeOut(300)"} : std::vector<std::string>{});
    }
}

enum class Ending { fadeCompletes, fadeNeverCompletes };

// However many closes arrive and whichever of the fade and the deadline comes
// first, the window is torn down once, for the first reason.
TEST(PipCloseState, TearsDownOnce) {
    for (const Ending ending : {Ending::fadeCompletes, Ending::fadeNeverCompletes}) {
        LogCapture log;
        Closing w;
        EXPECT_TRUE(w.closing.close(true, Reason::autoCloseEnded));
        // Later closes return false whatever their reason or fade flag, so the first reason,
        // autoCloseEnded, is the one kept.
        EXPECT_FALSE(w.closing.close(true, Reason::userX));
        EXPECT_FALSE(w.closing.close(false, Reason::windowClosed));
        EXPECT_TRUE(w.closing.fading());
        EXPECT_TRUE(w.closing.deadlinePending());
        w.clock.advance(PipClose::fadeSeconds);
        // A full fade length alone does not tear down: teardown waits for fadeFinished or the
        // deadline.
        EXPECT_FALSE(w.closing.torn());
        if (ending == Ending::fadeCompletes) w.closing.fadeFinished();
        // The total advance now equals deadlineSeconds, so without fadeFinished it is the deadline
        // that tears the window down.
        w.clock.advance(PipClose::deadlineSeconds - PipClose::fadeSeconds);
        EXPECT_TRUE(w.closing.torn());
        // A late fadeFinished, an explicit tearDown and another close after teardown must all be
        // no-ops, and the tearDown returns false.
        w.closing.fadeFinished();
        EXPECT_FALSE(w.closing.tearDown());
        EXPECT_FALSE(w.closing.close(true, Reason::userX));
        EXPECT_EQ(std::count(w.window.steps.begin(), w.window.steps.end(), "tearDown"), 1);
        EXPECT_EQ(std::count(w.window.steps.begin(), w.window.steps.end(), "closed abcdefghijk"), 1);
        EXPECT_EQ(log.messages("player"), std::vector<std::string>{"close: abcdefghijk reason=autoCloseEnded"});
        // No timer is left behind, so the deadline has either fired or been cancelled.
        EXPECT_EQ(w.clock.pending(), 0U);
    }
}

TEST(PipCloseState, WithoutAPanelNothingFades) {
    Closing w;
    w.window.panel = false;
    // Even when a fade is asked for, a window without a panel is torn down at once, with no
    // deadline and no page script.
    w.closing.close(true, Reason::userX);
    EXPECT_TRUE(w.closing.torn());
    EXPECT_FALSE(w.closing.deadlinePending());
    EXPECT_TRUE(w.page.scripts.empty());
}

// The quit logs and tears down without reporting the close.
TEST(PipCloseState, QuitPath) {
    LogCapture log;
    Closing w;
    // logClose only writes the log line; the first tearDown returns true and records nothing but
    // "tearDown", and it also makes any later close fail.
    w.closing.logClose(Reason::appQuit);
    EXPECT_TRUE(w.closing.tearDown());
    EXPECT_FALSE(w.closing.close(true, Reason::userX));
    EXPECT_EQ(w.window.steps, std::vector<std::string>{"tearDown"});
    EXPECT_EQ(log.messages("player"), std::vector<std::string>{"close: abcdefghijk reason=appQuit"});
}

}  // namespace pip_close_state_test

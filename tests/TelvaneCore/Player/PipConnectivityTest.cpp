/*
 * Tests PipConnectivity, which turns network path reports, stall reports and data flow into three
 * kinds of action: showing the network card, reloading once the path is back, and reloading the
 * live chat. A Rig wires a fake scheduler, a PlayerState and a recording Window into one machine.
 * The Window stamps each request with the seconds since the start and mirrors the failures it
 * shows into the state. Its reload also calls resetStall, as the window's load does. Each case
 * drives the machine with a script of Steps, then checks the requests, the reload count and the
 * log lines under "network". Traced through the cases, the card comes 10 s after the watchdog is
 * armed, and a reload comes 8 s after the path returns.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/PipConnectivity.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_connectivity_test {

// Records what the machine asks of the window, each with the seconds since the start.
struct Window : PipConnectivityHost {
    // The clock is used only to stamp requests; start is read at construction, so stamps count
    // from the moment the Rig is built.
    test::FakeScheduler& clock;
    PlayerState& state;
    Date start;
    std::optional<PipChatDock::Mode> chat;
    std::vector<std::string> asked;
    // Set by Rig after construction, because the Window is built before the PipConnectivity that
    // takes it; it must be set before any reload runs.
    PipConnectivity* connectivity = nullptr;

    Window(test::FakeScheduler& clock, PlayerState& state) : clock(clock), state(state), start(clock.now()) {}

    // {:g} prints seconds compactly, so 10 becomes "10" and 4.3 becomes "4.3", giving entries such
    // as "11 card network".
    void note(const std::string& what) { asked.push_back(fmt::format("{:g} {}", clock.now() - start, what)); }
    std::string videoId() const override { return "abcdefghijk"; }
    void showFailure(PlaybackFailure failure) override {
        note("card " + std::string(textOf(failure)));
        // The failure is written into the state too, so the machine can tell which card is up, as
        // the decoder card cases need.
        state.setFailure(failure);
    }
    void clearFailure() override {
        note("clear");
        state.setFailure(std::nullopt);
    }
    // As the window's load does.
    void reloadAfterReconnect() override {
        note("reload");
        state.setFailure(std::nullopt);
        // Clearing the stall means the page's next stall is timed from scratch, which the reload
        // test further down relies on.
        connectivity->resetStall();
    }
    std::optional<PipChatDock::Mode> chatMode() const override { return chat; }
    void reloadChat() override { note("chat"); }
};

struct Rig {
    test::FakeScheduler clock;
    PlayerState state;
    Window window{clock, state};
    PipConnectivity connectivity{clock, state, window};

    // Closes the cycle between the Window and the machine that Window's constructor could not.
    Rig() { window.connectivity = &connectivity; }
};

// One step of a script: a path report, a buffering report, data flowing, a
// card put up by something else, or time passing.
enum class Op { down, up, stall, unstall, played, decoderCard, wait };
// seconds is read only for Op::wait; every other op leaves it at zero.
struct Step {
    Op op;
    double seconds = 0;
};
constexpr Step down{Op::down}, up{Op::up}, stall{Op::stall}, unstall{Op::unstall}, played{Op::played},
    decoderCard{Op::decoderCard};
constexpr Step wait(double seconds) { return {Op::wait, seconds}; }

// decoderCard goes through the window and not the machine, standing for a card put up by something
// else.
void run(Rig& rig, const std::vector<Step>& steps) {
    for (const auto& step : steps) {
        switch (step.op) {
            case Op::down: rig.connectivity.networkPathChanged(false); break;
            case Op::up: rig.connectivity.networkPathChanged(true); break;
            case Op::stall: rig.connectivity.noteStall(true); break;
            case Op::unstall: rig.connectivity.noteStall(false); break;
            case Op::played: rig.connectivity.noteDataFlowing(); break;
            case Op::decoderCard: rig.window.showFailure(PlaybackFailure::decoder); break;
            case Op::wait: rig.clock.advance(step.seconds); break;
        }
    }
}

TEST(PipConnectivity, PathAndStallMatrix) {
    using Mode = PipChatDock::Mode;
    struct Case {
        const char* name;
        std::optional<Mode> chat;
        std::vector<Step> steps;
        std::vector<std::string> asked;
        int reloads;
        // Each listed line must appear somewhere in the log; other lines and their order are not
        // checked.
        std::vector<std::string> lines;  // each logged under "network"
    };
    // For example, in the first case a stall at 0 and a down at 1 arm the watchdog, and later
    // downs do not re-arm it. The card comes at 11, 10 s after the first down, with a logged stall
    // of 11.0s. By contrast, a stall at 5 with the path already down gives a card at 15.
    const std::vector<Case> cases{
        {"down while stalled: the card after the grace, further downs change nothing",
         std::nullopt,
         {stall, wait(1), down, wait(9.9), down, wait(0.1), down, wait(60)},
         {"11 card network"},
         0,
         {"stall: abcdefghijk stopped getting data (online=nil)",
          "stall: abcdefghijk has had no data and no path for 11.0s \u2014 showing the card"}},
        {"down before the first report of a stall still arms",
         std::nullopt,
         {up, stall, down, wait(10)},
         {"10 card network"},
         0,
         {"stall: abcdefghijk stopped getting data (online=Optional(true))"}},
        {"a stall with the path known down arms the watchdog itself",
         std::nullopt,
         {down, wait(5), stall, wait(9.9)},
         {},
         0,
         {"stall: abcdefghijk stopped getting data (online=Optional(false))"}},
        {"... and it fires a full grace after the stall",
         std::nullopt,
         {down, wait(5), stall, wait(10)},
         {"15 card network"},
         0,
         {}},
        {"a stall with the path up: never a card", std::nullopt, {up, stall, wait(3600)}, {}, 0, {}},
        {"a stall with the path unknown: never a card", std::nullopt, {stall, wait(3600)}, {}, 0, {}},
        {"the stall ends before the grace",
         std::nullopt,
         {down, stall, wait(4.3), unstall, wait(60)},
         {},
         0,
         {"stall: abcdefghijk recovered after 4.3s"}},
        {"the path comes back before the grace: no card",
         std::nullopt,
         {stall, down, wait(5), up, wait(60)},
         {"13 reload"},
         1,
         {"reconnect: path back for abcdefghijk, waiting 8s for it to settle",
          "reconnect: path settled, reloading abcdefghijk (#1, stalled=true)"}},
        {"back after the card: reloaded 8 s later with the live chat",
         Mode::liveChat,
         {stall, down, wait(12), up, wait(7.9)},
         {"10 card network"},
         0,
         {}},
        {"... at the settle",
         Mode::liveChat,
         {stall, down, wait(12), up, wait(8)},
         {"10 card network", "20 reload", "20 chat"},
         1,
         {"reconnect: path settled, reloading abcdefghijk (#1, stalled=true)",
          "reconnect: reloading the live chat for abcdefghijk"}},
        {"back after the card, resumed within the settle: no reload, the chat still",
         Mode::liveChat,
         {stall, down, wait(12), up, wait(3), unstall, wait(5)},
         {"10 card network", "15 clear", "20 chat"},
         0,
         {"card: abcdefghijk is getting data again, clearing the network card",
          "reconnect: abcdefghijk recovered on its own before the settle, no reload"}},
        {"back with nothing wrong and the live chat: only the chat",
         Mode::liveChat,
         {down, wait(1), up, wait(8)},
         {"9 chat"},
         0,
         {}},
        {"back with nothing wrong and the comments: nothing", Mode::comments, {down, up, wait(60)}, {}, 0, {}},
        {"back with nothing wrong and no chat: nothing", std::nullopt, {down, up, wait(60)}, {}, 0, {}},
        {"two ups in a row: the second changes nothing",
         std::nullopt,
         {stall, down, up, wait(4), up, wait(60)},
         {"8 reload"},
         1,
         {}},
        {"up from unknown: nothing", Mode::liveChat, {stall, up, wait(60)}, {}, 0, {}},
        {"down and up again within the settle: one reload 8 s after the second up",
         std::nullopt,
         {stall, down, up, wait(5), down, up, wait(7.9)},
         {},
         0,
         {}},
        {"... and then the reload",
         std::nullopt,
         {stall, down, up, wait(5), down, up, wait(8), wait(60)},
         {"13 reload"},
         1,
         {}},
        {"a down report does not cancel a pending reconnect",
         std::nullopt,
         {stall, down, up, wait(1), down, wait(7)},
         {"8 reload"},
         1,
         {}},
        {"data flowing clears the network card",
         std::nullopt,
         {stall, down, wait(10), played},
         {"10 card network", "10 clear"},
         0,
         {}},
        {"data flowing leaves the decoder card",
         std::nullopt,
         {decoderCard, played, unstall, down, up, wait(60)},
         {"0 card decoder"},
         0,
         {}},
        {"back with the decoder card and no stall: no reload",
         std::nullopt,
         {decoderCard, down, up, wait(60)},
         {"0 card decoder"},
         0,
         {}},
        {"the up report cancels the watchdog", std::nullopt, {stall, down, wait(5), up, down, wait(5.5)}, {}, 0, {}},
    };
    // Each case gets a fresh LogCapture and Rig, so no timer, state or log line carries over from
    // one case to the next.
    for (const auto& c : cases) {
        LogCapture log;
        Rig rig;
        rig.window.chat = c.chat;
        run(rig, c.steps);
        EXPECT_EQ(rig.window.asked, c.asked) << c.name;
        EXPECT_EQ(rig.state.reconnectReloads, c.reloads) << c.name;
        const auto lines = log.messages("network");
        for (const auto& line : c.lines) {
            // std::find is used so that only the presence of each expected line is checked, not
            // the exact list.
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << c.name << ": " << line;
        }
    }
}

// A reload starts the page afresh: its next stall is timed anew.
TEST(PipConnectivity, AfterAReloadTheNextStallIsTimedAnewAndTheCountGoesOn) {
    Rig rig;
    // Traced: a stall and a down at 0 give the card at 10, and the up at 10 gives a reload at 18,
    // which resets the stall. The down and stall at 18 then give a card at 28, and the up at 28
    // gives a reload at 36, so the count reaches 2.
    run(rig, {stall, down, wait(10), up, wait(8), down, stall, wait(10), up, wait(8)});
    EXPECT_EQ(rig.window.asked,
              (std::vector<std::string>{"10 card network", "18 reload", "28 card network", "36 reload"}));
    EXPECT_EQ(rig.state.reconnectReloads, 2);
}

TEST(PipConnectivity, AWallClockSetBackDoesNotKeepTheCardAway) {
    Rig rig;
    run(rig, {down, wait(100), stall});
    // The stall is dated 100 s after the start; the clock then reads earlier than that.
    rig.state.stallStarted = rig.clock.now() + 50;
    rig.clock.advance(10);
    // The card still comes 10 s after the stall that armed it, so a start dated in the future does
    // not delay it.
    EXPECT_EQ(rig.window.asked, std::vector<std::string>{"110 card network"});
}

TEST(PipConnectivity, CancelledWorkNeverRuns) {
    Rig rig;
    run(rig, {stall, down});
    EXPECT_TRUE(rig.connectivity.watchdogPending());
    // The watchdog is cancelled by hand; the up that follows still schedules a reconnect because
    // the stall is still open.
    rig.connectivity.cancelStallWatchdog();
    run(rig, {up});
    EXPECT_TRUE(rig.connectivity.reconnectPending());
    rig.connectivity.cancelReconnect();
    rig.clock.advance(60);
    EXPECT_TRUE(rig.window.asked.empty());
    // After both cancellations nothing is asked of the window and no timer is left in the
    // scheduler.
    EXPECT_EQ(rig.clock.pending(), 0u);
}

}  // namespace pip_connectivity_test

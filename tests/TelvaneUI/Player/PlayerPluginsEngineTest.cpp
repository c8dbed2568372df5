#include <gtest/gtest.h>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Plugins/ClockContributor.h"
#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Plugins/PipPluginShelfView.h"
#include "TelvaneUI/Plugins/ShelfStripModel.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane::test {
namespace {

using PluginRoad = StandInSiteSuite;

// The text of the window's shelf pill of a kind; empty without one.
std::string pillText(const PipSession& session, ShelfPill::Kind kind) {
    // No shelf, or a shelf not yet given a view, reads as empty text, the same as a shelf without
    // the pill, so a poll before the shelf exists just sees nothing yet.
    const PipPluginShelf* shelf = session.plugins().shelf.get();
    if (!shelf || !shelf->view()) return {};
    for (const auto& pill : shelf->view()->model().pills()) {
        if (pill.kind == kind) return pill.text();
    }
    return {};
}

std::string clockText(const PipSession& session) { return pillText(session, ShelfPill::Kind::clock); }
std::string tickerText(const PipSession& session) { return pillText(session, ShelfPill::Kind::ticker); }

// A player with the clock plugin on, whose plugins read the test's clock.
struct ClockPlayer {
    // A fixed start in unix seconds, so the clock's text does not depend on when the test runs;
    // tests move it forward by adding seconds.
    Date now = Date::fromUnix(1790113630);
    EngineRig rig;
    PipSession* session = nullptr;

    ClockPlayer(const std::string& origin, const fs::path& state, const std::string& videoId) : rig(origin, state) {
        PluginSettings settings({"clock"});
        settings.setOption(PluginID::clock, ClockPlugin::Option::format, "24h");
        rig.player->setPlugins({PluginID::clock}, settings);
        session = &rig.open(videoId);
        // Set only once rig.open has returned the session. `this` is captured, so each call reads
        // the member afresh and later changes to `now` reach the plugins, as long as this
        // ClockPlayer outlives the session.
        session->plugins().clock = [this] { return now; };
    }
};

TEST_F(PluginRoad, TheClockShelfShowsUnderAnOpenPlayerAndTicks) {
    ClockPlayer player(origin(), state_.path(), "clockShelf1");
    PipSession& session = *player.session;
    ASSERT_TRUE(waitUntil([&] {
        const PipPluginShelf* shelf = session.plugins().shelf.get();
        return shelf && shelf->panel() && shelf->panel()->isVisible() && !clockText(session).empty();
    })) << "the shelf never showed";
    const Rect window = session.window()->frame();
    EXPECT_EQ(session.plugins().shelf->frame(), session.shelfFrame(window));
    EXPECT_LT(session.plugins().shelf->frame()->y, window.y) << "under the window";

    // Twice: the first tick may still have shown the real time.
    for (int minute = 0; minute < 2; ++minute) {
        const std::string before = clockText(session);
        // Sixty seconds on the plugin clock: a new minute, which the waiting loop expects to
        // change the pill's text.
        player.now = player.now + 60;
        ASSERT_TRUE(waitUntil([&] { return clockText(session) != before; })) << "the shelf never ticked";
    }
}

TEST_F(PluginRoad, ATwoMinuteSleepTimerFadesThePlayerAndClosesIt) {
    LogCapture log;
    ClockPlayer player(origin(), state_.path(), "sleepTimer2");
    PipSession& session = *player.session;
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); })) << "the video never showed";
    ClockContributor* timer = session.clockContributor();
    ASSERT_NE(timer, nullptr);
    // A two-minute timer, then the plugin clock jumps 120 seconds at once: the timer fires on that
    // clock, without two minutes of real waiting.
    timer->start(2, "test");
    player.now = player.now + 120;
    ASSERT_TRUE(waitUntil([&] { return timer->isFading(); })) << "the timer never fired";
    EXPECT_NE(clockText(session).find("Fading"), std::string::npos) << clockText(session);
    EXPECT_TRUE(log.contains("sleep timer: fired on sleepTimer2; fading 5000 ms, then closing"));
    bool tornDown = false;
    // The log says closing follows a 5000 ms fade, so teardown comes after the fade has begun and
    // is waited for here rather than checked at once.
    QObject::connect(&session, &PipSession::tornDown, [&] { tornDown = true; });
    ASSERT_TRUE(waitUntil([&] { return tornDown; })) << "the window never closed";
    EXPECT_EQ(player.rig.player->session("sleepTimer2"), nullptr);
    EXPECT_TRUE(log.contains("close: sleepTimer2 reason=sleepTimer"));
}

// The chat plugin with its ticker on or off, as the settings hand it to the players.
PluginSettings chatTicker(bool on) {
    PluginSettings settings({"chat"});
    settings.setOption(PluginID::chat, ChatOption::ticker, on ? "on" : "off");
    return settings;
}

TEST_F(PluginRoad, TheChatTickerShowsNoLineOfAChatItNoLongerReads) {
    EngineRig rig(origin(), state_.path());
    rig.player->setPlugins({PluginID::chat}, chatTicker(true));
    PipSession& session = rig.open("tickerRoad1");
    ASSERT_TRUE(waitUntil([&] { return !tickerText(session).empty(); }))
        << "the stand-in chat never reached the ticker";

    // Switched off in the settings, the ticker's pill goes; switched on
    // again, the line it showed before does not come back.
    rig.player->setPlugins({PluginID::chat}, chatTicker(false));
    // Checked at once, without waiting: switching the ticker off removes its pill within the
    // setPlugins call itself.
    EXPECT_EQ(tickerText(session), "");
    rig.player->setPlugins({PluginID::chat}, chatTicker(true));
    EXPECT_EQ(tickerText(session), "") << "an old line came back";
    // The chat read anew fills it again.
    ASSERT_TRUE(waitUntil([&] { return !tickerText(session).empty(); })) << "the ticker never came back";

    // The broadcast ends: its chat becomes the comments, and the ticker empties.
    const Date now = Date::now();
    LiveSnapshot ended = LiveSnapshot::offline("alpha");
    ended.videoId = "tickerRoad1";
    ended.actualStart = now - 3600;
    ended.actualEnd = now - 10;
    // The session is in comments mode right after this call, as the next assertion checks without
    // waiting; only the ticker's emptying is waited for.
    rig.player->followGoLive(
        {ChannelStatus(FollowedChannel("alpha"), ended, StreamPhase::ended, 60, std::nullopt, {ended}, true)}, now);
    ASSERT_TRUE(session.state().commentsMode());
    EXPECT_TRUE(waitUntil([&] { return tickerText(session).empty(); })) << "the ended chat's line stayed";
}

TEST_F(PluginRoad, InFullScreenTheVideoMakesRoomForTheBand) {
    ClockPlayer player(origin(), state_.path(), "clockBand01");
    PipSession& session = *player.session;
    ASSERT_TRUE(waitUntil([&] { return session.plugins().shelf && !clockText(session).empty(); }));
    session.fullScreen().enter();
    ASSERT_TRUE(waitUntil([&] { return session.fullScreen().phase() == PipFullScreen::Phase::full; }));
    // True once the shelf is a band fullScreenBandHeight high at the window frame's x and y, the
    // window's full width, and the web widget is shorter than the window by exactly that height; a
    // video still easing counts as not yet banded.
    const auto banded = [&] {
        const PipPluginShelf* shelf = session.plugins().shelf.get();
        const QWidget* web = session.window()->webWidget();
        if (!shelf || !shelf->frame() || !web || session.plugins().videoEasingTo) return false;
        const Rect window = session.window()->frame();
        return *shelf->frame() == Rect{window.x, window.y, window.width, PipShelf::fullScreenBandHeight} &&
               web->height() == session.window()->height() - static_cast<int>(PipShelf::fullScreenBandHeight);
    };
    ASSERT_TRUE(waitUntil(banded)) << "the band never showed under the video";
    EXPECT_EQ(session.shelfContext().sizeClass, PipShelf::SizeClass::fullScreen);

    session.fullScreen().exit(PipFullScreen::ExitReason::key, false);
    ASSERT_TRUE(waitUntil([&] { return session.fullScreen().windowed(); }));
    // Back in a window, the web widget fills the window's whole height again and the shelf returns
    // to the frame shelfFrame gives for the window.
    ASSERT_TRUE(waitUntil([&] {
        const QWidget* web = session.window()->webWidget();
        const PipPluginShelf* shelf = session.plugins().shelf.get();
        return web && web->height() == session.window()->height() && shelf && shelf->frame() &&
               *shelf->frame() == session.shelfFrame(session.window()->frame());
    })) << "the video never took the whole window back";
}

}  // namespace
}  // namespace telvane::test

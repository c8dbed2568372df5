#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "../Support/Pictures.h"
#include "PlayerEngineRig.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Player/PipSeenPill.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/VolumeOsdView.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane::test {
namespace {

class PlayerSwitchEngine : public StandInSiteSuite {
protected:
    // Counts the requests for `/watch` whose query is exactly `v=<videoId>`. An in-page hop adds
    // nothing to this count, while a page load or a preload adds one. Because the match is exact,
    // a query with extra parameters is not counted.
    static int watchRequests(const std::string& videoId) {
        int count = 0;
        for (const auto& r : site_->requests()) {
            if (r.path == "/watch" && r.query == "v=" + videoId) ++count;
        }
        return count;
    }
};

// True once the opening has revealed the video, or false after 20 s without that.
bool waitShown(const PipSession& session) {
    return waitUntil([&] { return session.opening().revealed(); }, 20000);
}

TEST_F(PlayerSwitchEngine, AnArrowStepsToTheChannelsOtherStreamInsideThePage) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    // Channel "alpha" has two streams at once, and the row stands for the first
    // (`streams.front()`), so the window opens on "liveStepOne".
    const ChannelStatus row = liveStreamsOf({"liveStepOne", "liveStepTwo"});
    rig.player->open(row, PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("liveStepOne");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitShown(*session));
    // The page holds one entry for each of the channel's streams.
    EXPECT_EQ(session->pageCount(), 2u);

    // These checks run before any event loop turns, so the session is re-keyed under the new id as
    // the step is taken: the new id finds the same session, and the old id finds none.
    session->arrowStep(1);
    EXPECT_EQ(session->videoId(), "liveStepTwo");
    EXPECT_EQ(rig.player->session("liveStepTwo"), session);
    EXPECT_EQ(rig.player->session("liveStepOne"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return log.contains("hop: in-page liveStepTwo arrived"); }, 15000))
        << "the hop did not land";
    // In place: the page was never loaded for the second stream. Counted as
    // the hop lands; a page that then plays nothing in time on a busy
    // machine is reloaded as any such page is, which is not the hop's doing.
    EXPECT_EQ(watchRequests("liveStepTwo"), 0) << fmt::format("{}", fmt::join(log.messages("player"), "\n"));
    ASSERT_TRUE(waitShown(*session));
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("liveStepTwo")));
    EXPECT_TRUE(log.contains("open: REVEAL liveStepTwo"));
    EXPECT_TRUE(log.contains("via arrow"));

    // With the pointer over it the window offers both arrows over the picture.
    ASSERT_TRUE(waitUntil([&] { return !session->window()->cover().isVisible(); }));
    session->children()->setChromeShown(true);
    const auto arrows = session->arrowButtons();
    ASSERT_EQ(arrows.size(), 2u);
    // The second arrow counts as offered once it is visible and its fade is done: either it has no
    // opacity effect, or the effect has reached 0.99.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(arrows[1]->graphicsEffect());
            return arrows[1]->isVisible() && (!effect || effect->opacity() >= 0.99);
        }));
}

// A group that plays shows, and a queue of its episodes published an hour ago.
ChannelGroup showsGroup() {
    // Built afresh on each call. Its id, "showsGroup", is the one that `episodes` gives each
    // episode's channel.
    ChannelGroup shows;
    shows.id = "showsGroup";
    shows.label = "Shows";
    shows.mode = GroupMode::shows;
    return shows;
}
// Each id gets its own offline channel "show"+id in the shows group, published an hour ago. Each
// queue entry pairs that snapshot with a row made from it.
std::vector<ShowsQueue::Entry> episodes(std::initializer_list<const char*> ids) {
    std::vector<ShowsQueue::Entry> queue;
    for (const char* id : ids) {
        FollowedChannel channel(std::string("show") + id);
        channel.groupId = showsGroup().id;
        LiveSnapshot s = LiveSnapshot::offline(channel.handle);
        s.videoId = id;
        s.title = std::string("Episode ") + id;
        s.publishedAt = Date::now() - 3600;
        queue.push_back({s, ChannelStatus(channel, s, StreamPhase::offline, 60, std::nullopt)});
    }
    return queue;
}

TEST_F(PlayerSwitchEngine, AQueueMovesOnAtTheEndOfAnEpisodeAndClosesAfterTheLast) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    const ChannelGroup shows = showsGroup();
    const auto queue = episodes({"episodeOne1", "episodeTwo2"});
    // The queues are handed over before the open, so the session opened with the shows group takes
    // the two-episode queue.
    rig.player->updateShowsQueues(queue);
    std::vector<std::string> seen;
    rig.player->onEpisodeSeen = [&](const std::string&, const std::string& id) { seen.push_back(id); };
    rig.player->open(queue[0].status, PipOpenTrace::Source::tray, {shows});
    PipSession* session = rig.player->session("episodeOne1");
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->queue.size(), 2u);
    int tornDowns = 0;
    QObject::connect(session, &PipSession::tornDown, [&] { ++tornDowns; });

    // Each clip is three seconds long.
    ASSERT_TRUE(waitUntil([&] { return session->videoId() == "episodeTwo2"; }, 20000)) << "no advance";
    // At the moment of the advance only the first episode has been reported seen. The second is
    // reported when it ends, just before the window closes.
    EXPECT_EQ(seen, std::vector<std::string>{"episodeOne1"});
    ASSERT_TRUE(waitUntil([&] { return tornDowns == 1; }, 20000)) << "no close after the last episode";
    EXPECT_TRUE(log.contains("close: episodeTwo2 reason=queueFinished"));
    EXPECT_EQ(seen, (std::vector<std::string>{"episodeOne1", "episodeTwo2"}));
    // With the queue finished, no window is left open.
    EXPECT_EQ(rig.player->openCount(), 0);
}

// The user marks each episode seen with the bar's button: the pill names the
// next one, the page plays it, and the last one seen closes the window.
TEST_F(PlayerSwitchEngine, TheSeenButtonMovesThroughTheQueueAndClosesAfterTheLast) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    const auto queue = episodes({"longEpisod1", "longEpisod2"});  // twenty seconds each
    rig.player->updateShowsQueues(queue);
    std::vector<std::string> seen;
    rig.player->onEpisodeSeen = [&](const std::string&, const std::string& id) { seen.push_back(id); };
    rig.player->open(queue[0].status, PipOpenTrace::Source::tray, {showsGroup()});
    PipSession* session = rig.player->session("longEpisod1");
    ASSERT_NE(session, nullptr);
    int tornDowns = 0;
    QObject::connect(session, &PipSession::tornDown, [&] { ++tornDowns; });
    ASSERT_TRUE(waitShown(*session));
    // Pending events are run before each lookup, so that after a switch the bar's row has been
    // rebuilt. The lookup may return null.
    const auto seenButton = [&] {
        QCoreApplication::processEvents();
        return session->chrome()->button(PipChromeBar::Button::seen);
    };
    ASSERT_NE(seenButton(), nullptr) << "a shows window offers the seen button";

    // The click reports the episode seen at once, and the pill names the next episode by its
    // title, "Episode longEpisod2". The page then loads that episode.
    clickOn(*seenButton());
    EXPECT_EQ(seen, std::vector<std::string>{"longEpisod1"});
    const auto* osd = session->window()->findChild<VolumeOsdView*>();
    ASSERT_NE(osd, nullptr);
    EXPECT_EQ(osd->label()->text().toStdString(), PipSeenPill::text("Episode longEpisod2"));
    EXPECT_EQ(session->videoId(), "longEpisod2");
    ASSERT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("longEpisod2")));
    ASSERT_TRUE(waitShown(*session));

    clickOn(*seenButton());
    EXPECT_EQ(seen, (std::vector<std::string>{"longEpisod1", "longEpisod2"}));
    // After the second click nothing is left in the queue, so the window closes with reason
    // `seenLastEpisode`.
    ASSERT_TRUE(waitUntil([&] { return tornDowns == 1; }, 5000)) << "no close after the last episode";
    EXPECT_TRUE(log.contains("close: longEpisod2 reason=seenLastEpisode"));
    EXPECT_EQ(rig.player->openCount(), 0);
}

TEST_F(PlayerSwitchEngine, TheGoLiveFollowMovesAWindowThatNeverPlayedOntoTheChannelsNewStream) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    // The row is upcoming, with a start a minute ahead. The test waits only until the page is
    // ready and confirms that nothing has played.
    LiveSnapshot waiting = LiveSnapshot::offline("alpha");
    waiting.videoId = "slateStream";
    waiting.scheduledStart = Date::now() + 60;
    rig.player->open(ChannelStatus(FollowedChannel("alpha"), waiting, StreamPhase::upcoming, 60, std::nullopt),
                     PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("slateStream");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] { return session->bridge().pageReady; }, 20000));
    EXPECT_FALSE(session->reports().hasPlayed);

    // The next tick: the slate's stream is gone and the channel is live on another one.
    const Date tick = Date::now() + PipGoLive::bootGraceSeconds;
    rig.player->followGoLive({liveStreamsOf({"liveFollowed"})}, tick);
    EXPECT_TRUE(log.contains("go-live: slateStream is gone, following the channel to liveFollowed"));
    EXPECT_EQ(session->videoId(), "liveFollowed");
    EXPECT_EQ(rig.player->session("liveFollowed"), session);
    ASSERT_TRUE(waitForPlayedReport(log, "liveFollowed")) << "the new stream never played";
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("liveFollowed")));
    EXPECT_TRUE(log.contains("via go-live"));
}

// The shorts of a channel in a shorts group, newest first, an hour apart; the row stands for the oldest.
ChannelStatus shortsOf(std::initializer_list<const char*> ids, const std::string& groupId) {
    // Ids are taken newest first, with ages of 3600, 7200 and 10800 s. For
    // {"shortThree3","shortTwo002","shortOne001"}, the row stands for "shortOne001", published
    // three hours ago.
    FollowedChannel channel("alpha");
    channel.groupId = groupId;
    std::vector<LiveSnapshot> shorts;
    double age = 3600;
    for (const char* id : ids) {
        LiveSnapshot s = LiveSnapshot::offline("alpha");
        s.videoId = id;
        s.title = std::string("Short ") + id;
        s.publishedAt = Date::now() - age;
        age += 3600;
        shorts.push_back(s);
    }
    return ChannelStatus(channel, shorts.back(), StreamPhase::offline, 60, std::nullopt, shorts, true);
}

TEST_F(PlayerSwitchEngine, AShortThatEndsGivesWayToTheNextOneLoadedBehindIt) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    ChannelGroup group;
    group.id = "shortsGroup";
    group.label = "Shorts";
    group.mode = GroupMode::shorts;
    // Three-second clips: the first ends and the window moves on to the next by itself.
    rig.player->open(shortsOf({"shortThree3", "shortTwo002", "shortOne001"}, group.id), PipOpenTrace::Source::tray,
                     {group});
    // The session is keyed by the row's video, which is the oldest short.
    PipSession* session = rig.player->session("shortOne001");
    ASSERT_NE(session, nullptr);
    // A window opened from a shorts group is laid out upright.
    ASSERT_EQ(session->setup().aspect, PipAspect::vertical);
    // It plays the first; the second loads behind it.
    ASSERT_TRUE(waitUntil([&] { return session->preloadWeb() != nullptr; }, 20000)) << "nothing preloaded";
    EXPECT_EQ(session->preloadedShort(), "shortTwo002");
    // The pointer is kept so the test can check identity after the swap.
    WebView* preloaded = session->preloadWeb();

    ASSERT_TRUE(waitUntil([&] { return session->videoId() == "shortTwo002"; }, 20000)) << "no move to the next short";
    // The window now shows the very view that was preloaded, not a fresh one.
    EXPECT_EQ(session->web(), preloaded);
    EXPECT_TRUE(log.contains("shorts: shortTwo002 swapped in from the preload"));
    ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000));
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("window.__standIn.videoId"), Json("shortTwo002")));
    EXPECT_TRUE(EngineRig::waitForAnswer(*session, QStringLiteral("document.querySelector('video').currentTime > 0.5"),
                                         Json(true)));
    // Its page was loaded once, unseen, and the one after it is loading now.
    EXPECT_EQ(watchRequests("shortTwo002"), 1);
    EXPECT_TRUE(waitUntil([&] { return session->preloadedShort() == std::optional<std::string>("shortThree3"); }));
}

// Visible, with any fade-in done: either there is no opacity effect, or the effect has reached
// 0.99.
bool settled(QWidget& view) {
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
    return view.isVisible() && (!effect || effect->opacity() >= 0.99);
}

// The page fills the window's width and the video plays on for some frames
// at it (counted, as the live edge may seek the looping clip).
bool drawsOn(PipSession& session) {
    // First waits for the video's bounding width to equal the window's width. It then notes the
    // decoded frame count and waits for more than 8 further frames. Counting frames, rather than
    // reading `currentTime`, still holds when the live edge seeks the looping clip.
    const QString fits = QStringLiteral("document.querySelector('video').getBoundingClientRect().width === %1")
                             .arg(session.window()->width());
    if (!EngineRig::waitForAnswer(session, fits, Json(true))) return false;
    EngineRig::run(
        session, QStringLiteral("window.__drawnFrom = document.querySelector('video').webkitDecodedFrameCount; true"));
    return EngineRig::waitForAnswer(
        session, QStringLiteral("document.querySelector('video').webkitDecodedFrameCount > window.__drawnFrom + 8"),
        Json(true));
}

TEST_F(PlayerSwitchEngine, TheArrowsAndTheFilledScreenInBothThemes) {
    struct Look {
        const char* name;
        const ThemePalette& palette;
    };
    // Each look holds a reference to a shared palette and a name used in the saved picture's file
    // name.
    const Look looks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::midnight}};
    // A small screen, so the filled window's picture stays small.
    const Rect screen{0, 0, 960, 540};
    EngineRig rig(origin(), state_.path());
    rig.player->open(liveStreamsOf({"liveLoop021", "liveLoop022"}), PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("liveLoop021");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !session->window()->cover().isVisible(); }));
    const auto arrows = session->arrowButtons();
    ASSERT_EQ(arrows.size(), 2u);
    // The pointer over the window, which keeps the chrome the new window would hide.
    QEnterEvent enter(QPointF(20, 100), QPointF(20, 100), QPointF(20, 100));
    QApplication::sendEvent(session->window(), &enter);
    // The arrows and the chrome faded in, the chrome's row rebuilt for the look and the width.
    const auto chromeDrawn = [&]() -> ::testing::AssertionResult {
        const QToolButton* pin = nullptr;
        if (waitUntil([&] {
                pin = session->chrome()->button(PipChromeBar::Button::pin);
                return pin && pin->isVisible() && settled(*arrows[0]) && settled(*arrows[1]) &&
                       settled(*session->chrome());
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pin shown " << (pin && pin->isVisible()) << ", arrows settled "
                                           << settled(*arrows[0]) << settled(*arrows[1]) << ", chrome settled "
                                           << settled(*session->chrome()) << ", chrome shown "
                                           << session->children()->chromeShown() << ", pointer inside "
                                           << session->children()->hover().pointerInside();
    };
    for (const auto& look : looks) {
        rig.player->setLook(look.palette, NameStyles::defaultStyle);
        // After the look changes, the chrome is shown again so its row is rebuilt for the new
        // palette before the picture is taken.
        session->children()->setChromeShown(true);
        ASSERT_TRUE(drawsOn(*session));
        ASSERT_TRUE(chromeDrawn());
        QImage picture = session->window()->grab().toImage();
        EXPECT_FALSE(isOneColour(picture));
        EXPECT_TRUE(savePicture(fmt::format("player-arrows-{}", look.name), picture));

        // Shift+Return from the window's own key path fills the screen; again, and it is back.
        session->fullScreen().screensProvider = [screen] { return std::vector<Rect>{screen}; };
        const Rect windowed = session->window()->frame();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
        // The key goes through the session's own handler, which returns true when it takes the
        // key. A second Shift+Return below goes back.
        ASSERT_TRUE(session->handleKeyDown(key, nullptr));
        ASSERT_TRUE(waitUntil([&] { return session->fullScreen().phase() == PipFullScreen::Phase::full; }));
        EXPECT_EQ(session->window()->frame(), screen);
        session->children()->setChromeShown(true);
        ASSERT_TRUE(drawsOn(*session));
        ASSERT_TRUE(chromeDrawn());
        picture = session->window()->grab().toImage();
        // The grab covers the whole filled window, the size of the given screen.
        EXPECT_EQ(picture.size(), QSize(960, 540));
        EXPECT_TRUE(savePicture(fmt::format("player-full-screen-{}", look.name), picture));

        ASSERT_TRUE(session->handleKeyDown(key, nullptr));
        ASSERT_TRUE(waitUntil([&] { return session->fullScreen().windowed(); }));
        // Leaving full screen restores the frame noted before filling.
        EXPECT_EQ(session->window()->frame(), windowed);
    }
}

}  // namespace
}  // namespace telvane::test

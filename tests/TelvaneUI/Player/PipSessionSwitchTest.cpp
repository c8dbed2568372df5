/*
 * Tests how a PiP session moves between videos: arrow steps through a channel's live streams or a
 * shows queue, the in-page hop that steers the embedded player without reloading the document, and
 * the full page load used when a hop is not allowed or does not land. ReadyRig builds a window
 * already on the watch page with a ready bridge and a two-stream row. ShowsRig builds one on a
 * three-episode queue and records each episode reported seen. Each test drives the session through
 * arrowStep, handleArrowKey, switchVideo, followGoLive or posted page reports, then checks the
 * fake page's loads and scripts, the session state and captured log lines. Timed paths such as the
 * hop watchdog and the go-live reload delay run only when a test advances the fake clock.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "PlayerRig.h"
#include "TelvaneCore/Player/PipClose.h"
#include "TelvaneCore/Player/PipSeenPill.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/VolumeOsdView.h"

namespace telvane::test {
namespace {

// loadsOf counts loads of these exact URLs, so a count of zero for the target page shows that a
// switch stayed inside the current document.
const QUrl switchWatchPage(QStringLiteral("http://127.0.0.1:8123/watch?v=abcdefghijk"));
const QUrl switchTargetPage(QStringLiteral("http://127.0.0.1:8123/watch?v=bbbbbbbbbbb"));

// A live row of channel "alpha" with two concurrent streams, the window's first.
ChannelStatus twoStreams(Date now) {
    // Both snapshots started 600 s before now, so both are live. The first becomes the row's own
    // snapshot, which puts the window at 1 of 2 with bbbbbbbbbbb as the next step.
    std::vector<LiveSnapshot> streams;
    for (const char* id : {"abcdefghijk", "bbbbbbbbbbb"}) {
        LiveSnapshot s = LiveSnapshot::offline("alpha");
        s.videoId = id;
        s.title = std::string("Stream ") + id;
        s.actualStart = now - 600;
        streams.push_back(s);
    }
    return ChannelStatus(FollowedChannel("alpha"), streams.front(), StreamPhase::live, 60, std::nullopt, streams, true);
}

// A window on the watch page, ready, whose channel runs two streams.
struct ReadyRig : SessionRig {
    // The page must be committed to the watch URL and must have posted "ready" before a switch may
    // hop. Otherwise switchVideo takes the full load with notWatchPage or pageNotReady, as the
    // refusal cases further down show.
    ReadyRig() {
        open();
        session->state().setStatus(twoStreams(clock->now()));
        page->commit(switchWatchPage);
        post(Json("ready"));
    }
    int loadsOf(const QUrl& url) const { return static_cast<int>(page->loads().count(url)); }
};

TEST(PipSessionSwitch, AStepHopsInsideThePageAndTheArrivalRunsThePageReadyPathAgain) {
    LogCapture log;
    ReadyRig rig;
    std::vector<std::pair<std::string, std::string>> changes;
    // Records every id change so the test can check that one step fires exactly one change, from
    // the old id to the new.
    rig.session->onVideoIdChanged = [&](const std::string& from, const std::string& to) {
        changes.emplace_back(from, to);
    };
    // A forward step from 1 of 2 asks the page to navigate its embed to the second stream and
    // leaves a hop pending. It issues no page load, and the row's snapshot already names the new
    // video.
    rig.session->arrowStep(1);
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
    EXPECT_TRUE(rig.ran(QStringLiteral("navigateEmbedTo('bbbbbbbbbbb')")));
    EXPECT_EQ(rig.loadsOf(switchTargetPage), 0);
    EXPECT_TRUE(rig.session->inPageHop().pending());
    EXPECT_EQ(rig.session->state().status()->snapshot.videoId, "bbbbbbbbbbb");
    EXPECT_TRUE(log.contains("hop: in-page bbbbbbbbbbb asked (1/8 in this document)"));
    EXPECT_TRUE(log.contains("open: requested bbbbbbbbbbb +0ms via arrow"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, "abcdefghijk");
    EXPECT_EQ(changes[0].second, "bbbbbbbbbbb");

    // The old video's reports are dropped while the hop is pending; media errors are not.
    EXPECT_TRUE(rig.post(Json("playback:done:abcdefghijk")));
    EXPECT_FALSE(rig.session->reports().watchBack.has_value());

    // The arrival report ends in the hop's duration in milliseconds, which the log echoes as
    // +420ms. It clears the pending hop and marks the bridge ready again.
    rig.clock->advance(1);
    EXPECT_TRUE(rig.post(Json("spa:arrived:bbbbbbbbbbb:420")));
    EXPECT_FALSE(rig.session->inPageHop().pending());
    EXPECT_TRUE(log.contains("hop: in-page bbbbbbbbbbb arrived +420ms"));
    EXPECT_TRUE(rig.session->bridge().pageReady);
    // The watchdog went with the hop: nothing loads later.
    rig.clock->advance(5);
    EXPECT_EQ(rig.loadsOf(switchTargetPage), 0);

    // Stepping again goes back to the first stream: the document's second hop.
    rig.session->arrowStep(1);
    EXPECT_EQ(rig.session->videoId(), "abcdefghijk");
    EXPECT_EQ(rig.session->inPageHop().hopsInDocument, 2);
}

TEST(PipSessionSwitch, TheArrowsSitAtTheEdgesAndSayWhereTheWindowStands) {
    ReadyRig rig;
    rig.session->refreshArrows();
    const auto arrows = rig.session->arrowButtons();
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0]->toolTip(), QStringLiteral("Previous live stream from this channel (1 of 2)"));
    EXPECT_EQ(arrows[1]->toolTip(), QStringLiteral("Next live stream from this channel (1 of 2)"));
    EXPECT_FALSE(arrows[0]->isHidden());
    const QWidget* window = arrows[0]->parentWidget();
    // The arrows sit 8 px in from the left and right edges and are 28 px tall.
    EXPECT_EQ(arrows[0]->geometry().left(), 8);
    EXPECT_EQ(arrows[1]->geometry().right() + 1, window->width() - 8);
    EXPECT_EQ(arrows[0]->geometry().height(), 28);
    // Centred between the chrome bar and the band of the site's controls.
    EXPECT_NEAR(arrows[0]->geometry().top(), 36 + (window->height() - 36 - 64 - 28) / 2.0, 0.5);

    // A clicked arrow steps; with the failure card the arrows go.
    arrows[1]->click();
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
    EXPECT_EQ(arrows[0]->toolTip(), QStringLiteral("Previous live stream from this channel (2 of 2)"));
    // The failure card turns the arrows off at once in arrowsShow(). The widget hides later, hence
    // the wait, and the tooltip then loses its position.
    rig.session->showFailure(PlaybackFailure::network);
    EXPECT_FALSE(rig.session->arrowsShow());
    EXPECT_TRUE(waitUntil([&] { return arrows[0]->isHidden(); }));
    EXPECT_EQ(arrows[0]->toolTip(), QStringLiteral("Previous live stream from this channel"));
    // With the failure card up, the key is not consumed (false) and the video stays where the
    // click left it.
    EXPECT_FALSE(rig.session->handleArrowKey(1, false, false, "none"));
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
}

TEST(PipSessionSwitch, ArrowKeysStepOnceAndSwallowTheRepeats) {
    LogCapture log;
    ReadyRig rig;
    // The arguments are the direction, whether the key is a repeat, whether a text field has
    // focus, and the focus widget's class name. A true return means the session consumed the key.
    EXPECT_TRUE(rig.session->handleArrowKey(1, false, false, "none"));
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
    // The step is still landing behind its cover; a held key's repeats are swallowed unlogged.
    EXPECT_TRUE(rig.session->handleArrowKey(1, true, false, "none"));
    EXPECT_FALSE(log.contains("held key repeat"));
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
    // A field with the focus keeps its key, and the refusal is logged.
    EXPECT_FALSE(rig.session->handleArrowKey(-1, false, true, "QLineEdit"));
    EXPECT_TRUE(log.contains("arrow: back ignored on bbbbbbbbbbb: yielded to a field"));
    EXPECT_TRUE(log.contains("focus=QLineEdit)"));
}

TEST(PipSessionSwitch, TheFocusedWindowTakesTheArrowKeysBeforeItsViews) {
    ReadyRig rig;
    QWidget* window = rig.session->window();
    window->setFocusPolicy(Qt::StrongFocus);
    window->show();
    QApplication::setActiveWindow(window);
    window->setFocus();
    // Activation and focus arrive asynchronously, so the test waits for a focus widget before
    // sending keys to it.
    ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }));
    // Shift+Right leaves the video alone; only an unmodified Right steps.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &shifted);
    EXPECT_EQ(rig.session->videoId(), "abcdefghijk");
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &right);
    EXPECT_EQ(rig.session->videoId(), "bbbbbbbbbbb");
    window->hide();
}

TEST(PipSessionSwitch, AHopThatDoesNotLandFallsBackToAFullLoad) {
    struct Case {
        const char* name;
        std::function<void(ReadyRig&)> after;
        const char* logged;
    };
    // Both cases begin the same hop and differ only in how it fails: the watchdog, which fires 3 s
    // after the step, or a refusal report from the page.
    const Case cases[] = {
        {"the watchdog", [](ReadyRig& r) { r.clock->advance(3.0); },
         "hop: in-page bbbbbbbbbbb abandoned (timeout) \u2014 full load"},
        {"a refusal", [](ReadyRig& r) { r.post(Json("spa:refused:noPlayerApi")); },
         "hop: in-page bbbbbbbbbbb abandoned (refused noPlayerApi) \u2014 full load"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ReadyRig rig;
        rig.session->arrowStep(1);
        // At 2.9 s the watchdog has not fired yet, so the target page must still be unloaded
        // before c.after acts.
        rig.clock->advance(2.9);
        EXPECT_EQ(rig.loadsOf(switchTargetPage), 0) << c.name;
        c.after(rig);
        EXPECT_EQ(rig.loadsOf(switchTargetPage), 1) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        // The fall-back load starts a new document, so the hop counter returns to zero.
        EXPECT_EQ(rig.session->inPageHop().hopsInDocument, 0) << c.name;
        // An arrival after the fall-back is late and changes nothing.
        EXPECT_TRUE(rig.post(Json("spa:arrived:bbbbbbbbbbb:3100"))) << c.name;
        EXPECT_TRUE(log.contains("hop: in-page bbbbbbbbbbb arrived late \u2014 ignored")) << c.name;
        EXPECT_FALSE(rig.session->bridge().pageReady) << c.name;
    }
}

TEST(PipSessionSwitch, SwitchesThatMayNotHopLoadThePageInFull) {
    struct Case {
        const char* name;
        std::function<void(ReadyRig&)> before;
        const char* reason;
    };
    // Each case breaks one precondition of the in-page hop. The reason in the log names which
    // precondition failed.
    const Case cases[] = {
        {"the failure card shows", [](ReadyRig& r) { r.session->showFailure(PlaybackFailure::network); },
         "failureVisible"},
        {"the page is not ready", [](ReadyRig& r) { r.session->load("abcdefghijk"); }, "pageNotReady"},
        {"another page than the watch page",
         [](ReadyRig& r) { r.page->commit(QUrl(QStringLiteral("http://127.0.0.1:8123/embed/abcdefghijk"))); },
         "notWatchPage"},
        {"the boot script changed",
         [](ReadyRig& r) {
             // Swapping the user scripts for a different document-start script is enough for the
             // session to report bootScriptChanged.
             r.page->removeAllUserScripts();
             r.page->addUserScript({QStringLiteral("another boot"), WebScriptTime::documentStart});
         },
         "bootScriptChanged"},
        {"an hour on one document", [](ReadyRig& r) { r.clock->advance(3600); }, "documentAge"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ReadyRig rig;
        c.before(rig);
        // A full load stops the page once and runs stopEmbedAudio before loading the target. The
        // stop count is taken after c.before so that only the switch's own stop is counted.
        const int stops = rig.page->stops();
        const ChannelStatus row = *rig.session->state().status();
        rig.session->switchVideo(row.streams[1], row);
        EXPECT_FALSE(rig.ran(QStringLiteral("navigateEmbedTo('bbbbbbbbbbb')"))) << c.name;
        EXPECT_TRUE(log.contains(std::string("hop: full load bbbbbbbbbbb (") + c.reason + ")")) << c.name;
        EXPECT_EQ(rig.page->stops(), stops + 1) << c.name;
        EXPECT_TRUE(rig.ran(QStringLiteral("stopEmbedAudio()"))) << c.name;
        EXPECT_EQ(rig.loadsOf(switchTargetPage), 1) << c.name;
        // The full load also clears any failure, including the card shown in the first case.
        EXPECT_FALSE(rig.session->state().failure().has_value()) << c.name;
    }
}

TEST(PipSessionSwitch, ANavigationDuringAHopCountsAsTheNewDocument) {
    LogCapture log;
    ReadyRig rig;
    rig.session->arrowStep(1);
    // Loading the target directly, with a hop pending, stands for the page leaving its document by
    // itself. The session then treats the hop as a completed full load and records the new page
    // video.
    rig.page->load(switchTargetPage);  // the page navigated on its own
    EXPECT_TRUE(log.contains("hop: in-page bbbbbbbbbbb became a full page load"));
    EXPECT_FALSE(rig.session->inPageHop().pending());
    EXPECT_EQ(rig.session->inPageHop().hopsInDocument, 0);
    EXPECT_EQ(rig.session->inPageHop().pageVideoId, "bbbbbbbbbbb");
    // The watchdog ended with the hop, so after 5 s the only target load is the one the page made
    // itself.
    rig.clock->advance(5);
    EXPECT_EQ(rig.loadsOf(switchTargetPage), 1);  // only the page's own
}

TEST(PipSessionSwitch, SwitchingToTheWindowsOwnVideoDoesNothing) {
    ReadyRig rig;
    int saves = 0;
    rig.session->prefs().onPrefsChanged = [&](const PipPrefsDelta&) { ++saves; };
    // The clock advances a second before the baseline so that it already includes whatever the
    // volume change saved.
    rig.session->setVolume(40);
    rig.clock->advance(1);
    const int before = saves;
    const auto row = *rig.session->state().status();
    // The row's own snapshot is the window's current video. The switch must save no prefs, start
    // no hop and leave the single initial load alone.
    rig.session->switchVideo(row.snapshot, row);
    EXPECT_EQ(saves, before);
    EXPECT_FALSE(rig.session->inPageHop().pending());
    EXPECT_EQ(rig.page->loads().size(), 1);
}

TEST(PipSessionSwitch, TheGoLiveFollowLoadsTheNewStreamReloadsOnceAndStays) {
    LogCapture log;
    ReadyRig rig;
    // Waiting out the boot grace lets followGoLive act on the channel row.
    rig.clock->advance(PipGoLive::bootGraceSeconds);
    const Date now = rig.clock->now();
    // The window's stream is gone; the channel runs another one.
    LiveSnapshot next = LiveSnapshot::offline("alpha");
    next.videoId = "ccccccccccc";
    next.actualStart = now - 60;
    // The row's only stream is ccccccccccc, so the window's abcdefghijk counts as gone and the
    // window follows the channel.
    const ChannelStatus row(FollowedChannel("alpha"), next, StreamPhase::live, 60, std::nullopt, {next}, true);
    rig.session->followGoLive("alpha", {row}, now);
    EXPECT_TRUE(log.contains("go-live: abcdefghijk is gone, following the channel to ccccccccccc"));
    EXPECT_EQ(rig.session->videoId(), "ccccccccccc");
    EXPECT_TRUE(log.contains("open: requested ccccccccccc +0ms via go-live"));
    // The follow's first load counts as go-live reload 1 for the new video. The pending open
    // source is used up by the logged open.
    ASSERT_TRUE(rig.session->goLiveReloads().contains("ccccccccccc"));
    EXPECT_EQ(rig.session->goLiveReloads().at("ccccccccccc").count, 1);
    EXPECT_FALSE(rig.session->pendingOpenSource.has_value());

    EXPECT_TRUE(rig.post(Json("spa:arrived:ccccccccccc:100")));
    // Nothing played: the first load counted, so one reload is left, loaded in full.
    const QUrl followed(QStringLiteral("http://127.0.0.1:8123/watch?v=ccccccccccc"));
    const auto loadsBefore = rig.page->loads().count(followed);
    // The arrival came with no played report. After the delay the next follow issues the second
    // and last reload as a full page load.
    rig.clock->advance(PipGoLive::secondReloadDelay);
    rig.session->followGoLive("alpha", {row}, rig.clock->now());
    EXPECT_TRUE(log.contains("go-live: reload 2/2 issued for ccccccccccc (nothing has played; slate=false)"));
    EXPECT_EQ(rig.page->loads().count(followed), loadsBefore + 1);
    // Two reloads are the cap: another delay and follow bring no further load, and the window
    // stays on the followed stream.
    rig.clock->advance(PipGoLive::secondReloadDelay);
    rig.session->followGoLive("alpha", {row}, rig.clock->now());
    EXPECT_EQ(rig.page->loads().count(followed), loadsBefore + 1);
    EXPECT_EQ(rig.session->videoId(), "ccccccccccc");
}

// Three episodes of channel "show", published an hour ago.
std::vector<ShowsQueue::Entry> threeEpisodes(Date now) {
    std::vector<ShowsQueue::Entry> queue;
    for (const char* id : {"ep1aaaaaaaa", "ep2aaaaaaaa", "ep3aaaaaaaa"}) {
        LiveSnapshot s = LiveSnapshot::offline("show");
        s.videoId = id;
        s.title = std::string("Episode ") + id;
        s.publishedAt = now - 3600;
        FollowedChannel channel("show");
        channel.groupId = "shows";
        // Each entry pairs the episode's snapshot with an offline status in group "shows".
        queue.push_back({s, ChannelStatus(channel, s, StreamPhase::offline, 60, std::nullopt)});
    }
    return queue;
}

struct ShowsRig : SessionRig {
    std::vector<std::string> seen;
    std::optional<PipClose::Reason> closedFor;
    // Only the entry whose id matches gets its status set as the window's row. The queue then
    // places the window within the three episodes.
    ShowsRig(const char* videoId, GroupMode mode = GroupMode::shows) : SessionRig(videoId, mode) {
        open();
        const auto queue = threeEpisodes(clock->now());
        for (const auto& entry : queue) {
            if (entry.videoId() == videoId) session->state().setStatus(entry.status);
        }
        session->openedGroupId = "shows";
        session->applyQueue(queue);
        session->onEpisodeSeen = [this](const std::string&, const std::string& id) { seen.push_back(id); };
    }
};

// From ep3 (3 of 3) a forward step is refused, and the log line records the queue state; a
// backward step moves to ep2.
TEST(PipSessionSwitch, AShowsWindowStepsThroughItsQueueAndRefusesPastItsEnds) {
    LogCapture log;
    ShowsRig rig("ep3aaaaaaaa");
    ASSERT_EQ(rig.session->queue.size(), 3u);
    EXPECT_TRUE(rig.session->state().offersSeen());
    EXPECT_EQ(rig.session->arrowTips().forward, "Next episode (3 of 3)");
    rig.session->arrowStep(1);
    EXPECT_TRUE(
        log.contains("arrow: forward ignored on ep3aaaaaaaa: at the end of the list (shows=true group=shows "
                     "queue=3 at=3 own=1 failure=false focus=none)"));
    EXPECT_EQ(rig.session->videoId(), "ep3aaaaaaaa");
    rig.session->arrowStep(-1);
    EXPECT_EQ(rig.session->videoId(), "ep2aaaaaaaa");
    EXPECT_TRUE(log.contains("via arrow"));
    // An unchanged queue after a tick leaves the window alone.
    const auto tips = rig.session->arrowTips();
    rig.session->applyQueue(threeEpisodes(rig.clock->now()));
    EXPECT_EQ(rig.session->arrowTips(), tips);
}

TEST(PipSessionSwitch, AnEpisodeThatEndsMovesOnAndTheLastClosesTheWindow) {
    LogCapture log;
    ShowsRig rig("ep2aaaaaaaa");
    // The current episode ending marks it seen, moves to the next episode and resets its resume
    // point to 0 s. The end of the last episode closes the window with a fade.
    EXPECT_TRUE(rig.post(Json("playback:done:ep2aaaaaaaa")));
    EXPECT_EQ(rig.seen, std::vector<std::string>{"ep2aaaaaaaa"});
    EXPECT_EQ(rig.session->videoId(), "ep3aaaaaaaa");
    // The finished episode starts from the beginning next time.
    EXPECT_EQ(rig.session->reports().resumeVideoId, "ep2aaaaaaaa");
    EXPECT_EQ(rig.session->reports().resumeSeconds, 0.0);
    EXPECT_TRUE(rig.post(Json("playback:done:ep3aaaaaaaa")));
    EXPECT_TRUE(rig.session->closing().fading());
    EXPECT_TRUE(log.contains(PipCloseState::closeLine("ep3aaaaaaaa", PipClose::Reason::queueFinished)));
}

TEST(PipSessionSwitch, MarkingTheLastEpisodeSeenClosesWithThePill) {
    LogCapture log;
    ShowsRig rig("ep3aaaaaaaa");
    // Marking the last episode seen shows the queue-empty pill and resets its resume point. The
    // window then closes for seenLastEpisode.
    rig.session->markEpisodeSeen();
    EXPECT_EQ(rig.session->volumeOsd().view().text, "seen \u00b7 queue empty");
    EXPECT_EQ(rig.session->reports().resumeSeconds, 0.0);
    EXPECT_EQ(rig.seen, std::vector<std::string>{"ep3aaaaaaaa"});
    EXPECT_TRUE(log.contains(PipCloseState::closeLine("ep3aaaaaaaa", PipClose::Reason::seenLastEpisode)));
}

// The bar's seen button as the window draws it once its state settled.
QToolButton* seenButton(const PipSession& session) {
    // Pending events are processed first so the bar reflects the session's current state. The
    // result is null when the session has no chrome.
    QCoreApplication::processEvents();
    return session.chrome() ? session.chrome()->button(PipChromeBar::Button::seen) : nullptr;
}

TEST(PipSessionSwitch, TheSeenButtonShowsThePillMovesOnAndClosesAfterTheLast) {
    LogCapture log;
    ShowsRig rig("ep2aaaaaaaa");
    rig.session->window()->show();
    // The window is shown so the bar can be clicked. The first click marks ep2 seen, steps to ep3
    // and shows the pill naming ep3's title.
    QToolButton* seen = seenButton(*rig.session);
    ASSERT_NE(seen, nullptr) << "a shows window offers the seen button";
    EXPECT_EQ(seen->toolTip(), QString::fromUtf8("Seen — next episode"));
    clickOn(*seen);
    EXPECT_EQ(rig.seen, std::vector<std::string>{"ep2aaaaaaaa"});
    EXPECT_EQ(rig.session->volumeOsd().view().text, PipSeenPill::text("Episode ep3aaaaaaaa"));
    const auto* osd = rig.session->window()->findChild<VolumeOsdView*>();
    ASSERT_NE(osd, nullptr);
    EXPECT_EQ(osd->label()->text().toStdString(), PipSeenPill::text("Episode ep3aaaaaaaa"));
    EXPECT_EQ(rig.session->videoId(), "ep3aaaaaaaa");
    EXPECT_EQ(rig.session->reports().resumeVideoId, "ep2aaaaaaaa") << "the seen episode starts afresh next time";
    EXPECT_EQ(rig.session->reports().resumeSeconds, 0.0);

    // The button is fetched again after the step rather than reusing the old pointer. The second
    // click, on the last episode, closes the window.
    seen = seenButton(*rig.session);
    ASSERT_NE(seen, nullptr);
    clickOn(*seen);
    EXPECT_EQ(rig.seen, (std::vector<std::string>{"ep2aaaaaaaa", "ep3aaaaaaaa"}));
    EXPECT_EQ(rig.session->volumeOsd().view().text, "seen \u00b7 queue empty");
    EXPECT_TRUE(rig.session->closing().fading());
    EXPECT_TRUE(log.contains(PipCloseState::closeLine("ep3aaaaaaaa", PipClose::Reason::seenLastEpisode)));
}

TEST(PipSessionSwitch, AnUploadThatEndsInALiveStreamsWindowOnlyRemembersTheStart) {
    ShowsRig rig("ep2aaaaaaaa", GroupMode::liveStreams);
    std::vector<std::string> watched;
    rig.session->onWatched = [&](const ChannelStatus&, const std::string& id) { watched.push_back(id); };
    // In a live-streams window the end of another video is accepted but ignored. The window's own
    // end reports it watched and resets its resume point, without stepping, closing or marking
    // anything seen.
    EXPECT_TRUE(rig.post(Json("playback:done:ep1aaaaaaaa")));  // another video's end
    EXPECT_TRUE(watched.empty());
    EXPECT_TRUE(rig.post(Json("playback:done:ep2aaaaaaaa")));
    EXPECT_EQ(watched, std::vector<std::string>{"ep2aaaaaaaa"});
    EXPECT_EQ(rig.session->reports().resumeVideoId, "ep2aaaaaaaa");
    EXPECT_EQ(rig.session->reports().resumeSeconds, 0.0);
    EXPECT_EQ(rig.session->videoId(), "ep2aaaaaaaa");
    EXPECT_FALSE(rig.session->closing().fading());
    EXPECT_TRUE(rig.seen.empty());
}

}  // namespace
}  // namespace telvane::test

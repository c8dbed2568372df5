/*
 * Tests PlayerController over fake web views and fake clocks: windows rescued from screens that
 * are gone, window places saved to memory and to disk after a debounce, the choice between a saved
 * copy and the site, stills and memory given back when the last window closes, and silence
 * surviving a reopen. FakeViewsController fixes the controller's clock at Date(800'000'000), and
 * every FakeScheduler made through the shared makeScheduler is recorded. advance therefore moves
 * all window timers together. finishedUpload and liveForTenMinutes build rows relative to that
 * fixed clock, so the choice of what to play sees them as over or live.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane::test {
namespace {

// The player controller over fake web views, each window's timers on a clock the test moves.
struct FakeViewsController {
    AppActivation activation{[](ActivationRole) {}};
    // Every row below is dated relative to this fixed moment.
    PlayerController player{activation, [] { return Date(800'000'000); }};
    // Pointers only; each scheduler belongs to whatever makeScheduler returned it to.
    std::vector<FakeScheduler*> clocks;

    FakeViewsController() {
        player.showsWindows = false;
        player.setSite(standInOrigins("http://127.0.0.1:8123"));
        player.setWebViewMaker([] { return PlayerWebView{std::make_unique<FakeWebView>(), nullptr}; });
        // Each clock is recorded before ownership is handed over, so the test can still move it.
        player.shared().makeScheduler = [this] {
            auto clock = std::make_unique<FakeScheduler>();
            clocks.push_back(clock.get());
            return clock;
        };
    }
    ~FakeViewsController() { player.closeAllAtQuit(); }

    PipSession& open(const ChannelStatus& row) {
        player.open(row, PipOpenTrace::Source::tray);
        // Sessions are found by video id; the function returns a reference and so cannot use a
        // gtest assertion, which needs a void function, and aborts instead.
        PipSession* session = player.session(*row.snapshot.videoId);
        if (!session) std::abort();
        return *session;
    }
    // Moves every recorded clock by the same amount; the stills test removes its windows' clocks
    // from this list so that none belonging to a closed window is moved.
    void advance(double seconds) {
        for (FakeScheduler* clock : clocks) clock->advance(seconds);
    }
};

// An upload that ended an hour before the controller's clock.
ChannelStatus finishedUpload(const std::string& handle, const std::string& videoId) {
    LiveSnapshot snapshot;
    snapshot.videoId = videoId;
    snapshot.actualStart = Date(800'000'000 - 7200);
    snapshot.actualEnd = Date(800'000'000 - 3600);
    // Started two hours and ended one hour before the controller's clock, with the phase ended.
    return ChannelStatus(FollowedChannel(handle), snapshot, StreamPhase::ended, 60, std::nullopt);
}

// A stream that went live ten minutes before the controller's clock.
ChannelStatus liveForTenMinutes(const std::string& handle, const std::string& videoId) {
    ChannelStatus row = playerRow(handle, videoId);
    // Live since ten minutes before the controller's clock.
    row.snapshot.actualStart = Date(800'000'000 - 600);
    return row;
}

TEST(PlayerController, AWindowLeftOffEveryScreenComesBackOnceAndIsRemembered) {
    FakeViewsController rig;
    PipSession& lost = rig.open(playerRow("alpha", "lostWindow1"));
    PipSession& kept = rig.open(playerRow("beta", "keptWindow1"));
    const Rect screen{0, 0, 1920, 1080};
    // Each window sees only one 1920 by 1080 screen.
    for (PipSession* session : {&lost, &kept}) session->screensProvider = [screen] { return std::vector{screen}; };
    lost.window()->setFrame({2400, 200, 480, 270});  // where a display that is gone was
    const Rect keptFrame{100, 100, 480, 270};
    kept.window()->setFrame(keptFrame);
    // Lets whatever the opens and placements scheduled run before the display change.
    rig.advance(1);

    LogCapture log;
    // The platform tells of a display change; the controller reacts after it.
    QScreen* primary = QGuiApplication::primaryScreen();
    emit primary->availableGeometryChanged(primary->availableGeometry());
    // The rescue comes after the signal, so the test waits up to ten seconds for the window to
    // leave x 2400.
    ASSERT_TRUE(waitUntil([&] { return lost.window()->frame().x != 2400; }, 10000));
    // Pulled in to the screen's right edge, 1920 - 480 = 1440, with its y and size kept.
    EXPECT_EQ(lost.window()->frame(), (Rect{1440, 200, 480, 270}));
    EXPECT_EQ(kept.window()->frame(), keptFrame) << "a window on a screen stays where it is";
    // A second change with the window already on screen must log nothing further.
    emit primary->availableGeometryChanged(primary->availableGeometry());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.messages("player"), std::vector<std::string>{"PiP rescued from off-screen after a display change"})
        << "one line for the one window moved, and none once it is back";

    // The frame remembered for the handle "alpha", or nothing while there is no entry.
    const auto remembered = [&] {
        const auto it = rig.player.memory().find("alpha");
        return it == rig.player.memory().end() ? std::nullopt : it->second.frame;
    };
    // At 0.49 seconds nothing is saved yet; the next 0.01 reaches the 0.5-second debounce.
    rig.advance(0.49);
    EXPECT_NE(remembered(), (PipRect{1440, 200, 480, 270}));
    rig.advance(0.01);
    EXPECT_EQ(remembered(), (PipRect{1440, 200, 480, 270})) << "saved 0.5 s after the move";
}

// A crash after a move must not lose the place: "pip.json" is written 0.5 s
// after the window is moved, with nothing else to save.
TEST(PlayerController, MovingAWindowWritesItsPlaceAfterTheDebounce) {
    TempDir state;
    FakeViewsController rig;
    // A store under a temporary folder, so the test reads the file it writes.
    rig.player.setMemoryStore(PipMemoryStore(StateDirectory{state.path()}));
    PipSession& session = rig.open(playerRow("alpha", "movedWindow"));
    PlayerWindow& window = *session.window();
    window.show();
    QCoreApplication::processEvents();
    rig.advance(1);  // whatever the showing itself handed on
    // Writes are queued; flushing makes the file on disk match everything saved so far.
    FileWriteQueue::shared().flush();
    const auto onDisk = [&]() -> std::optional<PipRect> {
        const auto file = PipMemoryStore(StateDirectory{state.path()}).loadIfReadable();
        if (!file || !file->contains("alpha")) return std::nullopt;
        return file->at("alpha").frame;
    };
    // Whatever was on disk after opening, possibly nothing; the move must change it.
    const auto before = onDisk();

    window.move(window.pos() + QPoint(120, 80));
    QCoreApplication::processEvents();
    const Rect moved = window.frame();
    const PipRect expected{moved.x, moved.y, moved.width, moved.height};
    // Guards against a move that left the saved place as it was, which would make the checks below
    // pass without a save.
    ASSERT_NE(before, expected);
    rig.advance(0.49);
    FileWriteQueue::shared().flush();
    // Flushed at 0.49 seconds, the file must still hold the place from before the move.
    EXPECT_EQ(onDisk(), before) << "not before the debounce";
    rig.advance(0.01);
    FileWriteQueue::shared().flush();
    EXPECT_EQ(onDisk(), expected);
}

TEST(PlayerController, ASavedCopyOpensFromTheFolderTheSettingNamesNow) {
    FakeViewsController rig;
    rig.player.shared().scripts = &programScripts();
    TempDir root;
    const fs::path first = root / "first";
    const fs::path second = root / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    // The two copies lie in different folders, so the folder each window uses is visible.
    rig.player.localCopies.byVideoId = {{"savedCopy01", (first / "One [savedCopy01].mp4").string()},
                                        {"savedCopy02", (second / "Two [savedCopy02].mp4").string()}};
    fs::path setting = first;
    // The setting is read each time through this reference, so changing setting between the opens
    // changes the folder the second one uses.
    rig.player.downloadsFolder = [&] { return setting.string(); };

    PipSession& one = rig.open(finishedUpload("alpha", "savedCopy01"));
    setting = second;
    PipSession& two = rig.open(finishedUpload("beta", "savedCopy02"));
    ASSERT_TRUE(one.isLocal());
    ASSERT_TRUE(two.isLocal());
    // Each window keeps the folder the setting named when it opened.
    EXPECT_EQ(one.state().local()->downloadsFolder, first.string());
    EXPECT_EQ(two.state().local()->downloadsFolder, second.string());
    const auto* page = static_cast<FakeWebView*>(two.web());
    EXPECT_EQ(page->loads(),
              QList<QUrl>{QUrl::fromLocalFile(toQString((second / ".telvane-play" / ".telvane-player.html").string()))})
        << "staged where the setting points now";

    // A window switching videos asks the controller.
    EXPECT_EQ(two.state().resolveLocalPlayback(finishedUpload("alpha", "savedCopy01").snapshot),
              (PipLocalPlayback{(first / "One [savedCopy01].mp4").string(), second.string()}));
}

TEST(PlayerController, PlaysFromWhereTheChoiceSays) {
    struct Case {
        const char* name;
        bool live;
        bool hasCopy;
        bool online;
        bool prefersLocal;
        const char* expected;  // "site", "copy" or "nothing"
    };
    // A live stream always plays from the site, even offline with a copy; an ended upload with a
    // copy plays the copy when copies are preferred or the machine is offline, else the site;
    // without a copy it plays the site online and nothing offline.
    const Case cases[] = {
        {"live with a copy", true, true, true, true, "site"},
        {"live offline with a copy", true, true, false, true, "site"},
        {"copies preferred", false, true, true, true, "copy"},
        {"copies not preferred, online", false, true, true, false, "site"},
        {"copies not preferred, offline", false, true, false, false, "copy"},
        {"offline without a copy", false, false, false, true, "nothing"},
        {"online without a copy", false, false, true, true, "site"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeViewsController rig;
        rig.player.shared().scripts = &programScripts();
        TempDir downloads;
        rig.player.downloadsFolder = [&] { return downloads.path().string(); };
        // The file is never created; the list entry alone is enough for the expected choice.
        if (c.hasCopy) rig.player.localCopies.byVideoId["choiceVid01"] = (downloads / "C [choiceVid01].mp4").string();
        rig.player.isOnline = c.online;
        rig.player.prefersLocalCopies = c.prefersLocal;
        int nothingToPlay = 0;
        rig.player.onNothingToPlay = [&](const ChannelStatus&) { ++nothingToPlay; };
        const ChannelStatus row =
            c.live ? liveForTenMinutes("alpha", "choiceVid01") : finishedUpload("alpha", "choiceVid01");

        const std::string expected = c.expected;
        // localPlayback answers the same question for a window switching videos, without opening
        // one.
        EXPECT_EQ(rig.player.localPlayback(row.snapshot).has_value(), expected == "copy") << "a switching window";
        rig.player.open(row, PipOpenTrace::Source::tray);
        PipSession* session = rig.player.session("choiceVid01");
        EXPECT_EQ(session != nullptr, expected != "nothing") << "a new window";
        // With nothing to play no window opens and onNothingToPlay is called exactly once.
        EXPECT_EQ(nothingToPlay, expected == "nothing" ? 1 : 0);
        if (session) {
            EXPECT_EQ(session->isLocal(), expected == "copy");
        }
    }
}

// What the windows alone kept goes when the last one is closed with its
// close button: the stills under their loading videos, and the memory they
// freed, handed back at once and again once the engine has let go of the
// page. A window still open keeps both.
TEST(PlayerController, TheLastWindowsCloseGivesBackWhatTheWindowsKept) {
    FakeViewsController rig;
    int released = 0;
    rig.player.releaseMemory = [&released] { ++released; };
    // Answers at once with a plain picture, so the stills are loaded without the network.
    rig.player.shared().stills.load = [](const std::string&, QObject*, std::function<void(QImage)> done) {
        QImage picture(480, 360, QImage::Format_RGB32);
        picture.fill(QColor(90, 120, 160));
        done(picture);
    };
    const auto withStill = [](const std::string& videoId) {
        ChannelStatus row = playerRow("chan" + videoId, videoId);
        // A thumbnail gives the window a still to show over its loading video.
        row.snapshot.thumbnailURL = "https://i.ytimg.com/vi/" + videoId + "/hqdefault_live.jpg";
        return row;
    };
    // Each window with the clocks it made, which go with it.
    struct Opened {
        QPointer<PipSession> session;
        std::vector<FakeScheduler*> clocks;
    };
    const auto open = [&](const std::string& videoId) {
        const std::size_t before = rig.clocks.size();
        Opened opened{&rig.open(withStill(videoId)), {}};
        // The clocks this open made move to the window's Opened and out of rig.clocks, so
        // rig.advance never moves a clock that went with a closed window.
        opened.clocks.assign(rig.clocks.begin() + static_cast<std::ptrdiff_t>(before), rig.clocks.end());
        rig.clocks.resize(before);
        // Laid out as on screen: it covers its loading video with its still.
        opened.session->children()->relayout(false);
        return opened;
    };
    Opened first = open("stillsVid01");
    Opened second = open("stillsVid02");
    // Both stills must be loaded before anything closes, or the count below would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return rig.player.shared().stills.count() == 2; }));

    const auto closeWithItsButton = [](Opened& window) {
        QCoreApplication::processEvents();
        window.session->chrome()->button(PipChromeBar::Button::close)->click();
        // Moving only this window's clocks runs its close timers.
        for (FakeScheduler* clock : window.clocks) clock->advance(1);
        // The QPointer turns null once the session is deleted.
        return waitUntil([&] { return window.session.isNull(); });
    };
    ASSERT_TRUE(closeWithItsButton(first));
    // With one window open the stills stay and no memory is released.
    EXPECT_EQ(rig.player.shared().stills.count(), 2u) << "a window is still open";
    EXPECT_EQ(released, 0);

    ASSERT_TRUE(closeWithItsButton(second));
    EXPECT_EQ(rig.player.shared().stills.count(), 0u);
    EXPECT_EQ(released, 1);
    // Half a second short of releaseAgainSeconds, the second release has not come; the last half
    // second brings it.
    rig.advance(PlayerController::releaseAgainSeconds - 0.5);
    EXPECT_EQ(released, 1);
    rig.advance(0.5);
    EXPECT_EQ(released, 2) << "once more after the engine let go of the page";
}

// A window the user silenced and closed comes back silent, its mute badge up
// before the page has said a word.
TEST(PlayerController, AWindowReopenedSilentShowsItsMuteBadgeAtOnce) {
    FakeViewsController rig;
    QPointer<PipSession> first = &rig.open(playerRow("alpha", "silentWind1"));
    rig.advance(6);  // past the reveal and its ramp
    PlayerWindow& window = *first->window();
    const QPointF at(40, 60);
    // A downward wheel flick large enough to take the volume to zero, which the assertion below
    // checks.
    QWheelEvent flick(at, window.mapToGlobal(at), QPoint(0, -2000), QPoint(0, -2400), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &flick);
    ASSERT_EQ(first->reports().volume, 0);
    QCoreApplication::processEvents();
    first->chrome()->button(PipChromeBar::Button::close)->click();
    // One second lets the close finish before the window is waited on.
    rig.advance(1);
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));

    // The same channel and video; its volume must be zero, with the badge shown, before any page
    // report.
    PipSession& again = rig.open(playerRow("alpha", "silentWind1"));
    EXPECT_EQ(again.reports().volume, 0);
    auto* badge = again.window()->findChild<PipOverlayButton*>(QStringLiteral("player.muteBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isHidden());
}

}  // namespace
}  // namespace telvane::test

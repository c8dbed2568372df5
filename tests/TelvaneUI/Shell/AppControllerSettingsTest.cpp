/*
 * Tests how the controller saves and applies settings edits. Each edit goes through `edit`, which
 * mimics the settings window and makes the controller set a single-shot write timer in
 * `syncedState.pendingSettingsWrite`. The tests then check when settings.json is actually written:
 * after the delay, at quit, or when the settings window closes. They also check what is recorded
 * in `settingsOnDisk` and `appliedSettings`, and how a record written by someone else or a failed
 * write is handled. The last two tests cover how the player reads the downloads folder and the
 * prefer-downloaded-copies setting.
 */
#include "ControllerFixture.h"

#include <sys/stat.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "TelvaneCore/Saves/SaveFeature.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Store/JSONStateStore.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Player/PlayerController.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

struct ControllerSettings : ControllerFixture {
    // An edit as the settings window makes it.
    void edit(const std::function<void(AppSettings&)>& change) {
        // Works on a copy: change it, store it back, then signal `settingsChanged`. That signal
        // schedules the delayed write and decides whether the running parts get the new values.
        AppSettings settings = controller->model.settings();
        change(settings);
        controller->model.setSettings(settings);
        controller->settingsChanged();
    }

    // Returns true once the controller has cleared its pending-write timer, meaning the delayed
    // write has run. Returns false if `spinUntil` gives up first.
    bool waitForPendingWrite() {
        return spinUntil([&] { return controller->syncedState.pendingSettingsWrite == nullptr; });
    }

    // Reads through a fresh SettingsStore, so the test sees what a new launch would load rather
    // than the controller's cached copy.
    std::optional<AppSettings> settingsFile() const { return SettingsStore(state()).readSettings(clock).settings; }

    // A new file replaces the old one on every write, so its inode tells writes apart.
    std::optional<ino_t> inode() const {
        struct stat st {};
        // No file yet, for example before the first write, gives nullopt rather than a stale
        // inode.
        if (::stat((dir / "settings.json").c_str(), &st) != 0) return std::nullopt;
        return st.st_ino;
    }

    // Counts every message in the category that contains the fragment anywhere, so a line logged
    // twice counts as two.
    long linesOn(std::string_view category, std::string_view fragment) const {
        const auto lines = log.messages(category);
        return std::ranges::count_if(lines,
                                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
};

TEST_F(ControllerSettings, ABurstOfEditsWritesOnceAfterTheLastDelay) {
    started();
    ASSERT_FALSE(hasState("settings.json"));

    QPointer<QTimer> previous;
    // Four edits with no event-loop spin between them, so each one lands well inside the 400 ms
    // delay of the one before it.
    for (const char* text : {"L", "Li", "Liv", "Live: {name}"}) {
        edit([&](AppSettings& s) { s.tweetTemplate = text; });
        QTimer* pending = controller->syncedState.pendingSettingsWrite;
        ASSERT_NE(pending, nullptr);
        EXPECT_TRUE(pending->isActive());
        EXPECT_TRUE(pending->isSingleShot());
        EXPECT_EQ(pending->interval(), 400);
        // The new edit stopped the write the last one had scheduled.
        if (previous) {
            // `previous` is a QPointer and goes null if the old timer was deleted, so this check
            // runs only while the old timer still exists.
            EXPECT_NE(previous.data(), pending);
            EXPECT_FALSE(previous->isActive());
        }
        previous = pending;
        EXPECT_FALSE(hasState("settings.json"));
    }

    ASSERT_TRUE(waitForPendingWrite());
    ASSERT_TRUE(hasState("settings.json"));
    EXPECT_EQ(settingsFile()->tweetTemplate, "Live: {name}");
    // After the single write, the on-disk record and the applied record both match the model.
    EXPECT_EQ(controller->syncedState.settingsOnDisk, controller->model.settings());
    EXPECT_EQ(controller->syncedState.appliedSettings, controller->model.settings());
    const auto written = inode();
    // 600 ms is longer than the 400 ms delay. An unchanged inode afterwards shows that no second
    // write replaced the file.
    spinFor(600);
    EXPECT_EQ(inode(), written);
}

// Nothing running keeps the post templates or the downloads folder, so an
// edit of those alone leaves the running parts as they were.
TEST_F(ControllerSettings, OnlyEditsBeyondTheTextFieldsAreAppliedToTheRunningParts) {
    struct Case {
        const char* name;
        std::function<void(AppSettings&)> change;
        // Whether the edit should reach the running parts, which the test sees through the
        // player's corner and `appliedSettings`.
        bool applied;
    };
    const Case cases[] = {
        {"post template", [](AppSettings& s) { s.tweetTemplate = "now {name}"; }, false},
        {"history template", [](AppSettings& s) { s.historyTweetTemplate = "saw {title}"; }, false},
        {"downloads folder", [](AppSettings& s) { s.downloadsPath = "/tmp"; }, false},
        {"all three",
         [](AppSettings& s) {
             s.tweetTemplate = "now {name}";
             s.historyTweetTemplate = "saw {title}";
             s.downloadsPath = "/tmp";
         },
         false},
        {"template and a player value",
         [](AppSettings& s) {
             s.tweetTemplate = "now {name}";
             s.showPlaybackStats = true;
         },
         true},
        {"no change", [](AppSettings&) {}, true},
    };
    started();
    const AppSettings original = controller->model.settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the original settings, already applied, so `appliedSettings`
        // equals `original` before the edit.
        controller->model.setSettings(original);
        controller->applyRuntimeSettings();
        controller->player.corner = ScreenCorner::bottomLeft;  // only an application puts it back

        edit(c.change);

        // An applied edit puts the corner back from the settings (topRight here). An edit left
        // unapplied leaves the bottomLeft set just above.
        EXPECT_EQ(controller->player.corner, c.applied ? ScreenCorner::topRight : ScreenCorner::bottomLeft);
        EXPECT_EQ(controller->syncedState.appliedSettings, c.applied ? controller->model.settings() : original);
        // Every case schedules a write, including "no change". Whether anything actually differs
        // from the disk is decided when the write runs.
        EXPECT_NE(controller->syncedState.pendingSettingsWrite, nullptr);
    }
}

TEST_F(ControllerSettings, AnEditEqualToTheFileOnDiskWritesNothing) {
    started();
    edit([](AppSettings& s) { s.upcomingReminderMinutes = 15; });
    ASSERT_TRUE(waitForPendingWrite());
    ASSERT_TRUE(hasState("settings.json"));
    // A successful write hands the reminder lead to the watcher.
    EXPECT_EQ(controller->watcher->state().reminderLeadSeconds, 900);
    const auto written = inode();
    const std::string bytes = readState("settings.json");

    // Two edits that cancel out: by the time the delay ends, the model equals what was written, so
    // nothing new reaches the disk.
    edit([](AppSettings& s) { s.toastCorner = ScreenCorner::bottomLeft; });
    edit([](AppSettings& s) { s.toastCorner = ScreenCorner::topRight; });
    // Moved by hand so the check below can see that the settings were applied once more.
    controller->player.corner = ScreenCorner::bottomRight;
    ASSERT_TRUE(waitForPendingWrite());
    // Applied again, but not written.
    EXPECT_EQ(controller->player.corner, ScreenCorner::topRight);
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(readState("settings.json"), bytes);
}

TEST_F(ControllerSettings, QuittingRightAfterAnEditWritesDuringTheQuit) {
    started();
    edit([](AppSettings& s) { s.toastCorner = ScreenCorner::bottomLeft; });
    ASSERT_FALSE(hasState("settings.json"));
    // No event loop runs between the edit and the quit, so the quit itself must perform the
    // pending write.
    controller->quitApp();
    EXPECT_EQ(controller->syncedState.pendingSettingsWrite, nullptr);
    ASSERT_TRUE(hasState("settings.json"));
    EXPECT_EQ(settingsFile()->toastCorner, ScreenCorner::bottomLeft);
}

TEST_F(ControllerSettings, ClosingTheSettingsWindowWritesAtOnce) {
    started();
    controller->openSettingsWindow();
    ASSERT_TRUE(controller->settingsWindow);
    edit([](AppSettings& s) { s.toastCorner = ScreenCorner::bottomLeft; });
    QPointer<QTimer> pending = controller->syncedState.pendingSettingsWrite;
    ASSERT_TRUE(pending);

    controller->closeSettingsWindow();
    EXPECT_FALSE(controller->settingsWindow);
    EXPECT_EQ(controller->syncedState.pendingSettingsWrite, nullptr);
    // The old timer is either deleted (the QPointer goes null) or stopped; both are accepted.
    EXPECT_TRUE(!pending || !pending->isActive());
    // Queued, not timed: delivering the posted work writes the file.
    EXPECT_FALSE(hasState("settings.json"));
    // Delivering the posted events runs the queued write without waiting for any timer.
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(hasState("settings.json"));
    EXPECT_EQ(settingsFile()->toastCorner, ScreenCorner::bottomLeft);
}

TEST_F(ControllerSettings, TheChatColumnsViewIsStoredAndTheSameViewIsIgnored) {
    // A different view is set first, so the check below can see that the start replaced it.
    ChatWindow::preferredView = ChatView::top;
    started();
    ASSERT_EQ(controller->model.settings().chatView, ChatView::live);
    // Applying the settings hands every chat the viewer's view.
    EXPECT_EQ(ChatWindow::preferredView, ChatView::live);
    ASSERT_TRUE(ChatWindow::onViewChosen);

    // Choosing the view the settings already hold schedules no write.
    ChatWindow::onViewChosen(ChatView::live);
    EXPECT_EQ(controller->syncedState.pendingSettingsWrite, nullptr);

    ChatWindow::onViewChosen(ChatView::top);
    EXPECT_EQ(controller->model.settings().chatView, ChatView::top);
    ASSERT_NE(controller->syncedState.pendingSettingsWrite, nullptr);
    EXPECT_FALSE(hasState("settings.json"));
    ASSERT_TRUE(waitForPendingWrite());
    EXPECT_EQ(settingsFile()->chatView, ChatView::top);

    const auto written = inode();
    // Calling the controller slot directly with the stored view also does nothing; the file is not
    // replaced.
    controller->chatViewChanged(ChatView::top);
    EXPECT_EQ(controller->syncedState.pendingSettingsWrite, nullptr);
    EXPECT_EQ(inode(), written);
}

TEST_F(ControllerSettings, AnEditOverAnUnadoptedRecordGivesWayToIt) {
    started();
    AppSettings theirs = AppSettings::defaults();
    theirs.toastCorner = ScreenCorner::bottomRight;
    const std::string bytes = encodeStateJSON(theirs, /*pretty=*/false);
    // Lands on disk; the event loop does not run before the write.
    writeState("settings.json", bytes);
    AppSettings mine = controller->model.settings();
    mine.toastCorner = ScreenCorner::bottomLeft;
    controller->model.setSettings(mine);
    controller->applySettings();

    EXPECT_EQ(linesOn("store", "settings.json changed under us \u2014 adopting before writing over it"), 1);
    EXPECT_EQ(linesOn("store", "changed inside the write"), 0);
    // The other record wins: the model, the player and the file all take `theirs`, and `mine` is
    // dropped.
    EXPECT_EQ(controller->model.settings(), theirs);
    EXPECT_EQ(controller->player.corner, ScreenCorner::bottomRight);
    EXPECT_EQ(readState("settings.json"), bytes);
}

// A link into a folder that does not exist: the store's own checks pass
// and the write itself fails, as on a full or vanished disk.
TEST_F(ControllerSettings, AFailedWriteKeepsTheEditAndWritesItAgainLater) {
    enum class Retry { nextEdit, quit };
    for (const Retry retry : {Retry::nextEdit, Retry::quit}) {
        SCOPED_TRACE(retry == Retry::nextEdit ? "next edit" : "quit");
        log.clear();
        fs::remove(dir / "settings.json");
        // A dangling link: settings.json points into a `gone` folder that was never created.
        fs::create_symlink(dir / "gone" / "settings.json", dir / "settings.json");
        // A new controller starts over the broken link in each pass, so each pass begins with no
        // write failures.
        startAnother();
        const long failuresBefore = Persist::failureCount("settings.json");

        edit([](AppSettings& s) { s.toastCorner = ScreenCorner::bottomLeft; });
        ASSERT_TRUE(waitForPendingWrite());
        EXPECT_TRUE(controller->syncedState.settingsWriteFailed);
        EXPECT_EQ(controller->syncedState.settingsWriteFailures, 1);
        EXPECT_EQ(Persist::failureCount("settings.json"), failuresBefore + 1);
        // Nothing is known to be on disk after the failure, while the edit stays in the model and
        // in the player.
        EXPECT_EQ(controller->syncedState.settingsOnDisk, std::nullopt);
        EXPECT_EQ(controller->model.settings().toastCorner, ScreenCorner::bottomLeft);
        EXPECT_EQ(controller->player.corner, ScreenCorner::bottomLeft);
        EXPECT_EQ(linesOn("store", "settings kept in memory after a failed write"), 1);
        // The disk said no, not the store's guard.
        EXPECT_EQ(linesOn("store", "settings.json write failed (1 in a row): settings.json: No such file"), 1);
        EXPECT_EQ(linesOn("store", "changed inside the write"), 0);

        // With the link gone, the next write creates a regular file.
        fs::remove(dir / "settings.json");  // the disk is back
        if (retry == Retry::nextEdit) {
            edit([](AppSettings& s) { s.showPlaybackStats = true; });
            ASSERT_TRUE(waitForPendingWrite());
            EXPECT_FALSE(controller->syncedState.settingsWriteFailed);
            EXPECT_EQ(controller->syncedState.settingsOnDisk, controller->model.settings());
            // A successful write resets the shared failure count for this file to zero.
            EXPECT_EQ(Persist::failureCount("settings.json"), 0);
        } else {
            // No new edit: the shutdown must write the edit that was kept after the failure.
            controller->shutDown();
        }
        ASSERT_TRUE(hasState("settings.json"));
        const auto onDisk = settingsFile();
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->toastCorner, ScreenCorner::bottomLeft);
        // Only the next-edit path made the second change.
        EXPECT_EQ(onDisk->showPlaybackStats, retry == Retry::nextEdit);
        // Each pass shuts its controller down before the next one starts another.
        controller->shutDown();
    }
}

// Another writer's record lands between the adoption before the write and
// the write itself; the write is refused and that record adopted.
TEST_F(ControllerSettings, AWriteRefusedForAnotherWritersFileAdoptsTheirRecord) {
    // A roster plus a default settings file on disk, so the controller starts out knowing what was
    // written.
    writeRoster({channel("first")});
    ASSERT_TRUE(SettingsStore(state()).save(AppSettings::defaults()));
    started();
    const long failuresBefore = Persist::failureCount("settings.json");

    // The other machine empties the settings and adds a channel; while that
    // is adopted, a third record lands.
    writeState("settings.json", "\n");
    writeRoster({channel("first"), channel("second")});
    AppSettings third = AppSettings::defaults();
    third.toastCorner = ScreenCorner::bottomRight;
    bool landed = false;
    // `rosterChanged` fires while the other machine's roster is being adopted. The handler saves
    // `third` once, landing between that adoption and the controller's own write.
    QObject::connect(&controller->model, &AppModel::rosterChanged, controller.get(), [&] {
        if (landed) return;
        landed = true;
        ASSERT_TRUE(SettingsStore(state()).save(third));
    });

    AppSettings mine = controller->model.settings();
    mine.toastCorner = ScreenCorner::bottomLeft;
    controller->model.setSettings(mine);
    controller->applySettings();

    ASSERT_TRUE(landed);
    EXPECT_EQ(linesOn("store", "settings.json changed under us \u2014 adopting before writing over it"), 1);
    EXPECT_EQ(linesOn("store", "settings.json changed inside the write \u2014 keeping the other machine's copy"), 1);
    EXPECT_EQ(controller->model.settings(), third);
    EXPECT_EQ(controller->syncedState.settingsOnDisk, third);
    EXPECT_EQ(controller->player.corner, ScreenCorner::bottomRight);
    EXPECT_EQ(settingsFile(), third);
    // A refused write counts as neither a controller failure nor a store failure.
    EXPECT_FALSE(controller->syncedState.settingsWriteFailed);
    EXPECT_EQ(controller->syncedState.settingsWriteFailures, 0);
    EXPECT_EQ(Persist::failureCount("settings.json"), failuresBefore);
}

// The save folder is read at each playback of a saved copy, not once at start.
TEST_F(ControllerSettings, ASavedCopyPlaysFromTheFolderTheSettingNamesAtItsOpen) {
    started();
    const test::TempDir downloads;
    const fs::path first = downloads / "first";
    const fs::path second = downloads / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    PlayerController& player = controller->player;
    // The fixture starts online; going offline makes the player open saved copies.
    player.isOnline = false;  // copies are played instead of the site while offline
    const auto savedRow = [&](const std::string& videoId) {
        // Each copy lies in `first` whatever the setting says; the session records the folder
        // named by the setting at the moment of opening.
        player.localCopies.byVideoId[videoId] = (first / ("Saved [" + videoId + "].mp4")).string();
        LiveSnapshot snapshot;
        snapshot.videoId = videoId;
        return ChannelStatus(FollowedChannel("someone"), snapshot, StreamPhase::ended, 60, std::nullopt);
    };

    edit([&](AppSettings& s) { s.downloadsPath = first.string(); });
    controller->openPlayer(savedRow("savedFirst1"), PipOpenTrace::Source::tray);
    // The folder changes between the two opens, so the two sessions must record different folders.
    edit([&](AppSettings& s) { s.downloadsPath = second.string(); });
    controller->openPlayer(savedRow("savedSecond"), PipOpenTrace::Source::tray);

    ASSERT_NE(player.session("savedFirst1"), nullptr);
    ASSERT_NE(player.session("savedSecond"), nullptr);
    EXPECT_EQ(player.session("savedFirst1")->state().local()->downloadsFolder, first.string());
    EXPECT_EQ(player.session("savedSecond")->state().local()->downloadsFolder, second.string());
}

// Saving is switched off in this build, yet copies saved earlier lie in the
// folder: "Prefer downloaded copies" alone decides whether one plays instead
// of the stream while online.
TEST_F(ControllerSettings, PreferDownloadedCopiesDecidesWhatThePlayerOpens) {
    // Checked at compile time: the test only builds when saving is switched off.
    static_assert(!SaveFeature::isEnabled, "this is the case of saving switched off");
    started();
    const test::TempDir downloads;
    PlayerController& player = controller->player;
    ASSERT_TRUE(player.isOnline);
    EXPECT_TRUE(player.prefersLocalCopies) << "on by default";
    const struct {
        bool prefers;
        const char* videoId;
    } cases[] = {{false, "preferOff01"}, {true, "preferOn001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.videoId);
        edit([&](AppSettings& s) { s.prefersDownloadedCopies = c.prefers; });
        EXPECT_EQ(player.prefersLocalCopies, c.prefers);
        // A copy is registered for each video, so the choice between stream and copy rests on the
        // setting alone.
        player.localCopies.byVideoId[c.videoId] = (downloads / (std::string("Saved [") + c.videoId + "].mp4")).string();
        LiveSnapshot snapshot;
        snapshot.videoId = c.videoId;
        controller->openPlayer(
            ChannelStatus(FollowedChannel("someone"), snapshot, StreamPhase::ended, 60, std::nullopt),
            PipOpenTrace::Source::tray);
        ASSERT_NE(player.session(c.videoId), nullptr);
        // The session is local exactly when the setting prefers downloaded copies.
        EXPECT_EQ(player.session(c.videoId)->isLocal(), c.prefers);
    }
}

}  // namespace

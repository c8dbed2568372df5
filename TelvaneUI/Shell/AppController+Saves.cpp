// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <QDir>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "TelvaneCore/Saves/ProcessDownloadRunner.h"
#include "TelvaneCore/Saves/SaveFeature.h"
#include "TelvaneCore/Saves/SaveRetention.h"
#include "TelvaneCore/Saves/SaveSweep.h"
#include "TelvaneCore/Saves/SavesFolder.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Shell/SavedCopies.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Saves/FileManager.h"
#include "TelvaneUI/Saves/SavedVideosWindow.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Changes on disk come in bursts (a save renames, a copy writes): one scan
// after they settle.
constexpr int folderSettleMs = 500;
// The reason written to the log when the user trashes a row.
constexpr std::string_view rowReason = "saved videos";
// The reason logged for each file trashed by trashWatchedSaves.
constexpr std::string_view watchedReason = "trash watched";

// A file the Trash may take: a plain file (never a link) inside the folder.
bool isSavedFile(const std::string& path, const std::string& folder) {
    struct stat facts {};
    // lstat does not follow links, so a symlink is not S_ISREG and is refused here.
    if (::lstat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return false;
    // The path must also be accepted by LocalCopies::revealable against the folder.
    return LocalCopies::revealable(path, folder).has_value();
}

}  // namespace

// Recomputed on every call from the setting, the home folder and the system download location, so
// a settings change takes effect at once.
std::string AppController::downloadsFolder() const {
    return YtDlp::folder(model.settings().downloadsPath, toStdString(QDir::homePath()),
                         toStdString(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)));
}

void AppController::startSaves() {
    // The downloader lives for the controller; with the feature off no save
    // starts, and no tool is looked for.
    downloader = std::make_unique<Downloader>(std::make_shared<ProcessDownloadRunner>(), clock_, environment_.origins);
    // Defaults are filled in only where nothing was set before startSaves, so a substitute
    // assigned earlier stays.
    if (!showInFileManager) showInFileManager = FileManager::showItem;
    if (!openInFileManager) openInFileManager = FileManager::openFolder;
    std::weak_ptr<AppController> weak = weak_from_this();
    bag.push_back(connect(&model, &AppModel::settingsChanged, this, [weak] {
        auto self = weak.lock();
        // Only a change that moves the downloads folder causes a rewatch. Any other settings
        // change stops here.
        if (!self || self->didShutDown || self->downloadsFolder() == self->watchedSavesFolder) return;
        self->watchSavesFolder();
        self->refreshLocalCopies();
        // Rows are reread only while the saved-videos window exists.
        if (self->savedVideosWindow) self->readSaveRows();
    }));
    watchSavesFolder();
    refreshLocalCopies();
    saveSweepTimer = new QTimer(this);
    // sweepInterval is in seconds and is converted to milliseconds for the repeating timer.
    saveSweepTimer->setInterval(std::chrono::milliseconds(static_cast<int>(SaveRetention::sweepInterval * 1000)));
    connect(saveSweepTimer, &QTimer::timeout, this, [weak] {
        if (auto self = weak.lock()) self->sweepSaves();
    });
    saveSweepTimer->start();
    // The first sweep once the event loop runs, so a program that is never
    // up for an hour still keeps its promise.
    QTimer::singleShot(0, this, [weak] {
        if (auto self = weak.lock(); self && !self->didShutDown) self->sweepSaves();
    });
}

void AppController::stopSaves() {
    if (saveSweepTimer) {
        saveSweepTimer->stop();
        saveSweepTimer->deleteLater();
        saveSweepTimer = nullptr;
    }
    // The old watcher is deleted outright, so it sends no more directoryChanged signals.
    delete savesFolderWatch;
    savesFolderWatch = nullptr;
    if (downloader) downloader->cancelAll();
    // A window still on screen is left alone; only a hidden one is torn down.
    if (auto* window = qobject_cast<SavedVideosWindow*>(savedVideosWindow.data()); window && !window->isVisible())
        window->tearDown();
}

void AppController::watchSavesFolder() {
    // Records the folder now watched, which the settingsChanged handler compares against.
    watchedSavesFolder = downloadsFolder();
    delete savesFolderWatch;
    // A fresh watcher on every call, so uploader subfolders created since the last call get picked
    // up.
    savesFolderWatch = new QFileSystemWatcher(this);
    // The settle timer is created once and shared by every rebuilt watcher.
    if (!savesFolderSettle) {
        savesFolderSettle = new QTimer(this);
        savesFolderSettle->setSingleShot(true);
        savesFolderSettle->setInterval(folderSettleMs);
        std::weak_ptr<AppController> weak = weak_from_this();
        connect(savesFolderSettle, &QTimer::timeout, this, [weak] {
            auto self = weak.lock();
            if (!self || self->didShutDown) return;
            // New uploader folders join the watch.
            self->watchSavesFolder();
            // Runs at most once per burst, as the timer fires only after changes stop for
            // folderSettleMs.
            self->refreshLocalCopies();
            if (self->savedVideosWindow) self->readSaveRows();
        });
    }
    const QDir folder(toQString(watchedSavesFolder));
    QStringList paths;
    if (folder.exists()) {
        paths << folder.absolutePath();
        // Only one level of subfolders is watched.
        for (const QString& sub : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            paths << folder.absoluteFilePath(sub);
    } else if (QDir parent = folder; parent.cdUp()) {
        // The folder comes with the first save: its parent tells when.
        paths << parent.absolutePath();
    }
    // When neither the folder nor its parent exists, nothing is watched.
    if (!paths.isEmpty()) savesFolderWatch->addPaths(paths);
    // Each change restarts the single-shot timer. For example, changes at 0, 200 and 400 ms
    // produce a single scan at 900 ms.
    connect(savesFolderWatch, &QFileSystemWatcher::directoryChanged, savesFolderSettle, qOverload<>(&QTimer::start));
}

void AppController::refreshSaves() {
    readSaveRows();
    refreshLocalCopies();
}

void AppController::readSaveRows() {
    const std::string folder = downloadsFolder();
    // The folder and seen dates are captured on the GUI thread before the scan goes off it.
    const auto seenAt = SaveRetention::seenDates(model.seen);
    runOffMain(
        weak_from_this(), [folder] { return SavesFolder::scan(folder).value_or(std::vector<FileFacts>{}); },
        [folder, seenAt](AppController& self, std::vector<FileFacts> files) {
            // Refreshes are not ordered: the last to finish sets the rows.
            self.model.setSaves(SavedFiles::rows(files, seenAt, folder));
            emit self.savesRefreshed();
        });
}

void AppController::refreshLocalCopies() {
    const std::string folder = downloadsFolder();
    // Each request takes a new number. If requests 3 and 4 are out and 3 answers last,
    // adoptLocalCopies drops it.
    const std::uint64_t generation = ++localCopiesGeneration;
    runOffMain(
        weak_from_this(), [folder] { return SavedCopies::read(folder); },
        [generation](AppController& self, LocalCopies index) { self.adoptLocalCopies(std::move(index), generation); });
}

void AppController::adoptLocalCopies(LocalCopies index, std::uint64_t generation) {
    // Only the newest request's answer counts.
    if (generation != localCopiesGeneration || didShutDown) return;
    const auto ids = index.videoIds();
    // The same index goes to both the controller and the player.
    localCopies = index;
    player.localCopies = index;
    recordRecentSaves(index);
    // Checked again after recordRecentSaves, so a request started in the meantime publishes its
    // own ids instead of these.
    if (generation != localCopiesGeneration) return;
    // The model is set only when the id set actually differs.
    if (model.localCopies() != ids) model.setLocalCopies(ids);
    emit localCopiesAdopted();
}

void AppController::recordRecentSaves(const LocalCopies& index) {
    const auto entries =
        SavedCopies::recentSaveEntries(index, model.history(), model.menu().rows, now(), downloadsFolder());
    // History is written only when there are new entries.
    if (!entries.empty()) saveHistory(entries);
}

std::optional<TrashedSave> AppController::trashSave(const std::string& path, std::string_view reason) {
    // Only the downloads folder's own files: a path from elsewhere, or a
    // link, is never moved.
    if (!isSavedFile(path, downloadsFolder())) {
        // The path is wrapped in privateValue, as in every log line here.
        TelLog::store().error("save: could not trash {} — not a file in the downloads folder", privateValue(path));
        return std::nullopt;
    }
    // trash yields where the file went, or an error with a description.
    auto moved = saveTrashing.trash(path);
    if (!moved) {
        TelLog::store().error("save: could not trash {} — {}", privateValue(path),
                              privateValue(moved.error().description));
        return std::nullopt;
    }
    TelLog::store().notice("save: trashed ({}) {}", reason, privateValue(path));
    // inTrash comes from the move and may be empty; trashSavedFile then withholds the undo offer.
    return TrashedSave{path, *moved};
}

void AppController::refreshAfterSavesChange() {
    std::weak_ptr<AppController> weak = weak_from_this();
    // The row read is queued for a later event-loop turn, while the local-copies read starts at
    // once.
    QMetaObject::invokeMethod(
        this,
        [weak] {
            if (auto self = weak.lock()) self->readSaveRows();
        },
        Qt::QueuedConnection);
    refreshLocalCopies();
}

void AppController::trashSavedFile(const std::string& path) {
    auto trashed = trashSave(path, rowReason);
    if (!trashed) return;
    if (trashed->inTrash) {
        // Only the most recent trash can be undone; a new one replaces it.
        lastTrashedSave = std::move(trashed);
        model.setUndoableTrash(SavedFiles::title(path));
    } else {
        // Nothing to put back from: the offer would do nothing. The file
        // manager's Trash can still restore it.
        lastTrashedSave.reset();
        model.setUndoableTrash(std::nullopt);
        TelLog::store().notice("save: the Trash gave no place for {}; it can be restored from the Trash",
                               privateValue(path));
    }
    refreshAfterSavesChange();
}

void AppController::undoLastTrash() {
    // Taken and cleared before the restore, so a second undo finds nothing.
    const auto trashed = std::exchange(lastTrashedSave, std::nullopt);
    model.setUndoableTrash(std::nullopt);
    if (!trashed || !trashed->inTrash) return;
    if (auto restored = saveTrashing.restore(*trashed->inTrash, trashed->original); restored) {
        TelLog::store().notice("save: restored from Trash {}", privateValue(trashed->original));
    } else {
        TelLog::store().error("save: could not restore {} — {}", privateValue(trashed->original),
                              privateValue(restored.error().description));
    }
    refreshAfterSavesChange();
}

void AppController::trashWatchedSaves() {
    const auto watched = SavedFiles::watched(model.saves());
    if (watched.empty()) return;
    // A file that cannot be trashed is logged inside trashSave and skipped; the rest still go.
    for (const auto& row : watched) (void)trashSave(row.path, watchedReason);
    refreshAfterSavesChange();
}

void AppController::sweepSaves() {
    const std::string folder = downloadsFolder();
    const auto seenAt = SaveRetention::seenDates(model.seen);
    // The retention setting, read on the GUI thread before the scan.
    const long days = model.settings().saveRetentionDays;
    const Date at = now();
    std::set<std::string> active;
    for (const auto& [videoId, state] : model.downloads()) {
        // Videos whose download is still running are passed to SaveSweep::due as the active set.
        if (state.isRunning()) active.insert(videoId);
    }
    runOffMain(
        weak_from_this(), [folder] { return SavesFolder::scan(folder); },
        [folder, seenAt, days, at, active](AppController& self, std::optional<std::vector<FileFacts>> files) {
            // A failed scan, or a shutdown during the scan, trashes nothing.
            if (!files || self.didShutDown) return;
            const auto due = SaveSweep::due(*files, seenAt, folder, at, days, active);
            if (due.empty()) return;
            // Each item is trashed with its own reason from the sweep.
            for (const auto& item : due) (void)self.trashSave(item.path, item.reason);
            self.refreshAfterSavesChange();
        });
}

void AppController::revealSavedFile(const std::string& path) {
    // Only a path that LocalCopies::revealTarget accepts against the folder is shown.
    if (const auto target = LocalCopies::revealTarget(path, downloadsFolder())) showInFileManager(target->string());
}

void AppController::revealDownloadsFolder() {
    const std::string folder = downloadsFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // a folder that cannot be made still opens what there is
    openInFileManager(folder);
}

void AppController::playSavedFile(const std::string& path) {
    const std::string folder = downloadsFolder();
    const auto videoId = LocalCopies::videoId(path);
    // The file name must yield a video id, and the path must be a plain file inside the folder.
    if (!videoId || !isSavedFile(path, folder)) return;
    std::optional<ChannelStatus> row;
    // A menu row with a stream of this id is used first, focused on that stream.
    for (const ChannelStatus& status : model.menu().rows) {
        const auto stream =
            std::ranges::find_if(status.streams, [&](const LiveSnapshot& s) { return s.videoId == videoId; });
        if (stream != status.streams.end()) {
            row = status.focusing(*stream, now());
            break;
        }
    }
    // With no such row, a minimal ended row is built from the file. It takes the title, and the
    // uploader folder as the channel title when there is one.
    if (!row) {
        LiveSnapshot snapshot;
        snapshot.videoId = videoId;
        snapshot.title = LocalCopies::title(path);
        const std::string uploader = LocalCopies::uploader(path, folder);
        if (!uploader.empty()) snapshot.channelTitle = uploader;
        row = ChannelStatus(FollowedChannel("", std::nullopt, snapshot.channelTitle), snapshot, StreamPhase::ended, 0,
                            std::nullopt);
    }
    // This file, whatever the player's choice would be: the user picked it.
    const LocalCopies kept = player.localCopies;
    // The player's copies and preference are swapped for this one open, so this exact file plays.
    const bool prefers = std::exchange(player.prefersLocalCopies, true);
    player.localCopies.byVideoId[*videoId] = path;
    openPlayer(*row, PipOpenTrace::Source::tray);
    // Both are put back right after openPlayer, so the override never outlasts this call.
    player.localCopies = kept;
    player.prefersLocalCopies = prefers;
}

void AppController::showSavedVideos() {
    // The tray is hidden before the window comes up.
    hideTray();
    auto* window = qobject_cast<SavedVideosWindow*>(savedVideosWindow.data());
    // The window is created once and reused until its close callback clears it.
    if (!window) {
        std::weak_ptr<AppController> weak = weak_from_this();
        window = new SavedVideosWindow(model, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // On close, the undo offer goes, the window is deleted later, and its entry leaves the
            // set of open app windows.
            self->lastTrashedSave.reset();
            self->model.setUndoableTrash(std::nullopt);
            if (self->savedVideosWindow) self->savedVideosWindow->deleteLater();
            self->savedVideosWindow = nullptr;
            AppActivation::shared().openAppWindows.erase(AppWindow::savedVideos);
            AppActivation::shared().recompute();
        });
        savedVideosWindow = window;
    }
    // A controller over a substitute state folder (a preview) leaves the
    // application's role alone.
    if (!stateDirectoryWasSubstituted) {
        AppActivation::shared().openAppWindows.insert(AppWindow::savedVideos);
        AppActivation::shared().recompute();
    }
    // Centered on the primary screen only the first time; after that it keeps where it was put.
    if (!window->placed) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
        window->placed = true;
    }
    // Without showsWindows the window is still built and registered, but never shown.
    if (!environment_.showsWindows) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace telvane

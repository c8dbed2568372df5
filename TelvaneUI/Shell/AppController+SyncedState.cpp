// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "TelvaneCore/Store/Persist.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"

namespace telvane {

SyncedFiles::Bytes AppController::syncedSnapshot() const { return SyncedFiles::snapshot(stateDirectory); }

// Sets the baseline bytes from a snapshot taken earlier, or from a fresh read when none is given.
// Every later comparison against this baseline decides what counts as an outside edit.
void AppController::startStateFolderWatch(const std::optional<SyncedFiles::Bytes>& snapshot) {
    syncedState.bytes = snapshot ? *snapshot : syncedSnapshot();
    std::weak_ptr<AppController> weak = weak_from_this();
    // Reports come on the folder watcher's thread; the work is done here.
    auto folderWatcher =
        std::make_unique<StateDirectoryWatcher>(stateDirectory.url, StateDirectoryWatcher::coalescingInterval, [weak] {
            // Hops onto the main thread through a queued call on the application object before any
            // state is touched.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak] {
                    if (auto self = weak.lock()) self->stateFolderChanged();
                },
                Qt::QueuedConnection);
        });
    // On failure the watcher is not kept, so syncedState.watcher stays empty.
    // adoptIfChangedUnderUs and writeSynced then skip their on-disk comparison.
    if (!folderWatcher->start()) {
        TelLog::store().error(
            "the state directory cannot be watched \u2014 the other machine's edits will not be adopted");
        return;
    }
    syncedState.watcher = std::move(folderWatcher);
    // Edits that landed between the snapshot and now.
    if (snapshot) {
        // Only a passed-in snapshot can be stale; a fresh read needs no catch-up.
        QMetaObject::invokeMethod(
            this,
            [weak] {
                if (auto self = weak.lock()) self->adoptExternalEdits();
            },
            Qt::QueuedConnection);
    }
}

void AppController::stateFolderChanged() {
    (void)noteConflictCopies();
    adoptExternalEdits();
}

std::vector<SyncedFiles::ConflictCopy> AppController::noteConflictCopies() {
    auto found = SyncedFiles::newConflictCopies(SyncedFiles::entries(stateDirectory), syncedState.conflictCopies);
    for (const auto& copy : found) {
        TelLog::store().notice("Syncthing kept a losing edit of {} beside it as {} \u2014 the other copy won",
                               copy.file, privateValue(copy.copy));
    }
    return found;
}

// Compares a fresh snapshot with the baseline, and when any synced file differs, rereads the
// roster, the groups and, if its own bytes changed, the settings. Changed values go to the model
// and the watcher, and the new bytes become the baseline.
void AppController::adoptExternalEdits() {
    if (didShutDown) return;
    const SyncedFiles::Bytes current = syncedSnapshot();
    bool changed = false;
    // Once one file is found to differ, the rest are not compared.
    for (const auto name : SyncedFiles::names)
        changed = changed || !SyncedFiles::same(syncedState.bytes, current, name);
    if (!changed) return;

    const Date at = now();
    std::optional<std::vector<FollowedChannel>> roster;
    // The roster and groups are read whenever any synced file changed, not only their own. A read
    // equal to the model is dropped, so an untouched file adopts nothing, while its kept flag is
    // still refreshed.
    RosterOnDisk rosterRead = ChannelStore(stateDirectory).readRoster(at);
    noteKeptFile(ChannelStore::filename, rosterRead.kept);
    if (rosterRead.kind == RosterOnDisk::Kind::loaded && rosterRead.channels != model.roster()) {
        roster = std::move(rosterRead.channels);
    }
    std::optional<std::vector<ChannelGroup>> groups;
    GroupsOnDisk groupsRead = GroupStore(stateDirectory).readGroups(at);
    noteKeptFile(GroupStore::filename, groupsRead.kept);
    if (groupsRead.kind == GroupsOnDisk::Kind::loaded && groupsRead.groups != model.groups()) {
        groups = std::move(groupsRead.groups);
    }
    if (!SyncedFiles::same(syncedState.bytes, current, SettingsStore::filename)) {
        const SettingsOnDisk read = SettingsStore(stateDirectory).readSettings(at);
        // A missing or unreadable settings file clears settingsOnDisk, so the next applySettings
        // sees a difference and writes the model's settings out.
        if (read.kind != SettingsOnDisk::Kind::loaded || !read.settings) {
            syncedState.settingsOnDisk.reset();
        } else {
            syncedState.settingsOnDisk = read.settings;
            if (*read.settings != model.settings()) {
                // Adopted as it stands: not written back.
                model.setSettings(*read.settings);
                // This also records the values as applied, so the next settingsChanged does not
                // apply them again.
                applyRuntimeSettings();
                ++syncedState.adoptedEdits;
                if (watcher) watcher->setUpcomingReminder(read.settings->upcomingReminderLeadSeconds());
            }
        }
    }
    // Copies one file's bytes from this snapshot into the baseline; a file absent from the
    // snapshot is recorded as absent.
    const auto recordCurrent = [&](std::string_view name) {
        const auto it = current.find(std::string(name));
        SyncedFiles::record(syncedState.bytes, name,
                            it == current.end() ? std::nullopt : std::optional<std::string>(it->second));
    };
    recordCurrent(SettingsStore::filename);

    if (groups) model.setGroups(*groups);
    if (roster || groups) {
        ++syncedState.adoptedEdits;
        // With a watcher, the roster and group bytes are recorded only after adoptExternalState
        // has taken them. Without one, the fall-through still records them, so the same edit is
        // not reread.
        if (watcher) {
            watcher->adoptExternalState(roster, groups);
            recordCurrent(ChannelStore::filename);
            recordCurrent(GroupStore::filename);
            player.pruneMemory(watcher->currentChannels());
            applyCurrentModel(/*withRoster=*/true);
            return;
        }
    }
    recordCurrent(ChannelStore::filename);
    recordCurrent(GroupStore::filename);
}

// Rereads one file and adopts every outside edit when its bytes differ from the baseline. With no
// folder watcher running, it does nothing.
void AppController::adoptIfChangedUnderUs(std::string_view file) {
    if (!syncedState.watcher) return;
    if (SyncedFiles::same(syncedState.bytes, file, SyncedFiles::read(stateDirectory, file))) return;
    TelLog::store().notice("{} changed under us \u2014 adopting before writing over it", file);
    adoptExternalEdits();
}

// Refuses when the file no longer matches the baseline, meaning another writer changed it.
// Otherwise it writes and records the bytes now on disk whether or not the write succeeded, so
// after a failed write the baseline still matches the file.
AppController::SyncedWrite AppController::writeSynced(std::string_view file,
                                                      const std::function<Result<void>()>& write) {
    if (syncedState.watcher && !SyncedFiles::same(syncedState.bytes, file, SyncedFiles::read(stateDirectory, file))) {
        TelLog::store().notice("{} changed inside the write \u2014 keeping the other machine's copy", file);
        return SyncedWrite::refused;
    }
    const bool written = Persist::write(file, write);
    SyncedFiles::record(syncedState.bytes, file, SyncedFiles::read(stateDirectory, file));
    return written ? SyncedWrite::written : SyncedWrite::failed;
}

void AppController::noteKeptFile(std::string_view file, bool kept) {
    FileNames files = model.keptFiles();
    // The results of emplace and erase tell whether the set changed, so the log and the model
    // update happen only on a change: a file that stays unreadable through two adoptions is logged
    // once.
    const bool changed = kept ? files.emplace(file).second : files.erase(std::string(file)) > 0;
    if (!changed) return;
    if (kept) {
        TelLog::store().error("{} is kept as it is until it is mended or removed; its edits are refused", file);
    } else {
        TelLog::store().notice("{} reads again; its edits are taken again", file);
    }
    model.setKeptFiles(std::move(files));
}

// Refused when canEdit refuses or while the roster file is kept; the store's refusal text is
// logged.
bool AppController::canEditRoster() {
    if (!canEdit()) return false;
    if (!model.keptFiles().contains(std::string(ChannelStore::filename))) return true;
    TelLog::store().error("edit refused: {}", ChannelStore(stateDirectory).keptRefusal().text);
    return false;
}

bool AppController::canEditGroups() {
    if (!canEdit()) return false;
    if (!model.keptFiles().contains(std::string(GroupStore::filename))) return true;
    TelLog::store().error("edit refused: {}", GroupStore(stateDirectory).keptRefusal().text);
    return false;
}

// Returns the roster as it stands after the attempt: the watcher's channels when the write
// succeeded, otherwise the model's roster after adoption.
std::vector<FollowedChannel> AppController::saveChannels() {
    if (didShutDown) return model.roster();
    adoptIfChangedUnderUs(ChannelStore::filename);
    // Checked again because the adoption just above can change both.
    if (!watcher || didShutDown) return model.roster();
    std::vector<FollowedChannel> roster = watcher->currentChannels();
    const ChannelStore store(stateDirectory);
    if (writeSynced(ChannelStore::filename, [&] { return store.save(roster); }) == SyncedWrite::written) return roster;
    // A refused write adopts the other copy. A failed one finds the file as
    // it was recorded, so the roster in hand stays for the next save; a file
    // that stopped reading is kept from now on.
    adoptExternalEdits();
    noteKeptFile(ChannelStore::filename, ChannelStore(stateDirectory).readRoster(now()).kept);
    return model.roster();
}

void AppController::saveGroups() {
    if (didShutDown) return;
    adoptIfChangedUnderUs(GroupStore::filename);
    if (!watcher || didShutDown) return;
    const std::vector<ChannelGroup> groups = watcher->currentGroups();
    // The model takes the groups before the write, so they show even when the write fails.
    model.setGroups(groups);
    const GroupStore store(stateDirectory);
    if (writeSynced(GroupStore::filename, [&] { return store.save(groups); }) != SyncedWrite::written) {
        adoptExternalEdits();
        noteKeptFile(GroupStore::filename, GroupStore(stateDirectory).readGroups(now()).kept);
    }
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PlayerController.h"

#include <QStandardPaths>
#include <QWindow>

#include "TelvaneCore/Player/OpenPipRestore.h"
#include "TelvaneCore/Player/PlaybackSource.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Player/PipSession.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/ScreenChanges.h"
#include "TelvaneUI/Web/WebEngineModule.h"

namespace telvane {

// prefsMemory_ shares the controller's clock, and everything set on shared_ here reaches each
// session and the spare built from it.
PlayerController::PlayerController(AppActivation& activation, std::function<Date()> clock, QObject* parent)
    : QObject(parent), activation_(activation), clock_(std::move(clock)), prefsMemory_(clock_) {
    shared_.clock = clock_;
    // When the engine's check has not finished, deferUntilChecked queues the callback and this
    // returns an empty PlayerWebView; otherwise a view is made at once.
    shared_.makeWebView = [this] {
        // Only the spare asks before the engine's check: it is built once the engine is found ready.
        if (WebEngineModule::deferUntilChecked(this, [this] {
                // The spare warms up only if it exists by then and the check found the engine
                // ready.
                if (spare_ && WebEngineModule::readiness() == WebEngineModule::Readiness::ready) spare_->warmUp();
            })) {
            return PlayerWebView{};
        }
        auto made = WebEngineModule::make();
        // A failure is taken from the module only when no view was made.
        const auto failure = made.view ? std::nullopt : WebEngineModule::failure();
        return PlayerWebView{std::move(made.view), made.widget, failure};
    };
    // Its verdict comes from a process that ends: nothing of the engine stays.
    shared_.prepareWebViews = [] { WebEngineModule::check(); };
    // After the platform has told everyone of the change, as its own event.
    connect(new ScreenChanges(this), &ScreenChanges::changed, this, &PlayerController::rescueOffScreen,
            Qt::QueuedConnection);
}

PlayerController::~PlayerController() {
    // The sessions go before the books and the shared state they point into.
    auto windows = std::exchange(windows_, {});
    // Cleared so no session calls back into sessionClosed during destruction.
    for (auto& [id, session] : windows) session->onClosed = nullptr;
    windows.clear();
    // shared_ stops pointing at the spare, and its release callback is cleared so destroying it
    // does not run lastWindowGone.
    shared_.spare = nullptr;
    if (spare_) spare_->onReleased = nullptr;
    spare_.reset();
}

PipSpareWeb& PlayerController::spare() {
    if (!spare_) {
        // Built with memoryPressureFile as it stands at the first call; later changes to the path
        // do not reach this spare.
        spare_ = std::make_unique<PipSpareWeb>(shared_, nullptr, memoryPressureFile);
        shared_.spare = spare_.get();
        // With no window open the spare was the last view: what it held goes back as a window's does.
        spare_->onReleased = [this] {
            if (windows_.empty()) lastWindowGone();
        };
    }
    return *spare_;
}

void PlayerController::lastWindowGone() {
    // No window shows a loading still now; the next fetches its own.
    shared_.stills.release();
    if (releaseMemory) releaseMemory();
    // The scheduler is taken from shared_ on first need and kept for later releases.
    if (!scheduler_) scheduler_ = shared_.schedulerOr();
    releaseAgain_.arm(*scheduler_, releaseAgainSeconds, [this] {
        if (windows_.empty() && releaseMemory) releaseMemory();
    });
}

void PlayerController::setSite(SiteOrigins origins) { shared_.site = PlayerSite(std::move(origins)); }

void PlayerController::setWebViewMaker(std::function<PlayerWebView()> make) {
    shared_.makeWebView = std::move(make);
    // Clearing these stops open() from waiting for the engine's check, since views no longer come
    // from the engine.
    shared_.prepareWebViews = nullptr;
    enginesViews_ = false;
}

void PlayerController::setShowsBufferingIndicator(bool shows) {
    // An unchanged value touches no window.
    if (shows == showsBufferingIndicator_) return;
    showsBufferingIndicator_ = shows;
    for (PipSession* session : openSessions()) session->setShowsBuffering(shows);
}

void PlayerController::setLook(const ThemePalette& palette, NameStyle names) {
    // An unchanged palette and name style redraw nothing.
    if (shared_.palette == palette && shared_.names == names) return;
    shared_.palette = palette;
    shared_.names = names;
    for (PipSession* session : openSessions()) session->applyLook();
}

void PlayerController::setOpenPipStore(OpenPipStore store) { openPipStore_ = std::move(store); }

bool PlayerController::pruneMemory(const std::vector<FollowedChannel>& followed) {
    std::vector<std::string> handles;
    handles.reserve(followed.size());
    for (const auto& channel : followed) handles.push_back(channel.handle);
    // Only the followed channels' handles are passed, and prune's answer is returned unchanged.
    return prefsMemory_.prune(handles);
}

void PlayerController::sessionPrefsChanged(const PipPrefsDelta& delta, const PipSession* session,
                                           const std::string& fallbackKey) {
    // An empty delta is never stored.
    if (delta.isEmpty()) return;
    std::string key = fallbackKey;
    // Uses the channel the window shows now when its state has a status; otherwise, or when the
    // window is gone, uses the key it opened with.
    if (session && session->state().status())
        key = ChannelKey::normalize(session->state().status()->channel.canonicalHandle());
    rememberPrefs(delta, key);
}

PipSession* PlayerController::byId(PlayerSessions::Id id) const {
    const auto it = windows_.find(id);
    // Gives nullptr for an id no longer in windows_.
    return it == windows_.end() ? nullptr : it->second.get();
}

PipSession* PlayerController::session(const std::string& videoId) const {
    // The books map a video to an id; a window already torn down gives nullptr.
    const auto id = books_.find(videoId);
    return id ? byId(*id) : nullptr;
}

std::vector<PipSession*> PlayerController::openSessions() const {
    std::vector<PipSession*> out;
    // Follows the books' order and skips ids whose window is gone.
    for (const auto& [videoId, id] : books_.sessions()) {
        if (PipSession* s = byId(id)) out.push_back(s);
    }
    return out;
}

QList<QWindow*> PlayerController::windows() const {
    QList<QWindow*> out;
    for (PipSession* s : openSessions()) {
        // Only windows that have a native window handle are listed.
        if (s->window() && s->window()->windowHandle()) out.push_back(s->window()->windowHandle());
    }
    return out;
}

void PlayerController::open(const ChannelStatus& row, PipOpenTrace::Source source,
                            const std::vector<ChannelGroup>& groups) {
    const auto& videoId = row.snapshot.videoId;
    // A row with no video id, or one that fails validation, opens nothing.
    if (!videoId || !YouTubeURL::videoIdIsValid(*videoId)) return;
    if (PipSession* open = session(*videoId)) {
        open->bringToFront();
        return;
    }
    // The first window waits for the engine's check; without an engine a
    // window opens all the same and its card says what to do.
    if (enginesViews_) {
        const QPointer<PlayerController> self(this);
        // While the check runs, the row, source and groups are copied into the retry, and the
        // guarded pointer drops the retry if the controller is gone.
        if (WebEngineModule::deferUntilChecked(this, [self, row, source, groups] {
                if (self) self->open(row, source, groups);
            })) {
            return;
        }
    }
    const bool isLive = row.phase == StreamPhase::live;
    // Picks a saved copy or the site; when offline with no copy, the owner is told there is
    // nothing to play and no window opens.
    const auto choice = PlaybackSource::choose(*videoId, isLive, localCopies, isOnline, prefersLocalCopies);
    if (std::holds_alternative<PlaybackSource::OfflineUnavailable>(choice)) {
        if (onNothingToPlay) onNothingToPlay(row);
        return;
    }
    const std::string handle = row.channel.canonicalHandle();
    const std::string key = ChannelKey::normalize(handle);
    std::optional<PipPrefs> remembered;
    // When no map comes back, the window opens without remembered preferences.
    if (const auto current = memoryReloadedIfChanged()) {
        if (const auto it = current->find(key); it != current->end()) remembered = it->second;
    }

    // Recomputed before the setup, since the static hardwareDecodeOnly may have changed since the
    // last window.
    applyHardwareDecode();
    shared_.showsWindows = showsWindows;
    // books_.count() is taken before this window is added, so with two windows open the new one
    // gets 2.
    PipSession::Setup setup{*videoId,
                            books_.count(),
                            corner,
                            screenPreference,
                            remembered,
                            showsPlaybackStats,
                            ChannelGroup::pipAspect(row, groups),
                            ChannelGroup::pipMode(row, groups)};
    // Ids rise from 1 and are never reused, so an old id never finds a newer window.
    const PlayerSessions::Id id = ++lastId_;
    // Copied into shared_ at every open, so a changed path reaches each later window.
    shared_.memoryPressureFile = memoryPressureFile;
    auto owned = std::make_unique<PipSession>(shared_, std::move(setup));
    PipSession& made = *owned;
    windows_.emplace(id, std::move(owned));

    QPointer<PlayerController> self(this);
    made.onClosed = [self](const std::string& closedId) {
        if (self) self->sessionClosed(closedId);
    };
    // The key captured here is the channel the window opened for, the fallback in
    // sessionPrefsChanged.
    made.prefs().onPrefsChanged = [self, window = QPointer<PipSession>(&made), key](const PipPrefsDelta& delta) {
        if (self) self->sessionPrefsChanged(delta, window, key);
    };
    made.onFailureChanged = [self](const std::optional<PlaybackFailure>& failure) {
        if (self && self->onFailureChanged) self->onFailureChanged(failure);
    };
    wireSwitching(made);
    made.applyPlugins(plugins_.active, plugins_.settings);
    connect(&made, &PipSession::tornDown, this, [this, id] {
        const auto it = windows_.find(id);
        if (it == windows_.end()) return;
        // Later: the tear-down is still running on the session's stack.
        QObject* gone = it->second.release();
        windows_.erase(it);
        // The last window's page, widgets and buffers are freed by then: hand
        // them back, as a program that runs all day should.
        if (windows_.empty()) {
            // Memory is handed back once the last window is destroyed, and only if no other window
            // opened before then.
            connect(gone, &QObject::destroyed, this, [this] {
                if (windows_.empty()) lastWindowGone();
            });
        }
        gone->deleteLater();
    });
    // The books get the window before it is recorded and counted, so the record and the count
    // include it.
    books_.add(id, *videoId, handle);
    recordOpenWindows();
    openCountChanged();

    made.showsBuffering = showsBufferingIndicator_;
    made.openedGroupId = row.channel.groupId;
    made.queue = PlayerSessions::queueFor(made.setup().groupMode, row, made.openedGroupId, showsQueue_);
    if (const auto* local = std::get_if<PlaybackSource::Local>(&choice))
        made.state().setLocal(PipLocalPlayback{local->path, currentDownloadsFolder()});
    // Switches later in the window ask the controller which saved copy to play, if any.
    made.state().resolveLocalPlayback = [self](const LiveSnapshot& snapshot) -> std::optional<PipLocalPlayback> {
        if (!self) return std::nullopt;
        return self->localPlayback(snapshot);
    };
    // The open is stamped with the request's source and time before the window starts and shows.
    made.markOpenRequested(PipOpenTrace(source, clock_()));
    made.start(row);
    made.show(row);
}

void PlayerController::close(const std::string& videoId) {
    // Closed as the user's own close; an unknown video does nothing.
    if (PipSession* s = session(videoId)) s->close(true, PipClose::Reason::userX);
}

void PlayerController::sessionClosed(const std::string& videoId) {
    books_.closed(videoId);
    openCountChanged();
    recordOpenWindows();
    // Flushed so the changed record reaches disk at once.
    FileWriteQueue::shared().flush();
}

// Every window gets the new count, then the activation, and only after recompute does the owner's
// callback run.
void PlayerController::openCountChanged() {
    const int count = books_.count();
    for (PipSession* session : openSessions()) session->setOpenWindows(count);
    activation_.openPips = count;
    activation_.recompute();
    if (onOpenPipCountChanged) onOpenPipCountChanged(count);
}

void PlayerController::recordOpenWindows(const std::vector<OpenPipRecord>& waiting) {
    // With no store set, nothing is recorded.
    if (!openPipStore_) return;
    const Date now = clock_();
    const auto record = OpenPipRestore::withWaiting(books_.openRecord(now), waiting, now);
    // With no record, the stored file is cleared instead of written.
    if (!record) {
        openPipStore_->clear();
        return;
    }
    const OpenPipStore store = *openPipStore_;
    Persist::write(OpenPipStore::filename, [&] { return store.save(*record); });
}

void PlayerController::applyAutoClose(const std::vector<ChannelStatus>& rows, Date now) {
    // The current setting is pushed into the books before they decide.
    books_.closesWhenStreamEnds = closesWhenStreamEnds;
    std::map<std::string, PlayerSessions::Viewing> viewing;
    for (const auto& [videoId, id] : books_.sessions()) {
        if (PipSession* s = byId(id)) {
            viewing.emplace(videoId, PlayerSessions::Viewing{s->state().status(), s->state().local().has_value(),
                                                             s->reports().watchBack});
        }
    }
    // The books decide from each live window's status, saved-copy playback and watch-back reports
    // which to close, and with what reason.
    for (const auto& closing : books_.autoClose(viewing, rows, now)) {
        if (PipSession* s = byId(closing.session)) s->close(true, closing.reason);
    }
}

void PlayerController::followGoLive(const std::vector<ChannelStatus>& rows, Date now) {
    // By id: a follow may switch a window and so re-key the books.
    std::vector<std::pair<PlayerSessions::Id, std::optional<std::string>>> windows;
    for (const auto& [videoId, id] : books_.sessions()) windows.emplace_back(id, books_.handle(videoId));
    for (const auto& [id, handle] : windows) {
        if (PipSession* s = byId(id)) {
            // The broadcast phase is noted before the follow, which may switch the window.
            s->noteBroadcastPhase(rows, now);
            s->followGoLive(handle, rows, now);
        }
    }
}

void PlayerController::updateShowsQueues(const std::vector<ShowsQueue::Entry>& queue) {
    // Counts every hand-over, even an unchanged queue.
    ++showsQueueUpdates_;
    showsQueue_ = queue;
    for (PipSession* s : openSessions()) s->applyQueue(queue);
}

void PlayerController::wireSwitching(PipSession& session) {
    QPointer<PlayerController> self(this);
    // Reads the preferences already in memory, without reloading from disk.
    session.prefsProvider = [self](const std::string& key) -> std::optional<PipPrefs> {
        if (!self) return std::nullopt;
        const auto& memory = self->memory();
        const auto it = memory.find(key);
        return it == memory.end() ? std::nullopt : std::optional(it->second);
    };
    session.onVideoIdChanged = [self, window = QPointer<PipSession>(&session)](const std::string& from,
                                                                               const std::string& to) {
        if (self && window) self->sessionChangedVideo(*window, from, to);
    };
    session.onEpisodeSeen = [self](const std::string& handle, const std::string& videoId) {
        if (self && self->onEpisodeSeen) self->onEpisodeSeen(handle, videoId);
    };
    session.onShortSeen = [self](const std::string& handle, const std::string& videoId) {
        if (self && self->onShortSeen) self->onShortSeen(handle, videoId);
    };
    session.onWatched = [self](const ChannelStatus& row, const std::string& videoId) {
        if (self && self->onWatched) self->onWatched(row, videoId);
    };
}

void PlayerController::sessionChangedVideo(PipSession& session, const std::string& from, const std::string& to) {
    std::optional<std::string> handle;
    if (const auto& status = session.state().status()) handle = status->channel.canonicalHandle();
    const auto change = books_.changedVideo(from, to, handle);
    // Ignored switches change nothing; for a video already open elsewhere, this window gets its
    // old id back, closes, and the other comes forward.
    if (change.kind == PlayerSessions::Switch::Kind::ignored) return;
    if (change.kind == PlayerSessions::Switch::Kind::alreadyOpen) {
        session.takeBackVideoId(from);
        session.close(true, PipClose::Reason::alreadyOpen);
        if (PipSession* other = byId(*change.other)) other->bringToFront();
        return;
    }
    recordOpenWindows();
}

void PlayerController::setOnline(bool online) {
    // Set before the windows hear of it, so a saved-copy lookup they make uses the new value.
    isOnline = online;
    // Every window, whether or not the path changed: each keeps its own memory of it.
    for (PipSession* s : openSessions()) s->networkPathChanged(online);
}

void PlayerController::setDecodeSignals(const DecodeSignals& now) {
    // The caps are rescheduled only when the heat state or power saving changed, not for other
    // signal changes.
    const DecodeSignals before = std::exchange(shared_.decodeSignals, now);
    applyHardwareDecode();
    if (before.thermalState() != now.thermalState() || before.lowPower() != now.lowPower()) scheduleQualityCaps();
}

void PlayerController::applyHardwareDecode() {
    const DecodeSignals& machine = shared_.decodeSignals;
    shared_.platformHardware = {machine.av1HW(), machine.vp9HW()};
    shared_.hardwareDecodeOnly = machine.hardwareOnlyHolds(hardwareDecodeOnly);
}

void PlayerController::scheduleQualityCaps() {
    for (PipSession* session : openSessions()) {
        // Windows playing a saved copy are skipped.
        if (!session->state().local()) session->governor().scheduleQualityCap();
    }
}

std::string PlayerController::currentDownloadsFolder() const {
    // The setting's folder when one is set, else the system's downloads location.
    if (downloadsFolder) return downloadsFolder();
    return toStdString(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

std::optional<PipLocalPlayback> PlayerController::localPlayback(const LiveSnapshot& snapshot) const {
    return PlaybackSource::localPlayback(snapshot, clock_(), localCopies, isOnline, prefersLocalCopies,
                                         currentDownloadsFolder());
}

void PlayerController::rescueOffScreen() {
    // Goes through windows_, not the books, so windows still fading out are brought back too.
    for (const auto& [id, session] : windows_) session->rescueOffScreen();
}

void PlayerController::closeAllAtQuit(const std::vector<OpenPipRecord>& waiting) {
    // The user closed these; they wait only for their page's position, and are not open at the next start.
    for (PipSession* s : openSessions()) s->closeWithoutWaiting();
    // Recorded before the books give up their ids, so the record still lists the open windows.
    recordOpenWindows(waiting);
    const auto ids = books_.takeAllAtQuit();
    books_.closeStrikes.clearAll();
    for (const auto id : ids) {
        if (PipSession* s = byId(id)) {
            s->logClose(PipClose::Reason::appQuit);
            // Cleared so the tear-down does not run sessionClosed, which would rewrite the record
            // without them.
            s->onClosed = nullptr;
            s->tearDownOnce();
        }
    }
    // The spare goes after the windows, and the writes are flushed last so the record is on disk.
    if (spare_) spare_->drop();
    FileWriteQueue::shared().flush();
    if (onFailureChanged) onFailureChanged(std::nullopt);
}

void PlayerController::setPlugins(const std::set<PluginID>& active, const PluginSettings& settings) {
    const PipPluginConfig next{active, settings};
    // An equal configuration changes no window.
    if (next == plugins_) return;
    plugins_ = next;
    for (PipSession* session : openSessions()) session->applyPlugins(active, settings);
}

}  // namespace telvane

/*
 * Publishes the watcher's menu model and carries it to the schedule clock, the tray icon and
 * tooltip, and the player's auto-close, go-live and shows queues. It also writes the watcher's
 * poll caches, either queued after an off-main copy or at once. The two counters
 * pollCachesWrittenAtOnce_ and seenEdits_ tie these together: an immediate write or a new seen
 * mark bumps one, and a queued copy that finds either changed on its return drops the stale part
 * instead of overwriting newer data.
 */
#include <QSystemTrayIcon>

#include "TelvaneCore/Polling/ConnectivityPolicy.h"
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Store/AnnouncedStore.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Tray/ShowsQueue.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Tray/ScheduleClockBox.h"
#include "TelvaneUI/Tray/StatusIcon.h"

namespace telvane {

// The menu is published before the clock box reads model.menu(). The roster is republished only
// when given.
void AppController::applyMenu(MenuModel menu, const std::optional<std::vector<FollowedChannel>>& roster,
                              bool afterTick) {
    model.publishMenu(std::move(menu));
    ScheduleClockBox::shared().update(model.menu());
    if (roster) model.publishRoster(*roster);
    applyPublishedMenu(afterTick);
}

// This re-runs the published menu without a tick, so auto-close and go-live are not applied.
void AppController::reapplyMenu() {
    ScheduleClockBox::shared().update(model.menu());
    applyPublishedMenu(/*afterTick=*/false);
}

void AppController::applyPublishedMenu(bool afterTick) {
    // An unpublished model equals the published one in all but its rows' poll
    // intervals, which none of what follows reads.
    const MenuModel& shown = model.menu();
    const bool online = model.networkOnline();
    const std::string headline = ConnectivityPolicy::headline(online, shown.headline);
    if (trayChrome.statusItem) {
        const StreamPhase phase = ConnectivityPolicy::overall(online, shown.overall);
        // The icon is redrawn only when the phase changes, while the tooltip is set on every pass.
        if (trayChrome.statusLed != phase) {
            trayChrome.statusLed = phase;
            refreshStatusIcon();
        }
        // The tray's hover text is also what screen readers announce.
        trayChrome.statusItem->setToolTip(toQString(headline));
    }

    // Auto-close and go-live follow only a poll tick's rows.
    if (afterTick) {
        player.applyAutoClose(shown.rows, now());
        player.followGoLive(shown.rows, now());
    }
    player.updateShowsQueues(ShowsQueue::queue(shown.rows, model.groups(), model.seen));
}

void AppController::refreshStatusIcon() {
    if (!trayChrome.statusItem) return;
    // Before any phase is known, the icon shows offline.
    const StreamPhase phase = trayChrome.statusLed.value_or(StreamPhase::offline);
    trayChrome.statusItem->setIcon(StatusIcon::icon(StatusIcon::kind(phase), StatusIcon::tint(model.systemIsDark())));
}

// Without a watcher this does nothing. withRoster also republishes the watcher's channels.
void AppController::applyCurrentModel(bool withRoster) {
    if (!watcher) return;
    MenuModel menu = watcher->currentModel(now());
    if (withRoster) {
        applyMenu(std::move(menu), watcher->currentChannels());
    } else {
        applyMenu(std::move(menu));
    }
}

namespace {

// Encoded and written on the write queue; unchanged bytes are not written.
void queueCaches(const StateDirectory& state, Watcher::PollCaches caches, bool withSeen = true) {
    SnapshotStore(state).saveDeferred(std::move(caches.snapshots));
    StreamSetStore(state).saveDeferred(std::move(caches.streamSets));
    // withSeen is false when a seen mark came after the copy, so the older seen set is not queued
    // over the newer one.
    if (withSeen) SeenStore(state).saveDeferred(std::move(caches.seen));
    LiveStreamIdStore(state).saveDeferred(caches.liveStreamIds);
    EpisodeStore(state).saveDeferred(std::move(caches.episodeUploads));
    AnnouncedStore(state).saveDeferred(caches.announced);
}

}  // namespace

// Without a watcher, then runs at once. The counters are taken now, on the main thread, to be
// compared when the copy returns.
void AppController::queuePollCaches(std::function<void()> then) {
    if (!watcher) {
        then();
        return;
    }
    // The seen set is kept apart because the caches are moved into queueCaches, while the seen
    // copy goes to the model.
    struct Taken {
        Watcher::PollCaches caches;
        decltype(Watcher::PollCaches::seen) seen;
    };
    // The shared pointer keeps the watcher alive for the off-main copy, even if the controller
    // drops it meanwhile.
    std::shared_ptr<Watcher> engine = watcher;
    const std::uint64_t writtenAtOnce = pollCachesWrittenAtOnce_;
    const std::uint64_t seenEdits = seenEdits_;
    // Copying a big roster's caches takes the main thread tens of milliseconds.
    runOffMain(
        weak_from_this(),
        [engine] {
            Taken taken{engine->currentPollCaches(), {}};
            taken.seen = taken.caches.seen;
            return taken;
        },
        [writtenAtOnce, seenEdits, then = std::move(then)](AppController& self, Taken taken) {
            // What was written, or marked seen, since the copy is newer than it.
            const bool current = self.pollCachesWrittenAtOnce_ == writtenAtOnce;
            // Example: if the copy took pollCachesWrittenAtOnce_ at 2 and savePollCaches(false)
            // made it 3, nothing is queued and model.seen is kept. If only seenEdits_ moved, the
            // caches are queued without the seen file.
            const bool seenCurrent = current && self.seenEdits_ == seenEdits;
            if (seenCurrent) self.model.seen = std::move(taken.seen);
            if (!self.didShutDown && current) queueCaches(self.stateDirectory, std::move(taken.caches), seenCurrent);
            // then runs in every case: stale, current or after shutdown.
            then();
        });
}

// model.seen follows the watcher even after shutdown; only the writes are skipped then.
void AppController::savePollCaches(bool deferred) {
    if (!watcher) return;
    Watcher::PollCaches caches = watcher->currentPollCaches();
    model.seen = caches.seen;
    if (didShutDown) return;
    if (deferred) {
        queueCaches(stateDirectory, std::move(caches));
        return;
    }
    // The bump comes before writing, so any queued copy already in flight is dropped on its
    // return.
    ++pollCachesWrittenAtOnce_;
    const SnapshotStore snapshots(stateDirectory);
    const StreamSetStore streamSets(stateDirectory);
    const SeenStore seen(stateDirectory);
    const LiveStreamIdStore liveStreamIds(stateDirectory);
    const EpisodeStore episodes(stateDirectory);
    const AnnouncedStore announced(stateDirectory);
    Persist::write(SnapshotStore::filename, [&] { return snapshots.save(caches.snapshots); });
    Persist::write(StreamSetStore::filename, [&] { return streamSets.save(caches.streamSets); });
    Persist::write(SeenStore::filename, [&] { return seen.save(caches.seen); });
    Persist::write(LiveStreamIdStore::filename, [&] { return liveStreamIds.save(caches.liveStreamIds); });
    Persist::write(EpisodeStore::filename, [&] { return episodes.save(caches.episodeUploads); });
    Persist::write(AnnouncedStore::filename, [&] { return announced.save(caches.announced); });
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"

namespace telvane {

void AppController::beginOpenPipRestore(std::function<void(std::optional<PendingOpenPipRestore>)> done) {
    const auto& store = player.openPipStore();
    // Without a store, done gets nullopt and restoreBegun_ stays unset.
    if (!store) return done(std::nullopt);
    // Set before the load. From here on, restoreStillWaiting answers from the pending state rather
    // than from the store, even when no record turns up.
    restoreBegun_ = true;
    const auto record = store->load();
    if (!record) return done(std::nullopt);
    // The record is used once, whatever reopens.
    store->clear();
    TelLog::player().notice("restore: begins \u2014 {} recorded", record->pips.size());
    const Date at = now();
    const auto planned =
        OpenPipRestore::plan(record->pips, model.menu().rows, record->writtenAt, at, OpenPipRestore::defaultLimit);
    const auto ids = OpenPipRestore::liveIdsToConfirm(planned);

    // decide owns copies of the record and the plan, because it may run after this call returns,
    // when the live-status reply arrives.
    auto decide = [record = *record, planned, at, done = std::move(done)](
                      AppController& self, const std::optional<LiveStatusBatch>& batch) {
        // Cleared first, so restoreStillWaiting stops reporting the record as under check once the
        // answer is in.
        self.restoreUnderCheck_.reset();
        // Quit while the check was out: the quit recorded the windows for the next launch.
        if (self.didShutDown) return done(std::nullopt);
        const auto decision = OpenPipRestore::beforeTick(record.pips, planned, batch, at);
        for (const auto& id : decision.dropped) {
            TelLog::player().notice("restore: {} live ended while the app was shut \u2014 not reopened", id);
        }
        for (const auto& opening : decision.open) self.reopenRestored(opening);
        // Windows the decision put off go back through done, together with the record's time and
        // the number already opened. afterTick later hands a pending restore of this shape to
        // finishOpenPipRestore.
        done(PendingOpenPipRestore{decision.later, record.writtenAt, static_cast<int>(decision.open.size())});
    };
    // With no live ids to confirm, or no watcher to ask, decide runs at once with no batch.
    if (ids.empty() || !watcher) return decide(*this, std::nullopt);
    // While the request is out, the whole record counts as waiting with none opened, so
    // restoreStillWaiting can still report it if the app quits.
    restoreUnderCheck_ = PendingOpenPipRestore{record->pips, record->writtenAt, 0};
    // One live-status request, off the GUI thread.
    std::shared_ptr<Watcher> engine = watcher;
    const Date asked = now();
    runOffMain(
        weak_from_this(), [engine, ids, asked] { return engine->liveStatus(ids, asked); },
        [decide = std::move(decide)](AppController& self, std::optional<LiveStatusBatch> batch) mutable {
            decide(self, batch);
        });
}

void AppController::finishOpenPipRestore(const PendingOpenPipRestore& pending) {
    // Nothing was put off, so there is nothing to plan after the tick.
    if (pending.later.empty()) return;
    const auto openings =
        OpenPipRestore::afterTick(pending.later, model.menu().rows, pending.writtenAt, now(), pending.opened);
    for (const auto& opening : openings) reopenRestored(opening);
}

std::vector<OpenPipRecord> AppController::restoreStillWaiting() const {
    const Date at = now();
    if (!restoreBegun_) {
        // Quit before the launch took the record: all of it waits still.
        const auto& store = player.openPipStore();
        const auto record = store ? store->load() : std::nullopt;
        return record ? OpenPipRestore::stillWaiting(record->pips, record->writtenAt, 0, at)
                      : std::vector<OpenPipRecord>{};
    }
    // A check that is still in flight takes precedence over the restore kept for after the tick.
    const auto& pending = restoreUnderCheck_ ? restoreUnderCheck_ : poll.pendingRestore;
    if (!pending) return {};
    return OpenPipRestore::stillWaiting(pending->later, pending->writtenAt, pending->opened, at);
}

void AppController::reopenRestored(const OpenPipRestore::Opening& opening) {
    TelLog::player().notice("restore: {} {} confirmed-by {}", opening.row.snapshot.videoId.value_or(""),
                            opening.isLive ? "live" : "vod", textOf(opening.confirmedBy));
    openPlayer(opening.row, PipOpenTrace::Source::restore);
}

}  // namespace telvane

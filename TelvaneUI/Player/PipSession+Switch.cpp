// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebView.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

// The first user script is taken as the boot script. The result is none without a web view or
// without scripts.
std::optional<std::string> PipSession::currentBootSource() const {
    if (!web_) return std::nullopt;
    const auto scripts = web_->userScripts();
    if (scripts.isEmpty()) return std::nullopt;
    return toStdString(scripts.front().source);
}

// The watchdog is cancelled before the pending id is cleared, so its time-out cannot abandon a hop
// that has already ended.
void PipSession::clearPendingHop() {
    hopWatchdog_.cancel();
    inPageHop_.clearPending();
}

// Each document load cancels the watchdog. A site load records the time, the boot source and the
// id in the hop state, which later hop decisions take into account.
void PipSession::siteDocumentLoading(const std::string& videoId) {
    hopWatchdog_.cancel();
    inPageHop_.siteDocumentLoaded(scheduler_->now(), currentBootSource(), videoId);
}

void PipSession::localDocumentLoading(const std::string& videoId) {
    hopWatchdog_.cancel();
    inPageHop_.localDocumentLoaded(videoId);
}

void PipSession::documentBlanked() {
    hopWatchdog_.cancel();
    inPageHop_.blanked();
}

// `decide` returns either a full-load reason, meaning the caller loads in full, or leave to hop. A
// `disabled` reason is not logged. On a hop, the order is: navigate through the bridge, advance
// the view's load count, drop local playback, reset for the load, make the cover opaque, mark the
// load stage, record the ask, and arm a watchdog that abandons the hop after
// `arrivalTimeoutSeconds`.
bool PipSession::askInPageHop(const std::string& videoId, std::optional<bool> failureVisible) {
    if (!YouTubeURL::videoIdIsValid(videoId) || !web_) return false;
    PipInPageHopState::Facts facts;
    facts.isLocal = state_.local().has_value();
    const QUrl url = web_->url();
    // The URL is compared in its fully encoded form.
    facts.watchPageURL = !url.isEmpty() && shared_.site.isWatchPage(toStdString(url.toString(QUrl::FullyEncoded)));
    facts.pageReady = bridge_.pageReady;
    facts.failureVisible = failureVisible.value_or(state_.failure().has_value());
    facts.bootSource = currentBootSource();
    facts.now = scheduler_->now();
    const auto decision = inPageHop_.decide(videoId, facts);
    if (const auto* reason = std::get_if<PipInPageHop::FullLoadReason>(&decision)) {
        if (*reason != PipInPageHop::FullLoadReason::disabled) {
            TelLog::player().notice("hop: full load {} ({})", videoId, textOf(*reason));
        }
        return false;
    }
    hopWatchdog_.cancel();
    bridge_.navigate(videoId);
    shared_.loads.next(viewNumber_);
    state_.setLocal(std::nullopt);
    resetForLoad();
    if (window_) window_->cover().setOpacity(1.0);
    opening_.markStage(PipOpenTrace::Stage::load);
    inPageHop_.asked(videoId, facts.now);
    hopWatchdog_.arm(*scheduler_, PipInPageHop::arrivalTimeoutSeconds,
                     [this, videoId] { abandonHop(videoId, "timeout"); });
    TelLog::player().notice("hop: in-page {} asked ({}/{} in this document)", videoId, inPageHop_.hopsInDocument,
                            PipInPageHop::maxHopsPerDocument);
    return true;
}

// A call for any video other than the pending one, or after tear-down, does nothing. The full load
// is of `report_.videoId`, which a switch has already set to the target.
void PipSession::abandonHop(const std::string& videoId, const std::string& reason) {
    if (inPageHop_.pendingId != videoId || torn()) return;
    clearPendingHop();
    TelLog::player().notice("hop: in-page {} abandoned ({}) \u2014 full load", videoId, reason);
    loadInFull(report_.videoId);
}

// The bridge's audio and the view's current navigation are stopped before the new load starts.
void PipSession::loadInFull(const std::string& videoId) {
    bridge_.stopAudio();
    if (web_) web_->stop();
    load(videoId);
}

// A report is either `Refused` or `Arrived`. A refusal abandons whatever hop is pending. An
// arrival must match the pending id, or it is logged as late and ignored. A matching arrival
// clears the hop and replays a "ready" message whose origin is the current URL stripped of path,
// query and fragment.
void PipSession::hopReport(const PipInPageHop::Report& report) {
    if (const auto* refused = std::get_if<PipInPageHop::Refused>(&report)) {
        if (inPageHop_.pendingId) abandonHop(*inPageHop_.pendingId, "refused " + refused->reason);
        return;
    }
    const auto& arrived = std::get<PipInPageHop::Arrived>(report);
    if (inPageHop_.pendingId != arrived.videoId) {
        TelLog::player().notice("hop: in-page {} arrived late \u2014 ignored", arrived.videoId);
        return;
    }
    clearPendingHop();
    TelLog::player().notice("hop: in-page {} arrived +{}ms", arrived.videoId, arrived.milliseconds);
    if (!web_) return;
    // The page-ready path runs again for the new video, as if the page had said so.
    const QUrl origin = web_->url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    receive(WebMessage{toQString(PlayerPageScript::messageHandlerName), Json("ready"), origin});
}

// A pending hop that turned into a document load is handled as a site document load of the current
// video, which also cancels the watchdog.
void PipSession::hopBecameFullLoad() {
    if (!inPageHop_.pending()) return;
    TelLog::player().notice("hop: in-page {} became a full page load", *inPageHop_.pendingId);
    siteDocumentLoading(report_.videoId);
}

// Does nothing without a target, or for the same id, an invalid id or a torn-down window. Prefs
// are flushed before the id changes, so they are saved under the old video. Prefs from the
// provider, keyed by the normalized canonical handle, replace the resume target and the remembered
// prefs. The load tries the preloaded short first, then an in-page hop, and only then a full load.
// `onVideoIdChanged` receives the old and new ids, which differ by the guard.
void PipSession::switchVideo(const LiveSnapshot& snapshot, const ChannelStatus& status) {
    const auto& target = snapshot.videoId;
    if (!target || *target == report_.videoId || !YouTubeURL::videoIdIsValid(*target) || torn()) return;
    // Both may point into the queue or the state that the switch rewrites.
    const LiveSnapshot stream = snapshot;
    const ChannelStatus row = status;
    const std::string newId = *stream.videoId;
    prefs_.flush();
    const std::string oldId = std::exchange(report_.videoId, newId);
    const Date now = scheduler_->now();
    markOpenRequested(PipOpenTrace(pendingOpenSource.value_or(PipOpenTrace::Source::advance), now));
    report_.hasPlayed = false;
    report_.waitingRoom = false;
    state_.setBroadcastEnded(false);
    state_.setStatus(row.focusing(stream, now));
    // Read before `clearFailure`, because the hop decision must know that a failure was showing,
    // and afterwards the state no longer says so.
    const bool failureShown = state_.failure().has_value();
    clearFailure();
    resetRecovery();
    pageWatch_.forgetHangs();
    startSwapCover();
    if (const auto& current = state_.status(); current && prefsProvider) {
        if (auto prefs = prefsProvider(ChannelKey::normalize(current->channel.canonicalHandle()))) {
            report_.resumeVideoId = prefs->resumeVideoId;
            report_.resumeSeconds = prefs->resumeSeconds;
            setup_.remembered = std::move(prefs);
        }
    }
    if (state_.resolveLocalPlayback) {
        state_.setLocal(state_.resolveLocalPlayback(stream));
    } else {
        clearLocalUnlessSaved(newId);
    }
    if (!usePreloadedShort(newId) && !askInPageHop(newId, failureShown)) loadInFull(newId);
    if (state_.sideColumnOpen()) reloadChat();
    restoreChatDrawer();
    applyChatPlugin();
    refreshArrows();
    if (onVideoIdChanged) onVideoIdChanged(oldId, newId);
}

// `memory` holds this video's earlier go-live reloads. `loadedFor` is the time since the decode's
// recorded load. On a `Load`, the new id starts a reload record of 1, and the window switches to
// that id's snapshot with the go-live source. If no row carries the id, nothing happens. On a
// `Reload`, the current page is loaded again. Otherwise only the live status and the shorts
// preload are refreshed.
void PipSession::followGoLive(const std::optional<std::string>& handle, const std::vector<ChannelStatus>& rows,
                              Date now) {
    if (torn()) return;
    const std::string videoId = report_.videoId;
    std::optional<PipGoLive::Reloads> memory;
    if (const auto it = goLiveReloads_.find(videoId); it != goLiveReloads_.end()) memory = it->second;
    std::optional<double> loadedFor;
    if (const auto& loadedAt = governor_.decode.loadedAt) loadedFor = now - *loadedAt;
    const auto action = PipGoLive::action(videoId, report_.hasPlayed, memory, handle, rows, now, loadedFor);
    if (const auto* load = std::get_if<PipGoLive::Load>(&action)) {
        if (!YouTubeURL::videoIdIsValid(load->videoId)) return;
        goLiveReloads_[load->videoId] = {1, now};
        TelLog::player().notice("go-live: {} is gone, following the channel to {}", videoId, load->videoId);
        for (const auto& row : rows) {
            for (const auto& stream : PipGoLive::snapshots(row)) {
                if (stream.videoId != load->videoId) continue;
                pendingOpenSource = PipOpenTrace::Source::goLive;
                switchVideo(stream, row);
                pendingOpenSource.reset();
                return;
            }
        }
        return;
    }
    if (std::holds_alternative<PipGoLive::Reload>(action)) {
        // The count grows from the stored record; for example, a stored count of 1 issues reload 2
        // of `maxReloads`.
        const int count = memory ? memory->count + 1 : 1;
        goLiveReloads_[videoId] = {count, now};
        TelLog::player().notice("go-live: reload {}/{} issued for {} (nothing has played; slate={})", count,
                                PipGoLive::maxReloads, videoId, report_.waitingRoom);
        adoptStatus(videoId, rows);
        startSwapCover();
        markOpenRequested(PipOpenTrace(PipOpenTrace::Source::goLive, now));
        clearFailure();
        loadInFull(videoId);
        return;
    }
    if (auto live = PipGoLive::liveStatus(state_.status(), videoId, rows, now)) state_.setStatus(std::move(*live));
    refreshShortsPreload();
}

// The flags are reset even when no row carries the video. In that case the status stays as it was.
// The first matching stream wins.
void PipSession::adoptStatus(const std::string& videoId, const std::vector<ChannelStatus>& rows) {
    report_.waitingRoom = false;
    state_.setBroadcastEnded(false);
    report_.hasPlayed = false;
    for (const auto& row : rows) {
        for (const auto& stream : PipGoLive::snapshots(row)) {
            if (stream.videoId != videoId) continue;
            state_.setStatus(row.focusing(stream, scheduler_->now()));
            return;
        }
    }
}

}  // namespace telvane

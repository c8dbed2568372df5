/*
 * Bridges the player window to the decode governor. decodeWindow gathers audio-only mode, the
 * seeded quality, pixel span, recovery ceiling and playback rate into one snapshot, and each
 * quality decision is made from it. A page call that comes back is sent through bridge_. A
 * PlayerWindowWatch turns visibility, size and display changes into occlusion updates or a
 * rescheduled quality cap. stopDecode stops the governor and deletes that watch.
 */
#include "TelvaneUI/Player/PipSession.h"

#include <QScreen>
#include <QWindow>

#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/PlayerWindowWatch.h"

namespace telvane {

PipDecodeState::Window PipSession::decodeWindow() const {
    PipDecodeState::Window w;
    w.audioOnly = state_.audioOnly();
    w.quality = seed_.quality;
    w.qualityChosen = seed_.qualityChosen;
    w.pixelSpan = windowPixelSpan();
    w.recoveryCeiling = recoveryCeiling();
    w.playbackRate = report_.playbackRate;
    return w;
}

double PipSession::windowPixelSpan() const {
    // With no window the span is 0.
    if (!window_) return 0;
    const QWindow* handle = window_->windowHandle();
    // Prefers the device pixel ratio of the native window's screen, falling back to the widget's
    // own ratio when there is no handle or screen yet.
    const double scale =
        handle && handle->screen() ? handle->screen()->devicePixelRatio() : window_->devicePixelRatioF();
    return PipDecodeState::pixelSpan(window_->width(), window_->height(), scale);
}

PipDecode::Inputs PipSession::decodeInputs() const {
    return governor_.decode.inputs(decodeWindow(), shared_.decodeSignals);
}

void PipSession::pushQuality(const std::string& level, PipDecode::Reason reason, bool hold) {
    const auto call = governor_.decode.push(level, reason, hold, decodeWindow());
    // The governor returns no call when nothing needs sending. Otherwise the stats note is
    // refreshed before the page is told.
    if (!call) return;
    refreshDecodeNote();
    bridge_.run(*call);
}

void PipSession::refreshDecodeNote() {
    showDecodeNote(governor_.decode.decodeLine(pageHardware_), governor_.decode.note);
}

void PipSession::showDecodeNote(std::optional<std::string> line, std::optional<PipDecodeNote> limit) {
    // With no stats overlay both notes are dropped, and refreshDecodeNote must run again once the
    // overlay exists to show them.
    if (!statsOverlay_) return;
    statsOverlay_->setDecodeNote(std::move(line));
    statsOverlay_->setLimitNote(std::move(limit));
}

std::string PipSession::qualityForWindow() const { return governor_.decode.qualityForWindow(decodeWindow()); }

void PipSession::setOpenWindows(int count) {
    // The count feeds the governor's cap, so a new cap is scheduled rather than applied at once.
    governor_.decode.openWindows = count;
    governor_.scheduleQualityCap();
}

bool PipSession::playerWindowVisible() const { return window_ && PlayerWindowWatch::visible(*window_); }

void PipSession::watchWindowForDecode() {
    // Builds the watch only once.
    if (!window_ || windowWatch_) return;
    QPointer<PipSession> self(this);
    windowWatch_ = new PlayerWindowWatch(*window_, [self](PlayerWindowWatch::Change change) {
        if (!self || self->torn()) return;
        switch (change) {
            case PlayerWindowWatch::Change::visibility:
                // Occlusion is reported only while watchPlayerWindow(true) is in effect. The
                // audience is restarted on every visibility change.
                if (self->visibilityWatched_) self->governor_.occlusionChanged();
                self->startAudience();
                return;
            case PlayerWindowWatch::Change::size:
                // A resize makes the user's pick old.
                self->governor_.decode.pickIsFresh = false;
                self->governor_.scheduleQualityCap();
                return;
            // A display change reschedules the cap but leaves the user's pick fresh, unlike a
            // resize.
            case PlayerWindowWatch::Change::display: self->governor_.scheduleQualityCap(); return;
        }
    });
}

void PipSession::watchPlayerWindow(bool on) { visibilityWatched_ = on; }

void PipSession::decodeLoadBegan() {
    governor_.decode.loadBegan(scheduler_->now(), seed_.qualityChosen);
    governor_.cancelRestore();
}

void PipSession::qualityAtReady(bool fresh) {
    const auto ready = governor_.decode.qualityAtReady(fresh, decodeWindow());
    if (ready.call) bridge_.run(*ready.call);
    // The ready step may send a call now and also schedule a later relax to a level.
    if (ready.relaxTo) governor_.scheduleRestoreRelax(*ready.relaxTo, PipDecode::Reason::window);
}

void PipSession::settleQualityPush() {
    if (const auto level = governor_.decode.settle(decodeWindow()))
        pushQuality(*level, PipDecode::Reason::window, false);
}

void PipSession::adoptUserPick(const std::string& level) {
    // The seed records the level only when the governor accepts the pick, so a later decodeWindow
    // carries it as chosen.
    if (!governor_.decode.adoptUserPick(level, state_.audioOnly())) return;
    seed_.quality = level;
    seed_.qualityChosen = true;
}

void PipSession::decodeAudioOnlyChanged(bool on, std::optional<std::string> before) {
    if (on) {
        // Turning audio-only on runs the ready step first, then stores the level held before the
        // drop for a later restore.
        qualityAtReady(false);
        governor_.decode.qualityBeforeDrop = std::move(before);
        return;
    }
    // Set before the ready step so that step sees a restore is pending, and only then does the
    // governor start fresh.
    governor_.decode.restorePending = true;
    qualityAtReady(false);
    governor_.decode.freshGovernor();
    governor_.occlusionChanged();
}

void PipSession::stopDecode() {
    governor_.stop();
    governor_.cancelRestore();
    governor_.attach(nullptr);
    // Deleting through the guarded pointer is a no-op when there is no watch. The next
    // watchWindowForDecode builds a new one.
    delete windowWatch_.data();
}

}  // namespace telvane

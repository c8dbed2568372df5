// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Player/PipLayout.h"
#include "TelvaneCore/Player/PipReportHandlers.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/VolumeOsdView.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

namespace {

PipRect pipRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

PipPrefsSaver::Window PipSession::prefsWindow() const {
    PipPrefsSaver::Window w;
    w.volume = report_.volume;
    w.pinned = state_.pinned();
    // A filled screen is not the window's frame: the frame it goes back to is.
    if (window_) w.frame = pipRect(fullScreen_.restoreFrame().value_or(window_->frame()));
    w.chatOpen = state_.chatOpen();
    w.chatWidth = drawer_.chatWidth();
    w.playbackRate = report_.playbackRate;
    w.quality = seed_.quality;
    w.qualityChosen = seed_.qualityChosen;
    w.audioOnly = state_.audioOnly();
    w.resumeVideoId = report_.resumeVideoId;
    w.resumeSeconds = report_.resumeSeconds;
    return w;
}

void PipSession::setVolume(int volume) {
    if (torn()) return;
    // The user's level wins over the reveal's ramp.
    opening_.endRamp();
    report_.volume = PipVolume::clamp(volume);
    PipReportHandlers::askVolume(report_, report_.volume);
    bridge_.setVolume(report_.volume);
    osd_.refresh(report_.volume);
    schedulePrefsSave();
}

void PipSession::scrollVolume(double deltaY, bool precise) {
    const int next = scroll_.apply(deltaY, precise, report_.volume);
    if (next == report_.volume) {
        osd_.refresh(report_.volume);
        return;
    }
    setVolume(next);
}

void PipSession::setAudioOnly(bool on) {
    if (torn() || state_.audioOnly() == on) return;
    const auto before = governor_.decode.currentLevel();
    state_.setAudioOnly(on);
    if (on) {
        // Clears a drop made while hidden; nothing is restored in audio-only mode.
        governor_.revealed();
        governor_.cancelRestore();
    }
    bridge_.setVideoHidden(on);
    if (children_) children_->showAudioOnlyOverlay();
    TelLog::player().info("PiP audio-only {}", on ? "on" : "off");
    decodeAudioOnlyChanged(on, before);
    schedulePrefsSave();
}

void PipSession::buildVolumeOsd() {
    auto* view = new VolumeOsdView(*window_);
    QPointer<PipSession> self(this);
    view->onUnmute = [self] {
        if (self) self->unmute();
    };
    view->onFadedOut = [self] {
        if (self) self->osd_.fadedOut();
    };
    osd_.changed = [self, view = QPointer<VolumeOsdView>(view)] {
        if (self && view) view->apply(self->osd_.view());
    };
    // A window that opens silent says so before its page has reported.
    osd_.showMuteBadge(report_.volume <= 0);
}

void PipSession::applyRememberedFrame(const std::vector<Rect>& keepClear) {
    if (!window_ || !setup_.remembered || !setup_.remembered->frame) return;
    const PipRect& f = *setup_.remembered->frame;
    const Size size = setup_.aspect.constrain(Size{f.width, f.height});
    const Rect preferred = DisplayPlacement::preferredVisibleFrame(setup_.screenPreference, Screens::currentScreens(),
                                                                   Screens::pointerLocation());
    const Rect frame =
        PipLayout::clampOntoScreen(Rect{f.x, f.y, size.width, size.height}, screenVisibleFrames(), preferred);
    // Where the channel was watched last may lie under the toast it was opened from.
    window_->setFrame(PipLayout::clearOf(frame, screenOf(frame).value_or(preferred), keepClear));
}

}  // namespace telvane

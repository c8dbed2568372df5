// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PipLayout.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

void PipSession::buildChildWindows() {
    QPointer<PipSession> self(this);
    // Dereferences window_ and scheduler_, so both must exist first. The callbacks hold a guarded
    // pointer and return empty results once the session is gone.
    children_ = std::make_unique<PlayerChildWindows>(
        *window_, *scheduler_, setup_.aspect,
        PlayerChildWindows::Needs{
            .pinned = [self] { return self && self->state_.pinned(); },
            .tellPageHover =
                [self](bool hovering) {
                    if (self) self->bridge_.run(PipPageCall::setHover(hovering));
                },
            .hideVolumeDisplay =
                [self] {
                    if (self) self->osd_.hide();
                },
            .resizeEnded =
                [self] {
                    if (!self) return;
                    self->schedulePrefsSave();
                    // A finished resize also saves preferences and syncs the chat drawer with
                    // settling.
                    self->drawer_.sync(true);
                },
            .chatFrame = [self] { return self ? self->chatFrameForResizeBar() : std::nullopt; },
            .chatPanels = [self] { return self ? self->chatPanels() : std::vector<QWidget*>{}; },
            .workArea = [self] { return self ? std::optional(self->visibleScreenFrame()) : std::nullopt; },
        });
    window_->onGeometryChanged = [self] {
        if (self) self->relayout(true);
    };
    // A crash must not lose where the window was put.
    window_->onMoved = [self] {
        if (self && !self->torn()) self->schedulePrefsSave();
    };
    window_->onShown = [self] {
        // The first showing lays out without settling, while geometry changes settle.
        if (self) self->relayout(false);
    };
    window_->onEnter = [self] {
        if (self && self->children_) self->children_->hover().pointerEntered();
    };
    window_->onLeave = [self] {
        if (self && self->children_) self->children_->hover().pointerLeft();
    };
    // Applied once the hooks are installed, so pinning and other window flags take effect from the
    // start.
    children_->applyWindowPolicy();
}

void PipSession::relayout(bool settle) {
    // Does nothing before buildChildWindows. The chat goes first and the child windows next, so
    // the chrome, arrows, stream picker and stats overlay are placed against the updated layout.
    if (!children_) return;
    relayoutChat(settle);
    children_->relayout(settle);
    layoutChrome();
    layoutArrows();
    relayoutStreamPicker();
    attachStatsOverlay();
    refreshShelf();
}

std::vector<Rect> PipSession::screenVisibleFrames() const {
    // An injected provider replaces the real screens entirely.
    if (screensProvider) return screensProvider();
    std::vector<Rect> screens;
    for (const auto& display : Screens::currentScreens()) screens.push_back(display.visible);
    return screens;
}

std::optional<Rect> PipSession::screenOf(const Rect& frame) const {
    std::optional<Rect> best;
    // Starting at -1 means the first screen wins even with no overlap. For example, a frame
    // overlapping none of two screens gets the first, while one overlapping only the second gets
    // that. Ties keep the earlier screen, and an empty list yields nullopt.
    double bestArea = -1;
    for (const Rect& screen : screenVisibleFrames()) {
        const Overlap overlap = signedOverlap(frame, screen);
        const double area = overlap.width > 0 && overlap.height > 0 ? overlap.area() : 0;
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

Rect PipSession::visibleScreenFrame() const {
    const Rect frame = window_ ? window_->frame() : Rect{};
    // With no screens the window's own frame is returned.
    return screenOf(frame).value_or(frame);
}

bool PipSession::rescueOffScreen() {
    // A filled screen that went away ends full screen, which rescues the window it gives back.
    if (!window_ || torn() || !fullScreen_.windowed()) return false;
    const Rect frame = window_->frame();
    // Clamps the frame onto the visible screens. A frame already on screen comes back unchanged,
    // and then nothing is done.
    const Rect target = PipLayout::clampOntoScreen(frame, screenVisibleFrames(), std::nullopt);
    if (target == frame) return false;
    TelLog::player().info("PiP rescued from off-screen after a display change");
    window_->setFrame(target);
    relayout(true);
    schedulePrefsSave();
    // The window may now sit on another display, so the quality cap is rescheduled.
    governor_.scheduleQualityCap();
    return true;
}

}  // namespace telvane

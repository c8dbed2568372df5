/*
 * Keeps the handle bar's view as a child panel beside the player. The first attach builds the
 * view, relays its drag callbacks to the bar's own and hands it to attachPanel; later attaches
 * only place it again. willTearDown unhooks those relays and drops the pointer, after which the
 * setters do nothing.
 */
#include "TelvaneUI/Player/ResizeHandleBar.h"

#include "TelvaneUI/Player/ResizeHandleBarView.h"

namespace telvane {

void ResizeHandleBar::attach(QWidget* player, PipChatDock::Side side, const Rect& frame, double playerWidth,
                             const ThemePalette& palette) {
    // A panel already exists, so only its side, width and frame change.
    if (panel()) {
        place(frame, side, playerWidth);
        return;
    }
    auto* view = new ResizeHandleBarView(palette);
    view->resize(static_cast<int>(frame.width), static_cast<int>(frame.height));
    view->setSide(side);
    view->setPlayerWidth(playerWidth);
    // The relays read the bar's callbacks at drag time, so those can be set or replaced after
    // attach.
    view->onDragBegan = [this] {
        if (onDragBegan) onDragBegan();
    };
    view->onDragChanged = [this](double offset) {
        if (onDragChanged) onDragChanged(offset);
    };
    view->onDragEnded = [this] {
        if (onDragEnded) onDragEnded();
    };
    view_ = view;
    attachPanel(player, view, frame, false, 1.0);
}

void ResizeHandleBar::place(const Rect& frame, PipChatDock::Side side, double playerWidth) {
    setSideAndWidth(side, playerWidth);
    ChildPanel::place(frame);
}

void ResizeHandleBar::setSideAndWidth(PipChatDock::Side side, double playerWidth) {
    if (!view_) return;
    view_->setSide(side);
    view_->setPlayerWidth(playerWidth);
}

void ResizeHandleBar::setInteractive(bool interactive) {
    if (view_) view_->setInteractive(interactive);
}

void ResizeHandleBar::applyPalette(const ThemePalette& palette) {
    if (view_) view_->applyPalette(palette);
}

void ResizeHandleBar::willTearDown() {
    if (!view_) return;
    view_->onDragBegan = nullptr;
    view_->onDragChanged = nullptr;
    view_->onDragEnded = nullptr;
    view_->unsetCursor();
    view_ = nullptr;
}

}  // namespace telvane

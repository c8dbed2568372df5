/*
 * Creates the buffering view once in a child panel over the player and keeps the panel shown only
 * while the view shows something. The covers' change callback is wrapped: the view's own drawing
 * runs first, then the window is shown or hidden, then the owner is asked to lay out again.
 * Tear-down clears the callbacks that point here before dropping the view.
 */
#include "TelvaneUI/Player/PipBufferingOverlay.h"

#include <cmath>

#include "TelvaneUI/Player/BufferingOverlay.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane {

BufferingOverlay* PipBufferingOverlay::view() const { return view_; }

namespace {

QRect bufferingViewRect(const Rect& frame) {
    // The view sits at the panel's origin with the frame's size rounded to whole pixels; for
    // example, 319.6x180.4 gives 320x180.
    return {0, 0, static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height))};
}

}  // namespace

PipBufferingCovers* PipBufferingOverlay::covers() const { return view_ ? &view_->covers() : nullptr; }

void PipBufferingOverlay::attach(QWidget* player, const Rect& frame) {
    if (panel()) {
        place(frame);
        return;
    }
    auto* view = new BufferingOverlay(scheduler_, nullptr);
    // The view draws first; then the owner may move the window.
    view->covers().changed = [view, self = this, draw = std::move(view->covers().changed)] {
        if (draw) draw();
        // After tear-down view_ is null, so a late change from this view only draws.
        if (self->view_ != view) return;
        self->showWindow(!view->isHidden());
        if (self->onNeedsLayout) self->onNeedsLayout();
    };
    view_ = view;
    attachPanel(player, view, frame, true, 1.0);
    view->place(bufferingViewRect(frame));
    // Without a compositor an empty see-through window shows dark: the window
    // is up only while its view shows a cover or the indicator.
    view->onShownChanged = [view, self = this](bool shown) {
        if (self->view_ == view) self->showWindow(shown);
    };
    // Hidden from the start when the look's panel opacity is zero.
    view->setVisible(view->covers().look().panelOpacity > 0);
    showWindow(!view->isHidden());
}

void PipBufferingOverlay::showWindow(bool shown) {
    ChildWindowPanel* window = panel();
    if (!window || window->isVisible() == shown) return;
    if (!shown) {
        window->hide();
    } else if (window->parentWidget() && window->parentWidget()->isVisible()) {
        window->show();
    }
}

void PipBufferingOverlay::place(const Rect& frame) {
    ChildPanel::place(frame);
    if (view_) view_->place(bufferingViewRect(frame));
}

void PipBufferingOverlay::willTearDown() {
    onNeedsLayout = nullptr;
    if (!view_) return;
    view_->onShownChanged = nullptr;
    view_->covers().tearDown();
    view_ = nullptr;
}

}  // namespace telvane

/*
 * Wraps a ChatHandleBarView in a child panel above a player and passes the view's click and drag
 * reports on to the bar's own callbacks. show builds the view only while no panel exists; later
 * calls only update the side and the frame. The setters pass straight through to the view while it
 * is held. willTearDown clears the view's callbacks and drops the pointer, so after teardown every
 * setter does nothing.
 */
#include "TelvaneUI/Chat/ChatHandleBar.h"

#include "TelvaneUI/Chat/ChatHandleBarView.h"

namespace telvane {

void ChatHandleBar::show(QWidget* player, PipChatDock::Side side, const Rect& frame, const ThemePalette& palette) {
    // An attached panel means the view already exists, so the palette is not applied again here;
    // setPalette does that.
    if (panel()) {
        setSide(side);
        place(frame);
        return;
    }
    auto* view = new ChatHandleBarView(palette);
    view->resize(static_cast<int>(frame.width), static_cast<int>(frame.height));
    view->setSide(side);
    // Each forwarder reads the bar's callback when the report arrives, so callbacks assigned after
    // show still receive reports.
    view->onClick = [this] {
        if (onClick) onClick();
    };
    view->onDragBegan = [this] {
        if (onDragBegan) onDragBegan();
    };
    view->onDragChanged = [this](double travel) {
        if (onDragChanged) onDragChanged(travel);
    };
    view->onDragEnded = [this](double travel, double velocity) {
        if (onDragEnded) onDragEnded(travel, velocity);
    };
    view_ = view;
    attachPanel(player, view, frame, false, 1.0);
}

void ChatHandleBar::setSide(PipChatDock::Side side) {
    if (view_) view_->setSide(side);
}

void ChatHandleBar::setMode(PipChatDock::Mode mode) {
    if (view_) view_->setMode(mode);
}

void ChatHandleBar::setChatOpen(bool open) {
    if (view_) view_->setChatOpen(open);
}

void ChatHandleBar::setAvailable(bool available, const QString& help) {
    if (view_) view_->setAvailable(available, help);
}

void ChatHandleBar::setPalette(const ThemePalette& palette) {
    if (view_) view_->setPalette(palette);
}

void ChatHandleBar::willTearDown() {
    if (!view_) return;
    // The forwarders capture this bar, so they are cleared first; a report the view sends during
    // or after teardown then reaches nothing.
    view_->onClick = nullptr;
    view_->onDragBegan = nullptr;
    view_->onDragChanged = nullptr;
    view_->onDragEnded = nullptr;
    view_->unsetCursor();
    view_ = nullptr;
}

}  // namespace telvane

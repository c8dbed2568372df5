/*
 * Watches one top-level widget and its platform window through event filters, turning show, hide,
 * state, expose, screen and resize events into a Change that is posted to the callback later on
 * the event loop. The widget's filter goes in at construction. The platform window's filter and
 * its screen signal can only be attached once the handle exists, which may be as late as the first
 * Show.
 */
#include "TelvaneUI/Player/PlayerWindowWatch.h"

#include <QEvent>

namespace telvane {

PlayerWindowWatch::PlayerWindowWatch(QWidget& window, std::function<void(Change)> changed)
    : QObject(&window), window_(&window), changed_(std::move(changed)) {
    window.installEventFilter(this);
    attachHandle();
}

// All five tests must hold, so a widget that has never been shown has no handle and counts as
// unseen.
bool PlayerWindowWatch::visible(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return window.isVisible() && !window.isMinimized() && handle != nullptr && handle->isExposed() &&
           !(handle->windowStates() & Qt::WindowMinimized);
}

void PlayerWindowWatch::attachHandle() {
    // The platform window exists once the widget was first shown.
    if (handle_ || !window_ || window_->windowHandle() == nullptr) return;
    handle_ = window_->windowHandle();
    handle_->installEventFilter(this);
    connect(handle_, &QWindow::screenChanged, this, [this] { tell(Change::display); });
}

bool PlayerWindowWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            attachHandle();
            tell(Change::visibility);
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Expose: tell(Change::visibility); break;
        case QEvent::ScreenChangeInternal: tell(Change::display); break;
        case QEvent::Resize:
            // Only the widget's own resize counts, not the platform window's, so one resize is
            // told once.
            if (watched == window_) tell(Change::size);
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

void PlayerWindowWatch::tell(Change change) {
    // After the event: the window's state is settled by then.
    QMetaObject::invokeMethod(
        this,
        [this, change] {
            // Each event posts its own call, so repeats are not merged; an unset callback ignores
            // them.
            if (changed_) changed_(change);
        },
        Qt::QueuedConnection);
}

}  // namespace telvane

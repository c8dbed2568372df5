/*
 * Widget whose empty areas move its top-level window. A press raises and activates the window and,
 * if drags are allowed then, records where the pointer and window started. Each move places the
 * window with dragTarget, and a release clears the record. Below the click-through alpha it stops
 * taking mouse input; a wheel event goes to onScroll when that is set.
 */
#include "TelvaneUI/Player/WindowDragHostingView.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

#include "TelvaneUI/Player/PipOverlayButton.h"

namespace telvane {

WindowDragHostingView::WindowDragHostingView(QWidget* parent) : QWidget(parent) {}

void WindowDragHostingView::setAlpha(double alpha) {
    alpha_ = alpha;
    // At alpha 0.04 clicks pass through; at 0.05 and above the view takes them.
    setAttribute(Qt::WA_TransparentForMouseEvents, alpha < clickThroughAlpha);
}

QPoint WindowDragHostingView::dragTarget(QPoint pointerAtStart, QPoint originAtStart, QPoint pointer,
                                         int availableTop) {
    // Example: pointer from (100,200) to (130,100) with the window at (50,80) gives (80,-20); with
    // availableTop 25 the result is (80,25).
    const QPoint moved = originAtStart + (pointer - pointerAtStart);
    // Sideways is never limited; upward stops at the top of the screen's free area.
    return {moved.x(), std::max(moved.y(), availableTop)};
}

void WindowDragHostingView::mousePressEvent(QMouseEvent* event) {
    QWidget* top = window();
    top->raise();
    top->activateWindow();
    // allowsDrag is read only at the press; turning it off later does not stop a drag already
    // under way.
    if (allowsDrag) dragStart_ = DragStart{event->globalPosition().toPoint(), top->pos()};
    event->accept();
}

void WindowDragHostingView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_) return;
    const QPoint pointer = event->globalPosition().toPoint();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    // With no screen under the pointer, the top is left unbounded.
    const int top = screen ? screen->availableGeometry().top() : std::numeric_limits<int>::min();
    window()->move(dragTarget(dragStart_->pointer, dragStart_->origin, pointer, top));
}

void WindowDragHostingView::mouseReleaseEvent(QMouseEvent* event) {
    // A release of any button ends the drag.
    dragStart_.reset();
    event->accept();
}

void WindowDragHostingView::wheelEvent(QWheelEvent* event) {
    // Without onScroll the event goes to the base class handling.
    if (!onScroll) return QWidget::wheelEvent(event);
    forwardScroll(*event, onScroll);
    event->accept();
}

}  // namespace telvane

/*
 * Hands pointer entry, exit and wheel events to the optional callbacks on the view, then to
 * QWidget's own handling.
 */
#include "TelvaneUI/Player/PointerAwareView.h"

#include <QWheelEvent>

#include "TelvaneUI/Player/PipOverlayButton.h"

namespace telvane {

PointerAwareView::PointerAwareView(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void PointerAwareView::enterEvent(QEnterEvent* event) {
    if (onEnter) onEnter();
    QWidget::enterEvent(event);
}

void PointerAwareView::leaveEvent(QEvent* event) {
    if (onLeave) onLeave();
    QWidget::leaveEvent(event);
}

void PointerAwareView::wheelEvent(QWheelEvent* event) {
    // Without a handler, QWidget ignores the wheel and it passes on to the parent; with one, it is
    // accepted and stops here.
    if (!onScroll) return QWidget::wheelEvent(event);
    forwardScroll(*event, onScroll);
    event->accept();
}

}  // namespace telvane

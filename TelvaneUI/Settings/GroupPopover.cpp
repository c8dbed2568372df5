/*
 * A frameless popup card that holds a column of widgets, opens under an anchor widget and answers
 * Escape and Return. showBelow sizes the card to its column, lines its right edge up with the
 * anchor's and keeps it across the screen; keyPressEvent hands Return to whatever `onReturn`
 * holds; paintEvent draws the rounded card from the palette.
 */
#include "TelvaneUI/Settings/GroupPopover.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace telvane {

// Qt::Popup makes Qt close the frame on a click outside it; the translucent background keeps the
// corners outside the rounded card see-through.
GroupPopover::GroupPopover(QWidget* parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(8);
    // A fixed size constraint makes the frame take its column's size hint, which showBelow relies
    // on.
    column_->setSizeConstraint(QLayout::SetFixedSize);
}

void GroupPopover::showBelow(const QWidget* anchor) {
    // Must come before width() is read, or the placement uses a stale width.
    adjustSize();
    // The buttons sit at the trailing edge: the panel opens towards the window's middle.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // The max keeps the upper bound at or above the lower one, so a card wider than the screen
        // is pinned to its left edge; with a screen from 0 to 1919 and a width of 300, x stays in
        // 0 to 1619.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
}

void GroupPopover::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: close(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With no handler set, Return is still swallowed.
            if (onReturn) onReturn();
            return;
        default: QFrame::keyPressEvent(event);
    }
}

void GroupPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    // The window colour counts as dark below a lightness of 128 out of 255.
    const bool dark = colours.color(QPalette::Window).lightness() < 128;
    QColor line = colours.color(QPalette::WindowText);
    line.setAlphaF(dark ? 0.28f : 0.2f);
    QPainterPath card;
    // The half-point inset puts the 1-point border on pixel centres so its edges are not clipped.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, dark ? colours.color(QPalette::Window).lighter(118) : colours.color(QPalette::Window));
    painter.setPen(QPen(line, 1));
    painter.drawPath(card);
}

}  // namespace telvane

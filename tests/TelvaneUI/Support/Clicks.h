#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>

namespace telvane::test {

// A left click where a user's would land: press and release at `at` in `target`.
inline void leftClick(QWidget* target, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The same at the widget's centre.
inline void clickCentre(QWidget& widget) { leftClick(&widget, QPointF(widget.width() / 2.0, widget.height() / 2.0)); }

}  // namespace telvane::test

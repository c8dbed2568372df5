#include "TelvaneUI/Tray/TrayPanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace telvane {

TrayPanel::TrayPanel(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), content_(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    setWindowTitle(QStringLiteral("Telvane"));
}

void TrayPanel::setStatusLevel(bool statusLevel) {
    // Qt has one "above others" level; a docked panel also bypasses the
    // window manager's placement, as a menu-bar panel would.
    const bool visible = isVisible();
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (statusLevel) flags |= Qt::X11BypassWindowManagerHint;
    if (windowFlags() == flags) return;
    setWindowFlags(flags);
    if (visible) show();
}

bool TrayPanel::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            watchWindow();
            noteExposure();
            break;
        case QEvent::WindowDeactivate: emit deactivated(); break;
        default: break;
    }
    return result;
}

bool TrayPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        QMetaObject::invokeMethod(this, &TrayPanel::noteExposure, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TrayPanel::watchWindow() {
    QWindow* window = windowHandle();
    if (window == nullptr || window == watched_) return;
    watched_ = window;
    window->installEventFilter(this);
}

void TrayPanel::noteExposure() {
    const bool exposed = isVisible() && windowHandle() != nullptr && windowHandle()->isExposed();
    if (exposed == exposed_) return;
    exposed_ = exposed;
    emit exposureChanged();
}

void TrayPanel::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown && onKeyDown(event)) return;
    QWidget::keyPressEvent(event);
}

void TrayPanel::mousePressEvent(QMouseEvent* event) {
    if (movable_ && event->button() == Qt::LeftButton) {
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void TrayPanel::mouseMoveEvent(QMouseEvent* event) {
    if (movable_ && dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOffset_);
    }
    QWidget::mouseMoveEvent(event);
}

void TrayPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace telvane

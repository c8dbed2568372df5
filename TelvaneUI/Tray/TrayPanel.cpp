#include "TelvaneUI/Tray/TrayPanel.h"

#include "TelvaneUI/Support/TelvaneApplication.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace telvane {

namespace {

Qt::WindowFlags flagsOf(TrayHosting::PanelWindow kind) {
    switch (kind) {
        case TrayHosting::PanelWindow::dropDown: return Qt::Popup | Qt::FramelessWindowHint;
        case TrayHosting::PanelWindow::desktop: return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
        case TrayHosting::PanelWindow::window: return Qt::Window;
    }
    return Qt::Window;
}

}  // namespace

TrayPanel::TrayPanel(QWidget* content, QWidget* parent)
    : QWidget(parent, flagsOf(TrayHosting::PanelWindow::dropDown)), content_(content) {
    // It stays open when another program takes the focus: it holds the keyboard.
    setProperty(TelvaneApplication::keepsOpenOnDeactivation, true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // The click that closes the drop-down is not handed on: a click on the
    // status icon only closes it, as the icon's own toggle would.
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    setWindowTitle(QStringLiteral("Telvane"));
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus != nullptr && focus == windowHandle()) focusContentAnew();
    });
}

void TrayPanel::focusContentAnew() {
    // A Qt Quick scene takes the keyboard only while its window has the
    // focus: shown while another window of the program held it (the
    // settings, the setup), the content has the focus but its scene none,
    // and every key (Escape too) would go nowhere. Focused again now, it takes them.
    QWidget* focus = focusWidget() != nullptr ? focusWidget() : content_;
    focus->clearFocus();
    focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TrayPanel::setWindowKind(TrayHosting::PanelWindow kind) {
    kind_ = kind;
    const Qt::WindowFlags flags = flagsOf(kind);
    if (windowFlags() == flags) return;
    const bool visible = isVisible();
    changingKind_ = true;
    setWindowFlags(flags);
    if (visible) show();
    changingKind_ = false;
}

bool TrayPanel::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
            watchWindow();
            noteExposure();
            break;
        case QEvent::Hide:
            watchWindow();
            noteExposure();
            if (!changingKind_) emit hidden();
            break;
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
    // Reached only when the content did not take the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && TrayHosting::closesOnEscape(kind_)) {
        event->accept();
        emit escapePressed();
        return;
    }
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

#include "TelvaneUI/Player/PlayerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <cmath>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Player/PipLayout.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

namespace {

QSize qtSize(Size size) {
    return {static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))};
}

// Without any screen the window goes on a 1440 x 900 frame at the origin.
constexpr Rect noScreenFrame{0, 0, 1440, 900};

const QColor windowBackdrop(0x11, 0x11, 0x11);

void setBackdrop(QWidget& window, const QColor& colour) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

}  // namespace

PlayerWindow::PlayerWindow(PipAspect aspect) : PointerAwareView(nullptr) {
    setObjectName(QStringLiteral("player.window"));
    setWindowTitle(QStringLiteral("Telvane player"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(qtSize(aspect.minWindowSize()));
    resize(qtSize(aspect.windowSize(PipAspect::defaultWidthFor(aspect))));
    setBackdrop(*this, windowBackdrop);
    setAutoFillBackground(true);
    // Pointer moves over the web view reach the key and pointer watch below.
    setMouseTracking(true);
    qApp->installEventFilter(this);
    cover_ = new FadeCover(this);
    cover_->setGeometry(rect());
    applyPinned(false);
}

void PlayerWindow::setWebWidget(QWidget* widget) {
    // A replaced widget goes with its web view, later.
    if (web_ && web_ != widget) web_->hide();
    if (back_ == widget) back_ = nullptr;
    web_ = widget;
    if (!widget) return;
    widget->setParent(this);
    widget->setGeometry(rect());
    widget->show();
    // Under the cover, and under every view laid over it since.
    widget->stackUnder(cover_);
}

void PlayerWindow::setBackWidget(QWidget* widget) {
    if (back_ && back_ != widget) back_->hide();
    back_ = widget;
    if (!widget) return;
    widget->setParent(this);
    widget->setGeometry(rect());
    widget->show();
    if (web_) {
        widget->stackUnder(web_);
    } else {
        widget->lower();
    }
}

void PlayerWindow::addFullView(QWidget* view) {
    if (!view) return;
    view->setParent(this);
    view->setGeometry(rect());
    view->raise();
    fullViews_.emplace_back(view);
}

void PlayerWindow::applyPinned(bool pinned) {
    pinned_ = pinned;
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (pinned) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (wasVisible) show();
}

void PlayerWindow::place(int stackIndex, ScreenCorner corner, NotificationScreen preference,
                         const std::vector<Rect>& keepClear) {
    Rect visible =
        DisplayPlacement::preferredVisibleFrame(preference, Screens::currentScreens(), Screens::pointerLocation());
    if (visible.width <= 0 || visible.height <= 0) visible = Screens::mainVisibleFrame().value_or(noScreenFrame);
    const Size size{static_cast<double>(width()), static_cast<double>(height())};
    move(Screens::windowPosition(Screens::space(),
                                 PipLayout::openingFrame(stackIndex, visible, size, corner, keepClear)));
}

Rect PlayerWindow::frame() const { return Screens::fromQt(Screens::space(), geometry()); }

void PlayerWindow::setFrame(const Rect& frame) {
    // The rules chose this frame: it is not the user's resize to constrain.
    settingFrame_ = true;
    setGeometry(Screens::toQt(Screens::space(), frame));
    settingFrame_ = false;
}

void PlayerWindow::setFilling(bool filling, bool onTop) {
    setBackdrop(*this, filling ? QColor(Qt::black) : windowBackdrop);
    setOnTop(filling ? onTop : pinned_);
}

void PlayerWindow::setOnTop(bool onTop) {
    if (QWindow* native = windowHandle()) {
        // Changed on the native window, so the window is not hidden and shown
        // again, which would take the keyboard from it.
        native->setFlag(Qt::WindowStaysOnTopHint, onTop);
        return;
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event) {
    // `watched` is only compared: the engine hands events to items it is
    // tearing down, which must not be called.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove) {
        if (onPointerMoved && frameGeometry().contains(QCursor::pos())) onPointerMoved();
        return false;
    }
    if (type != QEvent::KeyPress || !onKeyDown) return false;
    // Once, as the widget with the keyboard gets it, not again on its way up
    // or into the engine's items.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || watched != focus || focus->window() != this) return false;
    if (!onKeyDown(*static_cast<QKeyEvent*>(event), focus)) return false;
    event->accept();
    return true;
}

void PlayerWindow::closeQuietly() {
    closingQuietly_ = true;
    close();
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the desktop's resizes come spontaneously; the program's sizes are
    // its own. Looked at once the event loop is free, so that late reports of
    // an earlier move do not count.
    if (constrainSize && !settingFrame_ && event->spontaneous() && !constrainQueued_) {
        constrainQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            constrainQueued_ = false;
            const QSize wanted =
                qtSize(constrainSize(Size{static_cast<double>(width()), static_cast<double>(height())}));
            if (wanted != size()) resize(wanted);
        });
    }
    if (web_) web_->setGeometry(rect());
    if (back_) back_->setGeometry(rect());
    cover_->setGeometry(rect());
    for (const auto& view : fullViews_) {
        if (view) view->setGeometry(rect());
    }
    if (onGeometryChanged) onGeometryChanged();
}

void PlayerWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (onGeometryChanged) onGeometryChanged();
    if (onMoved) onMoved();
}

void PlayerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (onShown) onShown();
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!closingQuietly_ && onClosedByDesktop) onClosedByDesktop();
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QCursor>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QTextEdit>

#include "TelvaneCore/Player/PipInputAdapter.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/ReduceMotion.h"
#include "TelvaneUI/Support/ScreenChanges.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

namespace {

// The key belongs to the text: any line edit, an editable text view, or a
// widget taking text input now (the web engine's view over a field of the page).
bool takesText(const QWidget* widget) {
    // A null focus widget never takes text, so full-screen keys go to the player.
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget)) return true;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
    // Catches other widgets that are taking text input at this moment through the input method,
    // beyond the known edit classes.
    return widget->testAttribute(Qt::WA_InputMethodEnabled) && widget->inputMethodQuery(Qt::ImEnabled).toBool();
}

}  // namespace

bool PipSession::handleFullScreenKey(const QKeyEvent& event, const QWidget* firstResponder) {
    const auto key = PipInputAdapter::key(event.key(), event.modifiers().toInt());
    // The key is first mapped to the adapter's form. Auto-repeat and the text-focus flag let
    // PipFullScreen decline keys meant for a field.
    return fullScreen_.handleKey(key, event.isAutoRepeat(), takesText(firstResponder));
}

void PipSession::runWhenWindowed(std::function<void()> action) {
    // Drops the action when torn, while the close fade runs, or when it is empty. deferUntilExited
    // returning false means no deferral is needed, so the action runs at once.
    if (torn() || closing_.fading() || !action) return;
    if (!fullScreen_.deferUntilExited(action)) action();
}

Size PipSession::windowWillResize(Size proposed) const {
    // The filled screen has its own shape.
    if (!fullScreen_.windowed()) return proposed;
    // Only a windowed panel keeps the aspect ratio while resizing.
    return setup_.aspect.constrain(proposed);
}

void PipSession::watchWindowForFullScreen() {
    QPointer<PipSession> self(this);
    window_->onKeyDown = [self](const QKeyEvent& event, QWidget* focus) {
        return self && self->handleKeyDown(event, focus);
    };
    window_->onPointerMoved = [self] {
        if (self) self->fullScreen_.pointerMoved();
    };
    // Once the session is gone the proposed size passes through unchanged.
    window_->constrainSize = [self](Size proposed) { return self ? self->windowWillResize(proposed) : proposed; };
}

Rect PipSession::panelFrame() const { return window_ ? window_->frame() : Rect{}; }

void PipSession::stopFullScreenMove() {
    // Stopped, it deletes itself and never reports an end.
    if (auto* move = qobject_cast<QPropertyAnimation*>(fullScreenMove_.data())) {
        // Disconnected before stopping, so the ended callback of an interrupted move cannot reach
        // the session.
        move->disconnect(this);
        move->stop();
    }
    fullScreenMove_ = nullptr;
}

void PipSession::setPanelFrame(const Rect& frame) {
    // Any move under way stops first, or it would keep pulling the window toward its old target.
    stopFullScreenMove();
    if (window_) window_->setFrame(frame);
}

void PipSession::animatePanelFrame(const Rect& frame, std::function<void()> ended) {
    if (!window_) return;
    stopFullScreenMove();
    auto* move = new QPropertyAnimation(window_, "geometry", this);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    const auto& c = PipFullScreen::controlPoints;
    // The curve is a cubic Bézier from two control points that ends at (1, 1), matching a
    // two-point timing curve.
    easing.addCubicBezierSegment(QPointF(c[0], c[1]), QPointF(c[2], c[3]), QPointF(1, 1));
    move->setEasingCurve(easing);
    // Seconds become whole milliseconds, so a fraction of a millisecond is truncated.
    move->setDuration(static_cast<int>(PipFullScreen::seconds * 1000));
    move->setStartValue(window_->geometry());
    // The target frame is converted from the app's screen space to Qt coordinates, because the
    // animation drives the widget's geometry property.
    move->setEndValue(Screens::toQt(Screens::space(), frame));
    connect(move, &QPropertyAnimation::finished, this, [ended = std::move(ended)] { ended(); });
    fullScreenMove_ = move;
    // The animation deletes itself once stopped, so only the guarded fullScreenMove_ refers to it.
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PipSession::reducesMotion() const { return ReduceMotion::desktopAsks(); }

std::vector<Rect> PipSession::platformScreenFrames() const {
    std::vector<Rect> frames;
    for (const auto& display : Screens::currentScreens()) frames.push_back(display.frame);
    return frames;
}

bool PipSession::platformAppActive() const { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void PipSession::showFilling(bool onTop) {
    if (!window_) return;
    window_->setFilling(true, onTop);
    // The child windows get onTop directly, while leaving full screen later passes nullopt to
    // them.
    if (children_) children_->setFilling(onTop);
}

void PipSession::showWindowed() {
    if (!window_) return;
    window_->setFilling(false, false);
    if (children_) children_->setFilling(std::nullopt);
    // Settling relayout rebuilds the chat, chrome and overlays for the windowed size.
    relayout(true);
}

void PipSession::watchDesktop(bool on) {
    if (!on) {
        desktopWatch_.reset();
        return;
    }
    // Everything hangs off one object: dropping it ends every watch.
    desktopWatch_ = std::make_unique<QObject>();
    QPointer<PipSession> self(this);
    auto* screens = new ScreenChanges(desktopWatch_.get());
    connect(screens, &ScreenChanges::changed, desktopWatch_.get(), [self] {
        if (self) self->fullScreen_.screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, desktopWatch_.get(), [self] {
        if (self) self->fullScreen_.refreshWindow();
    });
}

bool PipSession::pointerInsidePanel() const { return window_ && window_->frameGeometry().contains(QCursor::pos()); }

void PipSession::setPointerHidden(bool hidden) {
    // The early return keeps override-cursor pushes and restores paired one to one, because Qt
    // stacks override cursors.
    if (pointerHidden_ == hidden) return;
    pointerHidden_ = hidden;
    if (hidden) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void PipSession::dropFullScreenForClose() {
    fullScreen_.dropForClose();
    stopFullScreenMove();
    // Shows the pointer again, so a blank override cursor is not left behind after the window
    // closes.
    setPointerHidden(false);
}

}  // namespace telvane

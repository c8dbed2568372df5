/*
 * Paints an opaque dark rectangle over its parent and fades it through a QGraphicsOpacityEffect.
 * setOpacity() jumps to a value and cancels any running fade without calling its completion.
 * fadeTo() starts an OpacityFade on the effect from the current opacity, and calls done only when
 * that fade ends. Visibility follows opacity, so a cover at zero is hidden.
 */
#include "TelvaneUI/Windows/FadeCover.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <cmath>

#include "TelvaneUI/Support/OpacityFade.h"

namespace telvane {

namespace {

// The player's dark backdrop, also the blank page's.
constexpr QColor coverColour(0x11, 0x11, 0x11);

}  // namespace

FadeCover::FadeCover(QWidget* parent) : QWidget(parent), effect_(new QGraphicsOpacityEffect(this)) {
    setObjectName(QStringLiteral("player.cover"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent fills every pixel, so Qt need not clear the area behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    effect_->setOpacity(1.0);
    setGraphicsEffect(effect_);
}

double FadeCover::opacity() const { return effect_->opacity(); }

bool FadeCover::fading() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void FadeCover::setOpacity(double opacity) {
    if (animation_) {
        // Disconnecting from this drops the finished lambda, so a cancelled fade neither calls
        // done nor changes visibility.
        animation_->disconnect(this);
        animation_->stop();
        animation_->deleteLater();
    }
    effect_->setOpacity(opacity);
    // A cover at 0 is hidden; any positive value shows it.
    setVisible(opacity > 0);
}

void FadeCover::fadeTo(double opacity, double seconds, const std::array<double, 4>& curve, std::function<void()> done) {
    // Cancels a running fade but keeps its current opacity as the new starting point.
    setOpacity(effect_->opacity());
    // Shown even when fading up from 0, so the fade is visible from its first frame.
    show();
    auto* animation = new OpacityFade(effect_, this);
    animation->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    animation->setEndValue(opacity);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(curve[0], curve[1]), QPointF(curve[2], curve[3]), QPointF(1, 1));
    animation->setEasingCurve(easing);
    connect(animation, &QAbstractAnimation::finished, this, [this, animation, opacity, done = std::move(done)] {
        animation->deleteLater();
        // Fading to 0 ends hidden, the same as setOpacity(0).
        setVisible(opacity > 0);
        if (done) done();
    });
    animation_ = animation;
    animation->start();
}

void FadeCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), coverColour);
}

}  // namespace telvane

#include "TelvaneUI/Support/OpacityFade.h"

#include <QGraphicsOpacityEffect>

#include <cmath>

namespace telvane {

namespace {

// Far below a visible step, far above the effect's own notion of no change.
constexpr double landsOnEnd = 1e-9;

}  // namespace

OpacityFade::OpacityFade(QGraphicsOpacityEffect* effect, QObject* parent) : QVariantAnimation(parent), effect_(effect) {
    if (effect) setStartValue(effect->opacity());
}

void OpacityFade::updateCurrentValue(const QVariant& value) {
    // As a property animation: a stopped fade whose values are being set moves nothing.
    if (!effect_ || state() == Stopped) return;
    double opacity = value.toDouble();
    const double end = endValue().toDouble();
    if (std::abs(opacity - end) < landsOnEnd) opacity = end;
    effect_->setOpacity(opacity);
}

}  // namespace telvane

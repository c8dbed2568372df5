/*
 * Turns key presses and wheel events reaching the panel's view into PromoInputRule events. The
 * rule decides on each one together with the swipe state kept across events, and any step it
 * yields goes to onStep. The filter is installed on the view at construction. Each event reads the
 * banner's rectangle afresh from the callback, so an empty rectangle means no banner is shown.
 */
#include "TelvaneUI/Promo/PromoBannerInput.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWheelEvent>

namespace telvane {

namespace {

// Maps Qt's scroll phases onto the swipe's; a wheel event without a phase gets none.
PromoSwipe::Phase swipePhase(Qt::ScrollPhase phase) {
    switch (phase) {
        case Qt::ScrollBegin: return PromoSwipe::Phase::began;
        case Qt::ScrollUpdate: return PromoSwipe::Phase::changed;
        case Qt::ScrollEnd: return PromoSwipe::Phase::ended;
        case Qt::ScrollMomentum: return PromoSwipe::Phase::momentum;
        case Qt::NoScrollPhase: break;
    }
    return PromoSwipe::Phase::none;
}

// A text field of the panel has the keys (the add bar while typing).
bool editingText(const QQuickWidget& view) {
    // Without a quick window there is no focus item, so keys never count as typing.
    const QQuickItem* focus = view.quickWindow() ? view.quickWindow()->activeFocusItem() : nullptr;
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

}  // namespace

PromoBannerInput::PromoBannerInput(QQuickWidget* view, std::function<QRect()> banner, QObject* parent)
    : QObject(parent), view_(view), banner_(std::move(banner)) {
    if (view_) view_->installEventFilter(this);
}

PromoInputRule::Event PromoBannerInput::keyEvent(const QKeyEvent& event) const {
    PromoInputRule::Event e;
    e.kind = PromoInputRule::Event::Kind::keyDown;
    const QRect banner = banner_();
    e.bannerWindow = !banner.isEmpty();
    e.windowIsKey = view_->window()->isActiveWindow();
    // Where the pointer is now, not where the key event says.
    e.overBanner = banner.contains(view_->mapFromGlobal(pointer()));
    e.editingText = editingText(*view_);
    // Control, Alt or Meta count as a command modifier; Shift alone does not.
    e.commandModifier = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    // Only the left and right arrows are told apart; every other key is reported as other.
    e.key = event.key() == Qt::Key_Right  ? PromoInputRule::Event::Key::right
            : event.key() == Qt::Key_Left ? PromoInputRule::Event::Key::left
                                          : PromoInputRule::Event::Key::other;
    return e;
}

PromoInputRule::Event PromoBannerInput::wheelEvent(const QWheelEvent& event) const {
    PromoInputRule::Event e;
    e.kind = PromoInputRule::Event::Kind::scroll;
    const QRect banner = banner_();
    e.bannerWindow = !banner.isEmpty();
    // The wheel's position is already in the view's coordinates, unlike the global pointer that
    // keys map.
    e.overBanner = banner.contains(event.position().toPoint());
    // Touchpads report pixels; a wheel reports notches of 120 eighths of a degree.
    e.precise = !event.pixelDelta().isNull();
    // A wheel notch of angleDelta 120 becomes 1, and three notches become 3. A touchpad's
    // pixelDelta of (0, -14) stays -14.
    const QPointF delta = e.precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta()) / 120.0;
    e.dx = delta.x();
    e.dy = delta.y();
    e.inverted = event.inverted();
    e.phase = swipePhase(event.phase());
    // The millisecond timestamp becomes seconds: 1500 becomes 1.5.
    e.time = static_cast<double>(event.timestamp()) / 1000.0;
    return e;
}

bool PromoBannerInput::eventFilter(QObject* watched, QEvent* event) {
    // Only events sent to the view itself are judged; events for other objects pass on.
    if (watched != view_) return false;
    PromoInputRule::Event e;
    if (event->type() == QEvent::KeyPress) {
        e = keyEvent(static_cast<const QKeyEvent&>(*event));
    } else if (event->type() == QEvent::Wheel) {
        e = wheelEvent(static_cast<const QWheelEvent&>(*event));
    } else {
        return false;
    }
    // The rule sees the one swipe_ kept for the life of this filter, along with the current event.
    const PromoInputRule::Decision decision = PromoInputRule::decide(e, swipe_);
    if (decision.step && onStep) onStep(*decision.step);
    // Returning true stops the event from reaching the view.
    if (decision.swallow) event->accept();
    return decision.swallow;
}

}  // namespace telvane

/*
 * Connects MarqueeText to QML. Each setter edits a copy of the state, and only a real change is
 * stored, announced through `changed` and followed by an immediate `tick`. `tick` then re-reads
 * the clock and announces `offsetChanged` only when the offset moved.
 */
#include "TelvaneUI/Panel/MarqueeLine.h"

#include <cmath>
#include <mutex>

#include <QQmlEngine>

namespace telvane {

MarqueeLine::MarqueeLine(QObject* parent) : QObject(parent) {}

void MarqueeLine::registerType() {
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterType<MarqueeLine>("Telvane.Panel", 1, 0, "MarqueeLine"); });
}

// Seconds to whole milliseconds, rounded: an interval of 0.0167 s gives 16.7, so 17.
int MarqueeLine::frameMilliseconds() { return static_cast<int>(std::lround(MarqueeText::frameInterval * 1000)); }

void MarqueeLine::update(const std::function<void(MarqueeText&)>& edit) {
    MarqueeText next = state_;
    edit(next);
    // An edit that leaves the state equal, such as a width written again unchanged, sends no
    // signal and does no tick.
    if (next == state_) return;
    state_ = next;
    emit changed();
    tick();
}

void MarqueeLine::setTextWidth(double width) {
    update([width](MarqueeText& m) { m.textWidth = width; });
}

void MarqueeLine::setBoxWidth(double width) {
    update([width](MarqueeText& m) { m.boxWidth = width; });
}

void MarqueeLine::setHovering(bool hovering) {
    // A repeated hover value returns before the clock is read.
    if (hovering == state_.hovering) return;
    const Date at = clock();
    update([hovering, at](MarqueeText& m) { hovering ? m.enter(at) : m.leave(); });
}

void MarqueeLine::setReduceMotion(bool reduce) {
    update([reduce](MarqueeText& m) { m.reduceMotion = reduce; });
}

void MarqueeLine::tick() {
    // Leaving shows the still line at once, with no glide back.
    const double next = state_.moves() ? state_.scrollOffset(clock()) : 0;
    if (next == offset_) return;
    offset_ = next;
    emit offsetChanged();
}

}  // namespace telvane

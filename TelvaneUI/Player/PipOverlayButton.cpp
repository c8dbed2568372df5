/*
 * Paints a dark translucent rounded ground with a centred white symbol, all faded by the button's
 * alpha. Wheel events are turned into volume deltas through PipInputAdapter. setAlpha also decides
 * whether the button takes clicks, so a nearly invisible button passes them through.
 */
#include "TelvaneUI/Player/PipOverlayButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "TelvaneCore/Player/PipInputAdapter.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

constexpr double buttonGroundAlpha = 0.55;
constexpr double buttonRadius = 8;

}  // namespace

void forwardScroll(const QWheelEvent& event, const std::function<void(double, bool)>& onScroll) {
    // Only the vertical parts are used. The adapter combines the coarse angle delta, the pixel
    // delta and the inverted flag into one delta and a precise flag.
    const auto input = PipInputAdapter::wheel(event.angleDelta().y(), event.pixelDelta().y(), event.inverted());
    onScroll(input.deltaY, input.precise);
}

PipOverlayButton::PipOverlayButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void PipOverlayButton::setSymbol(const std::string& name, int points) {
    symbolName_ = name;
    setIcon(SymbolIcons::icon(name, Qt::white));
    setIconSize(QSize(points, points));
    update();
}

void PipOverlayButton::setAlpha(double alpha) {
    alpha_ = alpha;
    // Faded out of sight, the click belongs to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, alpha < clickThroughAlpha);
    update();
}

void PipOverlayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(alpha_);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), buttonRadius, buttonRadius);
    painter.fillPath(ground, QColor::fromRgbF(0, 0, 0, static_cast<float>(buttonGroundAlpha)));
    const QSize side = iconSize();
    const QRect target(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side);
    icon().paint(&painter, target);
}

void PipOverlayButton::wheelEvent(QWheelEvent* event) {
    // With no onScroll the base class handles the wheel; otherwise the event is accepted so it
    // does not travel on to the parent.
    if (!onScroll) return QToolButton::wheelEvent(event);
    forwardScroll(*event, onScroll);
    event->accept();
}

}  // namespace telvane

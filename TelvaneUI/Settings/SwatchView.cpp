/*
 * Paints an appearance swatch. The widget's width is split into equal parts, each a function that
 * returns shapes for its part's size, and all of them are drawn inside a clip of the rounded
 * outline. Shapes are filled flat or with a linear gradient and may carry a stroke inside their
 * edge. An outline drawn on top shows whether the swatch is selected.
 */
#include "TelvaneUI/Settings/SwatchView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "TelvaneUI/Support/QtColor.h"

namespace telvane {
namespace {

using AppearanceSwatches::Shape;

// With no gradient the fill is flat. A diagonal gradient runs from top-left to bottom-right and
// any other kind from top-left to bottom-left, in both cases going from fill to fillTo.
QBrush shapeBrush(const Shape& shape, const QRectF& box) {
    if (shape.gradient == Shape::Gradient::none) return qcolor(shape.fill);
    const QPointF end = shape.gradient == Shape::Gradient::diagonal ? box.bottomRight() : box.bottomLeft();
    QLinearGradient gradient(box.topLeft(), end);
    gradient.setColorAt(0, qcolor(shape.fill));
    gradient.setColorAt(1, qcolor(shape.fillTo));
    return gradient;
}

void paintShape(QPainter& painter, const Shape& shape) {
    const QRectF box(shape.box.x, shape.box.y, shape.box.width, shape.box.height);
    QPainterPath path;
    if (shape.radius > 0) {
        path.addRoundedRect(box, shape.radius, shape.radius);
    } else {
        path.addRect(box);
    }
    painter.fillPath(path, shapeBrush(shape, box));
    if (shape.line && shape.lineWidth > 0) {
        // Inside the edge: the line's middle half a width in.
        const double half = shape.lineWidth / 2;
        QPainterPath inner;
        // The stroke's path is inset by half the line, and its radius shrinks by the same amount
        // but never below zero. For example, radius 6 with a 4-pixel line gives a radius-4 path
        // inset by 2.
        const double radius = std::max(0.0, shape.radius - half);
        inner.addRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
        painter.strokePath(inner, QPen(qcolor(*shape.line), shape.lineWidth));
    }
}

}  // namespace

SwatchView::SwatchView(std::vector<Shapes> parts, int height, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), height_(height) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Ignores the mouse, so clicks go to the widget that holds the swatch.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SwatchView::setParts(std::vector<Shapes> parts) {
    parts_ = std::move(parts);
    update();
}

void SwatchView::setSelected(bool selected) {
    // Repaints only when the selection actually changes.
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void SwatchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(rect());
    const double radius = AppearanceSwatches::cornerRadius;
    QPainterPath clip;
    clip.addRoundedRect(whole, radius, radius);
    painter.save();
    painter.setClipPath(clip);
    // With no parts the division is skipped, nothing is painted inside and only the outline is
    // drawn. For example, a 300-pixel width with three parts gives each part 100 pixels.
    const double partWidth = parts_.empty() ? whole.width() : whole.width() / static_cast<double>(parts_.size());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        painter.save();
        // Each part draws from its own origin, clipped both to its slice and to the rounded
        // outline.
        painter.translate(partWidth * static_cast<double>(i), 0);
        painter.setClipRect(QRectF(0, 0, partWidth, whole.height()), Qt::IntersectClip);
        for (const Shape& shape : parts_[i](partWidth, whole.height())) paintShape(painter, shape);
        painter.restore();
    }
    painter.restore();

    // The outline inside the rounded edge: amber and thick when chosen, a hairline otherwise.
    const double line = selected_ ? AppearanceSwatches::selectedLine : AppearanceSwatches::plainLine;
    QColor hairline = palette().color(QPalette::WindowText);
    hairline.setAlphaF(0.22f);
    const QColor colour = selected_ ? qcolor(AppearanceSwatches::Ink::selectionAmber) : hairline;
    QPainterPath edge;
    // The outline is inset by half its width and its radius reduced by the same amount, so the
    // stroke's outer edge follows the clip.
    edge.addRoundedRect(whole.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius - line / 2, radius - line / 2);
    painter.strokePath(edge, QPen(colour, line));
}

}  // namespace telvane

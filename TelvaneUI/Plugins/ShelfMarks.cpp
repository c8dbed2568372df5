/*
 * Draws the two small marks a shelf item can carry, each centred on a given point. The live dot is
 * a solid disc over a radial glow of its own colour. The sleep ring is a full circle of track with
 * a clockwise fill arc from twelve o'clock. Both save and restore the painter, so their pen and
 * brush never leak into the caller's text drawing.
 */
#include "TelvaneUI/Plugins/ShelfMarks.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace telvane {

void LiveDot::paint(QPainter& painter, QPointF centre) const {
    painter.save();
    painter.setPen(Qt::NoPen);
    // The glow: the dot's colour at 0.9 fading out over a 3-point radius.
    const double glow = diameter / 2 + 3;
    // With the default diameter 6 the glow radius is 6, so the solid colour stop sits at 3/6 = 0.5
    // and the glow fades over the outer half.
    QRadialGradient halo(centre, glow);
    QColor inner = color;
    inner.setAlphaF(static_cast<float>(color.alphaF() * 0.9));
    QColor outer = color;
    outer.setAlphaF(0);
    halo.setColorAt(diameter / 2 / glow, inner);
    halo.setColorAt(1, outer);
    painter.setBrush(halo);
    painter.drawEllipse(centre, glow, glow);
    // Drawn after the glow so the solid dot covers the gradient's inner part.
    painter.setBrush(color);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    painter.restore();
}

double SleepRing::shown() const {
    // The NaN test is needed: std::min(NaN, 1.0) compares 1.0 < NaN as false and would return NaN.
    if (std::isnan(fraction) || fraction < 0) return 0;
    return std::min(fraction, 1.0);
}

void SleepRing::paint(QPainter& painter, QPointF centre) const {
    painter.save();
    // Pulls the stroke's centre line in by half its width so the whole stroke stays inside the
    // diameter: 11/2 − 1 = 4.5, so the outer edge is 5.5.
    const double radius = diameter / 2 - lineWidth / 2;
    const QRectF circle(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    painter.setBrush(Qt::NoBrush);
    // Flat cap for the closed track, round cap below for the fill arc's two ends.
    painter.setPen(QPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawEllipse(circle);
    if (const double share = shown(); share > 0) {
        painter.setPen(QPen(fill, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        // Qt's angles run counter-clockwise from three o'clock in sixteenths of a degree.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(share * 360 * 16)));
    }
    painter.restore();
}

}  // namespace telvane

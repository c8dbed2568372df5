/*
 * Turns the bar face that PipBarChamfer computes for the current size, front and side into Qt
 * paths, and paints them. layout() must run after the size, front or side changes and before
 * paint(). It rebuilds the closed outline and the three open lines (lit, shaded and seam) in
 * top-down coordinates. applyPalette() only swaps the stroke colours, so it needs no new layout.
 * paint() fills the outline and strokes the lines clipped to it.
 */
#include "TelvaneUI/Windows/BarChamfer.h"

#include <QPainter>

#include "TelvaneCore/Model/ScreenSpace.h"
#include "TelvaneUI/Support/QtColor.h"

namespace telvane {

namespace {

// The face's points are y up; the bar paints y down.
QPainterPath polyline(const std::vector<Point>& points, const ScreenSpace& flip) {
    // No points give an empty path, so a face without a seam leaves hasSeam() false.
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = flip.pointToTopDown(points[i]);
        if (i == 0) {
            path.moveTo(p.x, p.y);
        } else {
            path.lineTo(p.x, p.y);
        }
    }
    return path;
}

}  // namespace

BarChamfer::BarChamfer(PipBarChamfer::Front f)
    : front(f),
      side(f == PipBarChamfer::Front::left ? PipChatDock::Side::left : PipChatDock::Side::right),
      strokes_(PipBarChamfer::strokes(ColorTheme::ember)) {}

void BarChamfer::layout() {
    // The negated comparisons also reject NaN sizes; the previous paths then stay as they were.
    if (!(size.width() > 0) || !(size.height() > 0)) return;
    const PipBarChamfer::BarFace face = PipBarChamfer::face(size.width(), size.height(), front, side);
    const ScreenSpace flip(size.height());
    outline_ = polyline(face.corners, flip);
    // Closing joins the last corner back to the first so that the fill and the clip cover the
    // whole cut shape; the lines stay open.
    if (!outline_.isEmpty()) outline_.closeSubpath();
    lit_ = polyline(face.lit, flip);
    shaded_ = polyline(face.shaded, flip);
    seam_ = polyline(face.seam, flip);
}

void BarChamfer::applyPalette(const ThemePalette& palette) { strokes_ = PipBarChamfer::strokes(palette.theme); }

void BarChamfer::paint(QPainter& painter, const QColor& fill) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline_, fill);
    // Clipping to the outline keeps any part of a stroke that falls outside the cut shape from
    // painting.
    painter.setClipPath(outline_);
    const auto stroke = [&](const QPainterPath& path, const RGBAColor& colour, double width) {
        // Flat caps end each line exactly at its end points, and mitre joins keep its corners
        // sharp.
        QPen pen(qcolor(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.strokePath(path, pen);
    };
    stroke(lit_, strokes_.highlight, PipBarChamfer::highlightWidth);
    stroke(shaded_, strokes_.shade, PipBarChamfer::highlightWidth);
    // The seam is stroked only when the face supplied seam points.
    if (hasSeam()) stroke(seam_, strokes_.seam, PipBarChamfer::seamLineWidth);
    painter.restore();
}

}  // namespace telvane

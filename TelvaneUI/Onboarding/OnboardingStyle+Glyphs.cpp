/*
 * Draws a fixed set of named vector symbols for the onboarding pages. Each drawing function paints
 * in a 24 × 24 box with the colour it is given, and drawings() maps each symbol name to its
 * function. paint looks up the name and draws nothing for an unknown one. Otherwise it scales the
 * drawing to the largest square centred in the caller's box, restoring the painter afterwards.
 * OnboardingGlyph wraps one named symbol as a fixed-size square widget that repaints when its
 * colour changes.
 */
#include <cmath>
#include <functional>
#include <map>

#include <QPainter>
#include <QPainterPath>

#include "TelvaneUI/Onboarding/OnboardingStyle.h"

namespace telvane::OnboardingGlyphs {

namespace {

// Each drawing works in a 24 × 24 box; the caller's box scales it.
using Drawing = std::function<void(QPainter&, const QColor&)>;

// Round caps and joins give the line symbols soft ends; the default width of 2 is in the 24-unit
// box, so it scales with the drawing.
QPen line(const QColor& colour, double width = 2) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void bell(QPainter& p, const QColor& c) {
    QPainterPath body;
    body.moveTo(4, 18);
    body.lineTo(20, 18);
    body.cubicTo(18, 16, 18, 14, 18, 10);
    body.cubicTo(18, 6.5, 15.5, 4, 12, 4);
    body.cubicTo(8.5, 4, 6, 6.5, 6, 10);
    body.cubicTo(6, 14, 6, 16, 4, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body);
    p.drawEllipse(QRectF(9.5, 18.5, 5, 4));
    p.drawEllipse(QRectF(16, 1.5, 7, 7));
}

void magnifier(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3.5, 3.5, 12, 12));
    p.drawLine(QPointF(14, 14), QPointF(20.5, 20.5));
}

void circleOutline(QPainter& p, const QColor& c) {
    p.setPen(line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
}

// A filled disc with a mark cut out of it.
void discWith(QPainter& p, const QColor& c, const QPainterPath& mark) {
    // The mark is turned into its stroke outline, 2.4 wide with round caps from line(), and
    // subtracted from the disc. The mark therefore shows whatever lies behind the symbol, not
    // colour c, and the pen is off so only the fill draws.
    QPainterPath disc;
    disc.addEllipse(QRectF(2, 2, 20, 20));
    QPainterPathStroker stroker(line(c, 2.4));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(disc.subtracted(stroker.createStroke(mark)));
}

void checkDisc(QPainter& p, const QColor& c) {
    QPainterPath mark;
    mark.moveTo(7.5, 12.5);
    mark.lineTo(10.8, 15.8);
    mark.lineTo(16.5, 8.8);
    discWith(p, c, mark);
}

// Two moveTo segments in one path make both strokes of the cross, so one subtraction cuts them
// both.
void crossDisc(QPainter& p, const QColor& c) {
    QPainterPath mark;
    mark.moveTo(8.5, 8.5);
    mark.lineTo(15.5, 15.5);
    mark.moveTo(15.5, 8.5);
    mark.lineTo(8.5, 15.5);
    discWith(p, c, mark);
}

void wifi(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2));
    p.setBrush(Qt::NoBrush);
    for (const double r : {9.0, 5.5}) {
        // Qt arc angles are in sixteenths of a degree. Here the arcs start at 45° and span 90°,
        // the top quarter of circles of radius 9 and 5.5 centred at (12, 18) above the dot.
        p.drawArc(QRectF(12 - r, 18 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(10.3, 16.3, 3.4, 3.4));
}

void speaker(QPainter& p, const QColor& c) {
    QPainterPath cone;
    cone.moveTo(3, 9);
    cone.lineTo(7, 9);
    cone.lineTo(12, 4.5);
    cone.lineTo(12, 19.5);
    cone.lineTo(7, 15);
    cone.lineTo(3, 15);
    cone.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(cone);
    p.setPen(line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    // Each arc spans −50° to +50°, the right side of circles of radius 4 and 8 centred at (12, 12)
    // on the cone's tip.
    for (const double r : {4.0, 8.0}) p.drawArc(QRectF(12 - r, 12 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
}

// The application menu's button: nine dots.
void grid(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 3; ++row) {
        // Dots start at 3.5, 10.5 and 17.5 on each axis and are 3.6 across, so the last ends at
        // 21.1 inside the box.
        for (int column = 0; column < 3; ++column) p.drawEllipse(QRectF(3.5 + column * 7, 3.5 + row * 7, 3.6, 3.6));
    }
}

void arrowDown(QPainter& p, const QColor& c) {
    p.setPen(line(c, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(12, 3), QPointF(12, 20));
    p.drawLine(QPointF(5, 13), QPointF(12, 20));
    p.drawLine(QPointF(19, 13), QPointF(12, 20));
}

// Draws the outline circle first, then replaces its pen and brush to fill the head and the
// shoulders.
void person(QPainter& p, const QColor& c) {
    circleOutline(p, c);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(8.8, 6, 6.4, 6.4));
    QPainterPath shoulders;
    shoulders.moveTo(6, 18.5);
    shoulders.cubicTo(7.5, 14.5, 16.5, 14.5, 18, 18.5);
    shoulders.lineTo(6, 18.5);
    p.drawPath(shoulders);
}

void television(QPainter& p, const QColor& c) {
    p.setPen(line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 6, 19, 13), 2.5, 2.5);
    p.drawLine(QPointF(8, 22), QPointF(16, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The sparkle.
    QPainterPath star;
    // Four quadratic curves pinched toward the centre (12, 12.5) make a four-pointed star inside
    // the screen outline.
    star.moveTo(12, 8.5);
    star.quadTo(12.6, 11.9, 16, 12.5);
    star.quadTo(12.6, 13.1, 12, 16.5);
    star.quadTo(11.4, 13.1, 8, 12.5);
    star.quadTo(11.4, 11.9, 12, 8.5);
    p.drawPath(star);
}

void calendar(QPainter& p, const QColor& c) {
    p.setPen(line(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 5, 18, 16), 2.5, 2.5);
    p.drawLine(QPointF(3, 10), QPointF(21, 10));
    p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
    p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(6.5 + i * 4, 13, 2.4, 2.4));
}

void puzzle(QPainter& p, const QColor& c) {
    QPainterPath piece;
    piece.addRoundedRect(QRectF(4, 7, 14, 14), 2, 2);
    piece.addEllipse(QRectF(8.5, 3, 5, 5));
    piece.addEllipse(QRectF(16, 11.5, 5, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // simplified() merges the overlapping rectangle and two circles into one outline; without it,
    // a path's default odd-even fill would leave holes where they overlap.
    p.drawPath(piece.simplified());
}

// The table is built once on first use. Its string_view keys point at string literals, which last
// for the whole run, and find takes a string_view directly.
const std::map<std::string_view, Drawing>& drawings() {
    static const std::map<std::string_view, Drawing> table{
        {"bell.badge.fill", bell},         {"magnifyingglass", magnifier},
        {"circle", circleOutline},         {"checkmark.circle.fill", checkDisc},
        {"xmark.circle.fill", crossDisc},  {"wifi", wifi},
        {"speaker.wave.2", speaker},       {"square.grid.3x3", grid},
        {"arrow.down", arrowDown},         {"person.crop.circle", person},
        {"sparkles.tv", television},       {"calendar", calendar},
        {"puzzlepiece.extension", puzzle},
    };
    return table;
}

}  // namespace

// Example: a 40 × 30 box at the origin gives side 30, a shift of (5, 0) and a scale of 1.25, so
// the 24-unit drawing fills a 30 × 30 square centred in the box.
void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour) {
    const auto found = drawings().find(name);
    // An unknown name returns before save(), leaving the painter untouched and nothing drawn.
    if (found == drawings().end()) return;
    // save and restore keep the caller's transform, pen, brush and render hints as they were,
    // which PageSymbol relies on after drawing its wash.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    found->second(painter, colour);
    painter.restore();
}

}  // namespace telvane::OnboardingGlyphs

namespace telvane {

// The name is copied into a std::string, so the caller's view need not outlive the widget.
OnboardingGlyph::OnboardingGlyph(std::string_view name, int side, int inset, const QColor& colour, QWidget* parent)
    : QWidget(parent), name_(name), inset_(inset), colour_(colour) {
    setFixedSize(side, side);
}

void OnboardingGlyph::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void OnboardingGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The inset shrinks the box on all four sides; with side 14 and inset 0, as on the channels
    // page, the glyph fills the whole widget.
    OnboardingGlyphs::paint(painter, name_, QRectF(rect()).adjusted(inset_, inset_, -inset_, -inset_), colour_);
}

}  // namespace telvane

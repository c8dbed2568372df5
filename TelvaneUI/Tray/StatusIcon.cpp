/*
 * Draws the tray status glyph with QPainter into square transparent images, taking every shape,
 * line width and opacity from StatusGlyph's layout for the kind and pixel size, and bundles
 * several such images into one QIcon. Outlines use the tint itself; the fills use an accent worked
 * out from the kind and that tint.
 */
#include "TelvaneUI/Tray/StatusIcon.h"

#include <QPainter>
#include <QRadialGradient>

#include "TelvaneUI/Support/QtColor.h"

namespace telvane::StatusIcon {

namespace {

QRectF rectOf(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

RGBAColor colourOf(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// Scales the existing alpha instead of replacing it: a tint at alpha 0.5 faded by 0.5 ends at
// 0.25.
QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

}  // namespace

QColor tint(bool dark) { return qcolor(StatusGlyph::tint(dark)); }

QImage image(Kind kind, int pixels, const QColor& tint) {
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Everything left undrawn stays see-through against the tray.
    out.fill(Qt::transparent);
    const StatusGlyph glyph = StatusGlyph::forPixels(kind, pixels);
    const QColor accent = qcolor(StatusGlyph::accent(kind, colourOf(tint)));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);

    if (glyph.glow) {
        const QPointF centre(glyph.glow->centre.x, glyph.glow->centre.y);
        // The gradient runs from the glow's opacity at the centre to nothing at the radius, over a
        // circle of that same radius.
        QRadialGradient glow(centre, glyph.glow->radius);
        glow.setColorAt(0, faded(accent, glyph.glow->opacity));
        glow.setColorAt(1, faded(accent, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, glyph.glow->radius, glyph.glow->radius);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tint, glyph.bodyLine));
    p.drawRoundedRect(rectOf(glyph.body.rect), glyph.body.radius, glyph.body.radius);

    // A positive bar line draws the bar as an outline in the tint; zero or less fills it solid
    // with the accent.
    if (glyph.barLine > 0) {
        p.setPen(QPen(tint, glyph.barLine));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
    }
    p.drawRoundedRect(rectOf(glyph.bar.rect), glyph.bar.radius, glyph.bar.radius);
    if (glyph.highlight) {
        p.setPen(Qt::NoPen);
        p.setBrush(faded(Qt::white, glyph.highlightOpacity));
        p.drawRoundedRect(rectOf(glyph.highlight->rect), glyph.highlight->radius, glyph.highlight->radius);
    }

    p.setPen(Qt::NoPen);
    for (const StatusGlyph::Dot& dot : glyph.dots) {
        const QColor colour = dot.accent ? accent : faded(tint, StatusGlyph::dotOpacity);
        const double r = dot.diameter / 2;
        // Two pixels across, a circle only blurs into a paler square: fill the square.
        if (dot.diameter <= 2) {
            p.fillRect(QRectF(dot.centre.x - r, dot.centre.y - r, dot.diameter, dot.diameter), colour);
        } else {
            p.setBrush(colour);
            p.drawEllipse(QPointF(dot.centre.x, dot.centre.y), r, r);
        }
    }
    return out;
}

QIcon icon(Kind kind, const QColor& tint) {
    QIcon out;
    // Each size is drawn afresh, not scaled, so every size gets StatusGlyph's layout for that
    // pixel count.
    for (const int size : {16, 22, 24, 32, 44, 48, 64}) out.addPixmap(QPixmap::fromImage(image(kind, size, tint)));
    return out;
}

}  // namespace telvane::StatusIcon

#include "TelvaneUI/Tray/StatusIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace telvane::StatusIcon {

namespace {

const QColor liveRed(0xFF, 0x2D, 0x2D);
const QColor upcomingAmber(0xF5, 0xA6, 0x23);

}  // namespace

Kind kind(StreamPhase phase) {
    switch (phase) {
        case StreamPhase::live: return Kind::live;
        case StreamPhase::upcoming: return Kind::upcoming;
        case StreamPhase::offline:
        case StreamPhase::ended: break;
    }
    return Kind::idle;
}

QImage image(Kind kind, int pixels, const QColor& tint) {
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const double size = pixels;
    const double u = size / 22.0;  // drawn on a 22-pixel grid
    // Straight edges fall on whole pixels at every size, so they stay sharp.
    const auto px = [u](double v) { return std::round(v * u); };
    const double stroke = std::max(1.0, px(2));
    const double rim = std::max(1.0, px(1));
    const QColor frame = kind == Kind::idle ? tint : kind == Kind::live ? liveRed : upcomingAmber;
    // Tray bars may be dark or light: a thin contrasting rim and a tinted
    // screen keep the shape readable on both.
    const QColor contrast = kind == Kind::idle && tint.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    QColor halo = contrast;
    halo.setAlphaF(0.5F);
    QColor glass = contrast;
    glass.setAlphaF(0.42F);

    // The screen: its outer edge from 2 to 20 across and 4 to 18 down.
    const double left = px(2), top = px(4), bottom = px(18);
    const QRectF screen(left + stroke / 2, top + stroke / 2, size - 2 * left - stroke, bottom - top - stroke);
    const double corner = 2.5 * u;
    // The antenna, meeting the screen's top edge in the middle.
    QPainterPath antenna;
    antenna.moveTo(size / 2 - px(3.5), 1.2 * u);
    antenna.lineTo(size / 2, top + stroke / 2);
    antenna.lineTo(size / 2 + px(3.5), 1.2 * u);
    // The stand, along the bottom.
    const QRectF stand(px(7), size - stroke, size - 2 * px(7), stroke);

    // Rim first, then glass, then the drawing over both.
    p.setBrush(Qt::NoBrush);
    QPen rimPen(halo, stroke + 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(rimPen);
    p.drawRoundedRect(screen, corner, corner);
    p.drawPath(antenna);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawRoundedRect(stand.adjusted(-rim, -rim, rim, rim), rim, rim);
    p.setBrush(glass);
    p.drawRoundedRect(screen, corner, corner);

    QPen pen(frame, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(screen, corner, corner);
    p.drawPath(antenna);
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRect(stand);

    // The light in the middle of the screen.
    const QPointF centre = screen.center();
    switch (kind) {
        case Kind::live:
            p.setBrush(liveRed);
            p.drawEllipse(centre, 3.6 * u, 3.6 * u);
            break;
        case Kind::upcoming:
            p.setPen(QPen(upcomingAmber, 1.8 * u));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, 2.9 * u, 2.9 * u);
            break;
        case Kind::idle:
            p.setPen(QPen(tint, 1.4 * u));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, 2.4 * u, 2.4 * u);
            break;
    }
    return out;
}

QIcon icon(Kind kind, const QColor& tint) {
    QIcon out;
    for (const int size : {16, 22, 24, 32, 44, 64}) out.addPixmap(QPixmap::fromImage(image(kind, size, tint)));
    return out;
}

}  // namespace telvane::StatusIcon

#include "TelvaneUI/Tray/StatusIcon.h"

#include <QPainter>
#include <QPainterPath>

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
    const double u = pixels / 22.0;  // drawn on a 22-point grid
    const QColor frame = kind == Kind::idle ? tint : kind == Kind::live ? liveRed : upcomingAmber;

    // The screen.
    QPen pen(frame, 1.8 * u);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF screen(2.5 * u, 5 * u, 17 * u, 12 * u);
    p.drawRoundedRect(screen, 2.6 * u, 2.6 * u);
    // The antenna.
    QPainterPath antenna;
    antenna.moveTo(7.5 * u, 1.8 * u);
    antenna.lineTo(11 * u, 5 * u);
    antenna.lineTo(14.5 * u, 1.8 * u);
    p.drawPath(antenna);
    // The stand.
    p.drawLine(QPointF(7.5 * u, 20 * u), QPointF(14.5 * u, 20 * u));

    // The light in the middle of the screen.
    const QPointF centre = screen.center();
    p.setPen(Qt::NoPen);
    switch (kind) {
        case Kind::live:
            p.setBrush(liveRed);
            p.drawEllipse(centre, 3.4 * u, 3.4 * u);
            break;
        case Kind::upcoming:
            p.setBrush(upcomingAmber);
            p.drawEllipse(centre, 3.0 * u, 3.0 * u);
            p.setBrush(Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawEllipse(centre, 1.4 * u, 1.4 * u);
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

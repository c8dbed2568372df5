/*
 * A QML item that paints its image clipped to an ellipse filling the item. Nothing is drawn when
 * it has no image. Setting a different image emits imageChanged and schedules a repaint; covering
 * prepares a square crop.
 */
#include "TelvaneUI/Support/RoundPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include <mutex>

namespace telvane {

RoundPicture::RoundPicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void RoundPicture::registerType() {
    static std::once_flag once;
    // call_once keeps repeated calls, from any thread, from registering the type twice.
    std::call_once(once, [] { qmlRegisterType<RoundPicture>("Telvane.Panel", 1, 0, "RoundPicture"); });
}

void RoundPicture::setImage(const QVariant& image) {
    QImage next = image.value<QImage>();
    // An equal image changes nothing, so no signal and no repaint follow.
    if (next == image_) return;
    image_ = std::move(next);
    emit imageChanged();
    update();
}

QImage RoundPicture::covering(const QImage& picture, int side) {
    if (picture.isNull() || side <= 0) return {};
    // Example: a 200×100 picture with side 50 scales to 100×50, and the copy starts at x 25, y 0,
    // keeping the middle.
    const QImage scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
}

void RoundPicture::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const QRectF box(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(box);
    // The clip follows the item's box, so a non-square item gets an oval.
    painter->setClipPath(circle);
    painter->drawImage(box, image_);
}

}  // namespace telvane

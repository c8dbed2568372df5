/*
 * Paints a slide's art as a QML item. The image is clipped to a rounded rectangle the size of the
 * item and scaled to cover it, centred so that any overflow is cut equally from both sides. Each
 * setter ignores an unchanged value; otherwise it signals and schedules a repaint.
 */
#include "TelvaneUI/Promo/PromoArtPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

#include <mutex>

namespace telvane {

PromoArtPicture::PromoArtPicture(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PromoArtPicture::registerType() {
    // call_once means a second call, even from another thread, does not register the type again.
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterType<PromoArtPicture>("Telvane.Panel", 1, 0, "PromoArtPicture"); });
}

void PromoArtPicture::setImage(const QVariant& image) {
    QImage next = image.value<QImage>();
    // A QVariant holding no QImage yields a null image, which clears the picture. An equal image
    // emits nothing and repaints nothing.
    if (next == image_) return;
    image_ = std::move(next);
    emit imageChanged();
    update();
}

void PromoArtPicture::setRadius(double radius) {
    if (radius == radius_) return;
    radius_ = radius;
    // The radius reports through imageChanged, the one notify signal both properties share.
    emit imageChanged();
    update();
}

void PromoArtPicture::paint(QPainter* painter) {
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    const QRectF box(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius_, radius_);
    painter->setClipPath(rounded);
    // Scaled to fill, aspect kept: the middle of the picture shows.
    const double k = std::max(box.width() / image_.width(), box.height() / image_.height());
    // Taking the larger ratio covers both sides. For example, a 100×60 box and a 200×100 image
    // give k = max(0.5, 0.6) = 0.6, so the image is drawn at 120×60 with x = -10, and 10 points
    // are clipped on each side.
    const QSizeF drawn(image_.width() * k, image_.height() * k);
    painter->drawImage(QRectF(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn),
                       image_);
}

}  // namespace telvane

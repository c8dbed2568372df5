/*
 * Shows a muted copy of a picture for QML. `grab` asks Qt Quick for a picture of an item, and its
 * ready signal feeds `setSource`. `setSource` mutes the image pixel by pixel through
 * QuietCardLook::muted and schedules a repaint that stretches the result over the item.
 */
#include "TelvaneUI/Panel/MutedPicture.h"

#include <QPainter>
#include <QQmlEngine>

#include <cmath>
#include <mutex>

#include "TelvaneCore/Tray/QuietCardLook.h"

namespace telvane {

MutedPicture::MutedPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void MutedPicture::registerType() {
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterType<MutedPicture>("Telvane.Panel", 1, 0, "MutedPicture"); });
}

QImage MutedPicture::mutedOf(const QImage& picture) {
    if (picture.isNull()) return {};
    // ARGB32 makes each scanline an array of QRgb words, so the loop can rewrite pixels in place.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // A 0..1 channel back to 0..255: 0.5 gives 127.5, which lround takes to 128.
    const auto channel = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const RGBAColor m =
                QuietCardLook::muted({qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0, qAlpha(p) / 255.0});
            // Only the colour channels come from the muted colour; the pixel's alpha is kept as it
            // was.
            line[x] = qRgba(channel(m.red), channel(m.green), channel(m.blue), qAlpha(p));
        }
    }
    return out;
}

void MutedPicture::grab(QQuickItem* item) {
    if (item == nullptr) return;
    pending_ = item->grabToImage();
    // A null result leaves nothing pending, so an earlier grab's answer is ignored as well.
    if (!pending_) return;
    const QQuickItemGrabResult* asked = pending_.data();
    connect(asked, &QQuickItemGrabResult::ready, this, [this, asked] {
        // Only the latest grab counts.
        if (pending_.data() != asked) return;
        setSource(QVariant::fromValue(pending_->image()));
        // Dropping the shared pointer releases the grab result once its picture is taken.
        pending_.reset();
    });
}

void MutedPicture::setSource(const QVariant& source) {
    source_ = source;
    // A source that holds no QImage gives a null image, and `paint` then draws nothing.
    picture_ = mutedOf(source.value<QImage>());
    emit sourceChanged();
    update();
}

void MutedPicture::paint(QPainter* painter) {
    if (picture_.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), picture_);
}

}  // namespace telvane

/*
 * Makes a blurred black shadow for QML, either from a grabbed picture (`setSource`) or from a
 * rounded box drawn from `box` and `boxRadius`. Both paths end in `cast`. `cast` turns the
 * picture's alpha into a DragLook mask, blurs it, tints it black at the shadow opacity, sizes the
 * item to the result and repaints. Whichever input was set last decides the shadow. The box
 * setters act only on a changed value, while `setSource` always recasts.
 */
#include "TelvaneUI/Panel/PanelShadow.h"

#include <QPainter>
#include <QQmlEngine>

#include <mutex>

#include "TelvaneCore/Tray/DragLook.h"

namespace telvane {

PanelShadow::PanelShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PanelShadow::registerType() {
    static std::once_flag once;
    std::call_once(once, [] { qmlRegisterType<PanelShadow>("Telvane.Panel", 1, 0, "PanelShadow"); });
}

int PanelShadow::margin() { return DragLook::shadowMargin(DragLook::shadowRadius); }

double PanelShadow::offsetX() { return DragLook::shadowOffsetX; }

double PanelShadow::offsetY() { return DragLook::shadowOffsetY; }

QImage PanelShadow::shadowOf(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Row-major coverage in 0..1, index y × width + x; the picture's colour is ignored, only its
    // alpha counts.
    DragLook::Mask mask{argb.width(), argb.height(), {}};
    mask.alpha.reserve(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) mask.alpha.push_back(static_cast<float>(qAlpha(line[x])) / 255.0F);
    }
    const DragLook::Mask blurred = DragLook::blurred(mask, DragLook::shadowRadius);
    QImage out(blurred.width, blurred.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < blurred.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < blurred.width; ++x) {
            // With an opacity of 0.3, a fully covered pixel gives 0.3 × 255 = 76.5, so 77. Black
            // with any alpha is already a valid premultiplied pixel.
            const double a = blurred.alpha[static_cast<std::size_t>(y * blurred.width + x)] * DragLook::shadowOpacity;
            line[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(std::clamp(a, 0.0, 1.0) * 255)));
        }
    }
    return out;
}

void PanelShadow::setSource(const QVariant& source) {
    source_ = source;
    cast(source.value<QImage>());
}

void PanelShadow::setBox(QSizeF box) {
    if (box == box_) return;
    box_ = box;
    drawBox();
}

void PanelShadow::setBoxRadius(double radius) {
    if (radius == boxRadius_) return;
    boxRadius_ = radius;
    drawBox();
}

void PanelShadow::drawBox() {
    const QSize size = box_.toSize();
    // A size that rounds to zero in either dimension, the default box included, clears the shadow
    // through a null picture.
    if (size.isEmpty()) return cast({});
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so the area outside the rounded corners must be
    // made transparent first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), box_), boxRadius_, boxRadius_);
    painter.end();
    cast(picture);
}

void PanelShadow::cast(const QImage& picture) {
    shadow_ = shadowOf(picture);
    // The item takes the shadow's own size, larger than the source by the blur margin, and a null
    // shadow sizes it 0 × 0.
    setImplicitSize(shadow_.width(), shadow_.height());
    emit sourceChanged();
    update();
}

void PanelShadow::paint(QPainter* painter) {
    if (!shadow_.isNull()) painter->drawImage(QPointF(0, 0), shadow_);
}

}  // namespace telvane

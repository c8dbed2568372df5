/*
 * Renders a theme icon into a square mask icon with its visible ink centred. centeredSymbolImage
 * draws the symbol at a scan size. symbolInkBounds resamples it onto SymbolCentering's scan grid
 * and reads each pixel's alpha to find the ink. SymbolCentering::offset places that ink, and the
 * symbol is redrawn at two pixels per point. Results are cached for the whole process under a key
 * made from name, side and description.
 */
#include "TelvaneUI/Tray/CenteredSymbolImage.h"

#include <QHash>
#include <QPainter>

#include <vector>

#include "TelvaneCore/Model/ScreenSpace.h"
#include "TelvaneCore/Tray/SymbolCentering.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Pixels per point of the finished image, so the glyph stays sharp on dense screens.
constexpr double imageScale = 2;

// A function-local static created on first use and never cleared, so every distinct key stays for
// the life of the process.
QHash<QString, QIcon>& cache() {
    static QHash<QString, QIcon> icons;
    return icons;
}

}  // namespace

std::optional<Rect> symbolInkBounds(const QImage& image, const Rect& rect) {
    auto pixels = SymbolCentering::scanPixels(rect);
    if (!pixels) return std::nullopt;
    const auto [width, height] = *pixels;
    QImage scan(width, height, QImage::Format_ARGB32_Premultiplied);
    // If the scan image cannot be allocated it is null, and the result is treated as no ink.
    if (scan.isNull()) return std::nullopt;
    scan.fill(Qt::transparent);
    {
        // Nearest-pixel scaling: a blended edge would widen the ink by a fringe.
        QPainter painter(&scan);
        painter.drawImage(QRectF(0, 0, width, height), image);
    }
    // Alpha bytes are stored row by row, so pixel (column, row) sits at row × width + column. In a
    // 40-wide scan, pixel (3, 2) is index 83.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(scan.constScanLine(row));
        for (int column = 0; column < width; ++column)
            alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)] =
                static_cast<std::uint8_t>(qAlpha(line[column]));
    }
    return SymbolCentering::inkBounds(alpha, width, height, rect);
}

std::optional<QIcon> centeredSymbolImage(const QString& name, const std::optional<QString>& description, double side) {
    const QString key =
        toQString(SymbolCentering::cacheKey(toStdString(name), side, toStdString(description.value_or(""))));
    if (auto found = cache().find(key); found != cache().end()) return *found;

    const QIcon symbol = QIcon::fromTheme(name);
    // When the theme has no such icon the result is none and nothing is cached, so a later call
    // tries again.
    if (symbol.isNull()) return std::nullopt;
    const double symbolSide = SymbolCentering::pointSize;
    const auto scanSide = static_cast<int>(symbolSide * SymbolCentering::scanScale);
    const QImage drawn = symbol.pixmap(QSize(scanSide, scanSide)).toImage();
    if (drawn.isNull()) return std::nullopt;

    const Rect box{0, 0, symbolSide, symbolSide};
    // When no pixel is visible, the whole box counts as ink.
    const Rect ink = symbolInkBounds(drawn, box).value_or(box);
    const Point offset = SymbolCentering::offset(ink, side);

    // Rounds up so the last partial point is not cut off. Side 18.5 gives 37 pixels, and 18.3
    // gives ceil(36.6) = 37.
    const auto pixelSide = static_cast<int>(std::ceil(side * imageScale));
    QImage image(pixelSide, pixelSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(imageScale, imageScale);
        // The offset is bottom-up like the rule; the painter is top-down.
        const Rect target = ScreenSpace(side).rectToTopDown(Rect{offset.x, offset.y, symbolSide, symbolSide});
        painter.drawImage(QRectF(target.x, target.y, target.width, target.height), drawn);
    }
    image.setDevicePixelRatio(imageScale);
    // The description travels with the image as its "Description" text, empty when none is given.
    image.setText("Description", description.value_or(QString()));
    QIcon icon(QPixmap::fromImage(image));
    icon.setIsMask(true);  // drawn in the theme's text colour, like a template image
    cache().insert(key, icon);
    return icon;
}

}  // namespace telvane

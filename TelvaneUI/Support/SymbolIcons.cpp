/*
 * Maps symbol names to bundled symbolic SVG files and draws them. A constexpr table gives each
 * name its file, and resourcePath looks a name up. Both icon() and pixmap() render through
 * renderSymbol, which paints the SVG into a transparent image and can recolour it. icon() returns
 * a QIcon whose engine redraws at each size it is asked for. pixmap() renders one square size and
 * keeps the result in the global QPixmapCache. An unknown name gives an empty path and so a null
 * result.
 */
#include "TelvaneUI/Support/SymbolIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace telvane {
namespace {

struct SymbolFile {
    std::string_view name;
    std::string_view file;  // under :/icons/, without "-symbolic.svg"
};

// Lookup scans this table in order, so only the first entry with a given name is ever found.
// Several names share one file; for example, "pin" and "pin.fill" both give view-pin.
constexpr std::array symbolFiles{
    SymbolFile{"chevron.left", "pan-start"},
    SymbolFile{"chevron.right", "pan-end"},
    SymbolFile{"chevron.up", "pan-up"},
    SymbolFile{"chevron.down", "pan-down"},
    SymbolFile{"heart", "heart-outline"},
    SymbolFile{"heart.fill", "emote-love"},
    SymbolFile{"speaker.slash.fill", "audio-volume-muted"},
    SymbolFile{"speaker.wave.2", "audio-volume-medium"},
    SymbolFile{"speaker.wave.2.fill", "audio-volume-high"},
    SymbolFile{"square.and.arrow.up", "send-to"},
    SymbolFile{"line.3.horizontal", "open-menu"},
    SymbolFile{"square.grid.2x2", "view-grid"},
    SymbolFile{"square.grid.2x2.fill", "view-grid"},
    SymbolFile{"checkmark", "object-select"},
    SymbolFile{"waveform.path.ecg.rectangle", "power-profile-performance"},
    SymbolFile{"waveform.path.ecg.rectangle.fill", "power-profile-performance"},
    SymbolFile{"bubble.left", "user-available"},
    SymbolFile{"bubble.left.fill", "user-available"},
    SymbolFile{"text.bubble", "user-busy"},
    SymbolFile{"text.bubble.fill", "user-busy"},
    SymbolFile{"pin", "view-pin"},
    SymbolFile{"pin.fill", "view-pin"},
    SymbolFile{"xmark", "window-close"},
    SymbolFile{"hand.raised.fill", "action-unavailable"},
    SymbolFile{"play.slash.fill", "camera-disabled"},
    SymbolFile{"moon.zzz.fill", "weather-clear-night"},
    SymbolFile{"wifi.exclamationmark", "network-wireless-no-route"},
    SymbolFile{"exclamationmark.triangle.fill", "dialog-warning"},
    SymbolFile{"eye", "view-reveal"},
    SymbolFile{"person.2.fill", "system-users"},
    SymbolFile{"person.2", "system-users"},
    SymbolFile{"person.crop.circle", "avatar-default"},
    SymbolFile{"bell.badge", "preferences-system-notifications"},
    SymbolFile{"pip", "video-display"},
    SymbolFile{"paintpalette", "preferences-color"},
    SymbolFile{"puzzlepiece.extension", "application-x-addon"},
    SymbolFile{"gearshape.2", "preferences-other"},
    SymbolFile{"info.circle", "help-about"},
    // Saved videos: the save button's states and the rows' actions.
    SymbolFile{"arrow.down.circle", "document-save"},
    SymbolFile{"arrow.down.circle.fill", "emblem-ok"},
    SymbolFile{"circle.dotted", "content-loading"},
    SymbolFile{"exclamationmark.circle", "dialog-error"},
    SymbolFile{"play.fill", "media-playback-start"},
    SymbolFile{"magnifyingglass", "system-search"},
    SymbolFile{"trash", "user-trash"},
    // The Channels pane: its group buttons, the alerts bell and a channel's menu.
    SymbolFile{"plus", "list-add"},
    SymbolFile{"minus", "list-remove"},
    SymbolFile{"bell", "preferences-system-notifications"},
    SymbolFile{"ellipsis.circle", "view-more-horizontal"},
};

// Built at compile time from the table, in the same order, so names() can return a span over
// static storage.
constexpr auto symbolNames = [] {
    std::array<std::string_view, symbolFiles.size()> out{};
    std::ranges::transform(symbolFiles, out.begin(), &SymbolFile::name);
    return out;
}();

// Returns a null image when the SVG does not load, which pixmap() checks for. Otherwise the
// drawing fills the requested pixel size with its proportions kept.
QImage renderSymbol(const QString& path, QSize pixels, const QColor& tint) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter);
    // A default-constructed (invalid) QColor skips the recolouring and leaves the drawing's own
    // colours.
    if (tint.isValid()) {
        // The drawing's alpha stays (its shades are opacities); its colour goes.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    return image;
}

// Draws the symbol anew at whatever size a button or a menu asks for.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString path, QColor tint) : path_(std::move(path)), tint_(tint) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Renders at device pixels. For example, a 16 × 16 rect on a ratio-2 device gives a 32 ×
        // 32 image, and setDevicePixelRatio(2) draws it back at 16 logical points. A painter with
        // no device counts as ratio 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize pixels(static_cast<int>(std::lround(rect.width() * ratio)),
                           static_cast<int>(std::lround(rect.height() * ratio)));
        // A zero-width or zero-height request has nothing to draw, so rendering is skipped.
        if (pixels.isEmpty()) return;
        QImage image = renderSymbol(path_, pixels, tint_);
        image.setDevicePixelRatio(ratio);
        painter->save();
        // Only Disabled changes the drawing, dimming it to 40% of the current opacity. Active,
        // Selected and every state draw like Normal.
        if (mode == QIcon::Disabled) painter->setOpacity(painter->opacity() * 0.4);
        painter->drawImage(rect.topLeft(), image);
        painter->restore();
    }

    // Paints into a transparent pixmap through paint(), so pixmap requests share the drawing path.
    // The pixmap's own ratio is 1, so `size` is treated as pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap out(size);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return out;
    }

    // The copy keeps the same path and tint, so copied QIcons keep drawing the same symbol.
    QIconEngine* clone() const override { return new SymbolIconEngine(path_, tint_); }
    QString key() const override { return QStringLiteral("telvane.symbol"); }

private:
    QString path_;
    QColor tint_;
};

}  // namespace

std::span<const std::string_view> SymbolIcons::names() { return symbolNames; }

QString SymbolIcons::resourcePath(std::string_view name) {
    const auto found = std::ranges::find(symbolFiles, name, &SymbolFile::name);
    if (found == symbolFiles.end()) return {};
    // For example, "xmark" becomes ":/icons/window-close-symbolic.svg".
    return QStringLiteral(":/icons/%1-symbolic.svg")
        .arg(QString::fromLatin1(found->file.data(), static_cast<qsizetype>(found->file.size())));
}

QIcon SymbolIcons::icon(std::string_view name, const QColor& tint) {
    QString path = resourcePath(name);
    // An empty path means the name is unknown, which gives a null QIcon.
    if (path.isEmpty()) return {};
    return QIcon(new SymbolIconEngine(std::move(path), tint));
}

QPixmap SymbolIcons::pixmap(std::string_view name, int logicalSize, const QColor& tint, qreal devicePixelRatio) {
    const QString path = resourcePath(name);
    // Unknown names, non-positive sizes and non-positive ratios each give a null pixmap before any
    // rendering.
    if (path.isEmpty() || logicalSize <= 0 || devicePixelRatio <= 0) return {};
    // The square's pixel side is rounded. For example, 16 points at ratio 1.5 gives 24 pixels, and
    // 15 points at 1.5 gives lround(22.5) = 23.
    const int side = static_cast<int>(std::lround(logicalSize * devicePixelRatio));
    // The key holds both the pixel side and the ratio, because different ratios can round to the
    // same side. A tint that is not valid is keyed as "own", apart from any real colour.
    const QString key = QStringLiteral("telvane.symbol/%1/%2/%3/%4")
                            .arg(path)
                            .arg(side)
                            .arg(tint.isValid() ? tint.name(QColor::HexArgb) : QStringLiteral("own"))
                            .arg(devicePixelRatio);
    QPixmap out;
    if (QPixmapCache::find(key, &out)) return out;
    const QImage image = renderSymbol(path, QSize(side, side), tint);
    // A failed render is not cached, so the next call tries again.
    if (image.isNull()) return {};
    out = QPixmap::fromImage(image);
    out.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, out);
    return out;
}

}  // namespace telvane

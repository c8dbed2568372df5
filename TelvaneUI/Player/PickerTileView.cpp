/*
 * Draws one picker tile as a button. The constructor copies the row, lays out the art, badge and
 * title rectangles through PipStreamPicker::tileParts, and starts the thumbnail fetch. Layout is
 * redone on every resize and kept in parts_. Its rectangles are turned into the tile's Qt
 * coordinates by flippedIn before use. Painting reads parts_, hovered_ and thumbnail_; a picture
 * arriving later only replaces thumbnail_ and repaints.
 */
#include "TelvaneUI/Player/PickerTileView.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtGeometry.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/TrayThumbCache.h"

namespace telvane {

namespace {

// Pixel size rather than point size, so the text height is tilePoints pixels and not converted
// from points for the screen.
QFont pickerTileFont(QFont::Weight weight) {
    QFont font;
    font.setPixelSize(static_cast<int>(PipStreamPicker::tilePoints));
    font.setWeight(weight);
    return font;
}

QFont pickerBadgeFont() { return pickerTileFont(QFont::Medium); }

QFont pickerTitleFont(bool current) { return pickerTileFont(current ? QFont::DemiBold : QFont::Normal); }

// Converts the core rectangle and flips it within a box of the given height. The tile height is
// passed for the art and title; the art height is passed for the badge.
QRectF pickerFlipped(const PipRect& r, double boxHeight) {
    return flippedIn(Rect{r.x, r.y, r.width, r.height}, boxHeight);
}

}  // namespace

PickerTileView::PickerTileView(const PipStreamPicker::Row& row, const QRect& frame, double thumbnailHeight,
                               const ThemePalette& palette, const PickerThumbs& thumbs, QWidget* parent)
    : QAbstractButton(parent), row_(row), thumbnailHeight_(thumbnailHeight), palette_(palette) {
    setObjectName(QStringLiteral("player.picker.tile"));
    setGeometry(frame);
    setAttribute(Qt::WA_Hover);
    // A click on a tile never takes the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    const QString tip = toQString(PipStreamPicker::tip(row_));
    setToolTip(tip);
    setAccessibleName(tip);
    setText(toQString(row_.title));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the click may take the picker, and this callback with it, down.
        if (auto click = onClick; click && !row_.isCurrent) click();
    });
    relayoutParts();
    fetchThumbnail(thumbs);
}

// The art stays black when the row has no thumbnail URL or the sanitiser rejects it. A cached
// image for the video id is used at once; otherwise one load is started, and only when a loader
// exists.
void PickerTileView::fetchThumbnail(const PickerThumbs& thumbs) {
    if (!row_.thumbnailURL) return;
    const auto address = YouTubeURL::sanitizeMediaURL(*row_.thumbnailURL);
    if (!address) return;
    if (thumbs.cache) {
        if (auto held = thumbs.cache->image(row_.videoId)) {
            thumbnail_ = std::move(*held);
            return;
        }
    }
    if (!thumbs.load) return;
    // The cache is filled even when the tile went before the picture came.
    QPointer<PickerTileView> self(this);
    std::weak_ptr<TrayThumbCache> cache = thumbs.cache;
    // The callback holds the cache weakly, so it never keeps the cache alive; if the cache is
    // gone, the image is only shown.
    thumbs.load(*address, QCoreApplication::instance(), [self, cache, id = row_.videoId](QImage image) {
        // A null image is a failed load, so neither the cache nor the tile changes.
        if (image.isNull()) return;
        image = TrayThumbCache::fitted(image);
        if (const auto held = cache.lock()) held->storeShown(image, id, false);
        if (!self) return;
        self->thumbnail_ = std::move(image);
        self->update();
    });
}

// The badge text is measured only when there is an uptime; otherwise tileParts gets no badge
// width.
void PickerTileView::relayoutParts() {
    std::optional<double> badgeText;
    if (!row_.uptime.empty()) badgeText = QFontMetricsF(pickerBadgeFont()).horizontalAdvance(toQString(row_.uptime));
    parts_ = PipStreamPicker::tileParts({static_cast<double>(width()), static_cast<double>(height())}, thumbnailHeight_,
                                        badgeText);
}

void PickerTileView::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    relayoutParts();
}

QRectF PickerTileView::artRect() const { return pickerFlipped(parts_.art, height()); }

std::optional<QRectF> PickerTileView::badgeRect() const {
    if (!parts_.badge) return std::nullopt;
    // The badge is placed in the thumbnail's own coordinates.
    const QRectF art = artRect();
    // Flipped against the art's height, not the tile's, then shifted by the art's top-left into
    // tile coordinates.
    return pickerFlipped(*parts_.badge, art.height()).translated(art.topLeft());
}

// Agrees with paintEvent, where only the current row is outlined, at currentOutline width.
double PickerTileView::outlineWidth() const { return row_.isCurrent ? PipStreamPicker::currentOutline : 0; }

// Elided with the same font paintEvent uses for the title, so the width measured is the width
// drawn.
QString PickerTileView::shownTitle() const {
    const QRectF title = pickerFlipped(parts_.title, height());
    return QFontMetricsF(pickerTitleFont(row_.isCurrent))
        .elidedText(toQString(row_.title), Qt::ElideRight, title.width());
}

void PickerTileView::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void PickerTileView::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void PickerTileView::setHovered(bool hovered) {
    // Repaints only on an actual change, so a repeated enter or leave does not redraw.
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    update();
}

void PickerTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double corner = PipStreamPicker::tileCornerRadius;
    // The hover wash covers the whole tile and is drawn under the art.
    if (hovered_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(palette_.overlayInkNS, PipStreamPicker::hoverAlpha));
        painter.drawRoundedRect(QRectF(rect()), corner, corner);
    }

    const QRectF art = artRect();
    QPainterPath clip;
    clip.addRoundedRect(art, corner, corner);
    // Saved so the outline and title drawn after the restore are not clipped to the art.
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(art, Qt::black);
    if (!thumbnail_.isNull()) {
        // Scaled to fit, up or down, centred.
        QSizeF size = QSizeF(thumbnail_.size()).scaled(art.size(), Qt::KeepAspectRatio);
        // For a 1280x720 image in a 160x100 art, scaled gives 160x90 and the target starts 5 px
        // below the art's top, leaving black bands of 5 px above and below.
        const QRectF target(art.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, thumbnail_);
    }
    if (const auto badge = badgeRect()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(PipStreamPicker::badgeField));
        painter.drawRoundedRect(*badge, 2, 2);
        painter.setFont(pickerBadgeFont());
        painter.setPen(qcolor(PipStreamPicker::badgeInk));
        const QString uptime = toQString(row_.uptime);
        // Elided to the badge's width in case the laid-out badge is narrower than the measured
        // text.
        painter.drawText(*badge, Qt::AlignCenter,
                         QFontMetricsF(pickerBadgeFont()).elidedText(uptime, Qt::ElideRight, badge->width()));
    }
    painter.restore();
    if (row_.isCurrent) {
        // The pen straddles the path, so the rectangle is inset and the radius reduced by half the
        // pen width. For example, a 2 px outline is inset 1 px and stays wholly inside the art's
        // edge.
        const double half = PipStreamPicker::currentOutline / 2;
        painter.setPen(QPen(qcolor(palette_.textPrimaryNS), PipStreamPicker::currentOutline));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(art.adjusted(half, half, -half, -half), corner - half, corner - half);
    }

    // The current row's title is DemiBold in the primary ink; any other row's is Normal in the
    // chrome ink.
    const QRectF title = pickerFlipped(parts_.title, height());
    painter.setFont(pickerTitleFont(row_.isCurrent));
    painter.setPen(qcolor(row_.isCurrent ? palette_.textPrimaryNS : palette_.textChromeNS));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
}

}  // namespace telvane

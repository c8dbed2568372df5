#pragma once

#include <QAbstractButton>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

#include "TelvaneCore/Player/PipStreamPicker.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Support/PictureLoad.h"

namespace telvane {

class TrayThumbCache;

// Where the picker's tiles find their thumbnails: the card thumbnails the
// tray already holds, and the program's picture loading for the others.
struct PickerThumbs {
    std::shared_ptr<TrayThumbCache> cache;
    PictureLoader load;
};

// One stream of the picker: its thumbnail with the uptime badge in the
// corner, and the title under it. The playing stream's tile is outlined and
// its click does nothing; another's reports through `onClick`. The tile is a
// button for the accessibility tools, labelled with its tool tip.
class PickerTileView final : public QAbstractButton {
    Q_OBJECT

public:
    // `frame` in the box's Qt coordinates; the palette is the one current when the tile is made.
    PickerTileView(const PipStreamPicker::Row& row, const QRect& frame, double thumbnailHeight,
                   const ThemePalette& palette, const PickerThumbs& thumbs, QWidget* parent);

    std::function<void()> onClick;

    bool isCurrent() const { return row_.isCurrent; }
    bool hovered() const { return hovered_; }
    const PipStreamPicker::Row& row() const { return row_; }
    // The thumbnail shown; null while it is black.
    const QImage& thumbnail() const { return thumbnail_; }
    // The title as drawn, cut with an ellipsis when it is too long.
    QString shownTitle() const;
    // In the tile's Qt coordinates; the badge's none without an uptime.
    QRectF artRect() const;
    std::optional<QRectF> badgeRect() const;
    double outlineWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fetchThumbnail(const PickerThumbs& thumbs);
    void setHovered(bool hovered);
    void relayoutParts();

    PipStreamPicker::Row row_;
    double thumbnailHeight_ = 0;
    ThemePalette palette_;
    bool hovered_ = false;
    QImage thumbnail_;
    PipStreamPicker::TileParts parts_;
};

}  // namespace telvane

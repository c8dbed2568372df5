/*
 * Draws a player's stream picker: a rounded translucent box with a header label and one clickable
 * tile per shown row. `attach` builds the box and header on the first call and hands them to
 * `attachPanel`; later calls only re-place the panel and refresh its rows. `showRows` rebuilds
 * every tile, but only when the rows or layout differ from those last shown. `willTearDown` clears
 * every callback so no hover or pick reaches this overlay afterwards.
 */
#include "TelvaneUI/Player/PipStreamPickerOverlay.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtGeometry.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The picker's box: the rounded translucent field, and the pointer's coming and going.
class PickerHoverView final : public QWidget {
public:
    PickerHoverView(const ThemePalette& palette, QWidget* parent) : QWidget(parent), palette_(palette) {
        setObjectName(QStringLiteral("player.picker"));
        setAttribute(Qt::WA_TranslucentBackground);
    }

    std::function<void(bool)> onHoverChanged;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(palette_.inkNS(PipStreamPicker::boxInk)));
        painter.drawRoundedRect(QRectF(rect()), PipStreamPicker::cornerRadius, PipStreamPicker::cornerRadius);
    }
    void enterEvent(QEnterEvent*) override {
        // The callback is copied before the call, so it can clear `onHoverChanged` while it runs
        // without destroying the function being called.
        if (auto changed = onHoverChanged) changed(true);
    }
    void leaveEvent(QEvent*) override {
        if (auto changed = onHoverChanged) changed(false);
    }

private:
    ThemePalette palette_;
};

// Converts a layout rectangle into box coordinates via `flippedIn` against the box height;
// `toAlignedRect` then rounds it outward to whole pixels.
QRect pickerQtRect(const PipRect& r, double boxHeight) {
    return flippedIn(Rect{r.x, r.y, r.width, r.height}, boxHeight).toAlignedRect();
}

}  // namespace

QWidget* PipStreamPickerOverlay::box() const { return box_; }
QLabel* PipStreamPickerOverlay::header() const { return header_; }

void PipStreamPickerOverlay::attach(QWidget* player, const std::vector<PipStreamPicker::Row>& rows,
                                    const PipStreamPicker::Layout& layout, const Rect& frame, const std::string& noun,
                                    const ThemePalette& palette, const PickerThumbs& thumbs) {
    noun_ = noun;
    thumbs_ = thumbs;
    // Once the panel exists, the palette from the first attach is kept; only the frame and rows
    // are refreshed.
    if (panel()) {
        place(frame);
        showRows(rows, layout);
        return;
    }
    palette_ = palette;
    auto* box = new PickerHoverView(palette, nullptr);
    box->resize(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
    box->onHoverChanged = [this](bool inside) {
        if (auto changed = onHoverChanged) changed(inside);
    };
    auto* header = new QLabel(box);
    header->setObjectName(QStringLiteral("player.picker.header"));
    QFont font;
    font.setPixelSize(static_cast<int>(PipStreamPicker::headerPoints));
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    QPalette colours = header->palette();
    colours.setColor(QPalette::WindowText, qcolor(palette.inkNS(PipStreamPicker::headerInk)));
    header->setPalette(colours);
    box_ = box;
    header_ = header;
    // Clearing the cached rows and layout makes the `showRows` call below always build, even if
    // the rows equal the last ones shown.
    tiles_.clear();
    shownRows_.clear();
    shownLayout_.reset();
    attachPanel(player, box, frame, false, 1.0);
    showRows(rows, layout);
}

void PipStreamPickerOverlay::showRows(const std::vector<PipStreamPicker::Row>& rows,
                                      const PipStreamPicker::Layout& layout) {
    // Unchanged rows and layout keep the existing tiles and header.
    if (!box_ || (rows == shownRows_ && shownLayout_ == layout)) return;
    shownRows_ = rows;
    shownLayout_ = layout;
    // With 7 rows and 4 tile slots, 4 tiles are built, and the header is given both 7 and 4.
    const std::size_t shown = std::min(rows.size(), layout.tiles.size());
    const double height = layout.frame.height;
    if (header_) {
        header_->setText(
            toQString(PipStreamPicker::header(static_cast<int>(rows.size()), static_cast<int>(shown), noun_)));
        header_->setGeometry(pickerQtRect(PipStreamPicker::headerFrame({layout.frame.width, height}), height));
    }
    for (const auto& tile : tiles_) {
        if (!tile) continue;
        tile->hide();
        // `deleteLater` defers deletion to the event loop, so a tile whose own click led here is
        // not destroyed inside its handler.
        tile->deleteLater();
    }
    tiles_.clear();
    for (std::size_t i = 0; i < shown; ++i) {
        auto* tile = new PickerTileView(rows[i], pickerQtRect(layout.tiles[i], height), layout.thumbnailHeight,
                                        palette_, thumbs_, box_);
        // The video id is captured by value, so the click still picks that row after `shownRows_`
        // changes.
        tile->onClick = [this, id = rows[i].videoId] {
            if (auto pick = onPick) pick(id);
        };
        tile->show();
        tiles_.emplace_back(tile);
    }
}

void PipStreamPickerOverlay::willTearDown() {
    onPick = nullptr;
    onHoverChanged = nullptr;
    for (const auto& tile : tiles_) {
        if (tile) tile->onClick = nullptr;
    }
    tiles_.clear();
    if (auto* hover = dynamic_cast<PickerHoverView*>(box_.data())) hover->onHoverChanged = nullptr;
    box_ = nullptr;
    header_ = nullptr;
}

}  // namespace telvane

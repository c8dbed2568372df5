/*
 * Builds a vertical list of channel rows. Each PickRow paints an initial badge and the name over a
 * second line of handle and detail, with a real QCheckBox placed at its right. The list holds the
 * picks and two callbacks: ticking a box passes that pick to onAdd, then refreshTicks asks
 * isFollowed about every row and sets each box's checked and enabled state from the answer. The
 * palette given at construction is copied into each row, and it colours the style sheet that
 * styles every tick box.
 */
#include "TelvaneUI/Onboarding/ChannelPickList.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// One channel: a round initial, the name over the handle and detail (each
// cut with an ellipsis where it runs out of room), and the tick box.
class PickRow : public QWidget {
public:
    PickRow(const ChannelPick& pick, const ThemePalette& palette, QWidget* parent)
        : QWidget(parent), pick_(pick), palette_(palette), box_(new QCheckBox(this)) {
        // Uses the list's row height, so sizeHint (rows × 44) matches the laid-out rows.
        setFixedHeight(ChannelPickList::rowHeight);
        box_->setObjectName(QStringLiteral("pick.tick"));
    }

    QCheckBox* box() const { return box_; }

    void setFollowed(bool followed) {
        // Signals are blocked so that setting the box from isFollowed doesn't look like a user
        // tick and re-enter onAdd and refreshTicks.
        const QSignalBlocker quiet(box_);
        box_->setChecked(followed);
        // Nothing is unfollowed from here.
        box_->setEnabled(!followed);
        box_->setToolTip(followed ? QStringLiteral("Already followed")
                                  : QStringLiteral("Follow ") + toQString(pick_.title));
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize box = box_->sizeHint();
        // Keeps the box at its size hint, 8 pixels from the right edge and vertically centred;
        // paintEvent reads this geometry to bound the text.
        box_->setGeometry(width() - box.width() - 8, (height() - box.height()) / 2, box.width(), box.height());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal side = 28;
        const QRectF badge(8, (height() - side) / 2, side, side);
        QPainterPath circle;
        circle.addEllipse(badge);
        p.fillPath(circle, qcolor(palette_.accentWash));
        QFont initialFont = font();
        initialFont.setBold(true);
        p.setFont(initialFont);
        p.setPen(qcolor(palette_.accentInk));
        const QString title = toQString(pick_.title);
        // The badge shows the title's first character in upper case; an empty title leaves the
        // badge blank.
        p.drawText(badge, Qt::AlignCenter, title.left(1).toUpper());

        const qreal left = badge.right() + 10;
        // Text runs from 10 past the badge (8 + 28 + 10 = 46) to 8 short of the box, clamped at
        // zero.
        const qreal textWidth = std::max<qreal>(0, box_->geometry().left() - 8 - left);
        QFont titleFont = font();
        titleFont.setWeight(QFont::DemiBold);
        const QFontMetricsF titleMetrics(titleFont);
        QFont smallFont = font();
        // The second line uses 85% of the widget font's point size.
        smallFont.setPointSizeF(smallFont.pointSizeF() * 0.85);
        const QFontMetricsF smallMetrics(smallFont);
        const QString second = secondLine();
        // Title and second line are centred together; with no second line, only the title is
        // centred.
        const qreal lines = titleMetrics.height() + (second.isEmpty() ? 0 : smallMetrics.height());
        qreal y = (height() - lines) / 2;
        p.setFont(titleFont);
        p.setPen(qcolor(palette_.textPrimary));
        p.drawText(QRectF(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(title, Qt::ElideRight, textWidth));
        if (second.isEmpty()) return;
        y += titleMetrics.height();
        p.setFont(smallFont);
        p.setPen(qcolor(palette_.textSecondary));
        p.drawText(QRectF(left, y, textWidth, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   smallMetrics.elidedText(second, Qt::ElideRight, textWidth));
    }

private:
    // Joins the handle, when displayHandle gives one, and a non-empty detail with a middle dot.
    // Either one alone stands without the dot, and with neither the result is empty.
    QString secondLine() const {
        QStringList parts;
        if (auto handle = pick_.displayHandle()) parts << toQString(*handle);
        if (pick_.detail && !pick_.detail->empty()) parts << toQString(*pick_.detail);
        return parts.join(QStringLiteral(" \u00B7 "));
    }

    ChannelPick pick_;
    ThemePalette palette_;
    QCheckBox* box_;
};

}  // namespace

ChannelPickList::ChannelPickList(std::vector<ChannelPick> picks, IsFollowed isFollowed, OnAdd onAdd,
                                 std::optional<int> maxVisibleRows, const ThemePalette& palette, QWidget* parent)
    : QWidget(parent),
      picks_(std::move(picks)),
      isFollowed_(std::move(isFollowed)),
      onAdd_(std::move(onAdd)),
      maxVisibleRows_(maxVisibleRows) {
    // A tick box that shows on the theme's dark or light ground alike.
    const auto css = [](const RGBAColor& c) { return qcolor(c).name(QColor::HexArgb); };
    // %1 to %4 are the unticked border, the unticked fill, the ticked fill, and the
    // ticked-but-disabled fill at 55% accent, which followed rows show.
    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 14px; height: 14px; border-radius: 4px; "
                                 "border: 1px solid %1; background: %2; }"
                                 "QCheckBox::indicator:checked { border-color: %3; background: %3; "
                                 "image: url(:/icons/object-select-symbolic.svg); }"
                                 "QCheckBox::indicator:checked:disabled { border-color: %4; background: %4; }")
                      .arg(css(palette.textSecondary), css(palette.card), css(palette.accent),
                           css(palette.accent.withAlpha(0.55))));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // At most maxVisibleRows rows are built, with a negative limit counting as zero; with no limit
    // every pick gets a row. Example: 10 picks and a limit of 4 build rows for picks 0–3 only, and
    // refreshTicks indexes picks_ by those same positions.
    const std::size_t shown = maxVisibleRows_
                                  ? std::min(picks_.size(), static_cast<std::size_t>(std::max(0, *maxVisibleRows_)))
                                  : picks_.size();
    for (std::size_t i = 0; i < shown; ++i) {
        auto* row = new PickRow(picks_[i], palette, this);
        layout->addWidget(row);
        rows_.push_back(row);
        // The pick is copied into the lambda, so the connection doesn't rely on picks_ keeping its
        // elements in place.
        const ChannelPick pick = picks_[i];
        // Only turning a box on calls onAdd. The refresh afterwards resets the box from
        // isFollowed, so if onAdd didn't make the channel count as followed, the box goes back to
        // unchecked.
        connect(row->box(), &QCheckBox::toggled, this, [this, pick](bool on) {
            if (on && onAdd_) onAdd_(pick);
            refreshTicks();
        });
    }
    // Sets the first tick states once all rows exist.
    refreshTicks();
}

void ChannelPickList::refreshTicks() {
    // With no isFollowed callback, every row shows as not followed.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        static_cast<PickRow*>(rows_[i])->setFollowed(isFollowed_ && isFollowed_(picks_[i]));
}

// The height counts only built rows, so a capped list hints at its shown rows.
QSize ChannelPickList::sizeHint() const { return {320, static_cast<int>(rows_.size()) * rowHeight}; }

}  // namespace telvane

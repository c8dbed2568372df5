/*
 * Paints one channel row by hand as a button: an optional focus wash, a tick or empty circle, an
 * avatar picture clipped to a disc or initials on a disc, a "Following" word for locked items, and
 * the title and handle elided to fit. setItem, setAvatar and applyPalette each store their input
 * and schedule a repaint. paintEvent places parts left to right from a running x, and the
 * right-hand word from a running right edge. A locked item disables the row, so QAbstractButton
 * refuses its presses and focus.
 */
#include "TelvaneUI/Onboarding/ChannelChoiceRow.h"

#include <QPainter>
#include <QPainterPath>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneUI/Onboarding/OnboardingStyle.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

// Starts on the ember palette, so a row painted before applyPalette still has colours.
ChannelChoiceRow::ChannelChoiceRow(QWidget* parent) : QAbstractButton(parent), palette_(ThemePalette::ember) {
    setFixedHeight(rowHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void ChannelChoiceRow::setItem(const ChannelChoiceItem& item) {
    // An equal item changes nothing and schedules no repaint, so setting every row's item on each
    // page refresh costs little.
    if (item == item_) return;
    item_ = item;
    // A followed channel cannot be unticked: the row takes no press and no focus.
    setEnabled(!item.locked);
    // With a handle the name is the title, a comma and the handle; with an empty handle it is only
    // the title.
    setAccessibleName(toQString(item.handle.empty() ? item.title : item.title + ", " + item.handle));
    setAccessibleDescription(toQString(OnboardingTexts::rowHint(item.ticked, item.locked)));
    update();
}

void ChannelChoiceRow::setAvatar(const QImage& picture) {
    avatar_ = picture;
    update();
}

void ChannelChoiceRow::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    update();
}

void ChannelChoiceRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OnboardingLook look = OnboardingLook::of(palette_);
    if (hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(palette_.accent, 0.14));
        // The focus wash is inset 4 pixels at the sides and 2 at the top and bottom of the
        // 44-pixel row.
        painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 8, 8);
    }
    // x runs 14 margin, 18 tick, 12 gap, 30 avatar, 12 gap, so the texts start at x = 86.
    double x = 14;
    const double middle = height() / 2.0;
    // The tick.
    const QRectF tick(x, middle - 9, 18, 18);
    if (item_.ticked) {
        // A locked tick is drawn at 55% accent strength.
        OnboardingGlyphs::paint(painter, "checkmark.circle.fill", tick,
                                qcolor(palette_.accent, item_.locked ? 0.55 : 1.0));
    } else {
        OnboardingGlyphs::paint(painter, "circle", tick, qcolor(look.untickedCircle));
    }
    x += 18 + 12;
    // The avatar.
    const QRectF disc(x, middle - 15, 30, 30);
    if (!avatar_.isNull()) {
        QPainterPath clip;
        clip.addEllipse(disc);
        painter.save();
        painter.setClipPath(clip);
        // Scaled to at least 60 pixels on each side, twice the disc, before being drawn into the
        // disc's rect under the round clip.
        const QImage filled = avatar_.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(disc, filled);
        painter.restore();
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(look.initialsDisc));
        painter.drawEllipse(disc);
        painter.setPen(qcolor(palette_.textBright));
        painter.setFont(onboardingFont(11, QFont::DemiBold));
        painter.drawText(disc, Qt::AlignCenter, toQString(item_.initials));
    }
    x += 30 + 12;
    // "Following" at the right end, then the texts in what is left.
    double right = width() - 14;
    // For a locked item, the word's measured width plus an 8-pixel gap comes off the right edge.
    // Example: a 400-wide row gives right = 386; a 60-pixel word leaves right = 318, so the text
    // width is 318 − 86 = 232.
    if (item_.locked) {
        const QFont font = onboardingFont(11, QFont::Medium);
        const QString word = toQString(OnboardingTexts::following);
        const int wordWidth = QFontMetrics(font).horizontalAdvance(word);
        painter.setFont(font);
        painter.setPen(qcolor(palette_.textSecondary));
        painter.drawText(QRectF(right - wordWidth, 0, wordWidth, height()), Qt::AlignVCenter | Qt::AlignRight, word);
        right -= wordWidth + 8;
    }
    // Clamped at zero so a very narrow row elides to nothing rather than getting a negative width.
    const double textWidth = std::max(0.0, right - x);
    const QFont titleFont = onboardingFont(13, QFont::Medium);
    const QFont handleFont = onboardingFont(11);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics handleMetrics(handleFont);
    const QString title = titleMetrics.elidedText(toQString(item_.title), Qt::ElideRight, static_cast<int>(textWidth));
    const bool twoLines = !item_.handle.empty();
    // Title and handle are centred as one block: the title's height, plus 1 and the handle's
    // height when there is a handle.
    const double block = titleMetrics.height() + (twoLines ? 1 + handleMetrics.height() : 0);
    double y = middle - block / 2;
    painter.setFont(titleFont);
    painter.setPen(qcolor(palette_.textPrimary));
    painter.drawText(QRectF(x, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (twoLines) {
        y += titleMetrics.height() + 1;
        painter.setFont(handleFont);
        painter.setPen(qcolor(palette_.textDim));
        const QString handle =
            handleMetrics.elidedText(toQString(item_.handle), Qt::ElideRight, static_cast<int>(textWidth));
        painter.drawText(QRectF(x, y, textWidth, handleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, handle);
    }
}

}  // namespace telvane

/*
 * Tool button that shows a SaveChipLook. setLook writes the look's glyph as the icon and its help
 * as both tooltip and accessible name. paintEvent draws the standard button and then, when the
 * look carries a progress value, a clockwise arc over it.
 */
#include "TelvaneUI/Player/SaveChipButton.h"

#include <QPainter>

#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

constexpr double ringWidth = 2;

}  // namespace

SaveChipButton::SaveChipButton(QColor tint, QWidget* parent) : QToolButton(parent), tint_(tint) {
    setObjectName(QStringLiteral("player.saveChip"));
    setAutoRaise(true);
    setFixedSize(side, side);
    setIconSize(QSize(side - 6, side - 6));
    setCursor(Qt::PointingHandCursor);
    // The icon is still null at this point, so setLook applies the idle look even if it equals the
    // default look_.
    setLook(SaveChip::look(DownloadState::idle(), false, true));
}

void SaveChipButton::setLook(const SaveChipLook& look) {
    // A repeated look is skipped only once an icon exists.
    if (look == look_ && !icon().isNull()) return;
    look_ = look;
    setIcon(SymbolIcons::icon(look_.glyph, tint_));
    setToolTip(toQString(look_.help));
    setAccessibleName(toQString(look_.help));
    update();
}

void SaveChipButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (!look_.progress) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(tint_, ringWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The ring is inset 2 px on every side, so on the 22 px button it is 18 px across.
    const QRectF ring = QRectF(rect()).adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    // Qt's angles are sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(ring, 90 * 16, -static_cast<int>(*look_.progress * 360 * 16));
}

}  // namespace telvane

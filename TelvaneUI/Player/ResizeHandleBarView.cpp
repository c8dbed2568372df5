/*
 * Draws the strip under a player and turns mouse input into drag reports. Each paint draws the
 * chamfered outline in the chrome colour, then, while interactive, the grip pixmap placed by
 * PipResizeBar::gripFrame from the view's size, the player width and the chamfer's side. Pointer
 * heights are read in y-up screen space and passed to drag_ in press, move and release order, and
 * drag_'s answers become the three callbacks. Switching interactivity off clears the hover, drops
 * any drag under way and removes the tooltip and cursor.
 */
#include "TelvaneUI/Player/ResizeHandleBarView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

constexpr std::string_view gripSymbol = "line.3.horizontal";
constexpr double gripHoverAlpha = 0.7;
constexpr double gripRestAlpha = 0.32;

// The grip is square, and its side is the glyph point size truncated to an int.
int gripSide() { return static_cast<int>(PipResizeBar::glyphPointSize); }

}  // namespace

ResizeHandleBarView::ResizeHandleBarView(const ThemePalette& palette, QWidget* parent)
    : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("player.resizeBar"));
    // Hover delivery and mouse tracking make enter, leave and button-less moves arrive; drag_
    // decides which moves count as a drag.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    chamfer_.applyPalette(palette_);
    refresh();
}

QString ResizeHandleBarView::help() { return QStringLiteral("Drag to resize the player"); }

void ResizeHandleBarView::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    chamfer_.applyPalette(palette);
    refresh();
}

void ResizeHandleBarView::setSide(PipChatDock::Side side) {
    // A repeated side returns before the chamfer is laid out again and repainted.
    if (chamfer_.side == side) return;
    chamfer_.side = side;
    chamfer_.layout();
    update();
}

void ResizeHandleBarView::setPlayerWidth(double width) {
    if (playerWidth_ == width) return;
    playerWidth_ = width;
    update();
}

void ResizeHandleBarView::setInteractive(bool interactive) {
    if (interactive_ == interactive) return;
    interactive_ = interactive;
    if (!interactive) {
        hovering_ = false;
        // A drag cut short here ends without onDragEnded being called.
        drag_.drop();
    }
    refresh();
}

QRectF ResizeHandleBarView::gripRect() const {
    const double side = gripSide();
    const Rect grip = PipResizeBar::gripFrame({static_cast<double>(width()), static_cast<double>(height())},
                                              {side, side}, playerWidth_, chamfer_.side);
    // gripFrame works y up; flipping by the view's height turns it into Qt's y-down rectangle.
    const Rect topDown = ScreenSpace(height()).rectToTopDown(grip);
    return {topDown.x, topDown.y, topDown.width, topDown.height};
}

void ResizeHandleBarView::refresh() {
    // When not interactive, the tooltip is emptied and the cursor goes back to the parent's.
    setToolTip(interactive_ ? help() : QString());
    if (interactive_) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
    update();
}

void ResizeHandleBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chamfer_.paint(painter, qcolor(palette_.chromeNS));
    // The outline is painted in every state; the grip only while interactive, brighter while
    // hovered.
    if (!interactive_) return;
    const QColor tint = qcolor(palette_.gripInkNS(hovering_ ? gripHoverAlpha : gripRestAlpha));
    const QPixmap grip = SymbolIcons::pixmap(gripSymbol, gripSide(), tint, devicePixelRatioF());
    const QRectF at = gripRect();
    // The position is rounded so the pixmap lands on whole pixels.
    painter.drawPixmap(QPointF(std::round(at.x()), std::round(at.y())), grip);
}

void ResizeHandleBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSizeF now(size());
    // The chamfer is laid out again only when the size really changed.
    if (chamfer_.size != now) {
        chamfer_.size = now;
        chamfer_.layout();
    }
}

void ResizeHandleBarView::enterEvent(QEnterEvent*) {
    if (!interactive_) return;
    hovering_ = true;
    refresh();
}

void ResizeHandleBarView::leaveEvent(QEvent*) {
    if (!interactive_) return;
    hovering_ = false;
    refresh();
}

double ResizeHandleBarView::screenY(const QMouseEvent& event) {
    const QPointF global = event.globalPosition();
    // The global position is converted to y-up screen space, so moving the pointer up raises the
    // value.
    return Screens::space().pointFromTopDown({global.x(), global.y()}).y;
}

void ResizeHandleBarView::mousePressEvent(QMouseEvent* event) {
    if (!interactive_ || event->button() != Qt::LeftButton) return;
    drag_.press(screenY(*event));
}

void ResizeHandleBarView::mouseMoveEvent(QMouseEvent* event) {
    if (!interactive_) return;
    double offset = 0;
    const auto report = drag_.move(screenY(*event), offset);
    if (report == PipResizeBar::Drag::Report::none) return;
    // The move that starts a drag calls onDragBegan and then onDragChanged with that same offset.
    if (report == PipResizeBar::Drag::Report::began && onDragBegan) onDragBegan();
    if (onDragChanged) onDragChanged(offset);
}

void ResizeHandleBarView::mouseReleaseEvent(QMouseEvent* event) {
    if (!interactive_ || event->button() != Qt::LeftButton) return;
    // Only a release that drag_ reports as ending a drag calls onDragEnded.
    if (drag_.release() && onDragEnded) onDragEnded();
}

}  // namespace telvane

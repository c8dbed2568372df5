/*
 * Paints and drives the strip beside a player: a BarChamfer in the theme's chrome colour and,
 * while the strip is interactive, a rotated grip symbol. Mouse input becomes click and drag
 * reports through a PipChatDrag::Press. Each state setter compares before it changes anything and
 * then calls refresh, which rewrites the tool tip, the accessible text and the cursor and
 * schedules a repaint. The chamfer is laid out again only when its front, side or size really
 * changes, and each of those layouts is counted.
 */
#include "TelvaneUI/Chat/ChatHandleBarView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "TelvaneCore/Model/PipChatHandle.h"
#include "TelvaneCore/Model/ScreenSpace.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

constexpr std::string_view chatGripSymbol = "line.3.horizontal";

// The grip's pixel size is the model's point size truncated to an int, and it is used for both the
// pixmap and the rectangle.
int chatGripSize() { return static_cast<int>(PipChatHandle::glyphPointSize); }

// Seconds of an event's time stamp, for the release velocity.
double eventSeconds(const QMouseEvent& event) { return static_cast<double>(event.timestamp()) / 1000.0; }

}  // namespace

ChatHandleBarView::ChatHandleBarView(const ThemePalette& palette, QWidget* parent)
    : QWidget(parent), palette_(palette) {
    setObjectName(QStringLiteral("chat.handleBar"));
    setAttribute(Qt::WA_Hover);
    chamfer_.applyPalette(palette_);
    refresh();
}

QString ChatHandleBarView::help() const { return QString::fromStdString(PipChatHandle::help(mode_, open_)); }

void ChatHandleBarView::setSide(PipChatDock::Side side) {
    side_ = side;
    // The bevel goes on the strip's outer edge.
    const auto front = side == PipChatDock::Side::left ? PipBarChamfer::Front::left : PipBarChamfer::Front::right;
    // An unchanged side returns here, so a repeated setSide from the controller costs no chamfer
    // layout. For example, a second call with left finds front left and side left and stops.
    if (chamfer_.front == front && chamfer_.side == side) return;
    chamfer_.front = front;
    chamfer_.side = side;
    layoutChamfer();
    update();
}

void ChatHandleBarView::setPalette(const ThemePalette& palette) {
    palette_ = palette;
    chamfer_.applyPalette(palette);
    refresh();
}

void ChatHandleBarView::setMode(PipChatDock::Mode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    refresh();
}

void ChatHandleBarView::setChatOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    refresh();
}

void ChatHandleBarView::setAvailable(bool available, const QString& help) {
    // The wanted tool tip: nullopt while available, the caller's help while unavailable.
    const std::optional<QString> unavailable = available ? std::nullopt : std::optional<QString>(help);
    // A changed help text refreshes here; a change of availability refreshes further down.
    if (unavailableHelp_ != unavailable) {
        unavailableHelp_ = unavailable;
        refresh();
    }
    if (interactive_ == available) return;
    interactive_ = available;
    // Turning the strip off drops hover and the press, so a drag under way ends with neither
    // onDragEnded nor a click, and the release that follows is ignored because pressed_ is false.
    if (!available) {
        hovering_ = false;
        pressed_ = false;
        press_.drop();
    }
    refresh();
}

QRectF ChatHandleBarView::gripRect() const {
    const double grip = chatGripSize();
    // The model computes the grip frame in y-up space from the view's size and the grip's size;
    // ScreenSpace with the view's height flips it into Qt's y-down coordinates.
    const Rect frame =
        PipChatHandle::gripFrame({static_cast<double>(width()), static_cast<double>(height())}, {grip, grip});
    const Rect topDown = ScreenSpace(height()).rectToTopDown(frame);
    return {topDown.x, topDown.y, topDown.width, topDown.height};
}

QColor ChatHandleBarView::gripTint() const {
    // The grip is lit while it is hovered or while the chat is open, and resting otherwise.
    const double alpha = hovering_ || open_ ? PipChatHandle::gripLitAlpha : PipChatHandle::gripRestAlpha;
    return qcolor(palette_.gripInkNS(alpha));
}

void ChatHandleBarView::refresh() {
    const QString text = help();
    // While unavailable, the tool tip is the caller's help, or empty when no help was ever given.
    setToolTip(interactive_ ? text : unavailableHelp_.value_or(QString()));
    // The grip's description reads the help even while the strip is unavailable.
    setAccessibleDescription(text);
    if (interactive_) {
        setCursor(Qt::ArrowCursor);
    } else {
        unsetCursor();
    }
    update();
}

void ChatHandleBarView::layoutChamfer() {
    chamfer_.layout();
    ++chamferLayouts_;
}

void ChatHandleBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chamfer_.paint(painter, qcolor(palette_.chromeNS));
    // An unavailable strip paints only its chamfer, with no grip.
    if (!interactive_) return;
    const QPixmap grip = SymbolIcons::pixmap(chatGripSymbol, chatGripSize(), gripTint(), devicePixelRatioF());
    // If the icon source yields no pixmap, the strip is drawn without a grip.
    if (grip.isNull()) return;
    // The symbol's lines are horizontal; the strip's grip runs vertically.
    const QRectF at = gripRect();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter moves to the grip's rounded centre and rotates there, and the pixmap is drawn at
    // minus half the rectangle's size, so it stays centred on whole pixels.
    painter.translate(std::round(at.center().x()), std::round(at.center().y()));
    painter.rotate(90);
    painter.drawPixmap(QPointF(-at.width() / 2, -at.height() / 2), grip);
    painter.restore();
}

void ChatHandleBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSizeF now(size());
    // A resize event with the same size does nothing; only a real change lays the chamfer out
    // again.
    if (chamfer_.size != now) {
        chamfer_.size = now;
        layoutChamfer();
    }
}

void ChatHandleBarView::enterEvent(QEnterEvent*) {
    if (!interactive_) return;
    hovering_ = true;
    refresh();
}

void ChatHandleBarView::leaveEvent(QEvent*) {
    if (!interactive_) return;
    hovering_ = false;
    refresh();
}

void ChatHandleBarView::mousePressEvent(QMouseEvent* event) {
    // Only a left-button press starts a press, and only while the strip is interactive.
    if (!interactive_ || event->button() != Qt::LeftButton) return;
    pressed_ = true;
    press_.down(event->globalPosition().x(), eventSeconds(*event));
}

void ChatHandleBarView::mouseMoveEvent(QMouseEvent* event) {
    if (!interactive_ || !pressed_) return;
    const auto moved = press_.dragged(event->globalPosition().x(), eventSeconds(*event));
    // none means the press has not turned into a drag yet, so nothing is reported.
    if (moved == PipChatDrag::Press::Moved::none) return;
    if (moved == PipChatDrag::Press::Moved::began) {
        if (onDragBegan) onDragBegan();
        // The bar may have become unavailable meanwhile.
        if (!press_.dragging()) return;
    }
    if (onDragChanged) onDragChanged(press_.travelled());
}

void ChatHandleBarView::mouseReleaseEvent(QMouseEvent* event) {
    if (!interactive_ || !pressed_ || event->button() != Qt::LeftButton) return;
    pressed_ = false;
    const auto released = press_.up();
    // A press that never became a drag counts as a click when it is released.
    if (released.dragEnded) {
        if (onDragEnded) onDragEnded(released.travel, released.velocity);
    } else if (onClick) {
        onClick();
    }
}

}  // namespace telvane

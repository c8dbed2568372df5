/*
 * Draws a chat column's frame over a root widget: a header with a title label and a left edge
 * strip, raised above the content. ChatColumnLayout places them again on each resize of the root,
 * which an event filter catches, and colours follow ThemeCenter's palette on every change. slide
 * moves the window in from the right and records slidingTo, so settleSlide can jump straight to
 * the target. tearDown removes the header and edge, gives the content the whole root and settles
 * any slide.
 */
#include "TelvaneUI/Chat/ChatColumnChrome.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

#include "TelvaneCore/Chat/ChatColumnLayout.h"
#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtGeometry.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

namespace {

// The platform's ease-out curve.
QEasingCurve columnEaseOut() {
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1, 1));
    return easing;
}

// Without autoFillBackground the Window colour set here would not be painted.
void fillWith(QWidget* widget, const QColor& colour) {
    if (!widget) return;
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

// A widget under the root's layout gets its room as the layout's margins.
bool laidOutBy(QWidget* root, QWidget* content) {
    // A widget the root's layout manages would have its geometry overwritten by that layout, so it
    // gets its room through margins instead.
    return root && content && root->layout() && root->layout()->indexOf(content) >= 0;
}

}  // namespace

// Header and edge are children of the root, so Qt owns them. A null root leaves them unplaced,
// because layout returns early.
ChatColumnChrome::ChatColumnChrome(QWidget* root, QWidget* window, std::function<bool()> reducesMotion)
    : root_(root), window_(window), reducesMotion_(std::move(reducesMotion)) {
    auto* header = new QWidget(root);
    header->setObjectName(QStringLiteral("chat.column.header"));
    auto* title = new QLabel(toQString(PipShelf::columnTitle), header);
    title->setObjectName(QStringLiteral("chat.column.title"));
    title->setAccessibleName(toQString(ChatColumnLayout::accessibleTitle));
    QFont font = title->font();
    font.setPixelSize(static_cast<int>(ChatColumnLayout::titlePoints));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ChatColumnLayout::titleKern);
    title->setFont(font);
    auto* edge = new QWidget(root);
    edge->setObjectName(QStringLiteral("chat.column.edge"));
    header_ = header;
    title_ = title;
    edge_ = edge;
    // Over the web view.
    header->raise();
    edge->raise();
    header->show();
    edge->show();
    if (root) root->installEventFilter(this);
    layout();
    applyPalette(ThemeCenter::shared().palette());
    // The link is kept so the destructor and tearDown can cut it.
    themeLink_ = connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this,
                         [this] { applyPalette(ThemeCenter::shared().palette()); });
}

ChatColumnChrome::~ChatColumnChrome() {
    disconnect(themeLink_);
    stopAnimation();
    if (root_) root_->removeEventFilter(this);
}

bool ChatColumnChrome::eventFilter(QObject* watched, QEvent* event) {
    // The header keeps to the top and the edge to the left as the panel resizes.
    if (watched == root_ && event->type() == QEvent::Resize) layout(content_);
    return QObject::eventFilter(watched, event);
}

void ChatColumnChrome::layout(QWidget* content) {
    if (!root_) return;
    content_ = content;
    const QSize size = root_->size();
    const double height = size.height();
    const ChatColumnLayout place = ChatColumnLayout::of({static_cast<double>(size.width()), height});
    if (header_) header_->setGeometry(flippedIn(place.header, height).toRect());
    // The title is the header's child, so it is flipped against the header's height rather than
    // the root's.
    if (title_) title_->setGeometry(flippedIn(place.title, place.header.height).toRect());
    if (edge_) edge_->setGeometry(flippedIn(place.edge, height).toRect());
    if (!content) return;
    const QRect room = flippedIn(place.content, height).toRect();
    if (laidOutBy(root_, content)) {
        // QRect::right() is left + width − 1, hence the −1. For example, width 300 with room
        // 10..289 gives a right margin of 300 − 289 − 1 = 10. std::max keeps margins from going
        // negative.
        root_->layout()->setContentsMargins(room.left(), room.top(), std::max(size.width() - room.right() - 1, 0),
                                            std::max(size.height() - room.bottom() - 1, 0));
    } else {
        content->setGeometry(room);
    }
}

void ChatColumnChrome::applyPalette(const ThemePalette& palette) {
    const ChatColumnLayout::Look look = ChatColumnLayout::look(palette);
    fillWith(root_, qcolor(look.background));
    fillWith(window_, qcolor(look.background));
    fillWith(header_, qcolor(look.background));
    fillWith(edge_, qcolor(look.edge));
    if (title_) {
        QPalette colours = title_->palette();
        colours.setColor(QPalette::WindowText, qcolor(look.title));
        title_->setPalette(colours);
    }
}

void ChatColumnChrome::slide(QWidget* window, QWidget* content, const Rect& frame) {
    if (!window) return;
    const QRect target = Screens::toQt(Screens::space(), frame);
    // Any earlier slide is stopped first so two animations never drive the geometry at once.
    stopAnimation();
    if (reducesMotion_ && reducesMotion_()) {
        window->setGeometry(target);
        layout(content);
        return;
    }
    // In from the right, at its final size from the start.
    window->setGeometry(
        Screens::toQt(Screens::space(), Rect{frame.x + frame.width, frame.y, frame.width, frame.height}));
    layout(content);
    slidingTo = frame;
    auto* animation = new QPropertyAnimation(window, "geometry", this);
    // Seconds become whole milliseconds, rounded.
    animation->setDuration(static_cast<int>(std::lround(PipShelf::columnSlideSeconds * 1000)));
    animation->setEndValue(target);
    animation->setEasingCurve(columnEaseOut());
    animation_ = animation;
    connect(animation, &QPropertyAnimation::finished, this, [this, frame] {
        // A slide settled or replaced by then is left alone.
        QTimer::singleShot(0, this, [this, frame] {
            if (slidingTo == frame) slidingTo.reset();
        });
    });
    // The animation deletes itself once it stops, so this object never deletes it.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ChatColumnChrome::stopAnimation() {
    if (!animation_) return;
    QPropertyAnimation* animation = animation_;
    animation_ = nullptr;
    // Cut before stopping, so none of this object's handlers run for the dropped animation.
    animation->disconnect(this);
    animation->stop();
}

void ChatColumnChrome::settleSlide() {
    if (!slidingTo || !window_) return;
    // slidingTo is cleared before stopping, so a pending finish callback finds nothing to reset.
    const Rect target = *std::exchange(slidingTo, std::nullopt);
    stopAnimation();
    window_->setGeometry(Screens::toQt(Screens::space(), target));
}

void ChatColumnChrome::tearDown(QWidget* content, const QColor& background) {
    disconnect(themeLink_);
    // Hidden at once but deleted later, since events may still be queued for them.
    for (QWidget* part : {static_cast<QWidget*>(header_), static_cast<QWidget*>(edge_)}) {
        if (!part) continue;
        part->hide();
        part->deleteLater();
    }
    // Cleared so later layout or palette calls skip the removed parts.
    header_ = nullptr;
    title_ = nullptr;
    edge_ = nullptr;
    content_ = nullptr;
    if (root_) {
        fillWith(root_, background);
        if (laidOutBy(root_, content)) {
            root_->layout()->setContentsMargins(0, 0, 0, 0);
        } else if (content) {
            content->setGeometry(root_->rect());
        }
    }
    fillWith(window_, background);
    // Last, so the window ends at its final frame even mid-slide.
    settleSlide();
}

}  // namespace telvane

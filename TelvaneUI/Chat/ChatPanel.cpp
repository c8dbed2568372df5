/*
 * Keeps a chat's tool window attached to its player and, while it is ordered below the player,
 * hides whatever part the player covers. The panel filters the player's move, resize, show and
 * hide events and also handles its own moves and resizes. Each of these runs updateCover, which
 * masks the window to uncovered() or, when nothing is left uncovered, drops its opacity to zero.
 * setAlpha records the opacity the owner wants, so that opacity comes back once the window is
 * uncovered.
 */
#include "TelvaneUI/Chat/ChatPanel.h"

#include <QEvent>
#include <QRegion>

namespace telvane {

namespace {

constexpr Qt::WindowFlags chatPanelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;

}  // namespace

ChatPanel::ChatPanel(QWidget* player) : QWidget(player, chatPanelFlags), player_(player) {
    setObjectName(QStringLiteral("chat.panel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
    if (player_) player_->installEventFilter(this);
}

void ChatPanel::attachTo(QWidget* player, bool below) {
    if (player_ != player) {
        if (player_) player_->removeEventFilter(this);
        // setParent leaves a widget hidden, so visibility is read before reparenting and restored
        // after it.
        const bool shown = isVisible();
        setParent(player, chatPanelFlags);
        if (shown) show();
        player_ = player;
        if (player_) player_->installEventFilter(this);
    }
    below_ = below;
    updateCover();
}

void ChatPanel::detach() {
    if (player_) player_->removeEventFilter(this);
    player_ = nullptr;
    setParent(nullptr, chatPanelFlags);
    updateCover();
}

void ChatPanel::setAlpha(double alpha) {
    alpha_ = alpha;
    // A fully covered window stays at opacity zero; the stored alpha takes effect once some part
    // is uncovered.
    setWindowOpacity(covered_ ? 0.0 : alpha_);
}

void ChatPanel::setIgnoresMouse(bool ignores) {
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
    setWindowFlag(Qt::WindowTransparentForInput, ignores);
}

bool ChatPanel::ignoresMouse() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

QRegion ChatPanel::uncovered() const {
    QRegion region(rect());
    if (!below_ || !player_ || !player_->isVisible()) return region;
    // The player's rectangle, moved into this window's coordinates, is cut out. For example, a
    // panel at (100,0) sized 300x400 with the player at (0,0) sized 250x400 keeps only x 150 to
    // 300 visible.
    return region.subtracted(QRegion(player_->geometry().translated(-geometry().topLeft())));
}

void ChatPanel::updateCover() {
    const QRegion region = uncovered();
    covered_ = region.isEmpty();
    // An empty mask would mean none at all: a window wholly under the player
    // is made unseen instead.
    if (covered_ || region == QRegion(rect())) {
        // A mask covering the whole rectangle would change nothing, so the mask is cleared
        // instead.
        clearMask();
    } else {
        setMask(region);
    }
    setWindowOpacity(covered_ ? 0.0 : alpha_);
}

bool ChatPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == player_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide: updateCover(); break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    updateCover();
}

void ChatPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateCover();
    // resized is emitted after the cover is updated, so listeners already see the new mask.
    emit resized();
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Chat/ChatWindow.h"

#include "TelvaneCore/Player/ChatLoadRetry.h"
#include "TelvaneUI/Chat/ChatColumnChrome.h"
#include "TelvaneUI/Chat/ChatPanel.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

namespace {

// The panel as a placement shows it; the shadow of a drawer comes with its bloom.
void showPlacement(ChatPanel& panel, const ChatPlacement& placement) {
    const ChatPlacement::Look look = placement.look();
    panel.setAlpha(look.alpha);
    panel.setIgnoresMouse(!look.takesMouse);
}

// The panel's content view, which the column's header and edge join.
QWidget* panelContent(ChatPanel& panel) {
    return panel.findChild<QWidget*>(QStringLiteral("chat.content"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void ChatWindow::park(const Rect& frame) {
    if (!panel) return;
    // A parked chat never slides out on its own.
    paint.ready = nullptr;
    placement = ChatPlacement::parked();
    // Out of sight on purpose from now on: no dark time counts.
    darkSince.reset();
    panel->setShadow(false);
    panel->setIgnoresMouse(true);
    fadeContentOut();
    slide(frame, PipChatSlide::Direction::close, [self = QPointer<ChatWindow>(this)] {
        // An unpark during the slide keeps the panel visible.
        if (self && self->panel && self->placement.isParked()) self->panel->setAlpha(0);
    });
}

void ChatWindow::markParked() {
    placement = ChatPlacement::parked();
    if (!panel) return;
    showPlacement(*panel, placement);
    panel->setShadow(false);
}

void ChatWindow::unpark() {
    placement = ChatPlacement::drawer();
    // It was kept loaded: its time parked is no time in the dark.
    darkSince.reset();
    if (panel) showPlacement(*panel, placement);
}

void ChatWindow::placeAsColumn(QWidget* player, const Rect& frame) {
    if (!panel) return;
    if (placement.isColumn()) {
        // Already heading there: no motion starts again.
        if (columnChrome && columnChrome->slidingTo == frame) return;
        if (columnChrome) columnChrome->settleSlide();
        place(frame);
        return;
    }
    const bool wasParked = placement.isParked();
    placement = placement.intoColumn();
    // The column stands over the full-screen player, not behind it.
    panel->attachTo(player, false);
    showPlacement(*panel, placement);
    panel->setShadow(true);
    columnChrome.reset();
    if (QWidget* content = panelContent(*panel))
        columnChrome = std::make_unique<ChatColumnChrome>(content, panel.data(), reducesMotion);
    // A parked chat's content was faded out.
    if (wasParked && paint.painted) fadeContentIn();
    if (!columnChrome) {
        place(frame);
        return;
    }
    // A drawer's slide under way ends where the column's begins.
    if (slidingTo) place(frame);
    columnChrome->slide(panel.data(), webWidget.data(), frame);
}

bool ChatWindow::placeAsDrawer(QWidget* player, const Rect& frame) {
    if (!placement.isColumn() || !panel) return false;
    if (columnChrome) {
        // The header goes; the web view fills the panel again.
        columnChrome->tearDown(webWidget, charcoal);
        columnChrome.reset();
    }
    panel->attachTo(player, true);
    place(frame);
    placement = placement.outOfColumn();
    showPlacement(*panel, placement);
    if (placement.isParked()) {
        panel->setShadow(false);
        ++contentFade_;
        if (cover_) cover_->setOpacity(1.0);
        return true;
    }
    panel->setShadow(true);
    return false;
}

void ChatWindow::resetFirstLoadRetry() {
    reloadAttempt = 0;
    retryWork.cancel();
}

void ChatWindow::retryFirstLoad() {
    const auto step = ChatLoadRetry::afterFailure(reloadAttempt, showing, mode);
    reloadAttempt = step.attempt;
    if (!step.retries) {
        if (!step.line.empty()) TelLog::chat().error("{}", step.line);
        return;
    }
    TelLog::chat().notice("{}", step.line);
    if (!scheduler) return;
    retryWork.arm(*scheduler, step.delay, [self = QPointer<ChatWindow>(this), videoId = *showing] {
        if (self) self->reload(videoId, self->mode);
    });
}

}  // namespace telvane

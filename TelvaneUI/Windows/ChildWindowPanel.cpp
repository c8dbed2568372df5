/*
 * Sets up a frameless tool window parented to the player that never takes focus, and keeps a
 * single content widget filling it. setContent() swaps the content and schedules deletion of the
 * old one. resizeEvent() refits the content on every resize. setIgnoresMouse() toggles both the
 * widget attribute and the window flag that let clicks pass through.
 */
#include "TelvaneUI/Windows/ChildWindowPanel.h"

#include <QResizeEvent>

namespace telvane {

ChildWindowPanel::ChildWindowPanel(QWidget* player, bool ignoresMouse)
    : QWidget(player, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("player.childPanel"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, ignoresMouse);
    if (ignoresMouse) setWindowFlag(Qt::WindowTransparentForInput);
    setFocusPolicy(Qt::NoFocus);
}

void ChildWindowPanel::setIgnoresMouse(bool ignores) {
    // ignoresMouse() reads the attribute, so an unchanged value skips the flag change and the
    // re-show it forces.
    if (ignoresMouse() == ignores) return;
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
    // A change of flags hides the window: it shows again as it was.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowTransparentForInput, ignores);
    if (shown) show();
}

void ChildWindowPanel::setContent(QWidget* content) {
    if (content_ == content) return;
    if (content_) {
        content_->hide();
        // The old content is hidden at once and deleted on a later pass of the event loop.
        content_->deleteLater();
    }
    content_ = content;
    if (!content) return;
    // Reparenting makes the window own the content, so the content is deleted along with the
    // window.
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void ChildWindowPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

}  // namespace telvane

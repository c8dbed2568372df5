#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane {

void PipSession::buildChildWindows() {
    QPointer<PipSession> self(this);
    children_ = std::make_unique<PlayerChildWindows>(*window_, *scheduler_, setup_.aspect,
                                                     PlayerChildWindows::Needs{
                                                         .pinned = [self] { return self && self->state_.pinned(); },
                                                         .tellPageHover =
                                                             [self](bool hovering) {
                                                                 if (self)
                                                                     self->bridge_.run(PipPageCall::setHover(hovering));
                                                             },
                                                         .hideVolumeDisplay =
                                                             [self] {
                                                                 if (self) self->osd_.hide();
                                                             },
                                                         .resizeEnded = {},
                                                     });
    window_->onGeometryChanged = [self] {
        if (!self || !self->children_) return;
        self->children_->relayout(true);
        self->layoutChrome();
    };
    window_->onShown = [self] {
        if (!self || !self->children_) return;
        self->children_->relayout(false);
        self->layoutChrome();
    };
    window_->onEnter = [self] {
        if (self && self->children_) self->children_->hover().pointerEntered();
    };
    window_->onLeave = [self] {
        if (self && self->children_) self->children_->hover().pointerLeft();
    };
    children_->applyWindowPolicy();
}

}  // namespace telvane

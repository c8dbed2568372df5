#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane {

void PipSession::buildChildWindows() {
    QPointer<PipSession> self(this);
    children_ = std::make_unique<PlayerChildWindows>(
        *window_, *scheduler_, setup_.aspect,
        PlayerChildWindows::Needs{
            .pinned = [self] { return self && self->state_.pinned(); },
            .tellPageHover =
                [self](bool hovering) {
                    if (self) self->bridge_.run(PipPageCall::setHover(hovering));
                },
            .hideVolumeDisplay = {},
            .resizeEnded = {},
        });
    window_->onGeometryChanged = [self] {
        if (self && self->children_) self->children_->relayout(true);
    };
    window_->onShown = [self] {
        if (self && self->children_) self->children_->relayout(false);
    };
    window_->onPointerEntered = [self] {
        if (self && self->children_) self->children_->hover().pointerEntered();
    };
    window_->onPointerLeft = [self] {
        if (self && self->children_) self->children_->hover().pointerLeft();
    };
    children_->applyWindowPolicy();
}

}  // namespace telvane

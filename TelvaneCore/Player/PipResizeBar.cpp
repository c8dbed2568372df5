#include "TelvaneCore/Player/PipResizeBar.h"

#include <algorithm>
#include <cmath>

namespace telvane::PipResizeBar {

Rect bottomBarFrame(const Rect& pip, const std::optional<Rect>& chat, PipChatDock::Side side) {
    const double y = pip.y - barHeight;
    if (side == PipChatDock::Side::left) {
        const double start = (chat ? std::min(chat->x, pip.x) : pip.x) - barHeight;
        return {start, y, pip.maxX() - start, barHeight};
    }
    const double end = (chat ? std::max(pip.maxX(), chat->maxX()) : pip.maxX()) + barHeight;
    return {pip.x, y, end - pip.x, barHeight};
}

Rect resizedFrame(const Rect& pip, double deltaY, PipAspect aspect) {
    const double height = pip.height - deltaY;
    const Size size = aspect.constrain({height * aspect.widthOverHeight(), height});
    return {pip.x, pip.y + pip.height - size.height, size.width, size.height};
}

Rect gripFrame(Size bounds, Size grip, double playerWidth, PipChatDock::Side side) {
    const double span = std::min(bounds.width, playerWidth > 0 ? playerWidth : bounds.width);
    const double start = side == PipChatDock::Side::left ? bounds.width - span : 0;
    return {start + (span - grip.width) / 2, (bounds.height - grip.height) / 2, grip.width, grip.height};
}

void Drag::press(double screenY) {
    anchorY_ = screenY;
    pressed_ = true;
    dragging_ = false;
}

Drag::Report Drag::move(double screenY, double& offset) {
    if (!pressed_) return Report::none;
    offset = screenY - anchorY_;
    if (dragging_) return Report::changed;
    if (std::abs(offset) < threshold) return Report::none;
    dragging_ = true;
    return Report::began;
}

bool Drag::release() {
    const bool ended = dragging_;
    pressed_ = dragging_ = false;
    return ended;
}

}  // namespace telvane::PipResizeBar

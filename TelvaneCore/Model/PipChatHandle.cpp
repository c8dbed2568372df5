/*
 * Lays out the chat handle strip and its grip, and writes its tool tip.
 */
#include "TelvaneCore/Model/PipChatHandle.h"

#include <algorithm>

namespace telvane::PipChatHandle {

Rect barFrame(const Rect& pip, const std::optional<Rect>& chat, PipChatDock::Side side) {
    double x = 0;
    if (side == PipChatDock::Side::left) {
        // The bar sits outside whichever of player and column reaches further on that side, so it
        // stays clear of a docked column.
        x = (chat && chat->minX() < pip.minX() ? chat->minX() : pip.minX()) - barWidth;
    } else {
        x = chat ? std::max(pip.maxX(), chat->maxX()) : pip.maxX();
    }
    return {x, pip.y - barWidth, barWidth, pip.height + barWidth};
}

std::string help(PipChatDock::Mode mode, bool open) {
    std::string text = "Drag or click to ";
    text += open ? "hide" : "show";
    text += mode == PipChatDock::Mode::comments ? " comments" : " live chat";
    return text;
}

Rect gripFrame(Size bounds, Size grip) {
    const double height = std::max(bounds.height - barWidth, 0.0);
    return {(bounds.width - grip.width) / 2, barWidth + (height - grip.height) / 2, grip.width, grip.height};
}

}  // namespace telvane::PipChatHandle

/*
 * Works out where the resize bar and its grip sit beside a player window and what frame a vertical
 * drag of the bar gives, and tracks the drag itself. The frame functions keep no state. Drag keeps
 * the press anchor and two flags, so press must come before move and release.
 */
#include "TelvaneCore/Player/PipResizeBar.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/PipLayout.h"

namespace telvane::PipResizeBar {

Rect bottomBarFrame(const Rect& pip, const std::optional<Rect>& chat, PipChatDock::Side side) {
    const double y = pip.y - barHeight;
    if (side == PipChatDock::Side::left) {
        // Left dock: the bar starts 16 points past whichever of chat and player reaches further
        // left, and runs to the player's right edge.
        const double start = (chat ? std::min(chat->x, pip.x) : pip.x) - barHeight;
        return {start, y, pip.maxX() - start, barHeight};
    }
    // E.g. player x 100 width 300, chat x 400 width 200: end is 616, so the bar runs 516 wide from
    // x 100.
    const double end = (chat ? std::max(pip.maxX(), chat->maxX()) : pip.maxX()) + barHeight;
    return {pip.x, y, end - pip.x, barHeight};
}

Rect resizedFrame(const Rect& pip, double deltaY, PipAspect aspect, const std::optional<Rect>& workArea) {
    const double height = pip.height - deltaY;
    Size size = aspect.constrain({height * aspect.widthOverHeight(), height});
    const double top = pip.maxY();
    if (!workArea) return {pip.x, top - size.height, size.width, size.height};
    // The room for the player: the area less the bars beside and below it,
    // widened to where the player already reaches.
    const Rect bars = PipLayout::footprint(pip);
    const double left = std::min(workArea->minX() + (pip.minX() - bars.minX()), pip.minX());
    const double right = std::max(workArea->maxX() - (bars.maxX() - pip.maxX()), pip.maxX());
    const double bottom = std::min(workArea->minY() + (pip.minY() - bars.minY()), pip.minY());
    const double highest = std::max(workArea->maxY(), top);
    const double ratio = aspect.widthOverHeight();
    // E.g. ratio 16/9 in a room 800 by 450: width is min(800, 800) = 800, height 450.
    if (size.width > right - left || size.height > highest - bottom) {
        // The largest on the ratio that the room holds; never less than the player was.
        const double width = std::max(std::min(right - left, (highest - bottom) * ratio), pip.width);
        size = {width, width / ratio};
    }
    // Slides left when the right edge would pass the room, and up when the bottom would fall below
    // it, keeping the size.
    return {std::min(pip.x, right - size.width), std::max(top - size.height, bottom), size.width, size.height};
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
    // The offset is written on every move while pressed, even while the report is still none.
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

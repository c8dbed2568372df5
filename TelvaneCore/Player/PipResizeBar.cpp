#include "TelvaneCore/Player/PipResizeBar.h"

#include <algorithm>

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

}  // namespace telvane::PipResizeBar

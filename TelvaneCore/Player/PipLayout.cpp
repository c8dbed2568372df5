#include "TelvaneCore/Player/PipLayout.h"

#include <algorithm>

#include "TelvaneCore/Model/DisplayPlacement.h"

namespace telvane::PipLayout {

Point origin(int index, const Rect& screen, Size size, ScreenCorner corner) {
    return popupOrigin(screen, size, margin, stackSpacing, index, corner);
}

bool isReachable(const Rect& frame, const std::vector<Rect>& screens) {
    const double strip = std::min(frame.height, titleStripHeight);
    const double stripBottom = frame.maxY() - strip;
    const double across = std::min(frame.width, titleStripMinimumWidth);
    return std::ranges::any_of(screens, [&](const Rect& s) {
        const double horizontal = std::min(s.maxX(), frame.maxX()) - std::max(frame.minX(), s.minX());
        const double vertical = std::min(s.maxY(), frame.maxY()) - std::max(stripBottom, s.minY());
        return horizontal >= across && vertical >= strip;
    });
}

Rect clampOntoScreen(const Rect& frame, const std::vector<Rect>& screens, const std::optional<Rect>& preferred) {
    if (screens.empty() || isReachable(frame, screens)) return frame;
    const auto area = [&](const Rect& s) {
        const Overlap o = signedOverlap(s, frame);
        return std::max(o.width, 0.0) * std::max(o.height, 0.0);
    };
    const Rect* best = &screens.front();
    double bestArea = area(*best);
    for (const auto& s : screens) {
        if (const double a = area(s); a > bestArea) {
            best = &s;
            bestArea = a;
        }
    }
    const Rect target = bestArea > 0 ? *best : preferred.value_or(screens.front());
    const double w = std::min(target.width, frame.width);
    const double h = std::min(target.height, frame.height);
    return {std::min(target.maxX() - w, std::max(frame.x, target.x)),
            std::min(target.maxY() - h, std::max(frame.y, target.y)), w, h};
}

}  // namespace telvane::PipLayout

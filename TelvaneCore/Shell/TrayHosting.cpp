#include "TelvaneCore/Shell/TrayHosting.h"

#include <cmath>

#include "TelvaneCore/Model/DisplayPlacement.h"

namespace telvane::TrayHosting {

double fittedHeight(double asked) {
    if (!std::isfinite(asked)) return minimumHeight;
    return std::max(std::round(asked), minimumHeight);
}

bool needsResize(double currentHeight, double fitted) { return std::abs(currentHeight - fitted) >= resizeThreshold; }

IconClick iconClick(TrayPinState pin, bool panelVisible) {
    if (TrayPinPolicy::iconClickDocks(pin)) return IconClick::dock;
    return panelVisible ? IconClick::hide : IconClick::show;
}

Rect placement(const std::optional<Rect>& iconRect, const std::optional<Rect>& iconScreenVisible,
               const Rect& preferred, const std::optional<Rect>& mainVisible, double height) {
    Rect target = preferred;
    if (target.isZero()) target = mainVisible.value_or(fallbackScreen);
    const Rect icon = iconRect.value_or(Rect{target.maxX(), target.maxY(), 0, 0});
    const Rect iconScreen = iconRect ? iconScreenVisible.value_or(target) : target;
    const Size size{panelWidth, height};
    return Rect::at(DisplayPlacement::trayOrigin(icon, iconScreen, target, size, gap, margin), size);
}

bool dismissesOnClick(TrayPinState pin, bool panelVisible, Point point, const Rect& panelFrame,
                      const std::optional<Rect>& iconRect) {
    if (!panelVisible || !TrayPinPolicy::dismissesOnClickOutside(pin)) return false;
    if (panelFrame.contains(point)) return false;
    return !(iconRect && iconRect->contains(point));
}

}  // namespace telvane::TrayHosting

/*
 * Holds the rules for the tray panel's window: its height and when it resizes, what an icon click
 * does, which screen the icon sits on, and where the panel is placed. It also covers which kind of
 * window it uses and which clicks or keys dismiss it. Placement starts from
 * DisplayPlacement::trayOrigin and, when the icon's frame is known, moves the vertical origin
 * against the icon's edge and clamps it inside the target area.
 */
#include "TelvaneCore/Shell/TrayHosting.h"

#include <algorithm>
#include <cmath>

namespace telvane::TrayHosting {

double fittedHeight(double asked) {
    // NaN or infinite heights give the minimum. Otherwise the height is rounded and then raised to
    // the minimum, so 412.6 becomes 413.
    if (!std::isfinite(asked)) return minimumHeight;
    return std::max(std::round(asked), minimumHeight);
}

// Changes smaller than resizeThreshold keep the current frame.
bool needsResize(double currentHeight, double fitted) { return std::abs(currentHeight - fitted) >= resizeThreshold; }

IconClick iconClick(TrayPinState pin, bool panelVisible) {
    // When the pin policy says an icon click docks, that wins over showing or hiding.
    if (TrayPinPolicy::iconClickDocks(pin)) return IconClick::dock;
    return panelVisible ? IconClick::hide : IconClick::show;
}

// Picks the display whose frame overlaps the icon most and returns that display's visible frame,
// not its full frame. On a tie the earlier display is kept, since an equal area is skipped. Any
// overlap with zero or negative width or height is ignored.
std::optional<Rect> iconScreen(const Rect& iconRect, const std::vector<DisplayInfo>& displays) {
    const DisplayInfo* taken = nullptr;
    double best = 0;
    for (const auto& d : displays) {
        const Overlap o = signedOverlap(d.frame, iconRect);
        if (o.width <= 0 || o.height <= 0 || o.area() <= best) continue;
        best = o.area();
        taken = &d;
    }
    if (taken == nullptr) return std::nullopt;
    return taken->visible;
}

namespace {

Rect targetArea(const Rect& preferred, const std::optional<Rect>& mainVisible) {
    // An all-zero preferred frame falls back to the main visible frame, then to fallbackScreen.
    return preferred.isZero() ? mainVisible.value_or(fallbackScreen) : preferred;
}

}  // namespace

Rect placement(const std::optional<Rect>& iconRect, const std::optional<Rect>& iconScreenVisible, const Rect& preferred,
               const std::optional<Rect>& mainVisible, double height) {
    const Rect target = targetArea(preferred, mainVisible);
    // Without an icon, a zero-size rect at the target's maximum corner stands in for it.
    const Rect icon = iconRect.value_or(Rect{target.maxX(), target.maxY(), 0, 0});
    // The icon's own screen is used only when the icon's frame is known.
    const Rect screen = iconRect ? iconScreenVisible.value_or(target) : target;
    const Size size{panelWidth, height};
    Point origin = DisplayPlacement::trayOrigin(icon, screen, target, size, gap, margin);
    if (!iconRect) return Rect::at(origin, size);
    // The icon's edge facing the panel, as far from the target's edge as it
    // stands from its own screen's; an icon in a strut counts as on the edge.
    if (opensAbove(iconRect, screen)) {
        // The edge sits as far past target.minY as the icon's maxY stands past its screen's minY.
        // For example, a screen starting at 0 with an icon ending at 24 gives an edge of 24 and a
        // y of 24 + gap. Overflow past the target's bottom pulls the panel up by the margin, and
        // the top clamp is applied last, so it wins.
        const double edge = target.minY() + std::max(0.0, icon.maxY() - screen.minY());
        origin.y = edge + gap;
        if (origin.y + height > target.maxY()) origin.y = target.maxY() - margin - height;
        if (origin.y < target.minY()) origin.y = target.minY() + margin;
    } else {
        // The mirror case measures from the target's maxY. Only the lower clamp applies.
        const double edge = target.maxY() - std::max(0.0, screen.maxY() - icon.minY());
        origin.y = edge - gap - height;
        if (origin.y < target.minY()) origin.y = target.minY() + margin;
    }
    return Rect::at(origin, size);
}

Rect windowFrame(const Rect& preferred, const std::optional<Rect>& mainVisible, double height) {
    const Rect area = targetArea(preferred, mainVisible);
    // Centres the panel in the target area and rounds both coordinates.
    return {std::round(area.midX() - panelWidth / 2), std::round(area.midY() - height / 2), panelWidth, height};
}

bool opensAbove(const std::optional<Rect>& iconRect, const std::optional<Rect>& iconScreenVisible) {
    // False whenever either frame is missing. Otherwise it compares the icon's vertical midpoint
    // with the screen's.
    return iconRect && iconScreenVisible && iconRect->midY() < iconScreenVisible->midY();
}

Rect resized(const Rect& frame, double height, bool keepBottom) {
    // With keepBottom the frame keeps its minY. Otherwise it keeps its maxY and the height grows
    // or shrinks from minY.
    const double y = keepBottom ? frame.minY() : frame.maxY() - height;
    return {frame.minX(), y, frame.width, height};
}

PanelWindow panelWindow(TrayPinState pin, bool trayShown) {
    // Without the tray shown the panel is a plain window. Otherwise the pin policy chooses a
    // drop-down or a desktop panel.
    if (!trayShown) return PanelWindow::window;
    return TrayPinPolicy::dismissesOnClickOutside(pin) ? PanelWindow::dropDown : PanelWindow::desktop;
}

bool closesOnEscape(PanelWindow window) { return window == PanelWindow::dropDown; }

bool dismissesOnClick(TrayPinState pin, bool panelVisible, Point point, const Rect& panelFrame,
                      const std::optional<Rect>& iconRect) {
    // Only a visible panel whose pin policy allows it dismisses. A click inside the panel or on
    // the icon is not taken as an outside click.
    if (!panelVisible || !TrayPinPolicy::dismissesOnClickOutside(pin)) return false;
    if (panelFrame.contains(point)) return false;
    return !(iconRect && iconRect->contains(point));
}

bool pressOpensMenu(bool rightButton, Point point, const std::optional<Rect>& iconRect) {
    // Only a right-button press inside a known icon frame opens the menu.
    return rightButton && iconRect && iconRect->contains(point);
}

}  // namespace telvane::TrayHosting

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Tray/TrayPin.h"

namespace telvane {

// The rules of hosting the panel under the status icon: its size, where it
// opens, what an icon click and a click elsewhere do. All geometry is in
// the layout rules' space (bottom-left origin, y up).
namespace TrayHosting {

inline constexpr double panelWidth = 420;
inline constexpr double initialHeight = 320;
inline constexpr double minimumHeight = 220;
// A smaller change does not resize a visible panel.
inline constexpr double resizeThreshold = 0.5;
inline constexpr double gap = 6;
inline constexpr double margin = 8;
inline constexpr Rect fallbackScreen{0, 0, 1440, 900};

// The height the panel's content asked for, rounded to the nearest point
// (halves away from zero), at least the minimum.
double fittedHeight(double asked);
bool needsResize(double currentHeight, double fittedHeight);

// What a left click on the status icon does.
enum class IconClick { dock, hide, show };
IconClick iconClick(TrayPinState pin, bool panelVisible);

// The visible frame of the screen the icon stands on: the display whose
// whole frame holds most of it (a tray panel's strut is outside the visible
// frame, and the icon in it); none when no display holds any of it.
std::optional<Rect> iconScreen(const Rect& iconRect, const std::vector<DisplayInfo>& displays);

// The panel's frame beside the status icon, on the screen area the user's
// preference picks (`preferred`; the zero rectangle when it picks none). It
// keeps the icon's distance from the right edge and opens below an icon in
// the upper half of its screen, above one in the lower half, never over a
// panel's strut nor over the icon. Where the tray tells no icon position,
// the panel opens at that area's top-right corner, as if the icon stood there.
Rect placement(const std::optional<Rect>& iconRect, const std::optional<Rect>& iconScreenVisible, const Rect& preferred,
               const std::optional<Rect>& mainVisible, double height);

// The panel as an ordinary window (no tray): centred on the preferred
// screen area, so the window manager's frame fits around it.
Rect windowFrame(const Rect& preferred, const std::optional<Rect>& mainVisible, double height);

// Whether the panel opens above the icon: an icon in the lower half of its
// screen (a tray at the bottom).
bool opensAbove(const std::optional<Rect>& iconRect, const std::optional<Rect>& iconScreenVisible);

// The frame after a height change: the edge facing the icon stays, the
// bottom for a panel that opened above it, else the top.
Rect resized(const Rect& frame, double height, bool keepBottom);

// The window the panel is shown in.
enum class PanelWindow {
    dropDown,  // docked or torn off: above the others, holding the keyboard, closed by a click elsewhere or Escape
    desktop,   // pinned: stays where it is until the icon hides it
    window,    // no tray shows the icon: an ordinary window of the desktop
};
PanelWindow panelWindow(TrayPinState pin, bool trayShown);
bool closesOnEscape(PanelWindow window);

// Without a tray there is no icon to click: the log line, and the
// notification that says once how to reach the program.
inline constexpr std::string_view noTrayLog =
    "tray: no system tray shows the status icon; starting Telvane again opens its panel as a window";
inline constexpr std::string_view trayBackLog = "tray: a system tray shows the status icon";
inline constexpr std::string_view noTrayTitle = "Telvane is running";
inline constexpr std::string_view noTrayBody =
    "This desktop shows no tray icon. Start Telvane again to open its panel.";

// Whether a mouse-down at `point` hides the panel: not while it is hidden
// or pinned, not inside it, and not on the icon (whose own click toggles).
bool dismissesOnClick(TrayPinState pin, bool panelVisible, Point point, const Rect& panelFrame,
                      const std::optional<Rect>& iconRect);

// While the drop-down holds the pointer, a press on the icon reaches the
// panel rather than the icon: a right press there opens the icon's menu all
// the same (the panel closes). Where the tray does not tell where the icon
// is, no press can be told to be on it.
bool pressOpensMenu(bool rightButton, Point point, const std::optional<Rect>& iconRect);

}  // namespace TrayHosting

}  // namespace telvane

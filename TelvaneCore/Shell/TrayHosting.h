#pragma once

#include <optional>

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

// The panel's frame under the status icon, on the screen area the user's
// preference picks (`preferred`; the zero rectangle when it picks none).
// Where the tray tells no icon position, the panel opens at that area's
// top-right corner, as if the icon stood there.
Rect placement(const std::optional<Rect>& iconRect, const std::optional<Rect>& iconScreenVisible,
               const Rect& preferred, const std::optional<Rect>& mainVisible, double height);

// Whether a mouse-down at `point` hides the panel: not while it is hidden
// or pinned, not inside it, and not on the icon (whose own click toggles).
bool dismissesOnClick(TrayPinState pin, bool panelVisible, Point point, const Rect& panelFrame,
                      const std::optional<Rect>& iconRect);

}  // namespace TrayHosting

}  // namespace telvane

#pragma once

#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Model/ScreenCorner.h"

namespace telvane {

// One connected display, in bottom-left screen coordinates.
struct DisplayInfo {
    Rect frame;    // the whole display
    Rect visible;  // without the panels and docks that cover it
    bool builtIn = false;

    // Of the visible part: a dock can make a larger display lose.
    double area() const { return visible.width * visible.height; }

    bool operator==(const DisplayInfo&) const = default;
};

// Where floating windows (toasts, new player windows, the panel) go when
// several displays are attached. Pure; the application describes the
// displays in the system's screen order.
namespace DisplayPlacement {

// The visible frame of the display the preference picks; the zero rectangle
// when there are no displays. A pointer on no display, or no built-in
// display, falls back to the largest (the earlier one on a tie).
Rect preferredVisibleFrame(NotificationScreen preference, const std::vector<DisplayInfo>& displays, Point pointer);

// The visible frame of the display holding most of `window` (the earlier on
// a tie); the fallback when none holds any area of it.
Rect visibleFrame(const Rect& window, const std::vector<DisplayInfo>& displays, const Rect& fallback);

// The panel's bottom-left origin: its top `gap` below the top of the target
// display's visible frame, centred under the point that lies as far from
// the target's right edge as the tray button lies from its own screen's.
Point trayOrigin(const Rect& buttonRect, const Rect& buttonScreenVisible, const Rect& targetVisible, Size traySize,
                 double gap, double margin);

}  // namespace DisplayPlacement

// The bottom-left origin of the `index`-th window of one size stacked in a
// corner of `screen`: later windows step `spacing` towards the middle.
Point popupOrigin(const Rect& screen, Size size, double margin, double spacing, int index, ScreenCorner corner);

}  // namespace telvane

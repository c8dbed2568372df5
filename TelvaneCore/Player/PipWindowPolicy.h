#pragma once

#include <optional>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// How a player window stacks and joins the desktop's workspaces: a pinned
// window floats over everything on every workspace and stays put.
struct PipWindowPolicy {
    static constexpr int statusBarLevel = 25;
    static constexpr int normalLevel = 0;

    int stackingLevel = normalLevel;
    bool joinsAllSpaces = false;
    bool isFloatingPanel = false;
    bool isStationary = false;          // stays in place while all windows are shown
    bool joinsAllApplications = false;  // may show over other programs' full-screen spaces
    bool isManaged = true;              // takes part in the window manager's cycling and overviews

    // A player window never hides when the program loses focus.
    static constexpr bool hidesOnDeactivate = false;

    static PipWindowPolicy forPinned(bool pinned);

    // Follows the pointer; with a screen top the window's top stops there.
    static Point draggedOrigin(Point windowAtPress, Point pointerAtPress, Point pointerNow, double windowHeight,
                               std::optional<double> screenTop);

    // A pinned window stays exactly as it is.
    static constexpr bool allowsResize(bool pinned) { return !pinned; }
    static constexpr bool allowsChromeDrag(bool pinned) { return !pinned; }
    static constexpr bool allowsChatWidthDrag(bool pinned) { return !pinned; }
    static constexpr bool remembersFrame(bool pinned) { return !pinned; }

    bool operator==(const PipWindowPolicy&) const = default;
};

}  // namespace telvane

#pragma once

#include <optional>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Model/PipChatDock.h"

namespace telvane {

// The bar hanging under a player window by which it is resized.
namespace PipResizeBar {

inline constexpr double barHeight = 16;
inline constexpr double glyphPointSize = 12;

// Directly below the player (and its chat column), reaching 16 points
// further on the chat side. Screen coordinates, y up.
Rect bottomBarFrame(const Rect& pip, const std::optional<Rect>& chat, PipChatDock::Side side);

// The player after a vertical drag of the bar (negative is down): on the
// aspect's ratio, at least the least width, top-left corner kept. Within a
// `workArea` (the screen's, y up) it grows, with its bars, no further than
// the area's edges, or than where it already was past them: where the kept
// corner would push it out it grows toward the free side (left, up), and
// where neither side has room it stops at the edge.
Rect resizedFrame(const Rect& pip, double deltaY, PipAspect aspect, const std::optional<Rect>& workArea = std::nullopt);

// The grip centred under the player's part of a strip of `bounds` (the
// chat column's part excluded): a `playerWidth` of 0 or less, or wider than
// the strip, centres it on the whole strip. Bar coordinates, y up.
Rect gripFrame(Size bounds, Size grip, double playerWidth, PipChatDock::Side side);

// A press on the bar and what it reports: nothing until the pointer has
// moved 3 points from the press, then every move as the whole offset from
// the press (positive upwards).
class Drag {
public:
    static constexpr double threshold = 3;

    enum class Report { none, began, changed };

    void press(double screenY);
    // Began (then the offset goes on to `changed` too) or changed, with the offset.
    Report move(double screenY, double& offset);
    // Whether the drag had begun, so it ends.
    bool release();
    // Stops at once, with no end reported.
    void drop() { pressed_ = dragging_ = false; }
    bool dragging() const { return dragging_; }

private:
    double anchorY_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
};

}  // namespace PipResizeBar

}  // namespace telvane

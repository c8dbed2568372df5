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
// aspect's ratio, at least the least width, top-left corner kept.
Rect resizedFrame(const Rect& pip, double deltaY, PipAspect aspect);

}  // namespace PipResizeBar

}  // namespace telvane

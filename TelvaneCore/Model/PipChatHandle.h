#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipChatDock.h"

namespace telvane {

// The strip beside a player by which its chat is pulled out or pushed back.
namespace PipChatHandle {

inline constexpr double barWidth = 16;
inline constexpr double glyphPointSize = 12;
// The grip's tint: bright while hovered or while the chat is out.
inline constexpr double gripLitAlpha = 0.7;
inline constexpr double gripRestAlpha = 0.32;

// Outside the player and the column on the docking side, from 16 points
// below the player's bottom (beside the resize bar) to its top.
Rect barFrame(const Rect& pip, const std::optional<Rect>& chat, PipChatDock::Side side);

// "Drag or click to show live chat" and its kin.
std::string help(PipChatDock::Mode mode, bool open);

// The grip centred in the part of a strip of `bounds` above its bottom 16
// points (that part lies beside the resize bar). Bar coordinates, y up.
Rect gripFrame(Size bounds, Size grip);

}  // namespace PipChatHandle

}  // namespace telvane

#pragma once

namespace telvane {

// A player window's chat column.
namespace PipChatDock {

// The side of the player the column docks on.
enum class Side { right, left };

// What the column shows.
enum class Mode { liveChat, comments };

}  // namespace PipChatDock

}  // namespace telvane

#pragma once

namespace telvane::PipChatDock {

// What a player window's chat column shows.
enum class Mode { liveChat, comments };

}  // namespace telvane::PipChatDock

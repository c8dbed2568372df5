#pragma once

namespace telvane {

// Why a player window could not play; the application keeps the last one.
enum class PlaybackFailure { blocked, embedDisabled, unavailable, network, decoder };

}  // namespace telvane

#pragma once

namespace telvane {

// The shape of a player window: wide, or the tall window of Shorts.
enum class PipAspect { widescreen, vertical };

}  // namespace telvane

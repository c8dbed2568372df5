#pragma once

namespace telvane {

// The save feature's switch, fixed when the program is built. Off: nothing
// starts a save, looks for the tool or shows a save button; everything that
// works on files already in the downloads folder stays live.
namespace SaveFeature {

inline constexpr bool isEnabled = false;

}  // namespace SaveFeature

}  // namespace telvane

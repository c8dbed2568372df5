#pragma once

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// Where the child windows that lie on a player go, in screen coordinates (y up).
namespace PipOverlayFrame {

inline constexpr double chromeStrip = 36;
inline constexpr Size indicator{64, 56};

// The player's frame below the chrome strip at its top.
Rect belowChrome(const Rect& window);

// The buffering overlay: the whole area below the chrome while it covers
// the picture (a sheet or a still), else the small indicator centred there
// (on the bottom edge when the area is lower than the indicator).
Rect buffering(const Rect& window, bool coversPicture);

}  // namespace PipOverlayFrame

}  // namespace telvane

#pragma once

#include <optional>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipShelf.h"

namespace telvane {

// Where a player window's plugin shelf goes and how big its pills are, from
// the window's frame (screen coordinates, y up): windowed, a strip under the
// resize bar as wide as the window; in full screen, the band under the video.
namespace ShelfPlacement {

// Regular while there is no window yet.
PipShelf::SizeClass sizeClass(const std::optional<Rect>& panel, bool fullScreen);

// `split`: the full-screen split of the window's frame.
Rect frame(const Rect& panel, bool fullScreen, const PipShelf::FullScreenSplit& split);

// The video's frame inside a content area of `content` (origin 0, 0, y up):
// all of it windowed, the split's video in full screen.
Rect videoFrame(Size content, bool fullScreen, bool band, bool column);

}  // namespace ShelfPlacement

}  // namespace telvane

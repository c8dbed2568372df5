/*
 * Chooses the shelf's size class, the shelf frame and the video frame from the window state, and
 * leaves the geometry itself to PipShelf.
 */
#include "TelvaneCore/Plugins/ShelfPlacement.h"

namespace telvane::ShelfPlacement {

PipShelf::SizeClass sizeClass(const std::optional<Rect>& panel, bool fullScreen) {
    if (fullScreen) return PipShelf::SizeClass::fullScreen;
    if (!panel) return PipShelf::SizeClass::regular;
    return PipShelf::sizeClass(panel->width, panel->height, false);
}

Rect frame(const Rect& panel, bool fullScreen, const PipShelf::FullScreenSplit& split) {
    // In full screen, the split's band is used as the shelf frame when there is one.
    if (fullScreen && split.band) return *split.band;
    // Without a band the full-screen strip keeps the regular height.
    const auto size = fullScreen ? PipShelf::SizeClass::regular : sizeClass(panel, false);
    return PipShelf::frame(panel, size);
}

Rect videoFrame(Size content, bool fullScreen, bool band, bool column) {
    const Rect all{0, 0, content.width, content.height};
    if (!fullScreen) return all;
    // Windowed, the video fills the content area; in full screen it gets the split's video part,
    // with band and column passed through.
    return PipShelf::fullScreenSplit(all, band, column).video;
}

}  // namespace telvane::ShelfPlacement

/*
 * Computes overlay rectangles from a player frame: the area below the top chrome strip, and the
 * buffering overlay placed within it.
 */
#include "TelvaneCore/Player/PipOverlayFrame.h"

#include <algorithm>

namespace telvane::PipOverlayFrame {

Rect belowChrome(const Rect& window) {
    return {window.x, window.y, window.width, std::max(window.height - chromeStrip, 0.0)};
}

Rect buffering(const Rect& window, bool coversPicture) {
    const Rect area = belowChrome(window);
    if (coversPicture) return area;
    // For a 200x100 window, the area height is 64 and the indicator sits at x+68, y+4.
    return {window.x + std::max((window.width - indicator.width) / 2, 0.0),
            window.y + std::max((area.height - indicator.height) / 2, 0.0), indicator.width, indicator.height};
}

}  // namespace telvane::PipOverlayFrame

/*
 * Places the previous and next arrows on a player window and says whether a refused key is
 * swallowed. An arrow is at most maxHeight tall, centred in the height left between the chrome bar
 * and the control band, and inset from the left or right edge.
 */
#include "TelvaneCore/Player/PipStreamArrows.h"

#include <algorithm>

namespace telvane::PipStreamArrows {

// Yielded and notWanted let the key pass on. Every other reason swallows it.
bool keyIsTaken(Ignored reason) { return reason != Ignored::yielded && reason != Ignored::notWanted; }

bool shows(int liveCount, bool failureVisible) { return liveCount >= 2 && !failureVisible; }

Band band(PipSize window) {
    // Clamped at 0, so a very short window gives a zero-height band instead of a negative one.
    const double free = std::max(window.height - chromeHeight - controlBandHeight, 0.0);
    const double height = std::min(free, maxHeight);
    // y starts at the control band's height plus half the spare height. For example, with 100 free
    // and an arrow of 28, y is 36 above the band.
    return {controlBandHeight + (free - height) / 2, height};
}

PipRect frame(bool back, PipSize window) {
    const Band b = band(window);
    const double x = back ? edgeInset : window.width - width - edgeInset;
    return {x, b.y, width, b.height};
}

}  // namespace telvane::PipStreamArrows

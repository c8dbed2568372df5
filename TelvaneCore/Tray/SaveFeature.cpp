/*
 * Maps a save's progress to the fraction of its ring drawn.
 */
#include "TelvaneCore/Tray/SaveFeature.h"

#include <algorithm>
#include <cmath>

namespace telvane::TraySaveRing {

double shownFraction(double progress) {
    if (std::isnan(progress)) return 1;
    // Progress 0 draws 0.02, and 1.5 draws 1.
    return std::max(shortestArc, std::min(progress, 1.0));
}

}  // namespace telvane::TraySaveRing

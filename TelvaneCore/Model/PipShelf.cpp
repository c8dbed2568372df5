/*
 * Lays out the plugin shelf. It picks a size class from the video's size and places the strip
 * below a windowed player. In full screen it splits the screen among the video, a bottom band and
 * a right-hand chat column. Coordinates are y up, so a smaller y is lower.
 */
#include "TelvaneCore/Model/PipShelf.h"

#include <cmath>

namespace telvane::PipShelf {

SizeClass sizeClass(double videoWidth, double videoHeight, bool fullScreen) {
    if (fullScreen) return SizeClass::fullScreen;
    // Either side being small is enough: a 400 by 180 video is tiny.
    if (videoHeight < tinyHeightLimit || videoWidth < tinyWidth) return SizeClass::tiny;
    return SizeClass::regular;
}

double height(SizeClass sizeClass) {
    switch (sizeClass) {
        case SizeClass::tiny: return tinyHeight;
        case SizeClass::regular: return regularHeight;
        case SizeClass::fullScreen: return fullScreenBandHeight;
    }
    // Reached only with a value outside the enum's cases.
    return regularHeight;
}

Rect frame(const Rect& pip, SizeClass sizeClass) {
    // Any class other than tiny, full screen included, gets the regular height here.
    const double h = sizeClass == SizeClass::tiny ? tinyHeight : regularHeight;
    // Example: a player at y 500 gets a regular strip at y 500 − 16 − 2 − 26 = 456.
    return {pip.x, pip.y - resizeBarHeight - gap - h, pip.width, h};
}

FullScreenSplit fullScreenSplit(const Rect& screen, bool band, bool column) {
    // Example: a 1440-wide screen gives a column of round(374.4) = 374, leaving 1066 for the
    // video.
    const double c = column ? std::round(screen.width * fullScreenColumnFraction) : 0;
    const double videoWidth = screen.width - c;
    FullScreenSplit split;
    if (band) {
        // The band holds the bottom 34 points, so the video starts above it and loses that height.
        split.video = {screen.x, screen.y + fullScreenBandHeight, videoWidth, screen.height - fullScreenBandHeight};
        split.band = Rect{screen.x, screen.y, videoWidth, fullScreenBandHeight};
    } else {
        split.video = {screen.x, screen.y, videoWidth, screen.height};
    }
    if (column) split.column = Rect{screen.x + screen.width - c, screen.y, c, screen.height};
    return split;
}

bool bandVisible(const std::vector<ShelfPill>& pills) { return !pills.empty(); }

}  // namespace telvane::PipShelf

#pragma once

#include <QImage>

namespace telvane {

// The still shown under a loading video: its thumbnail made grey, darker and
// blurred (edges clamped, so the border does not darken), the same size. Pure:
// it may run off the GUI thread. A null picture gives a null still.
QImage placeholderStill(const QImage& picture);

}  // namespace telvane

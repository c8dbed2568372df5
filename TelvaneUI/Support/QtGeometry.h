#pragma once

#include <QRectF>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// A rectangle of the rules' y-up space inside a box `boxHeight` tall, as Qt
// places it (y down from the box's top).
inline QRectF flippedIn(const Rect& r, double boxHeight) {
    return {r.x, boxHeight - r.y - r.height, r.width, r.height};
}

}  // namespace telvane

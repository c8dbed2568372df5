/*
 * Reads and writes a screen rectangle as a JSON object of four numbers. fromJSON does not check
 * for infinities or NaN; isFinite lets callers reject such rectangles.
 */
#include "TelvaneCore/Player/PipRect.h"

#include <cmath>

namespace telvane {

Decoded<PipRect> PipRect::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    PipRect rect;
    rect.x = f.required<double>("x");
    rect.y = f.required<double>("y");
    rect.width = f.required<double>("width");
    rect.height = f.required<double>("height");
    if (!f) return f.failure();
    return rect;
}

Json PipRect::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("x", x).set("y", y).set("width", width).set("height", height).take();
}

bool PipRect::isFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
}

}  // namespace telvane

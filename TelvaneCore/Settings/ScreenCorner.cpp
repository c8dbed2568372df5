/*
 * Maps each screen corner to its stored case name and its shown title. fromRaw reverses rawValue
 * by trying allCases in order.
 */
#include "TelvaneCore/Settings/ScreenCorner.h"

namespace telvane {

const std::array<ScreenCorner, 4> ScreenCorner::allCases = {topLeft, topRight, bottomLeft, bottomRight};

std::optional<ScreenCorner> ScreenCorner::fromRaw(std::string_view text) {
    for (ScreenCorner corner : allCases) {
        if (corner.rawValue() == text) return corner;
    }
    return std::nullopt;
}

std::string_view ScreenCorner::rawValue() const {
    switch (value_) {
        case topLeft: return "topLeft";
        case topRight: return "topRight";
        case bottomLeft: return "bottomLeft";
        case bottomRight: return "bottomRight";
    }
    // Reached only if value_ holds none of the four enumerators; such a value is stored and shown
    // as top right.
    return "topRight";
}

std::string_view ScreenCorner::title() const {
    switch (value_) {
        case topLeft: return "Top left";
        case topRight: return "Top right";
        case bottomLeft: return "Bottom left";
        case bottomRight: return "Bottom right";
    }
    return "Top right";
}

}  // namespace telvane

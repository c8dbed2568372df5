/*
 * Gives each screen corner its display title.
 */
#include "TelvaneCore/Model/ScreenCorner.h"

namespace telvane {

std::string_view ScreenCorner::title() const {
    switch (value_) {
        case topLeft: return "Top left";
        case topRight: return "Top right";
        case bottomLeft: return "Bottom left";
        case bottomRight: return "Bottom right";
    }
    // Reached only with a value outside the four cases; it falls back to top right's title.
    return "Top right";
}

}  // namespace telvane

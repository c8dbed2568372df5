#pragma once

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// A rectangle in screen points, origin at the lower left of the main screen.
struct PipRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // All four keys are required numbers.
    [[nodiscard]] static Decoded<PipRect> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;
    bool isFinite() const;

    bool operator==(const PipRect&) const = default;
};

}  // namespace telvane

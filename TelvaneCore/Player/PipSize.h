#pragma once

namespace telvane {

// A window's (or its content's) size in points.
struct PipSize {
    double width = 0;
    double height = 0;

    bool operator==(const PipSize&) const = default;
};

}  // namespace telvane

#pragma once

// Points, sizes and rectangles in points. Layout rules work with the origin
// at the bottom-left and y growing upwards (a rectangle's top edge is its
// maximum y); ScreenSpace converts to the window system's top-down form.

#include <algorithm>

namespace telvane {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static constexpr Rect at(Point origin, Size size) { return {origin.x, origin.y, size.width, size.height}; }

    constexpr Point origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr double minX() const { return std::min(x, x + width); }
    constexpr double maxX() const { return std::max(x, x + width); }
    constexpr double minY() const { return std::min(y, y + height); }
    constexpr double maxY() const { return std::max(y, y + height); }
    constexpr double midX() const { return (minX() + maxX()) / 2; }
    constexpr double midY() const { return (minY() + maxY()) / 2; }
    constexpr bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }

    // Half-open on the maximum edges, so a point on a shared edge of two
    // side-by-side displays belongs to one of them only.
    constexpr bool contains(Point p) const {
        return width > 0 && height > 0 && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }

    bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles; none when they do not meet at all. Touching
// edges meet in a rectangle of zero area.
struct Overlap {
    double width = 0;
    double height = 0;
    constexpr double area() const { return width * height; }
};

// Signed overlap lengths: negative when the rectangles are apart on an axis.
constexpr Overlap signedOverlap(const Rect& a, const Rect& b) {
    return {std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()),
            std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY())};
}

}  // namespace telvane

#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// A corner of a screen: where toasts appear, and where player windows place
// themselves. Stored as its case name ("topLeft" …).
class ScreenCorner {
public:
    enum Value { topLeft, topRight, bottomLeft, bottomRight };

    constexpr ScreenCorner(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    std::string_view title() const;

    // Toasts and player windows stack from the corner by these two sides.
    constexpr bool isLeft() const { return value_ == topLeft || value_ == bottomLeft; }
    constexpr bool isBottom() const { return value_ == bottomLeft || value_ == bottomRight; }

    constexpr bool operator==(const ScreenCorner&) const = default;
    constexpr bool operator==(Value value) const { return value_ == value; }

private:
    Value value_;
};

// Exact stored texts only: no case folding, no "top-left".
template <>
struct EnumText<ScreenCorner> {
    static constexpr std::array<std::pair<ScreenCorner, std::string_view>, 4> names{{
        {ScreenCorner::topLeft, "topLeft"},
        {ScreenCorner::topRight, "topRight"},
        {ScreenCorner::bottomLeft, "bottomLeft"},
        {ScreenCorner::bottomRight, "bottomRight"},
    }};
};

}  // namespace telvane

template <>
struct std::hash<telvane::ScreenCorner> {
    std::size_t operator()(telvane::ScreenCorner corner) const noexcept {
        return std::hash<std::string_view>{}(telvane::textOf(corner));
    }
};

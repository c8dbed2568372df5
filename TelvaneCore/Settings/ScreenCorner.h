#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// A corner of a screen: where toasts appear, and where player windows place
// themselves. Stored as its case name ("topLeft" …).
class ScreenCorner {
public:
    enum Value { topLeft, topRight, bottomLeft, bottomRight };

    constexpr ScreenCorner(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static const std::array<ScreenCorner, 4> allCases;

    // Exact match of a stored text only: no case folding, no "top-left".
    [[nodiscard]] static std::optional<ScreenCorner> fromRaw(std::string_view text);

    std::string_view rawValue() const;
    std::string_view title() const;

    constexpr bool operator==(const ScreenCorner&) const = default;
    constexpr bool operator==(Value value) const { return value_ == value; }

private:
    Value value_;
};

template <>
struct JsonCodec<ScreenCorner> {
    [[nodiscard]] static Decoded<ScreenCorner> decode(const Json& j, DateForm) {
        if (j.is_string()) {
            if (auto corner = ScreenCorner::fromRaw(j.get_ref<const std::string&>())) return *corner;
        }
        return decodeFailure("expected a screen corner");
    }
    static Json encode(ScreenCorner corner, DateForm) { return std::string(corner.rawValue()); }
};

}  // namespace telvane

template <>
struct std::hash<telvane::ScreenCorner> {
    std::size_t operator()(telvane::ScreenCorner corner) const noexcept {
        return std::hash<std::string_view>{}(corner.rawValue());
    }
};

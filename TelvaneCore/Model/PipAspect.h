#pragma once

#include <string_view>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The shape of a player window: wide, or the tall window of Shorts. Sizes
// keep the exact ratio and never go below the least width.
class PipAspect {
public:
    enum Value { widescreen, vertical };

    static constexpr double chromeHeight = 36;  // the chrome bar across the top
    static constexpr double minWidth = 280;
    static constexpr double defaultWidth = 400;
    static constexpr Size defaultSize{400, 225};

    constexpr PipAspect(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr PipAspect defaultFor(bool portrait) { return portrait ? vertical : widescreen; }
    // 360 for vertical windows, 400 for wide ones.
    static constexpr double defaultWidthFor(PipAspect aspect) { return aspect == vertical ? 360 : 400; }

    constexpr double widthOverHeight() const { return value_ == vertical ? 9.0 / 16.0 : 16.0 / 9.0; }
    constexpr double videoHeight(double width) const { return width / widthOverHeight(); }
    // The width raised to the least width; the height on the ratio.
    Size windowSize(double width) const;
    Size minWindowSize() const;
    // The size on the ratio closest to a proposal (by the sum of the changes
    // of both sides), led by width on a tie; never under the least width.
    Size constrain(Size proposed) const;

    constexpr bool operator==(const PipAspect&) const = default;
    constexpr bool operator==(Value value) const { return value_ == value; }

private:
    Value value_;
};

template <>
struct EnumText<PipAspect> {
    static constexpr std::array<std::pair<PipAspect, std::string_view>, 2> names{{
        {PipAspect::widescreen, "widescreen"},
        {PipAspect::vertical, "vertical"},
    }};
};

}  // namespace telvane

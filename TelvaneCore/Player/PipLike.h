#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The viewer's like of the video as the page reports it; unknown until the first report.
enum class PipLike { unknown, unavailable, off, on };

template <>
struct EnumText<PipLike> {
    static constexpr std::array<std::pair<PipLike, std::string_view>, 4> names{{
        {PipLike::unknown, "unknown"},
        {PipLike::unavailable, "unavailable"},
        {PipLike::off, "off"},
        {PipLike::on, "on"},
    }};
};

}  // namespace telvane

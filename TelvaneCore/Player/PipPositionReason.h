/*
 * Lists why the page reported a playback position and pairs each of the six reasons with its
 * lowercase spelling in an EnumText specialization, in declaration order.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane::PipResume {

// Why the page reported a playback position.
enum class PositionReason { tick, pause, seeked, rate, hide, unload };

}  // namespace telvane::PipResume

namespace telvane {

template <>
struct EnumText<PipResume::PositionReason> {
    using R = PipResume::PositionReason;
    static constexpr std::array<std::pair<R, std::string_view>, 6> names{{
        {R::tick, "tick"},
        {R::pause, "pause"},
        {R::seeked, "seeked"},
        {R::rate, "rate"},
        {R::hide, "hide"},
        {R::unload, "unload"},
    }};
};

}  // namespace telvane

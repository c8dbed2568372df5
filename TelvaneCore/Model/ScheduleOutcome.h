#pragma once

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// What became of one scheduled stream of a channel.
enum class ScheduleOutcome { started, noShow };

template <>
struct EnumText<ScheduleOutcome> {
    static constexpr std::array<std::pair<ScheduleOutcome, std::string_view>, 2> names{{
        {ScheduleOutcome::started, "started"},
        {ScheduleOutcome::noShow, "noshow"},
    }};
};

}  // namespace telvane

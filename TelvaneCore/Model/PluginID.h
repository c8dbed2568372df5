#pragma once

#include <array>
#include <string_view>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The player plugins: stream statistics, the chat ticker and the clock.
enum class PluginID { stats, chat, clock };

template <>
struct EnumText<PluginID> {
    static constexpr std::array<std::pair<PluginID, std::string_view>, 3> names{{
        {PluginID::stats, "stats"},
        {PluginID::chat, "chat"},
        {PluginID::clock, "clock"},
    }};
};

}  // namespace telvane

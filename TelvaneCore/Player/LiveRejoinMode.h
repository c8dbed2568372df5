#pragma once

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// How far behind the live edge a player may fall before it rejoins.
enum class LiveRejoinMode { off, after10s, after30s, after60s, after2m, after5m };

template <>
struct EnumText<LiveRejoinMode> {
    static constexpr std::array<std::pair<LiveRejoinMode, std::string_view>, 6> names{{
        {LiveRejoinMode::off, "off"},
        {LiveRejoinMode::after10s, "after10s"},
        {LiveRejoinMode::after30s, "after30s"},
        {LiveRejoinMode::after60s, "after60s"},
        {LiveRejoinMode::after2m, "after2m"},
        {LiveRejoinMode::after5m, "after5m"},
    }};
};

}  // namespace telvane

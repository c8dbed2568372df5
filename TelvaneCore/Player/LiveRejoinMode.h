#pragma once

#include <optional>
#include <string_view>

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

namespace LiveRejoin {

inline constexpr LiveRejoinMode defaultMode = LiveRejoinMode::after10s;

// The settings menu's words: "Off", "10 s", … "5 min".
std::string_view title(LiveRejoinMode mode);
// Seconds behind the edge from which a player rejoins; nothing when off.
[[nodiscard]] std::optional<double> thresholdSeconds(LiveRejoinMode mode);

}  // namespace LiveRejoin

}  // namespace telvane

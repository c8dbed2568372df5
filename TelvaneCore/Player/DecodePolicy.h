#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

// The codecs the player page refuses so that playback stays on codecs the
// machine decodes in hardware.
namespace DecodePolicy {

inline constexpr std::array<std::string_view, 1> av1Tokens{"av01"};
inline constexpr std::array<std::string_view, 2> vp9Tokens{"vp09", "vp9"};
inline constexpr std::array<std::string_view, 2> vp9HDRTokens{"vp09.02", "vp9.2"};
// 10-bit AV1.
inline constexpr std::array<std::string_view, 1> av1HDRPatterns{R"(av01\.\d+\.\d+[mhMH]\.10)"};

std::vector<std::string> codecRejects(bool hardwareOnly, bool av1HW, bool vp9HW);
std::vector<std::string> rejectPatterns(bool hardwareOnly);

// Compact JSON array of strings; "[]" when empty or not encodable.
std::string rejectsJSON(const std::vector<std::string>& tokens);

}  // namespace DecodePolicy

}  // namespace telvane

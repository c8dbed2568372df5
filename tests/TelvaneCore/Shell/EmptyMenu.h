#pragma once

#include <string_view>

namespace telvane::testing {

// What both programs print for an empty state folder, without the final line feed.
inline constexpr std::string_view emptyMenu =
    "TELVANE menu\n"
    "overall: offline\n"
    "headline: Quiet — no lives\n"
    "[Live]\n"
    "  (empty)\n"
    "[Ambient streams]\n"
    "  (empty)\n"
    "[Webcams]\n"
    "  (empty)\n"
    "[Idle]\n"
    "  (empty)";

}  // namespace telvane::testing

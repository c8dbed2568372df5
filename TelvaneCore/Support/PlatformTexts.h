#pragma once

#include <string_view>

// The user-facing words for this computer and its desktop services. Every
// text that names the machine or a desktop service takes its words from here.
namespace telvane::PlatformTexts {

// The machine the program runs on, in running text.
inline constexpr std::string_view thisComputer = "this computer";

// Where a saved copy plays from.
inline constexpr std::string_view onThisComputer = "on this computer";

}  // namespace telvane::PlatformTexts

#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Support/AppIdentity.h"

namespace telvane {

// The answer to "Check for Updates…" on Linux, where the distribution's
// packages update the program and it never updates itself.
namespace UpdateCheckText {

inline constexpr std::string_view title = "Software Update";
inline constexpr std::string_view message = "Updates come from your distribution";

inline std::string informative() {
    return "This build of " + std::string(AppIdentity::productName) +
           " gets its updates from your distribution's packages: your system's software updates install them.";
}

}  // namespace UpdateCheckText

}  // namespace telvane

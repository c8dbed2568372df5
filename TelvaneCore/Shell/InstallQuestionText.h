#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Support/AppIdentity.h"

namespace telvane {

// The words of the question whether to install a downloaded update now.
namespace InstallQuestionText {

inline constexpr std::string_view message = "An update is ready";
inline constexpr std::string_view installButton = "Install and Relaunch";
inline constexpr std::string_view laterButton = "Later";

inline std::string informative() {
    return std::string(AppIdentity::productName) +
           " restarts to install it; any open videos come back after the restart.";
}

}  // namespace InstallQuestionText

}  // namespace telvane

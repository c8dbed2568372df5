#pragma once

#include <string>

namespace telvane {

// What the Alerts pane writes beside its choices.
namespace AlertsPaneText {

// A reminder lead: "5 min before" under an hour, "2 h before" from one.
[[nodiscard]] std::string reminderLabel(long minutes);

}  // namespace AlertsPaneText

}  // namespace telvane

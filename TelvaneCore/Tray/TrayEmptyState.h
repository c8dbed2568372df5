#pragma once

#include <string_view>

namespace telvane {

// What the panel shows in place of its sections while no channel has a
// row; its height is TrayViewport::emptyListHeight.
namespace TrayEmptyState {

inline constexpr std::string_view message = "No channels yet";
inline constexpr std::string_view addTitle = "Add a channel";       // opens the add bar
inline constexpr std::string_view setupTitle = "Run setup again";  // the setup window, not as a first run

}  // namespace TrayEmptyState

}  // namespace telvane

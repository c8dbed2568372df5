/*
 * Picks the process's launch mode from its arguments and environment, and maps a preview mode back
 * to its flag. Both functions read the one previewFlags table, so a flag's precedence in mode()
 * and the lookup in previewFlag() always agree.
 */
#include "TelvaneCore/Shell/LaunchMode.h"

#include <algorithm>

namespace telvane {

namespace {

// Table order is precedence: given both "--preview-chrome" and "--preview-icons", mode() returns
// previewIcons.
constexpr std::array<std::pair<LaunchMode, std::string_view>, 4> previewFlags{{
    {LaunchMode::previewIcons, "--preview-icons"},
    {LaunchMode::previewChrome, "--preview-chrome"},
    {LaunchMode::previewSettings, "--preview-settings"},
    {LaunchMode::previewPlugins, "--preview-plugins"},
}};

}  // namespace

LaunchMode AppLaunch::mode(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) {
    auto has = [&](std::string_view flag) { return std::ranges::find(arguments, flag) != arguments.end(); };
    for (const auto& [mode, flag] : previewFlags)
        if (has(flag)) return mode;
    // Only the exact value "1" selects headless; any other value, or no variable, falls through to
    // the "--once" check. A preview flag beats both.
    if (auto it = environment.find(std::string(headlessVariable)); it != environment.end() && it->second == "1")
        return LaunchMode::headless;
    if (has("--once")) return LaunchMode::headless;
    return LaunchMode::menuBar;
}

std::optional<std::string_view> AppLaunch::previewFlag(LaunchMode mode) {
    for (const auto& [m, flag] : previewFlags)
        if (m == mode) return flag;
    return std::nullopt;
}

}  // namespace telvane

#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// How the process runs, chosen from its arguments and one variable alone.
enum class LaunchMode { previewIcons, previewChrome, previewSettings, previewPlugins, headless, menuBar };

template <>
struct EnumText<LaunchMode> {
    static constexpr std::array<std::pair<LaunchMode, std::string_view>, 6> names{{
        {LaunchMode::previewIcons, "previewIcons"},
        {LaunchMode::previewChrome, "previewChrome"},
        {LaunchMode::previewSettings, "previewSettings"},
        {LaunchMode::previewPlugins, "previewPlugins"},
        {LaunchMode::headless, "headless"},
        {LaunchMode::menuBar, "menuBar"},
    }};
};

namespace AppLaunch {

inline constexpr std::string_view headlessVariable = "TELVANE_HEADLESS";

// Flags match whole arguments only, tested in a fixed order (the preview
// flags first), whatever order they were given in; unknown arguments are
// ignored. The program path counts as an argument.
LaunchMode mode(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment);

// The flag that selects a preview mode; none for the others.
std::optional<std::string_view> previewFlag(LaunchMode mode);

}  // namespace AppLaunch

}  // namespace telvane

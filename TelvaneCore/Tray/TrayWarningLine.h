#pragma once

#include <string_view>

#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneCore/Tray/TrayWarning.h"

namespace telvane {

// The strip at the top of the panel that shows a TrayWarning; its text and
// tooltip are the warning's own text and help.
namespace TrayWarningLine {

inline constexpr std::string_view accessibilityIdentifier = "tray-warning";

std::string_view symbol(const TrayWarning& warning);
// The symbol's and text's colour: faint offline, accent for anything else.
RGBAColor ink(const TrayWarning& warning, const ThemePalette& palette);
// The faint band behind the strip.
RGBAColor band(const ThemePalette& palette);

}  // namespace TrayWarningLine

}  // namespace telvane

#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The live-chat page's header, menus, paid-message ticker and the top of its
// message list, restyled to sit beside a player in the theme's colours. The
// sheet reads four CSS custom properties and falls back to the ember colours,
// so a theme change only sets the properties, never rebuilds the sheet.
namespace LiveChatHeaderStyle {

// CSS pixels.
inline constexpr int height = 36;
inline constexpr int buttonSide = 22;
inline constexpr int sidePadding = 12;
inline constexpr int titleSize = 11;
inline constexpr int iconSide = 16;
inline constexpr int chipHeight = 18;
inline constexpr int chipPadding = 8;
inline constexpr int clusterGap = 6;
inline constexpr int tickerGap = 6;
inline constexpr int popupGap = 6;
inline constexpr int popupRadius = 10;
inline constexpr int rowHeight = 36;
inline constexpr int fadeHeight = 28;

inline constexpr std::string_view barProperty = "--tel-bar";
inline constexpr std::string_view inkProperty = "--tel-bar-ink";
inline constexpr std::string_view iconProperty = "--tel-bar-icon";
inline constexpr std::string_view liftProperty = "--tel-bar-lift";

// Four CSS colour texts.
struct Colors {
    std::string bar;   // the header bar's background
    std::string ink;   // the view selector's label; icons and buttons under the pointer
    std::string icon;  // icons and buttons at rest
    std::string lift;  // the leaderboard count chip's background

    static const Colors& ember();
    bool operator==(const Colors&) const = default;
};

// The header rules, built once.
const std::string& styleSheet();

// A page script that sets the four properties on the document element.
std::string themeScript(const Colors& colors);

// One colour as CSS: "#rrggbb" when opaque, else "rgba(r,g,b,a)" with the
// opacity rounded to two decimals.
std::string cssColor(const RGBAColor& color);

// The header's colours for a palette.
Colors colors(const ThemePalette& palette);

// The theme script for a palette: what a new chat page starts with and what
// a theme change pushes into an open one.
std::string currentThemeScript(const ThemePalette& palette);

}  // namespace LiveChatHeaderStyle

}  // namespace telvane

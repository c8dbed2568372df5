#pragma once

#include <string_view>

// How the saves' settings are reached: they have no row of their own in the
// settings' sidebar, only the Player pane's link. Every text that sends the
// user there names this way.
namespace telvane::SavesSettingsWay {

inline constexpr std::string_view link = "Saves Settings\u2026";
inline constexpr std::string_view way = "Settings \u203A Player \u203A Saves Settings\u2026";
static_assert(way.ends_with(link));

}  // namespace telvane::SavesSettingsWay

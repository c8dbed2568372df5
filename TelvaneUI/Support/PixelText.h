#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace telvane {

// The panel's pixel font, a resource of the program.
namespace PixelText {

inline constexpr std::string_view fontFile = "Silkscreen-Regular.ttf";

// The font the program carries inside itself.
inline constexpr const char* resourcePath = ":/Silkscreen-Regular.ttf";
// The family name the font registers under.
inline constexpr const char* family = "Silkscreen";

// A copy beside the program overrides the one it carries: its "Resources"
// folder, else beside it, else the installed data folder.
[[nodiscard]] std::optional<std::filesystem::path> fontURL();
// Makes the font available to the process; a missing or broken file is
// logged and changes nothing else. True when the font is registered.
bool registerFont();

}  // namespace PixelText

}  // namespace telvane

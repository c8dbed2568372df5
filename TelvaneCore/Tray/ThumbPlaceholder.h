#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// What a card without a picture shows.
namespace ThumbPlaceholder {

inline constexpr std::string_view emptyGlyph = "\u25B6";

// The first letter or number of the title, else of the handle, in capitals;
// the glyph when neither has one.
std::string initial(const std::optional<std::string>& title, std::string_view handle);

}  // namespace ThumbPlaceholder

}  // namespace telvane

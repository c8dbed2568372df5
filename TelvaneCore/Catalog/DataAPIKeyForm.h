#pragma once

#include <string>
#include <string_view>

namespace telvane {

// The published form of a Data API key: a fixed four-character prefix and
// ten or more letters, digits, "_" or "-". Texts that leave the catalog
// (errors, summaries) pass through `masked` so a key never shows in them.
namespace DataAPIKeyForm {

inline constexpr std::string_view prefix = "AIza";
inline constexpr std::size_t minimumTailLength = 10;

// Every key-shaped run replaced by the prefix and "…".
std::string masked(std::string_view text);

}  // namespace DataAPIKeyForm

}  // namespace telvane

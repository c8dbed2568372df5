#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// The question a card's remove button asks before the channel goes.
namespace RemovalConfirmation {

inline constexpr std::string_view cancelTitle = "Cancel";
inline constexpr std::string_view hideTitle = "Hide instead";  // stays followed, listed in the settings
inline constexpr std::string_view removeTitle = "Remove";      // unfollows

// "Remove @handle?" with exactly one "@", however the handle was written; a
// channel known only by its id, or no handle at all, reads "this channel",
// since "@UC…" names nobody.
std::string title(const std::optional<std::string>& handle);

// What removing does, and what hiding keeps, naming the product.
std::string message(std::string_view productName);

}  // namespace RemovalConfirmation

}  // namespace telvane

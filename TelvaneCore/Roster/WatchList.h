#pragma once

#include <string_view>

namespace telvane {

// The two shapes in which a channel can be named.
namespace WatchList {

// 24 characters: "UC" then 22 ASCII letters, digits, "_" or "-".
bool isChannelId(std::string_view text);

// 3 to 64 user-perceived characters, every scalar a letter, mark or number
// of any script, or one of ".", "_" and "-". A channel id passes too.
bool isHandle(std::string_view text);

}  // namespace WatchList

}  // namespace telvane

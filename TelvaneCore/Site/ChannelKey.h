#pragma once

#include <string>
#include <string_view>

namespace telvane {

// The one key under which the whole system recognises a channel, however it
// was typed: "@Name", " name ", "UC…" all meet here.
namespace ChannelKey {

// Trims white space and line breaks, lower-cases, then strips "@" from both
// ends. The order matters: a blank between a leading "@" and the name stays.
std::string normalize(std::string_view text);

}  // namespace ChannelKey

}  // namespace telvane

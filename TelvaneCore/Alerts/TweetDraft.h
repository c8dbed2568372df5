#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Posts for the short-message site: user-editable templates filled from a
// channel row, and the compose page that opens with the filled text.
namespace TweetDraft {

inline constexpr std::string_view defaultTemplate = "\U0001F534 {name} is live\n{title}\n{url}";
inline constexpr std::string_view historyTemplate = "Just watched {title}\nby {name}\n{url}";
inline constexpr std::string_view placeholderHelp = "{name}  {handle}  {title}  {url}  {when}  {channel}";

// The host of the short-message site's compose page.
inline constexpr std::string_view composeHost = "x.com";

// Replaces "{url}", "{title}", "{name}", "{handle}", "{channel}" and "{when}"
// in one pass over the template, so a placeholder inside a replacement (a
// stream titled "{name}") stays as written. A blank template is the default
// one; the result is trimmed.
std::string fill(std::string_view templ, const ChannelStatus& status, Date now);

// The compose page with the trimmed text as its "text" item, every byte
// outside the unreserved characters escaped; nothing for a blank text.
[[nodiscard]] std::optional<std::string> composeURL(std::string_view text);
[[nodiscard]] std::optional<std::string> composeURL(std::string_view templ, const ChannelStatus& status, Date now);

// The address unchanged when it is an https compose page ("/intent/tweet" or
// "/intent/post") of the short-message site; nothing otherwise.
[[nodiscard]] std::optional<std::string> sanitizeComposeURL(std::string_view url);

}  // namespace TweetDraft

}  // namespace telvane

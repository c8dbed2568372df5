#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/GroupMode.h"

namespace telvane {

// The two shapes in which a channel can be named.
namespace WatchList {

// One typed or pasted entry: "@handle", a handle, a channel id, or a channel
// address on the site. Nothing for anything else.
[[nodiscard]] std::optional<FollowedChannel> parseOne(std::string_view entry);

// Entries already split by the caller; one channel per key, first form wins.
std::vector<FollowedChannel> parse(const std::vector<std::string>& entries);

// Completes channels that a built-in row knows (its handle form, id, title).
std::vector<FollowedChannel> mergingKnown(const std::vector<FollowedChannel>& channels);

// The group mode a pasted channel address suggests: its "shorts" or "videos" page.
[[nodiscard]] std::optional<GroupMode> modeHint(std::string_view pasted);

}  // namespace WatchList

}  // namespace telvane

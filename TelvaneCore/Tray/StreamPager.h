#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// Steps a card or a player between a channel's concurrent streams, which
// are told apart by video id.
namespace StreamPager {

bool showsArrows(std::size_t count);

// The first stream with the id; 0 for an absent or unknown id.
std::size_t index(const std::optional<std::string>& videoId, const std::vector<LiveSnapshot>& streams);
// An absent id is replaced by the fallback's.
std::size_t index(const std::optional<std::string>& videoId, const std::vector<LiveSnapshot>& streams,
                  const LiveSnapshot& fallback);

// The id `by` streams on, wrapping both ways; nothing for no streams.
[[nodiscard]] std::optional<std::string> step(const std::optional<std::string>& current,
                                              const std::vector<LiveSnapshot>& streams, long by);
[[nodiscard]] std::optional<std::string> step(const std::optional<std::string>& current,
                                              const std::vector<LiveSnapshot>& streams, long by,
                                              const LiveSnapshot& fallback);

}  // namespace StreamPager

}  // namespace telvane

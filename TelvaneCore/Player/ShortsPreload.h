#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// Which short to load ahead in a hidden web view, and when that view may be used.
namespace ShortsPreload {

[[nodiscard]] std::optional<std::string> nextToPreload(std::string_view currentId,
                                                       const std::vector<LiveSnapshot>& shorts,
                                                       const std::optional<std::string>& lastSeenVideoId);

bool shouldUsePreloaded(std::string_view landingOn, const std::optional<std::string>& preloadedId);

}  // namespace ShortsPreload

}  // namespace telvane

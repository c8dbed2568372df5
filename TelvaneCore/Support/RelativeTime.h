#pragma once

#include <optional>
#include <string_view>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The age texts the site prints under a video ("3 hours ago", "just now"),
// read back into the instant they stand for.
namespace RelativeTime {

inline constexpr double secondsPerHour = 3600;

// The instant `text` means, counted back from `now`; nothing for any
// other text or for a count or result out of range.
[[nodiscard]] std::optional<Date> date(std::string_view text, Date now);

}  // namespace RelativeTime

}  // namespace telvane

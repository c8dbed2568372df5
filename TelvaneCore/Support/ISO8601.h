#pragma once

#include <optional>
#include <string_view>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Absolute timestamps of the site and the Data API: internet date-times,
// with or without fractional seconds.
namespace ISO8601 {

// "2024-05-01T12:34:56.789Z" first, then "2024-05-01T12:34:56+02:00".
// Nothing when neither form reads or the instant falls outside years 1
// to 9999; never throws.
[[nodiscard]] std::optional<Date> parse(std::string_view text);

}  // namespace ISO8601

}  // namespace telvane

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// The reading rules every page message shares: fields split at each ":",
// numbers in the C locale over the whole field, flags "1" and "0".
namespace PageMessageFields {

// The body when it is a text; nothing for numbers, objects and the rest.
[[nodiscard]] std::optional<std::string_view> text(const Json& body);

// Every ":" splits; empty fields are kept.
std::vector<std::string_view> split(std::string_view text);

// A finite decimal over the whole field, no leading white space.
[[nodiscard]] std::optional<double> decimal(std::string_view field);
// An optional sign and digits, fitting 64 bits.
[[nodiscard]] std::optional<std::int64_t> integer(std::string_view field);
// "1" or "0".
[[nodiscard]] std::optional<bool> flag(std::string_view field);

}  // namespace PageMessageFields

}  // namespace telvane

#pragma once

#include <string_view>

namespace telvane::text {

// Case-insensitive comparison of UTF-8 texts by the current locale's
// collation: negative, zero or positive as `a` orders before, with or after `b`.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

}  // namespace telvane::text

/*
 * Helpers shared by the fuzz targets: the fuzzer's bytes viewed as text, and a fixed "now" so
 * date-relative parsing gives the same result on every run.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TelvaneCore/Support/Date.h"

namespace telvane::fuzz {

inline std::string_view input(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline constexpr Date kNow = Date::fromUnix(1780574400);  // 2026-06-04T12:00:00Z

}  // namespace telvane::fuzz

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace telvane {

// The runs of characters that are not Unicode white space (line breaks
// included), in order; each a slice of `name`.
std::vector<std::string_view> wordsOfName(std::string_view name);

// FNV-1a over Unicode scalar values (whole code points, not UTF-8 bytes),
// modulo 2^32. With the 32-bit offset basis as seed, an ASCII text hashes as
// in the byte-wise scheme.
std::uint32_t scalarHash32(std::string_view text, std::uint32_t seed);

}  // namespace telvane

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace telvane {

// Cuts a piece out of a web page by a fixed marker without parsing the page:
// one byte search for the marker and one forward scan. Markers and limits are
// in UTF-8 bytes; results are decoded with ill-formed sequences replaced by
// U+FFFD. Nothing (no marker) differs from the empty text.
namespace PageText {

// Extra capacity left after a cut-out object, so a JSON reader that needs
// padding past the end can read it in place.
inline constexpr std::size_t resultPadding = 64;

// Byte offset of the first occurrence of `marker` at or after `from`, or
// npos. An empty marker is found at `from` (when it is within the text).
[[nodiscard]] std::size_t find(std::string_view text, std::string_view marker, std::size_t from = 0);

// Up to `limit` bytes that follow the first occurrence of `marker`.
[[nodiscard]] std::optional<std::string> after(std::string_view marker, std::string_view text, std::int64_t limit);
[[nodiscard]] std::optional<std::string> after(std::span<const std::uint8_t> marker, std::span<const std::uint8_t> utf8,
                                               std::int64_t limit);

// The brace-balanced object right after the first occurrence of `marker`
// (white space allowed before the brace). Strings and their escapes are
// honoured; the object is not validated as JSON.
[[nodiscard]] std::optional<std::string> jsonObject(std::string_view marker, std::string_view text);
[[nodiscard]] std::optional<std::string> jsonObject(std::span<const std::uint8_t> marker,
                                                    std::span<const std::uint8_t> utf8);
// The object after the first `marker`; when there is none, the object after
// the first `fallback`. `firstFallback`, when given, is where the fallback
// first occurs (npos: nowhere), as `find` would answer.
[[nodiscard]] std::optional<std::string> jsonObject(std::string_view marker, std::string_view fallback,
                                                    std::string_view text,
                                                    std::optional<std::size_t> firstFallback = std::nullopt);

// `bytes` as UTF-8, every ill-formed sequence replaced by one U+FFFD.
std::string decodeRepairing(std::string_view bytes, std::size_t extraCapacity = 0);

}  // namespace PageText

}  // namespace telvane

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace telvane::text {

// White space and line breaks in the full Unicode sense: the Z categories,
// U+0009-U+000D and U+0085 (so U+2028, U+2029 and no-break spaces count).
bool isWhitespaceOrNewline(char32_t c);

// Horizontal white space only: tab and the space separators (no line breaks).
bool isBlank(char32_t c);

// Letter (L*), mark (M*) and number (N*) categories.
bool isLetter(char32_t c);
bool isMark(char32_t c);
bool isNumber(char32_t c);

// Removes white space and line breaks from both ends.
std::string trimmed(std::string_view s);

// Removes blanks (not line breaks) from both ends.
std::string trimmedBlanks(std::string_view s);

// Full Unicode lower-casing (root locale), so "İ" and "ẞ" map as they should.
std::string lowercased(std::string_view s);

// Full Unicode upper-casing (root locale): "ß" becomes "SS".
std::string uppercased(std::string_view s);

// User-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view s);

// The first `count` user-perceived characters (all of them when fewer).
std::string graphemePrefix(std::string_view s, std::size_t count);

// At most `maxBytes` bytes of the text, cut before a code point that would
// not fit whole (the text itself when it fits).
std::string_view prefixUTF8(std::string_view s, std::size_t maxBytes);

// Decodes the code point at `pos` and advances it; an ill-formed sequence
// yields U+FFFD and skips at least one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& pos);

// The first `count` code points (all of them when fewer).
std::string codePointPrefix(std::string_view s, std::size_t count);

void appendUTF8(std::string& out, char32_t c);

// One line of outside text as it may be shown: runs of white space (line
// breaks included) become one space, none at either end; controls, format
// characters (direction marks, overrides and isolates among them, but not
// the zero-width joiner), private-use, surrogate and unassigned code points
// are dropped; then it is cut to `limit` user-perceived characters, the
// last one "…" when cut.
std::string displayLine(std::string_view value, std::size_t limit);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string repairedUTF8(std::string_view s);

// An optional sign then decimal digits only, fitting a signed 64-bit integer.
[[nodiscard]] std::optional<std::int64_t> wholeNumber(std::string_view s);

// Decimal digits with a "," before every group of three from the right, and
// a leading "-" when negative: 1234567 reads "1,234,567".
std::string groupedDigits(std::int64_t value);

}  // namespace telvane::text

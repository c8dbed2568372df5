/*
 * UTF-8 text helpers built on ICU. They decode and encode code points, classify characters, trim,
 * map case, count and cut grapheme clusters, and clean a line of outside text for display. Strings
 * are UTF-8, and work that needs ICU goes through UTF-16 UnicodeString, with ASCII fast paths
 * where they give the same result. nextCodePoint is the shared decoder: it turns ill-formed input
 * into U+FFFD and always advances, so every loop over it ends.
 */
#include "TelvaneCore/Support/Text.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace telvane::text {

char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    UChar32 c = 0;
    int32_t i = static_cast<int32_t>(pos);
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    // U8_NEXT moves i past the sequence, or past at least one byte of an ill-formed one, and sets
    // c negative in that case.
    U8_NEXT(bytes, i, static_cast<int32_t>(s.size()), c);
    pos = static_cast<std::size_t>(i);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

std::string codePointPrefix(std::string_view s, std::size_t count) {
    std::size_t pos = 0;
    // Stops early at the end of the text, so a count beyond its length returns all of it.
    for (std::size_t n = 0; n < count && pos < s.size(); ++n) (void)nextCodePoint(s, pos);
    return std::string(s.substr(0, pos));
}

void appendUTF8(std::string& out, char32_t c) {
    const auto byte = [&](char32_t bits) { out.push_back(static_cast<char>(static_cast<unsigned char>(bits))); };
    // Example: U+00E9 takes the two-byte branch and becomes 0xC3 0xA9.
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6);
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) {  // a lone surrogate has no UTF-8 form
            out += "\xEF\xBF\xBD";
            return;
        }
        byte(0xE0 | c >> 12);
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        byte(0xF0 | c >> 18);
        byte(0x80 | (c >> 12 & 0x3F));
        byte(0x80 | (c >> 6 & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        // Values beyond U+10FFFF are not code points and are written as U+FFFD.
        out += "\xEF\xBF\xBD";
    }
}

std::optional<std::int64_t> wholeNumber(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // A bare sign or an empty string is not a number.
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Accumulate towards the sign so that INT64_MIN still fits.
        if (__builtin_mul_overflow(value, 10, &value)) return std::nullopt;
        // For "-9223372036854775808" the value goes down from zero and reaches INT64_MIN without
        // overflow, which counting up to the magnitude would not allow.
        if (negative ? __builtin_sub_overflow(value, digit, &value) : __builtin_add_overflow(value, digit, &value)) {
            return std::nullopt;
        }
    }
    return value;
}

bool isWhitespaceOrNewline(char32_t c) {
    // Tab through carriage return, plus NEL (U+0085).
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    // The only other ASCII white space is the space itself; no ASCII character needs the ICU
    // lookup.
    if (c < 0x80) return c == 0x20;
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool isBlank(char32_t c) {
    if (c < 0x80) return c == U'\t' || c == U' ';
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isLetter(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0; }

bool isMark(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

bool isNumber(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

namespace {

template <class Pred>
std::string trimmedBy(std::string_view s, Pred drop) {
    std::size_t start = 0;
    // Skips dropped code points from the front until the first kept one.
    while (start < s.size()) {
        std::size_t next = start;
        if (!drop(nextCodePoint(s, next))) break;
        start = next;
    }
    std::size_t end = start;
    std::size_t pos = start;
    // end is the position just after the last kept code point, so a dropped tail is left out: "
    // ab \n" trims to "ab".
    while (pos < s.size()) {
        if (!drop(nextCodePoint(s, pos))) end = pos;
    }
    return std::string(s.substr(start, end - start));
}

}  // namespace

std::string trimmed(std::string_view s) { return trimmedBy(s, isWhitespaceOrNewline); }

std::string trimmedBlanks(std::string_view s) { return trimmedBy(s, isBlank); }

namespace {

// Root-locale case mapping, with a quick path for plain ASCII.
std::string caseMapped(std::string_view s, bool upper) {
    // Any byte at 0x80 or above sends the whole text through ICU, because non-ASCII letters can
    // change length under case mapping.
    const bool ascii = std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii) {
        const char from = upper ? 'a' : 'A';
        const char to = upper ? 'A' : 'a';
        std::string out(s);
        for (char& ch : out) {
            // from + 25 covers the 26 ASCII letters; every other byte is left unchanged.
            if (ch >= from && ch <= from + 25) ch = static_cast<char>(ch - from + to);
        }
        return out;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    if (upper) {
        u.toUpper(icu::Locale::getRoot());
    } else {
        u.toLower(icu::Locale::getRoot());
    }
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace

std::string lowercased(std::string_view s) { return caseMapped(s, false); }

std::string uppercased(std::string_view s) { return caseMapped(s, true); }

namespace {

// Walks the grapheme boundaries of `u`: the number of characters passed
// (at most `limit`) and the UTF-16 offset reached.
std::pair<std::size_t, int32_t> walkGraphemes(const icu::UnicodeString& u, std::size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // If the break iterator cannot be created, code points are counted instead of clusters.
    if (U_FAILURE(status) || !it) {
        const auto points = static_cast<std::size_t>(u.countChar32());
        const std::size_t n = std::min(points, limit);
        return {n, u.moveIndex32(0, static_cast<int32_t>(n))};
    }
    it->setText(u);
    std::size_t count = 0;
    // Each next() moves to the following boundary, so each step is one cluster, and offset is a
    // UTF-16 index into u.
    int32_t offset = it->first();
    while (count < limit) {
        const int32_t next = it->next();
        if (next == icu::BreakIterator::DONE) break;
        offset = next;
        ++count;
    }
    return {count, offset};
}

icu::UnicodeString unicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

}  // namespace

std::size_t graphemeCount(std::string_view s) {
    if (s.empty()) return 0;
    // In ASCII every character stands alone but a line break's CR LF, so
    // the count needs no break iterator.
    if (std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        std::size_t pairs = 0;
        // Example: "a\r\nb" is 4 bytes with one pair, so 3 characters.
        for (std::size_t at = s.find("\r\n"); at != std::string_view::npos; at = s.find("\r\n", at + 2)) ++pairs;
        return s.size() - pairs;
    }
    return walkGraphemes(unicode(s), std::numeric_limits<std::size_t>::max()).first;
}

std::string graphemePrefix(std::string_view s, std::size_t count) {
    const icu::UnicodeString u = unicode(s);
    // The offset is in UTF-16 units of u, so the cut is made on u and converted back to UTF-8.
    const int32_t end = walkGraphemes(u, count).second;
    std::string out;
    u.tempSubString(0, end).toUTF8String(out);
    return out;
}

std::string_view prefixUTF8(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t end = maxBytes;
    // Back off the continuation bytes (10xxxxxx) of a sequence the cut would split.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

std::string groupedDigits(std::int64_t value) {
    // Through the unsigned magnitude, so the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, counting it, are a multiple of three:
        // in "1234567" that happens at i = 1 (6 left) and i = 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

namespace {

// Nothing a line of outside text should carry into view.
bool notShown(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED: return true;
        // Direction marks, overrides and isolates are format characters too;
        // the joiner holds emoji sequences together.
        case U_FORMAT_CHAR: return c != U'\u200D';
        default: return false;
    }
}

}  // namespace

// A limit of 0 leaves no room even for the ellipsis.
std::string displayLine(std::string_view value, std::size_t limit) {
    if (limit < 1) return {};
    std::string out;
    bool pendingSpace = false;
    for (std::size_t at = 0; at < value.size();) {
        const char32_t c = nextCodePoint(value, at);
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE)) {
            // A space is only held while output exists, so leading white space is dropped and
            // trailing white space is never written.
            if (!out.empty()) pendingSpace = true;
            continue;
        }
        if (notShown(c)) continue;
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        appendUTF8(out, c);
    }
    if (graphemeCount(out) <= limit) return out;
    // limit - 1 clusters plus the ellipsis give exactly limit: "abcdefg" with limit 5 becomes
    // "abcd…".
    return graphemePrefix(out, limit - 1) + "\u2026";
}

std::string repairedUTF8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Well-formed sequences re-encode to the same bytes; each ill-formed one decodes to U+FFFD and
    // is written as its three bytes.
    for (std::size_t pos = 0; pos < s.size();) appendUTF8(out, nextCodePoint(s, pos));
    return out;
}

}  // namespace telvane::text

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "TelvaneCore/Parsing/SiteJSON.h"
#include "TelvaneCore/Support/PageText.h"

namespace telvane::sitejson {

namespace {

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes that may continue a number token; the scan takes the longest run of them, and numberParts
// then rejects any malformed mix.
bool isNumberByte(char c) { return isDecimalDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Reads the four hex digits at s[at, at+4) as one UTF-16 unit, e.g. "00e9" gives 0xE9 (233);
// nothing when fewer than four bytes remain or any of them is not hex.
std::optional<unsigned> hexQuad(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        unsigned digit = 0;
        if (isDecimalDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

bool isHighSurrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The parts of a number token in the JSON grammar:
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
struct NumberParts {
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
    bool hasExponent = false;
    std::int64_t exponent = 0;  // saturated far beyond any double's range
};

std::optional<NumberParts> numberParts(std::string_view token) {
    NumberParts parts;
    std::size_t i = 0;
    if (i < token.size() && token[i] == '-') {
        parts.negative = true;
        ++i;
    }
    const std::size_t integerStart = i;
    while (i < token.size() && isDecimalDigit(token[i])) ++i;
    parts.integer = token.substr(integerStart, i - integerStart);
    // Rejects an empty integer part such as "-" or "-.5", and a leading zero such as "012", as the
    // grammar does.
    if (parts.integer.empty() || (parts.integer.size() > 1 && parts.integer.front() == '0')) return std::nullopt;
    if (i < token.size() && token[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < token.size() && isDecimalDigit(token[i])) ++i;
        parts.fraction = token.substr(fractionStart, i - fractionStart);
        if (parts.fraction.empty()) return std::nullopt;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        parts.hasExponent = true;
        ++i;
        bool negativeExponent = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) negativeExponent = token[i++] == '-';
        const std::size_t exponentStart = i;
        constexpr std::int64_t kCap = 1'000'000'000;
        for (; i < token.size() && isDecimalDigit(token[i]); ++i) {
            // Clamping keeps exponent * 10 from overflowing int64 on a long run of exponent
            // digits.
            parts.exponent = std::min(kCap, parts.exponent * 10 + (token[i] - '0'));
        }
        if (i == exponentStart) return std::nullopt;
        if (negativeExponent) parts.exponent = -parts.exponent;
    }
    // Trailing bytes, such as the "-2" in "1-2", make the token malformed, so isOutOfRange leaves
    // it alone.
    if (i != token.size()) return std::nullopt;
    return parts;
}

// Whether `digits` (no leading zeros) is at most `limit` (no leading zeros).
bool atMost(std::string_view digits, std::string_view limit) {
    // With no leading zeros, a shorter digit string is the smaller number ("99" < "100"), and
    // strings of equal length compare lexically like numbers.
    if (digits.size() != limit.size()) return digits.size() < limit.size();
    return digits <= limit;
}

// A well-formed number that simdjson refuses to hold: an integer outside
// both int64 and uint64, or a value beyond the largest double. Underflow
// reads as zero there, so it stays.
bool isOutOfRange(std::string_view token) {
    const auto parts = numberParts(token);
    if (!parts) return false;
    if (parts->fraction.empty() && !parts->hasExponent) {
        // A negative plain integer fits down to -2^63 (magnitude 9223372036854775808), and a
        // positive one up to 2^64-1.
        return !atMost(parts->integer, parts->negative ? "9223372036854775808" : "18446744073709551615");
    }
    double value = 0;
    const std::errc ec = std::from_chars(token.data(), token.data() + token.size(), value).ec;
    // A successful read is out of range only when it is not finite.
    if (ec == std::errc()) return !std::isfinite(value);
    // Any other failure leaves the token to simdjson.
    if (ec != std::errc::result_out_of_range) return false;
    // Out of range both ways: overflow only when the leading digit's power
    // of ten is positive.
    std::int64_t leadingPower = 0;
    if (parts->integer != "0") {
        leadingPower = static_cast<std::int64_t>(parts->integer.size()) - 1;
    } else {
        const auto nonZero = parts->fraction.find_first_not_of('0');
        if (nonZero == std::string_view::npos) return false;
        // For "0.0001e400" the first nonzero digit is at index 3, so the leading power is -4.
        leadingPower = -static_cast<std::int64_t>(nonZero) - 1;
    }
    // Continuing the example, -4 + 400 = 396 > 0, so it overflows and becomes null; "12e-400"
    // gives 1 - 400 < 0, an underflow that stays.
    return leadingPower + parts->exponent > 0;
}

}  // namespace

std::optional<std::string> repairedText(std::string_view json) {
    // Encoding first, so the scan below sees whole characters only.
    std::string decoded;
    bool changed = false;
    // json now views the decoded copy, which lives until the function returns.
    if (!simdjson::validate_utf8(json.data(), json.size())) {
        decoded = PageText::decodeRepairing(json);
        json = decoded;
        changed = true;
    }

    std::string out;
    // Reserving the padding as well is what lets the returned copy keep simdjson's padding spare
    // in its capacity.
    out.reserve(json.size() + simdjson::SIMDJSON_PADDING);
    std::size_t copied = 0;  // json[0, copied) is already in `out`
    // Appends the untouched stretch json[copied, from), then the substitute, and skips the source
    // up to `to`; calls must come in increasing order of position.
    const auto replace = [&](std::size_t from, std::size_t to, std::string_view with) {
        out.append(json.substr(copied, from - copied));
        out.append(with);
        copied = to;
        changed = true;
    };

    std::size_t i = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c == '"') {
            // A string: only its \u escapes can need mending.
            ++i;
            while (i < json.size() && json[i] != '"') {
                if (json[i] != '\\') {
                    ++i;
                    continue;
                }
                // Any other escape, or a backslash at the very end, skips two bytes, so an escaped
                // quote never ends the string.
                if (i + 1 >= json.size() || json[i + 1] != 'u') {
                    i += 2;
                    continue;
                }
                const auto unit = hexQuad(json, i + 2);
                if (!unit) {
                    i += 2;
                    continue;
                }
                if (isHighSurrogate(*unit) && i + 12 <= json.size() && json[i + 6] == '\\' && json[i + 7] == 'u') {
                    if (const auto low = hexQuad(json, i + 8); low && isLowSurrogate(*low)) {
                        i += 12;
                        continue;
                    }
                }
                // Any surrogate left here is unpaired and becomes the replacement character; other
                // units pass through unchanged.
                if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) replace(i, i + 6, "\\ufffd");
                i += 6;
            }
            // When a string runs to the end of the text, this steps past the end and the loop
            // stops.
            ++i;  // the closing quote
        } else if (c == '-' || isDecimalDigit(c)) {
            std::size_t end = i + 1;
            while (end < json.size() && isNumberByte(json[end])) ++end;
            // Only out-of-range numbers become null; malformed tokens stay for simdjson to reject.
            if (isOutOfRange(json.substr(i, end - i))) replace(i, end, "null");
            i = end;
        } else {
            ++i;
        }
    }
    // Nothing was mended in either pass, so mending cannot help the caller.
    if (!changed) return std::nullopt;
    // Copies the tail after the last replacement.
    out.append(json.substr(copied));
    return out;
}

}  // namespace telvane::sitejson

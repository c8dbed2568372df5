/*
 * Holds the shared readers for site values: text in its three shapes, seconds since 1970, and ISO
 * 8601 dates. It also has two free functions that forward page-text extraction to PageText.
 * Numbers reach seconds() through numberOrDecimalText, which accepts real JSON numbers or strings
 * fitting a strict decimal grammar. seconds() then bounds them to instants a Date can format.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <charconv>

#include "TelvaneCore/Support/ISO8601.h"
#include "TelvaneCore/Support/PageText.h"

namespace telvane {

using namespace sitejson;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal floating-point literal and nothing else: optional sign, digits
// with an optional point, optional exponent. No blanks, no "nan", no "inf",
// no hexadecimal.
bool isDecimalLiteral(std::string_view s) {
    // Worked cases: "-1.5e3", ".5" and "5." pass; ".", "1e", "" and " 1" fail.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // At least one digit is needed on one side of the point, so a lone sign or point is refused.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    // Any trailing character, a blank included, rejects the whole string.
    return i == s.size();
}

// A number, or a string that is wholly a decimal literal, as a double.
std::optional<double> numberOrDecimalText(const Value& value) {
    if (!value) return std::nullopt;
    if (auto s = asString(value)) {
        if (!isDecimalLiteral(*s)) return std::nullopt;
        std::string_view digits = *s;
        // from_chars refuses a leading '+' but accepts '-', so only the plus is stripped; the
        // grammar check guarantees the string is not empty.
        if (digits.front() == '+') digits.remove_prefix(1);
        double result = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
        // Out-of-range text such as "1e999" makes from_chars report an error and reads as absent.
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return result;
    }
    // Integers are read by their own type first; values beyond 2^53 lose precision in the
    // conversion.
    if (value->is_int64()) return static_cast<double>(value->get_int64().value_unsafe());
    if (value->is_uint64()) return static_cast<double>(value->get_uint64().value_unsafe());
    double d = 0;
    // Booleans, null, objects and arrays are not numbers and read as absent.
    if (!value->is_number() || value->get_double().get(d) != simdjson::SUCCESS) return std::nullopt;
    return d;
}

}  // namespace

std::optional<std::string> embeddedJSONObject(std::string_view marker, std::string_view page) {
    return PageText::jsonObject(marker, page);
}

std::optional<std::string> textAfter(std::string_view marker, std::string_view page, std::int64_t limit) {
    return PageText::after(marker, page, limit);
}

std::optional<std::string> InnertubeParser::text(const Value& value) {
    if (!value) return std::nullopt;
    if (auto s = asString(value)) return std::string(*s);
    const auto object = asObject(value);
    if (!object) return std::nullopt;
    if (auto simple = stringAt(object, "simpleText")) return std::string(*simple);
    // A plain string wins, then simpleText, then the runs joined.
    if (!hasMember(object, "runs")) return std::nullopt;
    const auto runs = objectArrayAt(object, "runs");
    if (!runs) return std::nullopt;
    std::string joined;
    for (const Element run : *runs) {
        // Runs without a text string add nothing: {"runs":[{"text":"LIVE"},{"text":" NOW"}]} gives
        // "LIVE NOW", and runs with no text at all give nothing.
        if (auto t = stringAt(asObject(run), "text")) joined += *t;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

std::optional<double> InnertubeParser::seconds(const Value& value) {
    const auto result = numberOrDecimalText(value);
    // Only an instant a date can show is a time; NaN and infinities fail too.
    if (!result || !Date::formattableFromUnix(*result)) return std::nullopt;
    return result;
}

std::optional<Date> InnertubeParser::isoDate(const Value& value) {
    const auto s = asString(value);
    // A non-string value is no date; ISO8601::parse decides the rest.
    if (!s) return std::nullopt;
    return ISO8601::parse(*s);
}

}  // namespace telvane

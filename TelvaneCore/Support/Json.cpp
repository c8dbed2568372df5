#include "TelvaneCore/Support/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the JSON number at the start of the text, 0 when there is none.
std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (!digits()) {
        return 0;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return 0;
    }
    return i;
}

// Whether a well-formed JSON number lies beyond the largest double. A number
// too close to zero is out of range as well, but reads as zero.
bool overflowsDouble(std::string_view number) {
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc::result_out_of_range) return false;

    // The power of ten of the first significant digit tells the two apart;
    // they lie some 600 powers of ten apart.
    std::size_t i = number.starts_with('-') ? 1 : 0;
    long long integerDigits = 0;
    long long index = 0;
    long long firstSignificant = -1;
    for (bool fraction = false; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (!isDigit(c)) break;
        if (!fraction) ++integerDigits;
        if (firstSignificant < 0 && c != '0') firstSignificant = index;
        ++index;
    }
    if (firstSignificant < 0) return false;
    long long exponent = 0;
    if (i < number.size()) {  // at "e" or "E"
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    return integerDigits - 1 - firstSignificant + exponent > 0;
}

// The text with every number beyond the double range replaced by an empty
// string, and the ordinals (among all strings, keys included) of those
// stand-ins with the sign of the number each replaced.
struct StandIns {
    std::string text;
    std::vector<std::pair<std::size_t, bool>> ordinals;
};

StandIns standInsForHugeNumbers(std::string_view bytes) {
    StandIns out;
    out.text.reserve(bytes.size());
    std::size_t strings = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < bytes.size() && bytes[end] != '"') end += bytes[end] == '\\' ? std::size_t{2} : std::size_t{1};
            end = std::min(end + 1, bytes.size());
            out.text.append(bytes.substr(i, end - i));
            ++strings;
            i = end;
        } else if (c == '-' || isDigit(c)) {
            const std::size_t length = std::max<std::size_t>(numberLength(bytes.substr(i)), 1);
            const std::string_view token = bytes.substr(i, length);
            if (overflowsDouble(token)) {
                out.ordinals.emplace_back(strings++, c == '-');
                out.text += "\"\"";
            } else {
                out.text.append(token);
            }
            i += length;
        } else {
            out.text.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::optional<Json> parseJSON(std::string_view bytes) {
    Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_discarded()) return j;

    // The parser refuses a whole text for one number beyond the double range.
    // Read such a number as an infinity instead: every field decoder refuses
    // it, so it costs only the entry or key that holds it.
    const StandIns standIns = standInsForHugeNumbers(bytes);
    if (standIns.ordinals.empty()) return std::nullopt;
    std::size_t strings = 0;
    std::size_t next = 0;
    bool standInAsKey = false;
    const auto swapBack = [&](int, Json::parse_event_t event, Json& parsed) {
        const bool isKey = event == Json::parse_event_t::key;
        if (!isKey && !(event == Json::parse_event_t::value && parsed.is_string())) return true;
        if (next < standIns.ordinals.size() && standIns.ordinals[next].first == strings) {
            if (isKey) {
                standInAsKey = true;  // a number as a key: the text was never JSON
            } else {
                const double infinity = std::numeric_limits<double>::infinity();
                parsed = standIns.ordinals[next].second ? -infinity : infinity;
            }
            ++next;
        }
        ++strings;
        return true;
    };
    j = Json::parse(standIns.text.begin(), standIns.text.end(), swapBack, /*allow_exceptions=*/false);
    if (j.is_discarded() || standInAsKey) return std::nullopt;
    return j;
}

bool holdsNonFiniteNumber(const Json& j) {
    if (j.is_number_float()) return !std::isfinite(j.get<double>());
    if (!j.is_structured()) return false;
    return std::any_of(j.begin(), j.end(), [](const Json& element) { return holdsNonFiniteNumber(element); });
}

void capStoredText(std::string& text) {
    if (text.size() > storedTextCap) text.resize(text::prefixUTF8(text, storedTextCap).size());
}

void capStoredText(std::optional<std::string>& text) {
    if (text) capStoredText(*text);
}

std::string dumpCompact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dumpPretty(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace telvane

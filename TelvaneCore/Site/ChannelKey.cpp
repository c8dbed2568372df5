/*
 * Folds the many ways a channel is typed into one comparison key. Pure ASCII input is trimmed,
 * stripped of "@" and lower-cased by hand, and anything else goes through the Unicode-aware text
 * helpers in the same order.
 */
#include "TelvaneCore/Site/ChannelKey.h"

#include <algorithm>

#include "TelvaneCore/Support/Text.h"

namespace telvane::ChannelKey {

namespace {

// "@" from both ends.
std::string withoutAts(std::string_view key) {
    // Input made only of "@" yields the empty key; otherwise "@@Name@" becomes "Name".
    const auto first = key.find_first_not_of('@');
    if (first == std::string_view::npos) return {};
    const auto last = key.find_last_not_of('@');
    return std::string(key.substr(first, last - first + 1));
}

bool isAsciiSpace(char c) { return (c >= 0x09 && c <= 0x0D) || c == ' '; }

}  // namespace

std::string normalize(std::string_view text) {
    // Handles are nearly always ASCII: trimmed and lower-cased without the
    // Unicode tables, to the same result.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
        while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
        std::string key = withoutAts(text);
        for (char& c : key) {
            // Only A to Z change, which is all that lower-casing does to ASCII.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return key;
    }
    return withoutAts(text::lowercased(text::trimmed(text)));
}

}  // namespace telvane::ChannelKey

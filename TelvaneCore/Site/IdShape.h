#pragma once

#include <string_view>

namespace telvane {

// The site's ids are made of ASCII letters, digits, "-" and "_".
constexpr bool isIdByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// True at the first byte that is not an id character.
constexpr bool containsNonIdCharacter(std::string_view text) {
    for (const char c : text) {
        if (!isIdByte(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

// 6 to 20 id characters (a watch address's "v"). Not trimmed.
constexpr bool hasVideoIdShape(std::string_view text) {
    // Only ASCII passes the character test, so bytes count characters.
    return text.size() >= 6 && text.size() <= 20 && !containsNonIdCharacter(text);
}

// 24 characters: "UC" and 22 id characters.
constexpr bool isChannelIdShape(std::string_view text) {
    return text.size() == 24 && text.starts_with("UC") && !containsNonIdCharacter(text);
}

// 3 to 64 user-perceived characters, every scalar a letter, mark or number
// of any script, or one of ".", "_" and "-". A channel id passes too.
bool isHandleShape(std::string_view text);

}  // namespace telvane

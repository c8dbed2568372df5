#include "TelvaneCore/Roster/WatchList.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane::WatchList {

namespace {

bool isIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool isChannelId(std::string_view text) {
    // Every accepted character is one ASCII byte, so bytes count characters.
    if (text.size() != 24 || !text.starts_with("UC")) return false;
    for (char c : text.substr(2)) {
        if (!isIdCharacter(c)) return false;
    }
    return true;
}

bool isHandle(std::string_view text) {
    if (text.size() < 3) return false;
    const auto count = text::graphemeCount(text);
    if (count < 3 || count > 64) return false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // An ill-formed byte decodes as U+FFFD, which is not alphanumeric.
        const char32_t c = text::nextCodePoint(text, pos);
        if (c == U'.' || c == U'_' || c == U'-') continue;
        if (!(text::isLetter(c) || text::isMark(c) || text::isNumber(c))) return false;
    }
    return true;
}

}  // namespace telvane::WatchList

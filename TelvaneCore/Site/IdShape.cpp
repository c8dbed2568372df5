#include "TelvaneCore/Site/IdShape.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane {

bool isHandleShape(std::string_view text) {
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

}  // namespace telvane

#include "TelvaneCore/Catalog/DataAPIKeyForm.h"

namespace telvane::DataAPIKeyForm {

namespace {

bool isKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::string masked(std::string_view text) {
    // A hand-written scan: the same matches as the pattern prefix[A-Za-z0-9_-]{10,},
    // leftmost first, each run taken whole.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i).starts_with(prefix)) {
            std::size_t end = i + prefix.size();
            while (end < text.size() && isKeyCharacter(text[end])) ++end;
            if (end - i - prefix.size() >= minimumTailLength) {
                out += prefix;
                out += "\u2026";
                i = end;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace telvane::DataAPIKeyForm

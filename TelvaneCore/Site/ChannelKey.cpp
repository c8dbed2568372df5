#include "TelvaneCore/Site/ChannelKey.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane::ChannelKey {

std::string normalize(std::string_view text) {
    std::string key = text::lowercased(text::trimmed(text));
    const auto first = key.find_first_not_of('@');
    if (first == std::string::npos) return {};
    const auto last = key.find_last_not_of('@');
    return key.substr(first, last - first + 1);
}

}  // namespace telvane::ChannelKey

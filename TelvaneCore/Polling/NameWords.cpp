/*
 * Splits a name into words and hashes text by code point; both walk the UTF-8 text one code point
 * at a time.
 */
#include "TelvaneCore/Polling/NameWords.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane {

std::vector<std::string_view> wordsOfName(std::string_view name) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t wordStart = 0;
    bool inWord = false;
    while (pos < name.size()) {
        const std::size_t here = pos;
        const bool space = text::isWhitespaceOrNewline(text::nextCodePoint(name, pos));
        // `here` is the start of the code point just read, so a word ends on a code point boundary
        // before the space.
        if (space && inWord) words.push_back(name.substr(wordStart, here - wordStart));
        if (!space && !inWord) wordStart = here;
        inWord = !space;
    }
    if (inWord) words.push_back(name.substr(wordStart));
    return words;
}

std::uint32_t scalarHash32(std::string_view text, std::uint32_t seed) {
    std::uint32_t hash = seed;
    std::size_t pos = 0;
    while (pos < text.size()) {
        hash ^= static_cast<std::uint32_t>(text::nextCodePoint(text, pos));
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace telvane

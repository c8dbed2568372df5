/*
 * Picks a card's placeholder text. It takes the first grapheme of the title that starts with a
 * letter or number, else the first such grapheme of the handle, uppercased; if neither has one, it
 * returns emptyGlyph.
 */
#include "TelvaneCore/Tray/ThumbPlaceholder.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane::ThumbPlaceholder {

namespace {

// The first whole character (grapheme) that begins with a letter or number.
std::optional<std::string> firstAlphanumeric(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    UErrorCode status = U_ZERO_ERROR;
    // Character breaks at the root locale keep a letter together with its combining marks, so an
    // "e" followed by a combining accent is returned as both code points.
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) return std::nullopt;
    it->setText(u);
    for (int32_t start = it->first(), end = it->next(); end != icu::BreakIterator::DONE;
         start = end, end = it->next()) {
        // Only the grapheme's first code point decides, so a grapheme that opens with a symbol or
        // emoji is skipped whole.
        const UChar32 c = u.char32At(start);
        if (!text::isLetter(static_cast<char32_t>(c)) && !text::isNumber(static_cast<char32_t>(c))) continue;
        std::string out;
        icu::UnicodeString(u, start, end - start).toUTF8String(out);
        return out;
    }
    return std::nullopt;
}

}  // namespace

std::string initial(const std::optional<std::string>& title, std::string_view handle) {
    if (auto c = firstAlphanumeric(title.value_or(""))) return text::uppercased(*c);
    if (auto c = firstAlphanumeric(handle)) return text::uppercased(*c);
    return std::string(emptyGlyph);
}

}  // namespace telvane::ThumbPlaceholder

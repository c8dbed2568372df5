/*
 * Applies a name style to a UTF-8 name through ICU, converting to UTF-16 and back, with case rules
 * from the given locale or the process default. Title case splits on ASCII spaces and treats each
 * piece on its own, but decides once for the whole name whether it shouts. Title gives each
 * style's menu label.
 */
#include "TelvaneCore/Tray/NameStyle.h"

#include <vector>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace telvane::NameStyles {

namespace {

icu::UnicodeString unicode(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

std::string utf8(const icu::UnicodeString& u) {
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool isLower(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_LOWERCASE) != 0; }
bool isUpper(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_UPPERCASE) != 0; }
bool isLetter(UChar32 c) { return u_isalpha(c) != 0; }
bool isNumeric(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0; }

template <class Test>
bool anyOf(const icu::UnicodeString& s, Test test) {
    // Steps by code point, so a surrogate pair is tested as one character.
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
        if (test(s.char32At(i))) return true;
    }
    return false;
}

// A name "shouts" when it has letters and none of them is lower-case; its
// words are then recased too, where a mixed name keeps words like iPhone.
icu::UnicodeString titleCasedPiece(const icu::UnicodeString& piece, bool shouts, const icu::Locale& locale) {
    // A piece holding any digit is left untouched, e.g. "4K" or "2nd".
    if (anyOf(piece, isNumeric)) return piece;
    // In a name that does not shout, a piece with any capital stays as written, e.g. "iPhone"; in
    // "NEWS TODAY" every piece is recased, giving "News Today".
    if (!shouts && anyOf(piece, isUpper)) return piece;
    icu::UnicodeString lower(piece);
    lower.toLower(locale);
    // Only the first letter is capitalised, past any leading punctuation, e.g. "(live)" becomes
    // "(Live)".
    for (int32_t i = 0; i < lower.length(); i = lower.moveIndex32(i, 1)) {
        if (!isLetter(lower.char32At(i))) continue;
        const int32_t end = lower.moveIndex32(i, 1);
        icu::UnicodeString first(lower, i, end - i);
        first.toUpper(locale);
        icu::UnicodeString out(lower, 0, i);
        out += first;
        out += icu::UnicodeString(lower, end);
        return out;
    }
    return lower;
}

std::string titleCased(std::string_view name, const icu::Locale& locale) {
    const icu::UnicodeString whole = unicode(name);
    const bool shouts = anyOf(whole, isLetter) && !anyOf(whole, [](UChar32 c) { return isLetter(c) && isLower(c); });
    std::string out;
    std::size_t start = 0;
    while (true) {
        // Only ASCII spaces split words; a run of spaces gives empty pieces, which are kept, so "a
        // b" keeps both spaces.
        const std::size_t space = name.find(' ', start);
        const std::string_view piece = name.substr(start, space == std::string_view::npos ? space : space - start);
        out += utf8(titleCasedPiece(unicode(piece), shouts, locale));
        if (space == std::string_view::npos) break;
        out += ' ';
        start = space + 1;
    }
    return out;
}

std::string applyIn(NameStyle style, std::string_view name, const icu::Locale& locale) {
    switch (style) {
        case NameStyle::asWritten: return std::string(name);
        case NameStyle::uppercase: return utf8(unicode(name).toUpper(locale));
        case NameStyle::lowercase: return utf8(unicode(name).toLower(locale));
        case NameStyle::titleCase: return titleCased(name, locale);
    }
    // Fallback for a value outside the four styles.
    return std::string(name);
}

}  // namespace

std::string_view title(NameStyle style) {
    switch (style) {
        case NameStyle::asWritten: return "As written";
        case NameStyle::titleCase: return "Title Case";
        case NameStyle::uppercase: return "UPPERCASE";
        case NameStyle::lowercase: return "lowercase";
    }
    return "As written";
}

std::string apply(NameStyle style, std::string_view name) { return applyIn(style, name, icu::Locale::getDefault()); }

std::string apply(NameStyle style, std::string_view name, std::string_view locale) {
    // The locale id is copied into a std::string to get a null-terminated string for ICU.
    return applyIn(style, name, icu::Locale(std::string(locale).c_str()));
}

}  // namespace telvane::NameStyles

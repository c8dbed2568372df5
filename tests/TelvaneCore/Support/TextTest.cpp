#include <gtest/gtest.h>

#include "TelvaneCore/Support/Text.h"

using namespace telvane;

TEST(Text, TrimsEveryKindOfWhiteSpaceAndLineBreak) {
    const std::pair<std::string, std::string> cases[] = {
        {"  abc  ", "abc"},
        {"\t\n\r\v\fabc\n", "abc"},
        {"\u0085abc\u2028", "abc"},              // next line, line separator
        {"\u2029\u00A0abc\u202F\u3000", "abc"},  // paragraph separator, no-break spaces, ideographic space
        {"a b", "a b"},                          // inner spaces stay
        {"   ", ""},
        {"", ""},
        {"\u200Babc", "\u200Babc"},  // zero-width space is a format character, not white space
        {"\x1C\x1F"
         "abc\x7F",
         "\x1C\x1F"
         "abc\x7F"},  // separators and delete are controls
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(text::trimmed(in), out) << in;
}

TEST(Text, LowerCasesFullUnicode) {
    EXPECT_EQ(text::lowercased("ABC-xyz_09"), "abc-xyz_09");
    EXPECT_EQ(text::lowercased("ÀÉÎ"), "àéî");
    EXPECT_EQ(text::lowercased("ΣΟΦΙΑ"), "σοφια");  // root locale: no final-sigma context rule needed here
    EXPECT_EQ(text::lowercased("İ"), "i\u0307");    // full mapping, not the simple one
    EXPECT_EQ(text::uppercased("abc-XYZ_09 {}"), "ABC-XYZ_09 {}");
    EXPECT_EQ(text::uppercased("straße"), "STRASSE");
    EXPECT_EQ(text::uppercased("istanbul"), "ISTANBUL");  // root locale: no dotted capital I
}

TEST(Text, ClassifiesLettersMarksNumbers) {
    EXPECT_TRUE(text::isLetter(U'a'));
    EXPECT_TRUE(text::isLetter(U'日'));
    EXPECT_FALSE(text::isLetter(U'1'));
    EXPECT_TRUE(text::isMark(U'\u0301'));
    EXPECT_TRUE(text::isNumber(U'7'));
    EXPECT_TRUE(text::isNumber(U'Ⅻ'));  // letter number
    EXPECT_TRUE(text::isNumber(U'٣'));  // Arabic-Indic digit
    EXPECT_FALSE(text::isNumber(U'_'));
}

TEST(Text, CountsGraphemes) {
    EXPECT_EQ(text::graphemeCount(""), 0u);
    EXPECT_EQ(text::graphemeCount("abc"), 3u);
    EXPECT_EQ(text::graphemeCount("a\r\nb\n\rc\r\n\r\n"), 8u);  // CR LF is one; LF CR two
    EXPECT_EQ(text::graphemeCount("\x01\t \x7F"), 4u);
    EXPECT_EQ(text::graphemeCount("e\u0301"), 1u);   // e + combining acute
    EXPECT_EQ(text::graphemeCount("👍🏽"), 1u);  // emoji with skin tone
    EXPECT_EQ(text::graphemeCount("🇬🇧🇫🇷"), 2u);      // two flags
}

TEST(Text, CutsAfterWholeGraphemes) {
    EXPECT_EQ(text::graphemePrefix("abc", 2), "ab");
    EXPECT_EQ(text::graphemePrefix("abc", 9), "abc");
    EXPECT_EQ(text::graphemePrefix("abc", 0), "");
    EXPECT_EQ(text::graphemePrefix("e\u0301x", 1), "e\u0301");
    EXPECT_EQ(text::graphemePrefix("🇬🇧🇫🇷", 1), "🇬🇧");
}

TEST(Text, DecodesIllFormedUTF8AsReplacement) {
    const std::string bad = "a\xC3";  // cut two-byte sequence
    size_t pos = 1;
    EXPECT_EQ(text::nextCodePoint(bad, pos), U'\uFFFD');
    EXPECT_EQ(pos, 2u);

    // Repair keeps good text as it is and replaces each bad sequence.
    EXPECT_EQ(text::repairedUTF8("é ok"), "é ok");
    EXPECT_EQ(text::repairedUTF8("a\xC3"), "a\uFFFD");
    EXPECT_EQ(text::repairedUTF8("\xFF\xFE"), "\uFFFD\uFFFD");
    EXPECT_EQ(text::repairedUTF8(""), "");
}

TEST(Text, GroupsDigitsInThrees) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::groupedDigits(c.value), c.text) << c.value;
}

TEST(Text, PrefixUTF8NeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string prefix;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"a\u00E9b", 2, "a"},  // é takes two bytes: not half of it
        {"a\u00E9b", 3, "a\u00E9"},
        {"\U0001F600x", 3, ""},  // a four-byte character or nothing
        {"\U0001F600x", 4, "\U0001F600"},
        {"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::prefixUTF8(c.text, c.maxBytes), c.prefix) << c.text << c.maxBytes;
}

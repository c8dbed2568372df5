/*
 * Checks wordsOfName, which splits a name on Unicode white space into string_view slices of the
 * input, and scalarHash32, a seeded 32-bit hash that takes each code point as one value instead of
 * hashing bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneCore/Polling/NameWords.h"

using namespace telvane;

namespace {

// The seed used with the ASCII cases. Hashing the empty text must return the seed unchanged.
constexpr std::uint32_t fnvBasis = 2166136261u;

// Copies the slices into strings so they can be compared with the expected vectors.
std::vector<std::string> words(std::string_view name) {
    std::vector<std::string> out;
    for (const std::string_view w : wordsOfName(name)) out.emplace_back(w);
    return out;
}

}  // namespace

// Tabs, CR/LF, no-break, line-separator, ideographic and next-line spaces all split, and runs of
// them give no empty words. Punctuation does not split, and multi-byte letters stay whole.
TEST(NameWords, SplitsOnUnicodeWhiteSpace) {
    struct Case {
        const char* name;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {" \t  ", {}},
        {"\n\r\n", {}},
        {"Lofi", {"Lofi"}},
        {"Lofi   \nGirl", {"Lofi", "Girl"}},
        {"  Lofi Girl \t", {"Lofi", "Girl"}},
        {"a\u00A0b\u2028c\u3000d\u0085e", {"a", "b", "c", "d", "e"}},  // no-break, line and ideographic spaces
        {"Ünïcödé  Näme", {"Ünïcödé", "Näme"}},
        {"日本 チャンネル", {"日本", "チャンネル"}},
        {"one-word_with.punctuation!", {"one-word_with.punctuation!"}},
    };
    for (const auto& c : cases) EXPECT_EQ(words(c.name), c.expected) << c.name;
}

// The slices point into the caller's buffer (offsets 1 and 5 for " ab  cd"), so the name must
// outlive the result.
TEST(NameWords, WordsAreSlicesOfTheName) {
    const std::string name = " ab  cd";
    const auto slices = wordsOfName(name);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].data(), name.data() + 1);
    EXPECT_EQ(slices[1].data(), name.data() + 5);
}

// Empty text returns the seed for any seed. A two-byte é and a four-byte emoji each enter as a
// single code point, so the é result differs from hashing its bytes. Upper and lower case hash
// differently.
TEST(NameWords, ScalarHash32) {
    struct Case {
        const char* text;
        std::uint32_t seed, expected;
    };
    const Case cases[] = {
        {"", fnvBasis, fnvBasis},
        {"", 42, 42},
        {"a", fnvBasis, 0xe40c292cu},  // the byte-wise FNV-1a values for ASCII
        {"foobar", fnvBasis, 0xbf9cf968u},
        {"\u00E9", fnvBasis, 0x6c0b6c44u},  // é as one code point; byte-wise it would be 0x1e9de8c1
        {"\U0001F600", 7, 0x0a164d05u},     // a code point beyond 16 bits enters whole
    };
    for (const auto& c : cases) EXPECT_EQ(scalarHash32(c.text, c.seed), c.expected) << c.text;
    EXPECT_NE(scalarHash32("A", fnvBasis), scalarHash32("a", fnvBasis));  // no case folding here
}

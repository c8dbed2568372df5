/*
 * Tests text searches that lift values out of HTML pages. `find` locates a marker from an offset,
 * `after` takes a bounded run of bytes after the first marker, and `jsonObject` cuts the
 * brace-balanced object that follows it, optionally trying a second marker. `jsonObject` is
 * compared against `objectByBytes`, a one-byte-at-a-time reference, on random, deep and real
 * fixture texts, which must all cut identically. Results are repaired UTF-8, and the byte-span
 * overloads must match the string ones.
 */
#include "TelvaneCore/Support/PageText.h"

#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"

namespace telvane {
namespace {

using Opt = std::optional<std::string>;
constexpr auto npos = std::string_view::npos;

// The cut as a byte-at-a-time reading defines it: inside a string a backslash
// escapes the next byte, and braces count only outside strings.
Opt objectByBytes(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= 0x09 && text[pos] <= 0x0D))) ++pos;
    if (pos >= text.size() || text[pos] != '{') return std::nullopt;
    const std::size_t open = pos;
    // `depth` counts open braces outside strings. The object ends at the brace that brings it back
    // to zero, and a text that ends first gives nothing.
    std::size_t depth = 0;
    bool inString = false;
    bool escape = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (inString) {
            if (escape) {
                escape = false;
            } else if (c == '\\') {
                escape = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return std::string(text.substr(open, pos - open + 1));
        }
    }
    return std::nullopt;
}

TEST(PageTextTest, FindTakesTheFirstOccurrenceFromAnOffset) {
    // Long texts put the marker across and at the ends of the 16-byte steps.
    const std::string pad(37, '.');
    const std::string longText = pad + "ab" + pad + "xmarkerx" + pad + "marker";
    // An empty marker matches at `from` itself while `from` is at most the size, so in "abc" from
    // 3 gives 3 and from 4 gives npos. In `longText` the 37-byte pads put "ab" at 37 and the first
    // "marker" at 37 + 2 + 37 + 1 = 77, inside "xmarkerx". The text is 127 bytes, so the last
    // "marker" is at 121.
    struct Case {
        std::string text, marker;
        std::size_t from;
        std::size_t expected;
    } cases[] = {
        {"abc", "", 0, 0},
        {"abc", "", 3, 3},
        {"abc", "", 4, npos},
        {"abc", "abcd", 0, npos},
        {"", "a", 0, npos},
        {"xaxa", "a", 0, 1},
        {"xaxa", "a", 2, 3},
        {"aaab", "aab", 0, 1},
        {"abab", "abab", 1, npos},
        {"ab", "ab", 0, 0},
        {longText, "ab", 0, 37},
        {longText, "marker", 0, 37 + 2 + 37 + 1},
        {longText, "marker", 78, longText.size() - 6},
        {longText, "marker", longText.size() - 6, longText.size() - 6},
        {longText, "marker", longText.size() - 5, npos},
        {longText, "markerx", 0, 77},
        {longText, "markerx" + pad, 0, 77},
        {longText, "mark" + pad, 0, npos},
        {pad + pad + pad + "m\xC3\xA9", "\xC3\xA9", 0, 3 * 37 + 1},
        {std::string(200, 'a'), std::string(40, 'a') + "b", 0, npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageText::find(c.text, c.marker, c.from), c.expected) << c.marker << " from " << c.from;
    }
    // At every offset, after near misses that start and end as the marker does.
    const std::string marker = "<mark>";
    for (std::size_t at = 0; at < 200; ++at) {
        std::string text;
        while (text.size() < at) text += text.size() % 9 == 0 ? "<mirk>" : "<";
        // The filler repeats "<mirk>" wherever its length is a multiple of 9 and "<" elsewhere. It
        // is cut to exactly `at` bytes so the marker begins at `at`; for example, at = 8 gives
        // "<mirk><<".
        text.resize(at);
        // The trailing run of '>' keeps the marker away from the end of the text.
        text += marker + std::string(80, '>');
        EXPECT_EQ(PageText::find(text, marker), at);
        // From one past the match there is no other "<mark>", so the search gives npos.
        EXPECT_EQ(PageText::find(text, marker, at + 1), npos);
    }
}

TEST(PageTextTest, AfterTakesBoundedBytesAfterTheFirstMarker) {
    // The limit counts input bytes and may cut a character, whose left-over bytes then become a
    // replacement character. A limit of zero or below gives an empty string. A marker that is
    // absent, matched case-sensitively, gives no value. With "id=a\xFF" "b" and a limit of 5, only
    // three bytes follow, so all are taken and the invalid byte is replaced.
    struct Case {
        std::string marker, text;
        std::int64_t limit;
        Opt expected;
    } cases[] = {
        {"id=", "x id=abcdef", 4, "abcd"},
        {"id=", "x id=ab", 4, "ab"},
        {"id=", "x id=", 4, ""},
        {"id=", "x ID=abc", 4, std::nullopt},
        {"id=", "id=1 id=2", 1, "1"},
        {"", "abcdef", 3, "abc"},
        {"", "", 3, ""},
        {"id=", "", 3, std::nullopt},
        {"id=", "id=abc", 0, ""},
        {"id=", "id=abc", -5, ""},
        {"id=", "id=ab\xC3\xA9z", 3, "ab\xEF\xBF\xBD"},  // the limit cuts the two-byte é
        {"id=",
         "id=a\xFF"
         "b",
         5,
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(PageText::after(c.marker, c.text, c.limit), c.expected) << c.text;
}

TEST(PageTextTest, JsonObjectCutsTheBalancedObject) {
    // After the marker, whitespace may come before the object. Anything other than an opening
    // brace (an array, null, or nothing) gives no value, as does an object left open. Only double
    // quotes open strings, and inside them a backslash escapes the next byte; so in "{'}'}" the
    // single-quoted brace already closes the object.
    struct Case {
        std::string marker, text;
        Opt expected;
    } cases[] = {
        {"v=", "v={a:{b:1}};rest", "{a:{b:1}}"},
        {"v=", "v= \t\r\n {a:{b:1}};rest", "{a:{b:1}}"},
        {"v=", "v=[1]", std::nullopt},
        {"v=", "v=null", std::nullopt},
        {"v=", "v={a:{b:1}", std::nullopt},
        {"v=", "x v=", std::nullopt},
        {"v=", "x v=  \n", std::nullopt},
        {"v=", R"(v={"s":"}"} tail)", R"({"s":"}"})"},
        {"v=", R"(v={"s":"a\"}"} tail)", R"({"s":"a\"}"})"},
        {"v=", R"(v={"s":"a\\"} tail)", R"({"s":"a\\"})"},
        {"v=", "v={'{':1}} x", "{'{':1}}"},  // braces between single quotes count
        {"v=", "v={'}'} x", "{'}"},
        {"v=", "v=1; v={a:1}", std::nullopt},  // only the first marker is tried
        {"", "  {a:1} b", "{a:1}"},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PageText::jsonObject(c.marker, c.text), c.expected) << c.text;
}

TEST(PageTextTest, JsonObjectAgreesWithAByteReadingAcrossBlocks) {
    // Texts of the characters that matter, long enough to cross many 64-byte
    // blocks: strings, escapes and the closing brace fall at every offset.
    std::mt19937 random(20240611);
    // Each of the four special characters appears twice, so it is drawn twice as often as a, b or
    // space. This makes strings, escapes and closing braces frequent.
    const std::string alphabet = "{{}}\"\"\\\\ab ";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(1, 400);
    // `closed` counts texts whose object actually closes, so the comparison is not made only on
    // texts that give nothing.
    int closed = 0;
    for (int n = 0; n < 4000; ++n) {
        std::string text = "{";
        for (std::size_t i = length(random); i > 0; --i) text += alphabet[pick(random)];
        const Opt expected = objectByBytes(text);
        if (expected) ++closed;
        ASSERT_EQ(PageText::jsonObject("", text), expected) << text;
    }
    EXPECT_GT(closed, 100);

    // Deep objects, and strings running over block ends.
    for (const std::size_t depth : {1uz, 63uz, 64uz, 65uz, 200uz}) {
        const std::string object = std::string(depth, '{') + std::string(depth, '}');
        EXPECT_EQ(PageText::jsonObject("", object + "}{"), object);
    }
    for (std::size_t at = 50; at < 140; ++at) {
        // From 50 to 139 x's, the escape falls before, on and after the 64-byte and 128-byte block
        // ends. The escaped quote keeps the string open, so its "}" is text, and the string closes
        // at the next quote.
        std::string text = "{\"" + std::string(at, 'x') + "\\\"}\"}";
        EXPECT_EQ(PageText::jsonObject("", text + " tail"), text) << at;
        // An escaped backslash leaves the following quote free to close the string. The brace
        // right after it closes the object, and the appended "}" is left out.
        text = "{\"" + std::string(at, 'x') + "\\\\\"}";
        EXPECT_EQ(PageText::jsonObject("", text + "} tail"), text) << at;
        // Outside a string a backslash escapes nothing.
        text = "{" + std::string(at, ' ') + "\\\"}\"}";
        EXPECT_EQ(PageText::jsonObject("", text + " tail"), text) << at;
    }
}

TEST(PageTextTest, JsonObjectCutsRealPagesAsAByteReadingDoes) {
    for (const auto& [name, marker] : {
             std::pair{"html/pt_channel-page_streams-tab_@MLB_2023-03.html", "var ytInitialData = "},
             std::pair{"html/pt_watch-page_video_WXxV9g7lsFE_2021-08.html", "var ytInitialPlayerResponse = "},
             std::pair{"html/pt_watch-page_video_WXxV9g7lsFE_2021-08.html", "var ytInitialData = "},
         }) {
        const std::string page = test::readFile(test::fixture(name));
        const std::size_t at = PageText::find(page, marker);
        ASSERT_NE(at, npos) << name;
        const Opt cut = PageText::jsonObject(marker, page);
        ASSERT_TRUE(cut) << name;
        // The reference reading starts right after the first marker, where `jsonObject` looks too,
        // so both must cut the same object from a real page.
        EXPECT_EQ(cut, objectByBytes(std::string_view(page).substr(at + std::string_view(marker).size())));
    }
}

TEST(PageTextTest, JsonObjectFallsBackToTheSecondMarker) {
    // The first marker's object wins even when the fallback comes earlier in the text. In "var x =
    // [1]; x = {b:2}", the fallback's first occurrence is inside "var x = [1]" at offset 4, whose
    // value is an array. So no object is found, even though "x = {b:2}" follows.
    struct Case {
        std::string marker, fallback, text;
        Opt expected;
    } cases[] = {
        {"var x = ", "x = ", "var x = {a:1}", "{a:1}"},
        {"var x = ", "x = ", "x = {b:2}; var x = {a:1}", "{a:1}"},
        {"var x = ", "x = ", "x = {b:2}", "{b:2}"},
        {"var x = ", "x = ", "x = {b:2}; var x = [1]", "{b:2}"},
        {"var x = ", "x = ", "var x = [1]; x = {b:2}", std::nullopt},
        {"var x = ", "x = ", "nothing here", std::nullopt},
        {"var x = ", "x = ", "var x = ", std::nullopt},
        {"var x = ", "y = ", "y = {b:2}; var x = {a:1}", "{a:1}"},
        {"var x = ", "y = ", "y = {b:2}; var x = null", "{b:2}"},
        {"aa", "a", "a{1} aa{2}", "{2}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageText::jsonObject(c.marker, c.fallback, c.text), c.expected) << c.text;
        // The same as trying each marker in turn.
        auto inTurn = PageText::jsonObject(c.marker, c.text);
        if (!inTurn) inTurn = PageText::jsonObject(c.fallback, c.text);
        EXPECT_EQ(PageText::jsonObject(c.marker, c.fallback, c.text), inTurn) << c.text;
        // Told where the fallback first is, as a caller that searched already.
        EXPECT_EQ(PageText::jsonObject(c.marker, c.fallback, c.text, PageText::find(c.text, c.fallback)), inTurn)
            << c.text;
    }
}

TEST(PageTextTest, ByteFormsMatchTextForms) {
    const std::string page = "var x = {\"a\":[1,2]}; y";
    const std::string marker = "var x = ";
    const auto bytes = [](const std::string& s) {
        // The span views the string's own bytes, so it is valid only while that string lives.
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    EXPECT_EQ(PageText::jsonObject(bytes(marker), bytes(page)), PageText::jsonObject(marker, page));
    // A limit of 5 takes exactly the five bytes `{"a":` after the marker.
    EXPECT_EQ(PageText::after(bytes(marker), bytes(page), 5), "{\"a\":");
}

TEST(PageTextTest, CutObjectLeavesPaddingInItsCapacity) {
    const auto object = PageText::jsonObject("v=", "v={\"a\":1}");
    ASSERT_TRUE(object);
    // The spare room is measured as capacity beyond `size()`, so it adds nothing to the object's
    // text.
    EXPECT_GE(object->capacity() - object->size(), PageText::resultPadding);
}

TEST(PageTextTest, RepairReplacesEachIllFormedSequence) {
    // The two bytes open a three-byte character that "b" cannot continue. They become a single
    // replacement, and "b" stays.
    EXPECT_EQ(PageText::decodeRepairing("a\xE2\x82"
                                        "b"),
              "a\xEF\xBF\xBD"
              "b");
    // A replacement character already in the text is well-formed and passes unchanged.
    EXPECT_EQ(PageText::decodeRepairing("\xEF\xBF\xBD ok"), "\xEF\xBF\xBD ok");
    // C0 can never start a well-formed sequence, so each of the two bytes is replaced on its own.
    EXPECT_EQ(PageText::decodeRepairing("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace telvane

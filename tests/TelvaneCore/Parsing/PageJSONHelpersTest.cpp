/*
 * Checks the small helpers the page readers rest on: id shape tests, reading site texts, seconds
 * and ISO dates from JSON members, and cutting an embedded JSON object or a run of text out of a
 * page. Most tests are tables that put the value under member "v" of a literal. That way an absent
 * member is tried the same way as a wrongly typed one.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using test::JsonLiteral;

// Empty text has no non-id character yet is no video id. Up to 20 characters of letters, digits,
// "-" and "_" pass, 21 fail, and so does any other byte.
TEST(PageJSONHelpersTest, IdShapes) {
    EXPECT_FALSE(containsNonIdCharacter(""));
    EXPECT_FALSE(hasVideoIdShape(""));
    EXPECT_TRUE(hasVideoIdShape("a-_9Z0"));
    EXPECT_TRUE(hasVideoIdShape("abcdefghijklmnopqrst"));
    EXPECT_FALSE(hasVideoIdShape("abcdefghijklmnopqrstu"));
    // The literal is split so that "f" is not taken into the "\xA9" hex escape.
    EXPECT_FALSE(
        hasVideoIdShape("abcd\xC3\xA9"
                        "f"));
    EXPECT_FALSE(hasVideoIdShape("abc def"));
    // The 24-character channel id passes; one character short fails, and so does a changed first
    // letter.
    EXPECT_TRUE(isChannelIdShape("UCR-DXc1voovS8nhAvccRZhg"));
    EXPECT_FALSE(isChannelIdShape("UCR-DXc1voovS8nhAvccRZh"));
    EXPECT_FALSE(isChannelIdShape("XCR-DXc1voovS8nhAvccRZhg"));
}

// simpleText wins over runs, and runs are joined, with a run that has no text adding nothing. An
// empty runs array, non-array runs or any non-object run gives nullopt, while an empty string
// stays "".
TEST(PageJSONHelpersTest, TextOfSiteTexts) {
    struct Case {
        const char* json;
        std::optional<std::string> expected;
    } cases[] = {
        {R"({"v":"plain"})", "plain"},
        {R"({"v":""})", ""},
        {R"({"v":{"simpleText":""}})", ""},
        {R"({"v":{"runs":[{"text":"a"},{"bold":true},{"text":"c"}]}})", "ac"},
        {R"({"v":{"runs":[]}})", std::nullopt},
        {R"({"v":{"runs":"ab"}})", std::nullopt},
        {R"({"v":{"runs":[{"text":"a"},"b"]}})", std::nullopt},
        {R"({"v":{"simpleText":"s","runs":[{"text":"r"}]}})", "s"},
        {R"({"v":12})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        JsonLiteral lit(c.json);
        EXPECT_EQ(InnertubeParser::text(sitejson::member(lit.object(), "v")), c.expected) << c.json;
    }
}

// Strings and numbers are both read, with sign and exponent but no surrounding spaces. The bounds
// are exact: -62135596800 is kept and one second less refused; 253402300799.5 is kept and
// 253402300800 refused.
TEST(PageJSONHelpersTest, SecondsReadLeniently) {
    struct Case {
        const char* json;
        std::optional<double> expected;
    } cases[] = {
        {R"({"v":"1677592800"})", 1677592800},
        {R"({"v":1677592800})", 1677592800},
        {R"({"v":86400.5})", 86400.5},
        {R"({"v":"86400.5"})", 86400.5},
        {R"({"v":"-1.5e3"})", -1500},
        {R"({"v":"+12"})", 12},
        {R"({"v":" 1677592800"})", std::nullopt},
        {R"({"v":"1677592800 "})", std::nullopt},
        {R"({"v":"soon"})", std::nullopt},
        {R"({"v":""})", std::nullopt},
        // Only finite decimal numbers are times.
        {R"({"v":"nan"})", std::nullopt},
        {R"({"v":"NaN"})", std::nullopt},
        {R"({"v":"inf"})", std::nullopt},
        {R"({"v":"-infinity"})", std::nullopt},
        {R"({"v":"0x1p3"})", std::nullopt},
        {R"({"v":"1e999"})", std::nullopt},
        // Only instants a date can show: years 1 to 9999.
        {R"({"v":"1e300"})", std::nullopt},
        {R"({"v":1e300})", std::nullopt},
        {R"({"v":-1e300})", std::nullopt},
        {R"({"v":18446744073709551615})", std::nullopt},
        {R"({"v":"-62135596800"})", -62135596800},
        {R"({"v":-62135596801})", std::nullopt},
        {R"({"v":253402300799.5})", 253402300799.5},
        {R"({"v":"253402300800"})", std::nullopt},
        {R"({"v":true})", std::nullopt},
        {R"({"v":null})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        JsonLiteral lit(c.json);
        EXPECT_EQ(InnertubeParser::seconds(sitejson::member(lit.object(), "v")), c.expected) << c.json;
    }
}

TEST(PageJSONHelpersTest, IsoDateMember) {
    JsonLiteral lit(R"({"a":"2022-07-12T15:59:30+00:00","b":"yesterday","c":1})");
    EXPECT_EQ(InnertubeParser::isoDate(sitejson::member(lit.object(), "a")), test::utc(2022, 7, 12, 15, 59, 30));
    EXPECT_EQ(InnertubeParser::isoDate(sitejson::member(lit.object(), "b")), std::nullopt);
    EXPECT_EQ(InnertubeParser::isoDate(sitejson::member(lit.object(), "c")), std::nullopt);
}

TEST(PageJSONHelpersTest, PageCutters) {
    // Braces and escaped quotes inside strings are not counted, so the object ends at the first
    // unquoted closing brace and "; y = 2" is left out.
    EXPECT_EQ(embeddedJSONObject("x = ", R"(x = {"a":"}","b":"\"{"}; y = 2)"), R"({"a":"}","b":"\"{"})");
    EXPECT_EQ(embeddedJSONObject("x = ", "x = \n   {\"a\":1}"), "{\"a\":1}");
    // Only the first marker is tried, and "null" follows it, so the later object is never reached.
    EXPECT_EQ(embeddedJSONObject("x = ", "x = null; x = {\"a\":1}"), std::nullopt);
    EXPECT_EQ(embeddedJSONObject("x = ", "x = {\"a\":{\"b\":1}"), std::nullopt);
    // A marker at the very end gives ""; otherwise at most the given 48 characters follow it.
    EXPECT_EQ(textAfter("m", "abcm", 48), "");
    EXPECT_EQ(textAfter("m", "m" + std::string(100, 'z'), 48), std::string(48, 'z'));
}

TEST(PageJSONHelpersTest, CutsTheInitialDataOutOfARealPage) {
    const std::string page = test::fixtureBody("html/np_results-page_html_ytInitialData_2026-01.mock.json");
    const auto data = embeddedJSONObject("var ytInitialData = ", page);
    ASSERT_TRUE(data);
    const auto doc = sitejson::Document::open(*data);
    ASSERT_TRUE(doc && doc->rootObject());
    EXPECT_TRUE(sitejson::hasMember(doc->rootObject(), "contents"));
}

}  // namespace
}  // namespace telvane

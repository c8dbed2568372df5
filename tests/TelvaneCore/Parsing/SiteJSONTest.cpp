#include "TelvaneCore/Parsing/SiteJSON.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace site_json_test {

using namespace sitejson;

TEST(SiteJSONTest, RepairedTextMendsOnlyWhatTheTreeCannotHold) {
    struct Case {
        std::string json;
        std::optional<std::string> expected;
    } cases[] = {
        // Numbers beyond 64-bit integers and doubles, outside strings.
        {R"({"a":18446744073709551616,"b":1})", R"({"a":null,"b":1})"},
        {R"({"a":-9223372036854775809})", R"({"a":null})"},
        {R"([1e400,-1E+400,1.8e308,2])", R"([null,null,null,2])"},
        {"[123456789012345678901234567890]", "[null]"},
        {"1e400", "null"},
        // In range, or read as zero: nothing to mend.
        {R"({"a":18446744073709551615,"b":-9223372036854775808})", std::nullopt},
        {R"({"a":1.7976931348623157e308,"b":1e-400,"c":0.000e99999})", std::nullopt},
        // Malformed numbers are not the reader's to guess at.
        {R"({"a":01,"b":1.,"c":-})", std::nullopt},
        // Inside strings numbers are text.
        {R"({"a":"1e400 18446744073709551616"})", std::nullopt},
        // Lone surrogate escapes, high or low, anywhere in a string or a key.
        {R"({"a":"x\ud800y"})", R"({"a":"x\ufffdy"})"},
        {R"({"a":"\uDC00"})", R"({"a":"\ufffd"})"},
        {R"({"\ud800":1})", R"({"\ufffd":1})"},
        {R"(["\ud800\u0041"])", R"(["\ufffd\u0041"])"},
        {R"(["\ud800\ud800\udc00"])", R"(["\ufffd\ud800\udc00"])"},
        {R"(["\ud800"])", R"(["\ufffd"])"},
        // Pairs, escaped backslashes and quotes are left alone.
        {R"(["\ud83d\ude00","\\ud800","\"\\"])", std::nullopt},
        // Ill-formed UTF-8 becomes U+FFFD.
        {"[\"a\xFF"
         "b\"]",
         "[\"a\xEF\xBF\xBD"
         "b\"]"},
        {"[\"\xFF\",1e400]", "[\"\xEF\xBF\xBD\",null]"},
    };
    for (const auto& c : cases) {
        const auto repaired = repairedText(c.json);
        EXPECT_EQ(repaired, c.expected) << c.json;
        if (repaired) {
            EXPECT_GE(repaired->capacity() - repaired->size(), simdjson::SIMDJSON_PADDING) << c.json;
        }
    }
}

TEST(SiteJSONTest, SoundMembersReadPastWhatTheTreeCannotHold) {
    struct Case {
        std::string json;
        std::string absent;  // the member that reads as absent
    } cases[] = {
        {R"({"ok":"yes","n":18446744073709551616})", "n"}, {R"({"n":1e400,"ok":"yes"})", "n"},
        {R"({"n":{"deep":[1,-1e400]},"ok":"yes"})", ""},   {R"({"n":"\ud800","ok":"yes"})", ""},
        {"{\"n\":\"\xC3\",\"ok\":\"yes\"}", ""},           {"\xEF\xBB\xBF{\"ok\":\"yes\"}", ""},
        {"\xEF\xBB\xBF{\"ok\":\"yes\",\"n\":1e999}", "n"},
    };
    for (const auto& c : cases) {
        // Both entry points: a view, and a string that may be read in place.
        for (const bool asString : {false, true}) {
            std::string owned = c.json;
            owned.reserve(owned.size() + simdjson::SIMDJSON_PADDING);
            const auto doc = asString ? Document::open(owned) : Document::open(std::string_view(c.json));
            ASSERT_TRUE(doc && doc->rootObject()) << c.json;
            const auto root = doc->rootObject();
            EXPECT_EQ(stringAt(root, "ok"), "yes") << c.json;
            if (!c.absent.empty()) {
                EXPECT_TRUE(hasMember(root, c.absent)) << c.json;
                EXPECT_EQ(asInteger(member(root, c.absent)), std::nullopt) << c.json;
                EXPECT_TRUE(member(root, c.absent)->is_null()) << c.json;
            }
        }
    }
    const auto surrogate = Document::open(std::string_view(R"({"t":"a\ud800b"})"));
    ASSERT_TRUE(surrogate);
    EXPECT_EQ(stringAt(surrogate->rootObject(), "t"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(SiteJSONTest, BrokenTextStaysUnreadable) {
    for (const std::string json : {R"({"a":01})", R"({"a":1e400)", R"({"a":"\ud800})", "\xEF\xBB\xBF",
                                   "\xEF\xBB\xBF\xEF\xBB\xBF{}", R"({"a":"\x"})", "<html>1e400</html>", ""}) {
        EXPECT_FALSE(Document::open(std::string_view(json)).has_value()) << json;
    }
}

TEST(SiteJSONTest, PaddedStringsAreReadOnlyToTheirEnd) {
    // A string with room past its end is read in place: whatever that room
    // holds (here the rest of a longer text) is not part of the document.
    // Nor is a text that ends early read past its end, however it is handed over.
    const std::string whole = R"({"name":"cut","list":[1,2,3]} {"more":"after"} )";
    const std::size_t end = whole.find('}') + 1;
    for (const std::size_t room : {std::size_t{0}, readingPadding, readingPadding * 4}) {
        std::string text;
        text.reserve(whole.size() + room);
        text = whole;
        text.resize(end);
        ASSERT_EQ(Text(text).padded(), text.capacity() - text.size() >= readingPadding) << room;
        const auto doc = Document::open(text);
        ASSERT_TRUE(doc) << room;
        EXPECT_EQ(stringAt(doc->rootObject(), "name"), "cut");
        EXPECT_EQ(arrayAt(doc->rootObject(), "list")->size(), 3u);
        EXPECT_FALSE(hasMember(doc->rootObject(), "more"));

        std::string open = text.substr(0, end - 1);  // the closing brace dropped
        open.reserve(whole.size() + room);
        EXPECT_FALSE(Document::open(open).has_value()) << room;
        EXPECT_FALSE(Document::open(std::string_view(open)).has_value()) << room;
    }
}

TEST(SiteJSONTest, DocumentsKeptOpenSurviveLaterReads) {
    // Parsers are reused on a thread: one still held must keep its own.
    auto first = Document::open(std::string_view(R"({"name":"first","list":[1,2,3]})"));
    ASSERT_TRUE(first);
    const auto firstName = stringAt(first->rootObject(), "name");
    for (int round = 0; round < 4; ++round) {
        const auto other = Document::open(std::string_view(R"({"name":"other )" + std::string(1000, 'x') + "\"}"));
        ASSERT_TRUE(other);
        auto nested = Document::open(std::string_view(R"({"name":"nested"})"));
        ASSERT_TRUE(nested);
        EXPECT_EQ(stringAt(nested->rootObject(), "name"), "nested");
        if (round == 2) releaseSpareParsers();
    }
    auto moved = std::move(first);
    EXPECT_EQ(firstName, "first");
    EXPECT_EQ(stringAt(moved->rootObject(), "name"), "first");
    EXPECT_EQ(arrayAt(moved->rootObject(), "list")->size(), 3u);
}

TEST(SiteJSONTest, DepthLimitHoldsOnGrownParsers) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // A longer text first, so the thread's kept parser has grown before the deep ones.
    ASSERT_TRUE(Document::open(std::string_view("[\"" + std::string(std::size_t{8} << 10, 'x') + "\"]")));
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Document::open(std::string_view(nested(maxDocumentDepth - 1))).has_value());
        EXPECT_FALSE(Document::open(std::string_view(nested(maxDocumentDepth + 1))).has_value());
    }
    // A long text gets a parser of its own, with the same limit.
    const std::string filler(std::size_t{1} << 20, ' ');
    EXPECT_TRUE(Document::open(std::string_view(nested(maxDocumentDepth - 1) + filler)).has_value());
    EXPECT_FALSE(Document::open(std::string_view(nested(maxDocumentDepth + 1) + filler)).has_value());
}

TEST(SiteJSONTest, OnlyShortTextsLeaveAParserBehind) {
    // Kept parsers stay as large as the longest text they read, on every
    // thread that reads: a tab or a page leaves nothing behind.
    const auto list = [](std::size_t length) { return "[\"" + std::string(length, 'x') + "\"]"; };
    releaseSpareParsers();
    ASSERT_TRUE(Document::open(std::string_view(list(1000))));
    const std::size_t kept = spareParserCapacity();
    EXPECT_GT(kept, 0u);
    for (const std::size_t length : {std::size_t{64} << 10, std::size_t{350} << 10, std::size_t{1} << 20}) {
        ASSERT_TRUE(Document::open(std::string_view(list(length))));
        EXPECT_EQ(spareParserCapacity(), kept) << length;
    }
    releaseSpareParsers();
    EXPECT_EQ(spareParserCapacity(), 0u);
}

}  // namespace site_json_test
}  // namespace telvane

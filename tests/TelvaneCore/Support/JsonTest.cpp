/*
 * Pins the JSON layer's decoding rules using a small Sample record, covering required, optional
 * and defaulted fields through JsonFields, writing through JsonObjectWriter, and both date forms.
 * Further tests cover parse failures as empty results, sorted pretty output, out-of-range numbers
 * read as infinity and refused by every decoder, exact integer ranges, lenient reads that note bad
 * keys, and capping stored text without splitting a UTF-8 character.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Json.h"

using namespace telvane;

namespace {

struct Sample {
    std::string name;
    std::optional<long> count;
    bool flag = false;
    std::optional<Date> at;

    // Every field is read before the single check. JsonFields keeps its failure across reads, so a
    // bad name is still caught after later reads succeed. A missing flag becomes false, and a
    // missing or null optional becomes nullopt.
    static Decoded<Sample> fromJSON(const Json& j, DateForm form) {
        JsonFields f(j, form);
        Sample s;
        s.name = f.required<std::string>("name");
        s.count = f.optional<long>("count");
        s.flag = f.value<bool>("flag", false);
        s.at = f.optional<Date>("at");
        if (!f) return f.failure();
        return s;
    }
    Json toJSON(DateForm form) const {
        // Setting an empty optional leaves its key out rather than writing null.
        return JsonObjectWriter(form).set("name", name).set("count", count).set("flag", flag).set("at", at).take();
    }
    bool operator==(const Sample&) const = default;
};

}  // namespace

TEST(Json, StrictFieldRules) {
    struct Case {
        const char* json;
        bool ok;
    };
    // decodeJSON without a form reads dates as reference seconds. A count must be an integral
    // number, and booleans, numbers and strings never stand in for one another.
    const Case cases[] = {
        {R"({"name":"a"})", true},
        {R"({"name":"a","count":null,"at":null})", true},  // null optional: absent
        {R"({"name":"a","count":3.0})", true},             // integral number with a fraction
        {R"({"count":3})", false},                         // missing required key
        {R"({"name":null})", false},                       // null required key
        {R"({"name":1})", false},                          // wrong type
        {R"({"name":"a","count":true})", false},           // a boolean is not an integer
        {R"({"name":"a","count":2.5})", false},
        {R"({"name":"a","flag":1})", false},  // an integer is not a boolean
        {R"({"name":"a","flag":"true"})", false},
        {R"({"name":"a","at":"2024-01-01T00:00:00Z"})", false},  // reference-number form expected
        {R"(["name"])", false},
        {R"(null)", false},
    };
    for (const auto& c : cases) {
        auto decoded = decodeJSON<Sample>(Json::parse(c.json));
        EXPECT_EQ(decoded.has_value(), c.ok) << c.json;
    }
}

TEST(Json, DateFormsRoundTrip) {
    const Sample s{"x", 5, true, Date{786240000}};
    // Both forms must round-trip the same record. ISO text carries whole seconds only, which is
    // why the instant here is whole.
    for (auto form : {DateForm::iso8601, DateForm::referenceSeconds}) {
        const Json j = encodeJSON(s, form);
        EXPECT_EQ(decodeJSON<Sample>(j, form), s);
    }
    EXPECT_EQ(encodeJSON(s, DateForm::iso8601)["at"], "2025-12-01T00:00:00Z");
    // In reference-seconds form the date is stored as a plain JSON number.
    EXPECT_EQ(encodeJSON(s, DateForm::referenceSeconds)["at"], 786240000.0);
}

TEST(Json, AbsentOptionalsAreLeftOut) {
    const Json j = encodeJSON(Sample{"x", std::nullopt, false, std::nullopt});
    // The compact output puts keys in sorted order, which keeps this exact string stable.
    EXPECT_EQ(dumpCompact(j), R"({"flag":false,"name":"x"})");
}

TEST(Json, ListsFailWhole) {
    EXPECT_TRUE(decodeJSON<std::vector<Sample>>(Json::parse(R"([{"name":"a"},{"name":"b"}])")).has_value());
    // One bad element fails the whole list, with no partial result.
    EXPECT_FALSE(decodeJSON<std::vector<Sample>>(Json::parse(R"([{"name":"a"},{"name":2}])")).has_value());
}

TEST(Json, ParseNeverThrows) {
    // Malformed or empty text gives an empty result instead of an exception, and surrounding
    // whitespace is allowed.
    EXPECT_FALSE(parseJSON("{").has_value());
    EXPECT_FALSE(parseJSON("").has_value());
    EXPECT_TRUE(parseJSON(" [1] ").has_value());
}

TEST(Json, PrettyOutputSortsKeys) {
    const Json j = Json::parse(R"({"b":1,"a":{"d":2,"c":3}})");
    EXPECT_EQ(dumpPretty(j), "{\n  \"a\": {\n    \"c\": 3,\n    \"d\": 2\n  },\n  \"b\": 1\n}");
}

// The parser refuses a number beyond the double range; parseJSON reads it as
// an infinity so that it spoils only the value that holds it.
TEST(Json, NumbersBeyondTheDoubleRangeReadAsInfinity) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::string hugeInteger = "1" + std::string(400, '0');
    struct Case {
        std::string text;
        std::optional<Json> expected;  // nullopt: not JSON
    };
    // These rows show that only number tokens become infinity. 1e400 inside a string, after an
    // escaped quote or after a key ending in an escaped backslash stays text. 0.001e312 is 1e309,
    // past the range. Malformed documents stay rejected even when they hold such a number.
    const Case cases[] = {
        {"1e400", Json(inf)},
        {"-1e400", Json(-inf)},
        {"1E+400", Json(inf)},
        {"0.001e312", Json(inf)},
        {hugeInteger, Json(inf)},
        {"[1e400,2,-" + hugeInteger + "]", Json::array({inf, 2, -inf})},
        {R"(["",1e400,"x",1e999,""])", Json::array({"", inf, "x", inf, ""})},
        {R"({"a":1e400,"b":"1e400","c\"1e400":[1e400]})",
         Json::object({{"a", inf}, {"b", "1e400"}, {"c\"1e400", Json::array({inf})}})},
        {R"({"k\\":1e400,"s":"\\"})", Json::object({{"k\\", inf}, {"s", "\\"}})},
        {"1e-400", Json(0.0)},  // too close to zero reads as zero, as before
        {"1e308", Json(1e308)},
        // Still not JSON, with or without the huge number.
        {"{1e400:1}", std::nullopt},
        {"[1e400", std::nullopt},
        {"[1e400x]", std::nullopt},
        {"[01e400]", std::nullopt},
        {"[1e400 1]", std::nullopt},
        {"[1.e400]", std::nullopt},
        {"[\"1e400]", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parseJSON(c.text);
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << c.text.substr(0, 40);
        if (parsed && c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.text.substr(0, 40);
        }
    }
}

TEST(Json, EveryDecoderRefusesAnInfiniteNumber) {
    const double inf = std::numeric_limits<double>::infinity();
    // Every decoder type refuses both infinities, including the date decoder in either form.
    for (const Json& j : {Json(inf), Json(-inf)}) {
        EXPECT_FALSE(decodeJSON<double>(j).has_value());
        EXPECT_FALSE(decodeJSON<std::int64_t>(j).has_value());
        EXPECT_FALSE(decodeJSON<long>(j).has_value());
        EXPECT_FALSE(decodeJSON<Date>(j).has_value());
        EXPECT_FALSE(decodeJSON<Date>(j, DateForm::iso8601).has_value());
        EXPECT_FALSE(decodeJSON<bool>(j).has_value());
        EXPECT_FALSE(decodeJSON<std::string>(j).has_value());
    }
    // In a record it is a bad value of its key, not an absent one.
    EXPECT_FALSE(decodeJSON<Sample>(*parseJSON(R"({"name":"a","count":1e400})")).has_value());
    // An infinite date value fails the record the same way an infinite count does.
    EXPECT_FALSE(decodeJSON<Sample>(*parseJSON(R"({"name":"a","at":-1e400})")).has_value());
}

// Integers keep their type's full range; anything a double cannot pin to one
// integer is refused rather than rounded into range.
TEST(Json, IntegerRanges) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> asInt64;
        std::optional<int> asInt;
    };
    // Integer tokens are read exactly, so the int64 limits pass and one past either fails.
    // 9007199254740991 is 2^53 − 1. A double of 2^53 also stands for 2^53 + 1, so it and 9.2e18
    // are refused even though both fit in int64. Whole-valued doubles within int's range still
    // read as int.
    const Case cases[] = {
        {"9223372036854775807", INT64_MAX, std::nullopt},
        {"-9223372036854775808", INT64_MIN, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"-9223372036854775809", std::nullopt, std::nullopt},  // reads as the double -2^63
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"4294967296", std::int64_t{4294967296}, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"2147483647.0", 2147483647, 2147483647},
        {"-2147483648.0", -2147483648LL, -2147483647 - 1},
        {"2147483648.0", std::int64_t{2147483648}, std::nullopt},
        {"1e12", std::int64_t{1000000000000}, std::nullopt},
        {"9007199254740991.0", std::int64_t{9007199254740991}, std::nullopt},
        {"9007199254740992.0", std::nullopt, std::nullopt},
        {"9.2e18", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"2.5", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto j = parseJSON(c.text);
        ASSERT_TRUE(j) << c.text;
        const auto wide = decodeJSON<std::int64_t>(*j);
        EXPECT_EQ(wide ? std::optional(*wide) : std::nullopt, c.asInt64) << c.text;
        const auto narrow = decodeJSON<int>(*j);
        EXPECT_EQ(narrow ? std::optional(*narrow) : std::nullopt, c.asInt) << c.text;
    }
}

TEST(Json, FindsNumbersJSONCannotCarry) {
    const double inf = std::numeric_limits<double>::infinity();
    // The search goes through nested objects and arrays for infinity or NaN, which JSON text
    // cannot write.
    EXPECT_FALSE(holdsNonFiniteNumber(Json{{"a", 1.5}, {"b", Json::array({1, "x", nullptr})}}));
    EXPECT_TRUE(holdsNonFiniteNumber(Json(inf)));
    EXPECT_TRUE(holdsNonFiniteNumber(Json{{"a", Json{{"b", Json::array({0.0, -inf})}}}}));
    EXPECT_TRUE(holdsNonFiniteNumber(Json::array({std::numeric_limits<double>::quiet_NaN()})));
}

// The lenient reads never fail a record: a value that does not read is the
// fallback, and its key is noted.
TEST(Json, LenientReadsNoteBadValues) {
    // A wrong type gives the fallback and notes the key, while null counts as absent and is not
    // noted. 1e3 is integral, so it reads as 1000. f stays true, since lenient reads never fail
    // the record.
    const Json j = Json::parse(R"({"a":"text","b":3,"c":null,"d":1e3,"e":[1]})");
    JsonFields f(j, DateForm::referenceSeconds);
    EXPECT_EQ(f.lenientValue<long>("a", 7), 7);
    EXPECT_EQ(f.lenientValue<long>("b", 7), 3);
    EXPECT_EQ(f.lenientValue<long>("c", 7), 7);
    EXPECT_EQ(f.lenientValue<long>("d", 7), 1000);
    EXPECT_EQ(f.lenientOptional<std::string>("e"), std::nullopt);
    EXPECT_EQ(f.lenientOptional<std::string>("missing"), std::nullopt);
    EXPECT_TRUE(f);
    EXPECT_EQ(f.badKeys(), (std::vector<std::string>{"a", "e"}));
}

TEST(Json, StoredTextIsCappedAtACharacterBoundary) {
    // storedTextCap counts bytes and é takes two in UTF-8. Cutting at the cap would leave half a
    // character, so the whole é is dropped, leaving cap − 1 bytes.
    std::string title(storedTextCap - 1, 'a');
    title += "\u00E9\u00E9";  // the cap falls inside the first é
    capStoredText(title);
    EXPECT_EQ(title, std::string(storedTextCap - 1, 'a'));
    // Text exactly at the cap is left alone, and an empty optional stays empty.
    std::optional<std::string> fits = std::string(storedTextCap, 'b');
    capStoredText(fits);
    EXPECT_EQ(fits->size(), storedTextCap);
    std::optional<std::string> none;
    capStoredText(none);
    EXPECT_FALSE(none.has_value());
}

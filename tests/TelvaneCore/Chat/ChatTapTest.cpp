/*
 * Tests ChatTap, which reads chat messages from a body that starts with ChatTap::prefix followed
 * by a JSON array of objects with short keys for author, text, Super Chat flag and amount. parse
 * returns nullopt for a body that is not a tap message, leaving it to another reader, and an empty
 * list for a tap message with nothing usable. Fields are sanitized, a batch keeps only its last
 * maxBatch, and a body over maxBodyCharacters is not read. sanitize strips control and invisible
 * characters, folds whitespace and cuts to a limit with an ellipsis.
 */
#include "TelvaneCore/Chat/ChatTap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace telvane {
namespace {

using Message = ChatTap::Message;

// Puts the prefix in front of the JSON.
std::string tapBody(const std::string& json) { return std::string(ChatTap::prefix) + json; }

struct TapCase {
    const char* name;
    Json body;
    std::optional<std::vector<Message>> parsed;
};

// Names each case in gtest output.
void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

class ChatTapParse : public ::testing::TestWithParam<TapCase> {};

TEST_P(ChatTapParse, ReadsTheBody) { EXPECT_EQ(ChatTap::parse(GetParam().body), GetParam().parsed); }

const std::vector<Message> noMessages;

// An ordinary message loses its amount, and a message left with no author, text or amount is
// dropped. A field of the wrong type reads as empty. Any nonzero number or true marks a Super
// Chat, but the string "1" does not.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ChatTapParse,
    ::testing::Values(
        // Not a tap message at all: it goes to the next reader.
        TapCase{"APaintReport", Json("chat:painted"), std::nullopt}, TapCase{"ANumber", Json(12), std::nullopt},
        TapCase{"ThePrefixWithoutItsColon", Json("chat:msgs[]"), std::nullopt},
        // A tap message with nothing usable.
        TapCase{"AnEmptyList", Json(tapBody("[]")), noMessages}, TapCase{"AnObject", Json(tapBody("{}")), noMessages},
        TapCase{"NoJSON", Json(tapBody("hello")), noMessages}, TapCase{"ABareValue", Json(tapBody("5")), noMessages},
        TapCase{"ElementsThatAreNoObjects", Json(tapBody(R"([1,"a",null,[]])")), noMessages},
        TapCase{"AnOrdinaryMessage", Json(tapBody(R"([{"a":"  Mira  ","t":"hello\n\n   there","s":0,"m":"€5"}])")),
                std::vector<Message>{{"Mira", "hello there", false, ""}}},
        TapCase{"ASuperChatWithAnAmountOnly", Json(tapBody(R"([{"a":"","t":"","s":1,"m":" €5.00 "}])")),
                std::vector<Message>{{"", "", true, "€5.00"}}},
        TapCase{"AnOrdinaryMessageWithAnAmountOnly", Json(tapBody(R"([{"a":"","t":"","s":0,"m":"€5.00"}])")),
                noMessages},
        TapCase{"FieldsOfTheWrongType", Json(tapBody(R"([{"a":42,"t":"word","s":"1","m":"€5"}])")),
                std::vector<Message>{{"", "word", false, ""}}},
        TapCase{"ASuperChatFlagAsABoolean", Json(tapBody(R"([{"a":"x","s":true,"m":"$1"},{"a":"y","s":2.5}])")),
                std::vector<Message>{{"x", "", true, "$1"}, {"y", "", true, ""}}}),
    [](const ::testing::TestParamInfo<TapCase>& tapCase) { return std::string(tapCase.param.name); });

TEST(ChatTap, ABatchKeepsItsLast20InOrder) {
    std::string json = "[";
    // Builds 25 messages, n0 to n24. Keeping the last 20 leaves n5 to n24, still in order.
    for (int i = 0; i < 25; ++i)
        json += (i ? "," : "") + std::string(R"({"a":"n)") + std::to_string(i) + R"(","t":"t"})";
    const auto parsed = ChatTap::parse(Json(tapBody(json + "]")));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), ChatTap::maxBatch);
    EXPECT_EQ(parsed->front().author, "n5");
    EXPECT_EQ(parsed->back().author, "n24");
}

TEST(ChatTap, ABodyLongerThanTheLimitIsNotRead) {
    const std::string valid = tapBody(R"([{"a":"Mira","t":")");
    const std::string end = R"("}])";
    // Builds a valid body of exactly the given length by padding the text with x.
    const auto bodyOf = [&](std::size_t characters) {
        return valid + std::string(characters - valid.size() - end.size(), 'x') + end;
    };
    EXPECT_EQ(ChatTap::parse(Json(bodyOf(ChatTap::maxBodyCharacters)))->size(), 1u);
    // One character over the limit yields an empty list rather than nullopt, because the body is
    // still a tap message.
    EXPECT_EQ(ChatTap::parse(Json(bodyOf(ChatTap::maxBodyCharacters + 1))), noMessages);
    // Counted in characters, not bytes: 40,000 two-byte letters are read.
    std::string wide = valid;
    for (int i = 0; i < 40000; ++i) wide += "é";
    EXPECT_EQ(ChatTap::parse(Json(wide + end))->size(), 1u);
}

struct CleanCase {
    const char* raw;
    std::size_t limit;
    const char* clean;
};

TEST(ChatTap, SanitizeCleansAndCutsEveryField) {
    const std::string fortyOne(41, 'a');
    const std::string forty(40, 'b');
    const std::string cut = std::string(39, 'a') + "…";
    // Limits count visible characters, so a family joined by zero-width joiners counts as one. A
    // cut keeps limit − 1 characters and adds the ellipsis, so 41 a's at 40 become 39 a's and "…".
    // A limit of 0, or only spaces and no-break spaces, gives an empty string.
    const CleanCase cases[] = {
        {"  two\t\twords \n", 40, "two words"},
        {"line\u2028break\u2029end", 40, "line break end"},
        {"no\u200Bspace\u00ADhere", 40, "nospacehere"},
        {"bell\x07 and \x1B"
         "escape",
         40, "bell and escape"},
        {"\xEE\x80\x80private", 40, "private"},
        // A family emoji joined by zero-width joiners stays one character.
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 hi", 2, "\U0001F468\u200D\U0001F469\u200D\U0001F467…"},
        {fortyOne.c_str(), 40, cut.c_str()},
        {forty.c_str(), 40, forty.c_str()},
        {"anything", 0, ""},
        {" \u00A0 ", 5, ""},
    };
    for (const CleanCase& c : cases) EXPECT_EQ(ChatTap::sanitize(c.raw, c.limit), c.clean) << c.raw;
}

}  // namespace
}  // namespace telvane

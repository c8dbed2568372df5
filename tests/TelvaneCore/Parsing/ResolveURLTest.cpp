/*
 * Tests parseResolveURL and parseResolveURLVideoId against hand-written and recorded resolve
 * answers, and the equality of ResolveOutcome. The cases show three outcomes. A valid
 * watchEndpoint videoId gives watch. Otherwise a browseEndpoint id in the UC channel shape gives
 * channel. Anything else, including empty text, an array root or a missing endpoint, gives
 * unusable.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using Outcome = InnertubeParser::ResolveOutcome;

// The 21-character watch id is rejected, so the browse id in the same endpoint is used instead.
TEST(ResolveURLTest, Cases) {
    struct Case {
        const char* name;
        std::string body;
        Outcome expected;
    } cases[] = {
        {"watch", R"({"endpoint":{"watchEndpoint":{"videoId":"abcdefghijk"}}})", Outcome::watch("abcdefghijk")},
        {"bad watch id lets the channel through",
         R"({"endpoint":{"watchEndpoint":{"videoId":"abcdefghijklmnopqrstu"},"browseEndpoint":{"browseId":"UCwWhs_6x42TyRM4Wstoq8HA"}}})",
         Outcome::channel("UCwWhs_6x42TyRM4Wstoq8HA")},
        {"browse id of another shape", R"({"endpoint":{"browseEndpoint":{"browseId":"FEwhat_to_watch"}}})",
         Outcome::unusable()},
        {"empty", "", Outcome::unusable()},
        {"array", "[]", Outcome::unusable()},
        {"no endpoint", R"({"responseContext":{}})", Outcome::unusable()},
        {"handle", test::fixtureBody("resolve_url/np_resolve_url_handle_@TheDailyShow_2026-01.mock.json"),
         Outcome::channel("UCwWhs_6x42TyRM4Wstoq8HA")},
        {"c path", test::fixtureBody("resolve_url/np_resolve_url_c-path_JeffGeerling_2026-05.mock.json"),
         Outcome::channel("UCR-DXc1voovS8nhAvccRZhg")},
        {"404", test::fixtureBody("resolve_url/np_resolve_url_unknown-handle_404_2026-01.mock.json"),
         Outcome::unusable()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InnertubeParser::parseResolveURL(c.body), c.expected) << c.name;
        // The two entry points must agree: a video id is returned exactly when the outcome kind is
        // watch.
        const auto id = InnertubeParser::parseResolveURLVideoId(c.body);
        EXPECT_EQ(id.has_value(), c.expected.kind == Outcome::Kind::watch) << c.name;
    }
}

// Outcomes compare both their kind and their id.
TEST(ResolveURLTest, Equality) {
    EXPECT_EQ(Outcome::watch("abcdefghijk"), Outcome::watch("abcdefghijk"));
    EXPECT_NE(Outcome::watch("abcdefghijk"), Outcome::watch("abcdefghijl"));
    EXPECT_EQ(Outcome::unusable(), Outcome::unusable());
    EXPECT_NE(Outcome::unusable(), Outcome::channel("UCwWhs_6x42TyRM4Wstoq8HA"));
}

}  // namespace
}  // namespace telvane

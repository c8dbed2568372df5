/*
 * Checks that UnreadableAnswer::ofJSON and ofPage return none for answers the site itself gave and
 * a Kind for anything else, using recorded fixtures, the shared list of unreadable answers from
 * the test support and inline strings. It also checks that note() records the reason in a
 * RequestFailureLog and that error() describes it the same way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Catalog/UnreadableAnswer.h"
#include "TestSupport.h"
#include "UnreadableSite.h"

using namespace telvane;
using Kind = UnreadableAnswer::Kind;

namespace {

struct UnreadableCase {
    std::string name;
    std::string bytes;
    std::optional<Kind> expected;  // none: the site's own answer
};

std::string recordedPage(const std::string& relative) { return test::readFile(test::fixture(relative)); }

// What a page request makes of bytes: text, with ill-formed UTF-8 replaced.
std::string asPageText(const std::string& bytes) { return CatalogTransport::decodedUTF8(bytes); }

// Picks an entry of the test support's list by index; at() throws for an index past its end.
const test::UnreadableAnswer& hostileAnswer(std::size_t i) { return test::unreadableAnswers().at(i); }

}  // namespace

// The site's recorded answers are its own; what came instead is named.
TEST(UnreadableAnswer, InternalAPIAnswers) {
    const std::vector<UnreadableCase> cases = {
        {"a player answer", test::mockBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json"),
         std::nullopt},
        {"a resolve answer of an unknown handle",
         test::mockBody("resolve_url/np_resolve_url_unknown-handle_404_2026-01.mock.json"), std::nullopt},
        {"a channel tab", test::mockBody("browse/np_browse_terminated-channel_alert_2026-01.mock.json"), std::nullopt},
        {"JSON the readers know nothing of", R"({"something":["else"]})", std::nullopt},
        {"a captive portal's page", hostileAnswer(0).body, Kind::htmlPage},
        {"gzip bytes", hostileAnswer(1).body, Kind::compressed},
        {"JSON nested 100,000 deep", hostileAnswer(2).body, Kind::tooDeep},
        {"nesting deep only inside a string", R"({"a":")" + std::string(1000, '[') + R"("})", std::nullopt},
        {"JSON cut short", R"({"endpoint":{"watchEndpoint")", Kind::other},
        {"nothing", "", Kind::other},
        {"plain words", "Service Unavailable", Kind::other},
    };
    for (const auto& c : cases) {
        const auto found = UnreadableAnswer::ofJSON(c.bytes);
        EXPECT_EQ(found ? std::optional(found->kind) : std::nullopt, c.expected) << c.name;
    }
}

TEST(UnreadableAnswer, Pages) {
    const std::string deepData =
        "<html><script>var ytInitialData = {\"a\":" + test::nestedJSON(2000) + "};</script></html>";
    const std::vector<UnreadableCase> cases = {
        {"a channel's streams page", recordedPage("html/pt_channel-page_streams-tab_@MLB_2023-03.html"), std::nullopt},
        {"a watch page", recordedPage("html/pt_watch-page_video_WXxV9g7lsFE_2021-08.html"), std::nullopt},
        {"a page whose data holds nothing", "<html><script>var ytInitialData = {};</script></html>", std::nullopt},
        {"a captive portal's page", hostileAnswer(0).body, Kind::htmlPage},
        {"gzip bytes read as text", asPageText(hostileAnswer(1).body), Kind::compressed},
        {"JSON nested 100,000 deep", hostileAnswer(2).body, Kind::tooDeep},
        {"a page whose data is nested too deep", deepData, Kind::tooDeep},
        {"a page whose data is cut short", "<html><script>var ytInitialData = {\"a\":[1,};</script>", Kind::other},
    };
    for (const auto& c : cases) {
        const auto found = UnreadableAnswer::ofPage(c.bytes);
        EXPECT_EQ(found ? std::optional(found->kind) : std::nullopt, c.expected) << c.name;
    }
}

// The reason goes to the log of the thread's requests, as a failed request's does.
TEST(UnreadableAnswer, IsNotedAsTheRequestsFailure) {
    // The log is in scope while note() runs, and one noted answer must yield exactly one failure,
    // described by its kind's text.
    RequestFailureLog log;
    UnreadableAnswer{Kind::compressed}.note();
    ASSERT_EQ(log.failures().size(), 1u);
    EXPECT_EQ(describe(log.failures().front()), "compressed bytes that were never unpacked");
    // error() gives the same description for a kind without noting anything.
    EXPECT_EQ(describe(UnreadableAnswer{Kind::htmlPage}.error()), "an HTML page without the site's data");
}

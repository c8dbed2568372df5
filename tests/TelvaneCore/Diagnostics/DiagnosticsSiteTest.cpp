// The run over the real site client, pointed at a stand-in site on the loopback.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DiagnosticsFakeCatalog.h"
#include "LoopbackSite.h"
#include "TelvaneCore/Diagnostics/Diagnostics.h"

namespace telvane {
namespace {

using State = DiagnosticCheck::State;

// The fixed clock handed to the catalog and to run, so the feed's and quota's time sums do not
// depend on when the test runs.
const Date kNow = fromCivilUTC(2026, 12, 12, 12, 0, 0);

// A loopback HTTP server that answers the four endpoints the site client calls.
struct StandIn {
    // With answers false, every route replies 404 "not found", which the rows show as HTTP 404.
    explicit StandIn(bool answers) {
        // reply returns a handler that captures status, body and type by value, so each route owns
        // its own copy.
        const auto reply = [answers](int status, std::string body, const char* type) {
            return [=](const httplib::Request&, httplib::Response& res) {
                res.status = answers ? status : 404;
                res.set_content(answers ? body : "not found", type);
            };
        };
        // Three feed entries give the "3 entries" row.
        site.server().Get("/feeds/videos.xml", reply(200, test::feedXML(3), "application/atom+xml"));
        site.server().Post("/youtubei/v1/navigation/resolve_url",
                           reply(200, R"({"endpoint":{"browseEndpoint":{"browseId":"UCabcdefghijklmnopqrstuv"}}})",
                                 "application/json"));
        // The player always reports LOGIN_REQUIRED, which gives the bot-wall warning rather than a
        // failure.
        site.server().Post("/youtubei/v1/player",
                           reply(200, R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})", "application/json"));
        // An empty JSON object from browse yields no live rows, so the live tab fails even when
        // everything else answers.
        site.server().Post("/youtubei/v1/browse", reply(200, "{}", "application/json"));
        site.start();
    }

    // The web, image and data API origins all point at the loopback server, so every request,
    // including the URL inside the resolve body, names it. The clock always returns kNow.
    YouTubeCatalog catalog() const {
        SiteOrigins origins;
        origins.web = site.origin();
        origins.image = site.origin();
        origins.dataAPI = site.origin();
        return YouTubeCatalog(std::nullopt, std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 4}), true,
                              nullptr, nullptr, origins, [] { return kNow; });
    }

    // Filters the server's recorded requests by exact path, which ignores the query string.
    std::vector<test::ReceivedRequest> requests(const std::string& path) const {
        std::vector<test::ReceivedRequest> out;
        for (const auto& r : site.requests()) {
            if (r.path == path) out.push_back(r);
        }
        return out;
    }

    test::LoopbackSite site;
};

std::vector<DiagnosticCheck> channelRows(const StandIn& standIn, std::optional<std::string> videoId) {
    // No quota object and no API key: only the channel rows matter here.
    const Diagnostics diagnostics(standIn.catalog(), nullptr, false);
    auto rows = diagnostics.run(test::probeChannel(), true, PathFacts{.online = true}, videoId, kNow);
    // run returns six rows. Keeping the first four drops the quota and network rows.
    rows.resize(4);
    return rows;
}

TEST(DiagnosticsSite, AsksTheSiteClientsOwnOrigin) {
    StandIn standIn(true);
    const auto rows = channelRows(standIn, "givenVideo1");
    const std::vector<DiagnosticCheck> expected{
        {"rss", "Uploads feed", State::ok, "3 entries"},
        {"streamsTab", "Live tab", State::fail, "no rows or unreachable"},
        {"player", "Player payload", State::warn, "bot wall (LOGIN_REQUIRED) — live tab fallback in use"},
        {"resolve", "Vanity resolve", State::ok, "answers (channel)"},
    };
    EXPECT_EQ(rows, expected);

    const auto feeds = standIn.requests("/feeds/videos.xml");
    ASSERT_EQ(feeds.size(), 1u);
    // The feed is asked by channel_id with the probe id.
    EXPECT_EQ(feeds[0].query, "channel_id=" + test::kProbeId);

    const auto resolves = standIn.requests("/youtubei/v1/navigation/resolve_url");
    ASSERT_EQ(resolves.size(), 1u);
    const auto body = nlohmann::json::parse(resolves[0].body);
    // The resolve URL is built on the web origin, so it names the loopback origin with the
    // handle's /live page.
    EXPECT_EQ(body["url"], standIn.site.origin() + "/@somechan/live");
    EXPECT_EQ(body["context"]["client"]["clientName"], "WEB");

    const auto players = standIn.requests("/youtubei/v1/player");
    ASSERT_EQ(players.size(), 1u);
    // The given video id is the one sent to the player.
    EXPECT_EQ(nlohmann::json::parse(players[0].body)["videoId"], "givenVideo1");
}

TEST(DiagnosticsSite, RefusedRequestsShowTheStatus) {
    StandIn standIn(false);
    // No video id is given and the live tab yields nothing, so the player row has nothing to ask.
    const auto rows = channelRows(standIn, std::nullopt);
    const std::vector<DiagnosticCheck> expected{
        {"rss", "Uploads feed", State::fail, "HTTP 404"},
        {"streamsTab", "Live tab", State::fail, "no rows or unreachable"},
        {"player", "Player payload", State::warn, "nothing to ask about"},
        {"resolve", "Vanity resolve", State::fail, "HTTP 404"},
    };
    EXPECT_EQ(rows, expected);
    // That is why no player request reaches the server.
    EXPECT_TRUE(standIn.requests("/youtubei/v1/player").empty());
}

}  // namespace
}  // namespace telvane

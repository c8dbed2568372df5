/*
 * Tests the bounded feed download against loopback HTTP servers. Every fetch must make exactly one
 * request and yield a body only for status 200 within bodyCap. A redirect is followed only to the
 * same host and port. The last test connects the fetch to PromoRefresher through a closure that
 * maps the real feed address onto the loopback origin.
 */
#include <gtest/gtest.h>

#include "LoopbackSite.h"
#include "TelvaneCore/Promo/PromoFeedFetch.h"
#include "TelvaneCore/Promo/PromoRefresher.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::LoopbackSite;
using telvane::test::TempDir;

namespace {

// The status and body that one case's server returns.
struct Answer {
    int status;
    std::string body;
};

}  // namespace

TEST(PromoFeedFetch, AcceptsOnlyAStatus200BodyWithinTheCap) {
    struct Case {
        const char* label;
        Answer answer;
        bool ok;
    };
    // Only a 200 up to exactly bodyCap bytes passes. One byte more fails, and so do 304, 404 and
    // 500.
    const Case cases[] = {
        {"feed", {200, R"({"version":1,"items":[]})"}, true},
        {"exactly the cap", {200, std::string(PromoFeedFetch::bodyCap, 'x')}, true},
        {"one byte over", {200, std::string(PromoFeedFetch::bodyCap + 1, 'x')}, false},
        {"far over", {200, std::string(300000, 'x')}, false},
        {"not modified", {304, ""}, false},
        {"not found", {404, "missing"}, false},
        {"server error", {500, "oops"}, false},
    };
    for (const auto& c : cases) {
        LoopbackSite site;
        site.server().Get("/promos.json", [&](const httplib::Request&, httplib::Response& res) {
            res.status = c.answer.status;
            // Content is set only when there is a body, so the 304 case answers with no content at
            // all.
            if (!c.answer.body.empty()) res.set_content(c.answer.body, "application/json");
        });
        site.start();
        const auto body = PromoFeedFetch::fetch(site.origin() + "/promos.json");
        EXPECT_EQ(body.has_value(), c.ok) << c.label;
        if (c.ok && body) {
            EXPECT_EQ(*body, c.answer.body) << c.label;
        }
        // Each case has its own server, so the count shows that a fetch never retries.
        EXPECT_EQ(site.requestCount(), 1u) << c.label;
        site.stop();
    }
}

// A redirect stays on the feed's own host: another host, even the same
// server under another name or another port of the same address, is refused
// and never asked.
TEST(PromoFeedFetch, ARedirectLeavesNeitherTheHostNorThePort) {
    const std::string feed = R"({"version":1,"items":[]})";
    LoopbackSite elsewhere;
    elsewhere.server().Get(
        ".*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(feed, "application/json"); });
    elsewhere.start();
    LoopbackSite site;
    // Builds a handler that redirects every request to the given location.
    const auto to = [](std::string location) {
        return [location](const httplib::Request&, httplib::Response& res) { res.set_redirect(location); };
    };
    site.server().Get("/to-self", to("/promos.json"));
    site.server().Get("/to-another-port", to(elsewhere.origin() + "/promos.json"));
    // Names the same server as localhost on the same port, so only the host text differs from the
    // origin.
    site.server().Get("/to-another-name", [&site](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://localhost:" + std::to_string(site.port()) + "/promos.json");
    });
    site.server().Get("/promos.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(feed, "application/json");
    });
    site.start();

    EXPECT_EQ(PromoFeedFetch::fetch(site.origin() + "/to-self"), feed);
    for (const char* path : {"/to-another-port", "/to-another-name"}) {
        const auto body = PromoFeedFetch::fetch(site.origin() + path);
        EXPECT_FALSE(body.has_value()) << path;
    }
    // Nothing may reach the second server, even though the redirect pointed at it.
    EXPECT_EQ(elsewhere.requestCount(), 0u);
    std::vector<std::string> hosts;
    for (const auto& r : site.requests())
        if (r.path == "/promos.json") hosts.push_back(r.header("host"));
    // Only the same-host redirect reached the feed path, and it kept the numeric host and port.
    EXPECT_EQ(hosts, std::vector<std::string>{"127.0.0.1:" + std::to_string(site.port())});
}

TEST(PromoFeedFetch, NoServerIsAFailure) {
    // The site is started and then stopped so that the origin names a port with nothing listening.
    std::string origin;
    {
        LoopbackSite site;
        site.start();
        origin = site.origin();
        site.stop();
    }
    EXPECT_FALSE(PromoFeedFetch::fetch(origin + "/promos.json"));
}

TEST(PromoFeedFetch, FeedsTheRefresherFromTheSite) {
    LoopbackSite site;
    site.server().Get("/promos.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"version":1,"items":[{"id":"desk","name":"Desk","url":"https://shop.telvane.app/desk"}]})",
                        "application/json");
    });
    site.start();
    TempDir dir;
    const std::string origin = site.origin();
    // The clock is fixed at Date{1000}, and the store lives in an empty temporary directory. The
    // fetch closure keeps the address's path from /promos.json on and sends it to the loopback
    // server.
    PromoRefresher refresher(
        PromoStore(StateDirectory{dir.path()}), [] { return Date{1000}; },
        [origin](const std::string& url) {
            // The real address's path, on the loopback server.
            return PromoFeedFetch::fetch(origin + url.substr(url.find("/promos.json")));
        });
    const auto items = refresher.refreshIfDue();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->at(0).id, "desk");
    EXPECT_EQ(site.requests().at(0).path, "/promos.json");
    site.stop();
}

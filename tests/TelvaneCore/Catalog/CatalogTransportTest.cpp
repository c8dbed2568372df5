#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <stop_token>
#include <thread>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Site/YouTubePins.h"

using namespace telvane;
using namespace std::chrono_literals;
using telvane::test::LoopbackSite;
using telvane::test::RawLoopbackServer;

namespace {

constexpr std::size_t limit = CatalogTransport::maxResponseBytes;

CatalogTransport transportFor(const std::string& origin, URLSessionConfiguration configuration = {0.5, 2.0, 4}) {
    SiteOrigins origins;
    origins.web = origin;
    origins.dataAPI = origin;
    return CatalogTransport(origins, std::make_shared<URLSession>(configuration));
}

std::string networkText(const RequestResult<std::string>& result) {
    if (result || !result.error().telvane()) return "<not a network error>";
    EXPECT_EQ(result.error().telvane()->kind, TelvaneError::Kind::network);
    return result.error().telvane()->text;
}

// A body of `size` bytes sent without a declared length.
void serveUndeclared(httplib::Response& res, std::size_t size) {
    res.set_chunked_content_provider("text/plain",
                                     [size, sent = std::size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                         if (sent >= size) {
                                             sink.done();
                                             return true;
                                         }
                                         const std::string chunk(std::min<std::size_t>(65536, size - sent), 'z');
                                         sent += chunk.size();
                                         return sink.write(chunk.data(), chunk.size());
                                     });
}

}  // namespace

TEST(CatalogTransport, InnertubeClientsAndEndpoints) {
    EXPECT_EQ(InnertubeClient::web(),
              (Json{{"clientName", "WEB"}, {"clientVersion", "2.20260921.01.00"}, {"hl", "en"}}));
    EXPECT_EQ(InnertubeClient::webUS(),
              (Json{{"clientName", "WEB"}, {"clientVersion", "2.20260921.01.00"}, {"hl", "en"}, {"gl", "US"}}));
    EXPECT_EQ(InnertubeClient::body(InnertubeClient::web()), (Json{{"context", {{"client", InnertubeClient::web()}}}}));

    // Built once: every thread sees the same object.
    std::set<const Json*> seen;
    std::mutex mutex;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            const Json* p = &InnertubeClient::webUS();
            std::lock_guard lock(mutex);
            seen.insert(p);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(seen.size(), 1u);

    const CatalogTransport transport(SiteOrigins::standard());
    EXPECT_EQ(transport.siteURL(InnertubeEndpoint::browse),
              "https://www.youtube.com/youtubei/v1/browse?prettyPrint=false");
    EXPECT_EQ(transport.siteURL(InnertubeEndpoint::resolveURL),
              "https://www.youtube.com/youtubei/v1/navigation/resolve_url");
    EXPECT_EQ(transport.siteURL(InnertubeEndpoint::player), "https://www.youtube.com/youtubei/v1/player");
    EXPECT_EQ(transport.siteURL(InnertubeEndpoint::next), "https://www.youtube.com/youtubei/v1/next?prettyPrint=false");
    EXPECT_EQ(transport.siteURL(InnertubeEndpoint::search),
              "https://www.youtube.com/youtubei/v1/search?prettyPrint=false");
    EXPECT_EQ(transport.siteURL(InnertubeEndpoint::updatedMetadata),
              "https://www.youtube.com/youtubei/v1/updated_metadata?prettyPrint=false");
}

TEST(CatalogTransport, PictureAddressesStayAtTheStandInSite) {
    const std::string avatar = "https://yt3.googleusercontent.com/ytc/abc=s176-c-k";
    EXPECT_EQ(CatalogTransport().mediaURL(avatar), avatar);
    const CatalogTransport local(*SiteOrigins::loopback("http://127.0.0.1:8123"));
    EXPECT_EQ(local.mediaURL(avatar), "http://127.0.0.1:8123/ytc/abc=s176-c-k");
    EXPECT_EQ(local.mediaURL("https://i.ytimg.com"), "http://127.0.0.1:8123/");
    EXPECT_EQ(local.mediaURL("//yt3.ggpht.com/x.jpg"), "http://127.0.0.1:8123/x.jpg");
}

TEST(CatalogTransport, SendsExactlyTheHeadersOfEachKind) {
    LoopbackSite site;
    site.server().Post("/youtubei/v1/player", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    site.server().Get("/page",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
    site.start();
    const auto transport = transportFor(site.origin());

    Json body = InnertubeClient::body(InnertubeClient::web());
    body["videoId"] = "abcdefghijk";
    ASSERT_TRUE(transport.postJSON(transport.siteURL(InnertubeEndpoint::player), body));
    ASSERT_TRUE(transport.get(site.origin() + "/page", 20));

    const auto received = site.requests();
    ASSERT_EQ(received.size(), 2u);
    const auto& post = received[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(Json::parse(post.body), body);
    EXPECT_EQ(post.body, body.dump());  // compact

    const auto& get = received[1];
    EXPECT_EQ(get.method, "GET");

    const std::string userAgent(YouTubePins::userAgent);
    std::multimap<std::string, std::string> postHeaders = post.headers;
    std::multimap<std::string, std::string> getHeaders = get.headers;
    // What libcurl adds on its own: the host and the body's length.
    for (auto* headers : {&postHeaders, &getHeaders}) {
        headers->erase("host");
        headers->erase("content-length");
        headers->erase("remote_addr");  // cpp-httplib's own bookkeeping
        headers->erase("remote_port");
        headers->erase("local_addr");
        headers->erase("local_port");
    }
    EXPECT_EQ(postHeaders, (std::multimap<std::string, std::string>{
                               {"content-type", "application/json"},
                               {"origin", site.origin()},
                               {"user-agent", userAgent},
                           }));
    EXPECT_EQ(getHeaders, (std::multimap<std::string, std::string>{
                              {"accept-language", "en-US,en;q=0.9"},
                              {"cookie", "CONSENT=YES+; SOCS=CAI"},
                              {"referer", site.origin() + "/"},
                              {"user-agent", userAgent},
                          }));
}

TEST(CatalogTransport, BuildsRequestsWithTheirTimeOuts) {
    const CatalogTransport transport(SiteOrigins::standard());
    auto post = transport.jsonRequest("https://www.youtube.com/youtubei/v1/player", Json{{"a", 1}});
    ASSERT_TRUE(post);
    EXPECT_EQ(post->method, "POST");
    EXPECT_EQ(post->timeoutSeconds, 20);
    EXPECT_EQ(post->body, R"({"a":1})");
    const auto get = transport.pageRequest("https://www.youtube.com/@x/live", 10);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.timeoutSeconds, 10);
    EXPECT_TRUE(get.body.empty());
}

TEST(CatalogTransport, UnencodableBodiesAreNeverSent) {
    LoopbackSite site;
    site.start();
    const auto transport = transportFor(site.origin());
    const Json cases[] = {
        Json{{"n", std::numeric_limits<double>::quiet_NaN()}},
        Json{{"n", Json::array({1, std::numeric_limits<double>::infinity()})}},
        Json{{"s", std::string("bad \xff byte")}},
        Json::array({1, 2}),
        Json("a string"),
    };
    for (const auto& body : cases) {
        EXPECT_FALSE(transport.jsonRequest(site.origin() + "/x", body));
        EXPECT_EQ(networkText(transport.postJSON(site.origin() + "/x", body)), "unencodable request body");
    }
    EXPECT_EQ(site.requestCount(), 0u);
}

TEST(CatalogTransport, StatusOutsideSuccessIsANetworkError) {
    const std::string quotaBody =
        R"({"error":{"code":403,"message":"The request cannot be completed because you have exceeded your quota.","errors":[{"reason":"quotaExceeded"}]}})";
    struct Case {
        int status;
        std::string body;
        std::string postText;
        std::string getText;
    };
    const Case cases[] = {
        {304, "", "HTTP 304", "HTTP 304"},
        {429, R"({"error":{"message":"slow down"}})", "HTTP 429", "HTTP 429 slow down"},
        {500, "<html>oops</html>", "HTTP 500", "HTTP 500"},
        {403, quotaBody, "HTTP 403",
         "HTTP 403 quotaExceeded: The request cannot be completed because you have exceeded your quota."},
        {404, "", "HTTP 404", "HTTP 404"},
        {302, "", "HTTP 302", "HTTP 302"},  // a redirect without a place to go
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        LoopbackSite site;
        auto answer = [&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            if (!c.body.empty()) res.set_content(c.body, "application/json");
        };
        site.server().Get("/x", answer);
        site.server().Post("/x", answer);
        site.start();
        // A transport each: a 429 holds the host for the transport that met it.
        EXPECT_EQ(networkText(transportFor(site.origin()).postJSON(site.origin() + "/x", Json::object())), c.postText);
        EXPECT_EQ(networkText(transportFor(site.origin()).get(site.origin() + "/x", 20)), c.getText);
    }
}

TEST(CatalogTransport, SizeGuard) {
    LoopbackSite site;
    site.server().Get("/declared", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(5000000, "text/plain", [](size_t, size_t length, httplib::DataSink& sink) {
            const std::string chunk(std::min<size_t>(length, 65536), 'x');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    site.server().Get("/declared-exact", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(limit, 'e'), "text/plain");
    });
    site.server().Get("/undeclared-exact",
                      [](const httplib::Request&, httplib::Response& res) { serveUndeclared(res, limit); });
    site.server().Get("/undeclared-over",
                      [](const httplib::Request&, httplib::Response& res) { serveUndeclared(res, limit + 1); });
    site.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            static const std::string chunk(65536, 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    site.start();
    // Megabytes through a sanitized server on a busy machine: the waits of a
    // real session, so that only the size decides.
    const auto transport = transportFor(site.origin(), URLSessionConfiguration{});

    EXPECT_EQ(networkText(transport.get(site.origin() + "/declared", 20)), "response too large (declared)");
    EXPECT_EQ(networkText(transport.postJSON(site.origin() + "/declared", Json::object())), "HTTP 404");
    EXPECT_EQ(networkText(transport.get(site.origin() + "/undeclared-over", 20)), "response too large (4194305 bytes)");

    const auto endless = networkText(transport.get(site.origin() + "/endless", 20));
    EXPECT_TRUE(endless.starts_with("response too large (")) << endless;
    EXPECT_TRUE(endless.ends_with(" bytes)")) << endless;
    EXPECT_GT(std::stoull(endless.substr(20)), limit);

    for (const char* path : {"/declared-exact", "/undeclared-exact"}) {
        SCOPED_TRACE(path);
        auto body = transport.get(site.origin() + path, 20);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->size(), limit);
    }
}

TEST(CatalogTransport, CheckResponseSize) {
    struct Case {
        std::optional<std::int64_t> declared;
        std::size_t bodySize;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {std::nullopt, limit, std::nullopt},
        {static_cast<std::int64_t>(limit), limit, std::nullopt},
        {static_cast<std::int64_t>(limit) + 1, 0, "response too large (declared)"},
        {5000000, 10, "response too large (declared)"},
        {std::nullopt, limit + 1, "response too large (4194305 bytes)"},
        {10, limit + 1, "response too large (4194305 bytes)"},
    };
    for (const auto& c : cases) {
        URLSession::Response response;
        response.statusCode = 200;
        response.declaredLength = c.declared;
        response.body.assign(c.bodySize, 'b');
        const auto error = CatalogTransport::checkResponseSize(response);
        EXPECT_EQ(error.has_value(), c.text.has_value());
        if (error && c.text) {
            EXPECT_EQ(error->text, *c.text);
        }
    }
}

TEST(CatalogTransport, GetTextReplacesInvalidBytes) {
    LoopbackSite site;
    site.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string("caf\xc3\xa9 \xff\xfe end \xe2\x82"), "text/html");
    });
    site.start();
    const auto transport = transportFor(site.origin());
    auto page = transport.getText(site.origin() + "/page");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->starts_with("caf\xc3\xa9 \xef\xbf\xbd"));
    EXPECT_TRUE(page->find(" end \xef\xbf\xbd") != std::string::npos);
    EXPECT_EQ(CatalogTransport::decodedUTF8("plain"), "plain");
}

TEST(CatalogTransport, TheContentTypeIsTheParsersConcern) {
    LoopbackSite site;
    site.server().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"items":[]})", "image/png");
    });
    site.start();
    auto body = transportFor(site.origin()).get(site.origin() + "/feed", 20);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, R"({"items":[]})");
}

TEST(CatalogTransport, NoAnswerIsAURLLoadingErrorNotATelvaneError) {
    LoopbackSite site;
    auto silent = [&](const httplib::Request&, httplib::Response& res) {
        site.pause(30s);
        res.set_content("late", "text/plain");
    };
    site.server().Get("/silent", silent);
    site.server().Post("/silent", silent);
    site.start();
    RawLoopbackServer reset([](RawLoopbackServer&, int fd) { RawLoopbackServer::reset(fd); });
    RawLoopbackServer truncated([](RawLoopbackServer&, int fd) {
        RawLoopbackServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nshort");
    });

    const auto quickTransport = transportFor(site.origin(), {0.2, 1.0, 4});
    auto timedOut = quickTransport.get(site.origin() + "/silent", 20);
    ASSERT_FALSE(timedOut);
    ASSERT_TRUE(timedOut.error().isURLLoading());
    EXPECT_EQ(timedOut.error().urlLoading()->code, URLLoadingError::Code::timedOut);

    const auto patientTransport = transportFor(site.origin(), {30, 60, 4});
    std::stop_source stop;
    std::thread canceller([&] {
        while (site.requestCount() < 2) std::this_thread::sleep_for(1ms);  // the POST has arrived
        stop.request_stop();
    });
    auto cancelled = patientTransport.postJSON(site.origin() + "/silent", Json::object(), stop.get_token());
    canceller.join();
    ASSERT_FALSE(cancelled);
    ASSERT_TRUE(cancelled.error().isURLLoading());
    EXPECT_EQ(cancelled.error().urlLoading()->code, URLLoadingError::Code::cancelled);

    for (const auto* server : {&reset, &truncated}) {
        auto failed = quickTransport.getText(server->origin() + "/x");
        ASSERT_FALSE(failed);
        EXPECT_TRUE(failed.error().isURLLoading());
    }
}

TEST(CatalogTransport, ErrorSummary) {
    const std::string key = "AIzaSyA1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q";
    struct Case {
        std::string name;
        std::string body;
        std::string summary;
    };
    std::string padded = R"({"error":{"message":"x"},"pad":")";
    padded += std::string(64000 - padded.size() - 2, 'p') + "\"}";
    std::string justUnder = R"({"error":{"message":"x"},"pad":")";
    justUnder += std::string(63999 - justUnder.size() - 2, 'p') + "\"}";
    const Case cases[] = {
        {"empty", "", ""},
        {"not JSON", "<html>", ""},
        {"an array", "[1,2]", ""},
        {"no error object", R"({"message":"x"})", ""},
        {"error not an object", R"({"error":"x"})", ""},
        {"only a message", R"({"error":{"message":"x"}})", " x"},
        {"reason and message", R"({"error":{"message":"m","errors":[{"reason":"r"}]}})", " r: m"},
        {"only a reason", R"({"error":{"errors":[{"reason":"keyInvalid"}]}})", " keyInvalid"},
        {"empty parts left out", R"({"error":{"message":"","errors":[{"reason":""}]}})", ""},
        {"reason not a text", R"({"error":{"message":"m","errors":[{"reason":7}]}})", " m"},
        {"first error not an object", R"({"error":{"message":"m","errors":["r"]}})", " m"},
        {"64000 bytes", padded, ""},
        {"63999 bytes", justUnder, " x"},
        {"a key in the message", R"({"error":{"message":"API key )" + key + R"( not valid"}})",
         " API key AIza\u2026 not valid"},
        {"too short to be a key", R"({"error":{"message":"AIza123456789"}})", " AIza123456789"},
        {"ten characters after the prefix", R"({"error":{"message":"AIza1234567890!"}})", " AIza\u2026!"},
        {"the message cut at 200 characters",
         R"({"error":{"message":")" + std::string(150, 'a') + std::string(100, 'b') + R"("}})",
         " " + std::string(150, 'a') + std::string(50, 'b')},
        {"a cut counts characters, not bytes", R"({"error":{"message":")" + std::string(199, 'a') + "\u00e9\u00e9\"}}",
         " " + std::string(199, 'a') + "\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CatalogTransport::errorSummary(c.body), c.summary);
    }
}

TEST(CatalogTransport, RedirectsStayOnTheSitesOwnHosts) {
    const CatalogTransport standard;
    const CatalogTransport local(*SiteOrigins::loopback("http://127.0.0.1:8123"));
    struct Case {
        const CatalogTransport& transport;
        const char* from;
        const char* to;
        bool followed;
    };
    const Case cases[] = {
        {standard, "https://www.youtube.com/@x/live", "https://www.youtube.com/watch?v=abcdefghijk", true},
        {standard, "https://www.youtube.com/@x/live", "https://consent.youtube.com/m?continue=x", true},
        {standard, "https://www.youtube.com/@x", "https://m.youtube.com/@x", true},
        {standard, "https://yt3.ggpht.com/a", "https://yt3.googleusercontent.com/a", true},
        {standard, "https://i.ytimg.com/vi/x/hqdefault.jpg", "https://i1.ytimg.com/vi/x/hqdefault.jpg", true},
        {standard, "https://www.youtube.com/@x", "http://www.youtube.com/@x", false},  // never down to plain http
        {standard, "https://www.youtube.com/@x", "https://www.example.org/@x", false},
        {standard, "https://www.youtube.com/@x", "https://youtube.com.example.org/@x", false},
        {standard, "https://www.youtube.com/@x", "https://docs.google.com/x", false},
        {standard, "https://www.googleapis.com/youtube/v3/videos?id=x", "https://www.googleapis.com/youtube/v3/v",
         false},
        {standard, "https://www.googleapis.com/youtube/v3/videos?id=x", "https://www.youtube.com/", false},
        // A stand-in site: only its own origin.
        {local, "http://127.0.0.1:8123/@x/live", "http://127.0.0.1:8123/watch?v=abcdefghijk", true},
        {local, "http://127.0.0.1:8123/@x/live", "http://127.0.0.1:8124/watch", false},
        {local, "http://127.0.0.1:8123/@x/live", "http://localhost:8123/watch", false},
        {local, "http://127.0.0.1:8123/@x/live", "https://www.youtube.com/watch", false},
        {local, "http://127.0.0.1:8123/youtube/v3/videos?id=x", "http://127.0.0.1:8123/youtube/v3/videos", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " → " + c.to);
        EXPECT_EQ(c.transport.redirectRule(c.from).allows(*URLTarget::of(c.from), *URLTarget::of(c.to)), c.followed);
    }
}

TEST(CatalogTransport, ARedirectOffTheStandInSiteIsTheAnswer) {
    LoopbackSite elsewhere;
    elsewhere.server().Get(
        ".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("elsewhere", "text/plain"); });
    elsewhere.start();
    LoopbackSite site;
    const auto to = [](std::string location) {
        return [location](const httplib::Request&, httplib::Response& res) { res.set_redirect(location); };
    };
    site.server().Get("/to-self", to("/landing"));
    site.server().Get("/to-another-port", to(elsewhere.origin() + "/landing"));
    site.server().Post("/to-another-port", to(elsewhere.origin() + "/landing"));
    site.server().Get("/youtube/v3/videos", to("/landing"));
    // The same server under another name.
    site.server().Get("/to-another-host", [&site](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://localhost:" + std::to_string(site.port()) + "/landing");
    });
    site.server().Get("/landing",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    site.start();
    const CatalogTransport transport(*SiteOrigins::loopback(site.origin()),
                                     std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 4}));

    EXPECT_EQ(transport.get(site.origin() + "/to-self", 20), "here");
    EXPECT_EQ(networkText(transport.get(site.origin() + "/to-another-port", 20)), "HTTP 302");
    EXPECT_EQ(networkText(transport.postJSON(site.origin() + "/to-another-port", Json::object())), "HTTP 302");
    EXPECT_EQ(networkText(transport.get(site.origin() + "/to-another-host", 20)), "HTTP 302");
    // A Data API request follows no redirect, not even one to the same origin.
    EXPECT_EQ(networkText(transport.get(site.origin() + "/youtube/v3/videos?id=abcdefghijk&key=k", 20)), "HTTP 302");

    EXPECT_EQ(elsewhere.requestCount(), 0u);
    std::vector<std::string> landed;
    for (const auto& r : site.requests()) {
        if (r.path == "/landing") landed.push_back(r.header("host"));
    }
    EXPECT_EQ(landed, std::vector<std::string>{"127.0.0.1:" + std::to_string(site.port())});
}

TEST(CatalogTransport, AHostThatAnswered429GetsNothingUntilTheTimeItGave) {
    LoopbackSite busy;
    busy.server().Get(".*", [](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/first") {
            res.status = 429;
            res.set_header("Retry-After", "120");
            return;
        }
        res.set_content("ok", "text/plain");
    });
    busy.start();
    LoopbackSite calm;
    calm.server().Get(".*",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    calm.start();

    const Date t0 = Date::fromUnix(1'800'000'000);
    std::atomic<double> clock{t0.unixSeconds()};
    SiteOrigins origins = *SiteOrigins::loopback(busy.origin());
    const CatalogTransport transport(origins, std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 4}),
                                     [&clock] { return Date::fromUnix(clock.load()); });
    const auto copy = transport;  // copies share the hold

    EXPECT_EQ(networkText(transport.get(busy.origin() + "/first", 20)), "HTTP 429");
    EXPECT_EQ(busy.requestCount(), 1u);
    clock = (t0 + 119).unixSeconds();
    EXPECT_EQ(networkText(copy.get(busy.origin() + "/second", 20)), "HTTP 429 (held as the site asked)");
    EXPECT_EQ(networkText(transport.postJSON(busy.origin() + "/third", Json::object())),
              "HTTP 429 (held as the site asked)");
    EXPECT_EQ(busy.requestCount(), 1u);
    // Another host is not held.
    EXPECT_EQ(transport.get(calm.origin() + "/x", 20), "ok");
    clock = (t0 + 120).unixSeconds();
    EXPECT_EQ(transport.get(busy.origin() + "/fourth", 20), "ok");
    EXPECT_EQ(busy.requestCount(), 2u);
}

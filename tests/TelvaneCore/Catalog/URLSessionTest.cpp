/*
 * Exercises URLSession against local servers: LoopbackSite serves handlers and counts connections
 * and requests, while RawLoopbackServer runs a script on each accepted socket to send malformed or
 * cut-off answers. Each test builds its own servers and session, usually from patient() or
 * quick(), and reads the outcome through the Response fields or through errorCode. Besides plain
 * loads, the tests pin down the per-host connection limit, cancellation by stop token, time-outs,
 * body limits, redirect rules and the URLTarget parsing that those rules compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/URLSession.h"

using namespace telvane;
using namespace std::chrono_literals;
using telvane::test::LoopbackSite;
using telvane::test::RawLoopbackServer;
using Code = URLLoadingError::Code;

namespace {

// Long enough that a failure to cancel shows up as a time-out, not a pass.
URLSessionConfiguration patient() { return URLSessionConfiguration{30, 60, 4}; }
// Limits under a second, so each time-out case ends quickly; the last value, 4 in both helpers, is
// the per-host connection count that the tests passing 1 shrink to a single slot.
URLSessionConfiguration quick() { return URLSessionConfiguration{0.3, 1.0, 4}; }

// Every request asks for 20 s, so a case that ends sooner was cut by a session limit unless it
// sets its own time-out.
URLRequest getOf(std::string url) {
    URLRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = 20;
    return r;
}

// Yields none on success, so comparing with an expected code also fails when the load succeeds.
std::optional<Code> errorCode(const std::expected<URLSession::Response, URLLoadingError>& result) {
    if (result) return std::nullopt;
    return result.error().code;
}

// A port on which nothing listens.
int closedPort() {
    // With the port left at zero, bind takes a free loopback port and getsockname reads it back;
    // the socket is closed without ever listening, so connecting there is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

// A 404 is still a Response, not a loading error; declaredLength 8 is the Content-Length of "not
// here".
TEST(URLSession, AnswersStatusAndBody) {
    LoopbackSite site;
    site.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    site.start();
    URLSession session(patient());
    auto result = session.load(getOf(site.origin() + "/page"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->statusCode, 404);
    EXPECT_EQ(result->body, "not here");
    EXPECT_EQ(result->declaredLength, 8);
    EXPECT_FALSE(result->declaredOverLimit);
    EXPECT_FALSE(result->receivedOverLimit);
}

TEST(URLSession, ReusesOneConnectionForSequentialRequests) {
    LoopbackSite site;
    site.server().Get("/a",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
    site.start();
    URLSession session(patient());
    // Twenty loads one after another; one connection on both the server's count and the session's
    // shows the connection went back to the session and was taken again.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(session.load(getOf(site.origin() + "/a")));
    EXPECT_EQ(site.connectionCount(), 1u);
    EXPECT_EQ(session.connectionsOpened(), 1u);
}

TEST(URLSession, AtMostFourConnectionsToOneHostAcrossParallelCallers) {
    LoopbackSite site;
    std::mutex mutex;
    int inFlight = 0;
    int mostInFlight = 0;
    // The handler counts the requests inside it under its own mutex, and the 30 ms pause keeps
    // each one open long enough for others to overlap.
    site.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard lock(mutex);
            mostInFlight = std::max(mostInFlight, ++inFlight);
        }
        site.pause(30ms);
        {
            std::lock_guard lock(mutex);
            --inFlight;
        }
        res.set_content("ok", "text/plain");
    });
    site.start();
    URLSession session(patient());

    std::atomic<int> succeeded{0};
    std::vector<std::thread> callers;
    // 16 threads of 4 loads each give the 64 successes expected below, from far more callers than
    // the 4 connections patient() allows one host.
    for (int i = 0; i < 16; ++i) {
        callers.emplace_back([&] {
            for (int j = 0; j < 4; ++j) {
                if (auto r = session.load(getOf(site.origin() + "/slow")); r && r->statusCode == 200) ++succeeded;
            }
        });
    }
    for (auto& t : callers) t.join();

    EXPECT_EQ(succeeded.load(), 64);
    std::lock_guard lock(mutex);  // the server's threads wrote it
    EXPECT_LE(mostInFlight, 4);
    EXPECT_GE(mostInFlight, 2);  // the callers did run side by side
    EXPECT_LE(site.connectionCount(), 4u);
    EXPECT_LE(session.connectionsOpened(), 4u);
}

// Answers many times the size of one read, to callers side by side on two
// hosts: each caller gets its own answer, whole, with or without a declared length.
TEST(URLSession, LongAnswersReachTheirOwnCallersWhole) {
    const auto bodyFor = [](const std::string& name) {
        std::string body;
        // 700 << 10 is 716,800 bytes, so the body is at least that long; each piece carries the
        // caller's name and index, so a body mixed with another caller's, reordered or cut short
        // differs from bodyFor(name).
        for (int i = 0; body.size() < (std::size_t{700} << 10); ++i) body += name + ":" + std::to_string(i) + ";";
        return body;
    };
    LoopbackSite first;
    LoopbackSite second;
    for (LoopbackSite* site : {&first, &second}) {
        site->server().Get(R"(/declared/(\w+))", [&](const httplib::Request& req, httplib::Response& res) {
            res.set_content(bodyFor(req.matches[1]), "text/plain");
        });
        site->server().Get(R"(/chunked/(\w+))", [&](const httplib::Request& req, httplib::Response& res) {
            // The provider keeps the shared body alive, since httplib calls it after the handler
            // has returned; each call sends at most 100,000 bytes from offset and signals the end
            // once the last piece is written.
            auto body = std::make_shared<std::string>(bodyFor(req.matches[1]));
            res.set_chunked_content_provider("text/plain", [body](std::size_t offset, httplib::DataSink& sink) {
                const std::size_t piece = std::min<std::size_t>(100000, body->size() - offset);
                sink.write(body->data() + offset, piece);
                if (offset + piece == body->size()) sink.done();
                return true;
            });
        });
        site->start();
    }
    URLSession session(patient());

    std::vector<std::string> failures;
    std::mutex mutex;
    std::vector<std::thread> callers;
    for (int i = 0; i < 12; ++i) {
        callers.emplace_back([&, i] {
            const std::string name = "caller" + std::to_string(i);
            // Even callers use the first host and odd ones the second, six each, and each loads
            // one answer with a declared length and one chunked.
            const LoopbackSite& site = i % 2 == 0 ? first : second;
            for (const char* kind : {"declared", "chunked"}) {
                const auto r = session.load(getOf(site.origin() + "/" + kind + "/" + name));
                if (!r || r->statusCode != 200 || r->body != bodyFor(name)) {
                    std::lock_guard lock(mutex);
                    failures.push_back(name + " " + kind);
                }
            }
        });
    }
    for (auto& t : callers) t.join();
    // gtest builds the streamed message only on failure, so front() is reached only when failures
    // holds an entry.
    EXPECT_TRUE(failures.empty()) << failures.size() << " answers went wrong, first: " << failures.front();
}

TEST(URLSession, TheLimitIsPerHost) {
    LoopbackSite first;
    LoopbackSite second;
    std::atomic<bool> release{false};
    std::atomic<int> waitingOnFirst{0};
    first.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        ++waitingOnFirst;
        // The loop runs until release is set or pause returns false, holding the one slot a limit
        // of 1 gives the first host.
        while (!release.load() && first.pause(5ms)) {
        }
        res.set_content("held", "text/plain");
    });
    second.server().Get("/free",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("free", "text/plain"); });
    first.start();
    second.start();
    URLSession session(URLSessionConfiguration{30, 60, 1});

    std::thread holder([&] { EXPECT_TRUE(session.load(getOf(first.origin() + "/hold"))); });
    while (waitingOnFirst.load() == 0) std::this_thread::sleep_for(1ms);
    // The only slot for the first host is taken; another host is not held up.
    auto other = session.load(getOf(second.origin() + "/free"));
    // release is set only after the second host's load has returned, so that load could not have
    // waited for the first host's slot to free.
    release = true;
    holder.join();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, "free");
}

TEST(URLSession, CancellationEndsATransferPromptly) {
    LoopbackSite site;
    std::atomic<bool> arrived{false};
    site.server().Get("/never", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        // The 60 s pause means only the cancel can end the load in reasonable time, and the
        // cancelled code, not timedOut, shows which did.
        site.pause(60s);
        res.set_content("late", "text/plain");
    });
    site.start();
    URLSession session(patient());
    std::stop_source stop;
    // Stop comes only once the handler runs, so it hits a transfer in progress rather than one not
    // yet sent.
    std::thread canceller([&] {
        while (!arrived.load()) std::this_thread::sleep_for(1ms);
        stop.request_stop();
    });
    auto result = session.load(getOf(site.origin() + "/never"), stop.get_token());
    canceller.join();
    EXPECT_EQ(errorCode(result), Code::cancelled);
}

TEST(URLSession, CancellationReachesARequestWaitingForASlot) {
    LoopbackSite site;
    std::atomic<bool> release{false};
    std::atomic<bool> arrived{false};
    site.server().Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        while (!release.load() && site.pause(5ms)) {
        }
        res.set_content("held", "text/plain");
    });
    site.start();
    // With one slot, the holder's request takes it and the second load has to wait for it.
    URLSession session(URLSessionConfiguration{30, 60, 1});
    std::thread holder([&] { EXPECT_TRUE(session.load(getOf(site.origin() + "/hold"))); });
    while (!arrived.load()) std::this_thread::sleep_for(1ms);

    std::stop_source stop;
    std::thread canceller([&] {
        // By 20 ms after the holder's request arrived, the second load is queued on the slot when
        // the stop comes.
        std::this_thread::sleep_for(20ms);
        stop.request_stop();
    });
    auto queued = session.load(getOf(site.origin() + "/hold"), stop.get_token());
    canceller.join();
    // release is set only after the queued load returned, so the slot stayed taken the whole time
    // it waited.
    release = true;
    holder.join();
    EXPECT_EQ(errorCode(queued), Code::cancelled);
    EXPECT_EQ(site.requestCount(), 1u);  // the cancelled one was never sent
}

TEST(URLSession, AnAlreadyStoppedTokenSendsNothing) {
    LoopbackSite site;
    site.start();
    URLSession session(patient());
    std::stop_source stop;
    stop.request_stop();
    // A token stopped before load is called gives cancelled with no request reaching the site.
    EXPECT_EQ(errorCode(session.load(getOf(site.origin() + "/x"), stop.get_token())), Code::cancelled);
    EXPECT_EQ(site.requestCount(), 0u);
}

TEST(URLSession, TimeOuts) {
    LoopbackSite site;
    site.server().Get("/silent", [&](const httplib::Request&, httplib::Response& res) {
        site.pause(30s);
        res.set_content("late", "text/plain");
    });
    // A byte every 100 ms: never idle for long, but never done.
    site.server().Get("/drip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            if (!site.pause(100ms)) return false;
            return sink.write("x", 1);
        });
    });
    site.start();

    struct Case {
        const char* path;
        double requestTimeout;
    };
    // Under quick() each case should end in about a second: the session's limit cuts the silent
    // answer well before the request's 20 s, a 0.2 s request time-out cuts it on its own, and the
    // drip, never idle for as long as 0.3 s, is ended only by the limit on the whole transfer.
    const Case cases[] = {
        {"/silent", 20},  // the session's shorter idle limit wins over the request's
        {"/silent", 0.2},
        {"/drip", 20},  // the resource limit ends it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        URLSession session(quick());
        auto request = getOf(site.origin() + c.path);
        request.timeoutSeconds = c.requestTimeout;
        EXPECT_EQ(errorCode(session.load(request)), Code::timedOut);
    }
}

TEST(URLSession, BrokenAnswersAreLoadingErrors) {
    struct Case {
        const char* name;
        RawLoopbackServer::Script script;
        Code expected;
    };
    // Each case pairs what a script does with the accepted socket and the error code that load
    // must report.
    const Case cases[] = {
        {"body shorter than declared, then close",
         [](RawLoopbackServer&, int fd) {
             // The header declares 1000 bytes but only 13 follow before the script ends, so the
             // answer is cut short.
             RawLoopbackServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly a little");
         },
         Code::networkConnectionLost},
        {"reset before any answer", [](RawLoopbackServer&, int fd) { RawLoopbackServer::reset(fd); },
         Code::networkConnectionLost},
        {"reset in the middle of the body",
         [](RawLoopbackServer& server, int fd) {
             // 5000 of 100,000 declared bytes go out and a reset follows 20 ms later, so the reset
             // lands in the middle of the body rather than before any answer.
             RawLoopbackServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 'x'));
             server.pause(20ms);
             RawLoopbackServer::reset(fd);
         },
         Code::networkConnectionLost},
        {"closed without a word", [](RawLoopbackServer&, int) {}, Code::networkConnectionLost},
        {"not HTTP at all", [](RawLoopbackServer&, int fd) { RawLoopbackServer::send(fd, "SSH-2.0-OpenSSH\r\n\r\n"); },
         Code::badServerResponse},
        {"redirect to a local file",
         [](RawLoopbackServer&, int fd) {
             // A Location outside HTTP is reported as a bad server response.
             RawLoopbackServer::send(fd,
                                     "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
         },
         Code::badServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawLoopbackServer server(c.script);
        URLSession session(quick());
        EXPECT_EQ(errorCode(session.load(getOf(server.origin() + "/x"))), c.expected);
    }
}

TEST(URLSession, RefusesWhatMustNotBeSent) {
    URLSession session(quick());
    struct Case {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // All of these are expected as badURL, the code for a request refused as given, rather than
    // any of the connection errors seen elsewhere; the two header cases carry CR LF inside a value
    // and a colon inside a name.
    const Case cases[] = {
        {"file:///etc/passwd", {}},
        {"ftp://127.0.0.1/x", {}},
        {"not a url", {}},
        {"", {}},
        {"http://127.0.0.1:1/x", {{"X-Injected", "a\r\nHost: elsewhere"}}},
        {"http://127.0.0.1:1/x", {{"Bad:Name", "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = getOf(c.url);
        request.headers = c.headers;
        EXPECT_EQ(errorCode(session.load(request)), Code::badURL);
    }
}

TEST(URLSession, NobodyListening) {
    URLSession session(quick());
    const auto port = closedPort();
    EXPECT_EQ(errorCode(session.load(getOf("http://127.0.0.1:" + std::to_string(port) + "/x"))),
              Code::cannotConnectToHost);
}

TEST(URLSession, StopsReadingPastTheBodyLimit) {
    LoopbackSite site;
    site.server().Get("/declared", [](const httplib::Request&, httplib::Response& res) {
        // The provider declares 5,000,000 bytes up front, so a limit of 1000 can be judged from
        // the header alone.
        res.set_content_provider(5000000, "text/plain", [](size_t offset, size_t length, httplib::DataSink& sink) {
            std::string chunk(std::min<size_t>(length, 65536), 'x');
            (void)offset;
            return sink.write(chunk.data(), chunk.size());
        });
    });
    site.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            static const std::string chunk(65536, 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    site.start();
    URLSession session(patient());

    // The third argument is the body limit, with a default token meaning no cancel; receivedBytes
    // 0 shows nothing of the body was read once the declared length was over it.
    auto declared = session.load(getOf(site.origin() + "/declared"), {}, 1000);
    ASSERT_TRUE(declared);
    EXPECT_TRUE(declared->declaredOverLimit);
    EXPECT_EQ(declared->declaredLength, 5000000);
    EXPECT_EQ(declared->receivedBytes, 0u);

    // With no declared length the endless answer can only be judged by what arrives: reading stops
    // once more than 100,000 bytes have come, and the body is returned empty rather than partial.
    auto endless = session.load(getOf(site.origin() + "/endless"), {}, 100000);
    ASSERT_TRUE(endless);
    EXPECT_TRUE(endless->receivedOverLimit);
    EXPECT_GT(endless->receivedBytes, 100000u);
    EXPECT_TRUE(endless->body.empty());
}

TEST(URLSession, DescribesErrorsWithTheirCode) {
    // The code's name goes in parentheses; an empty message drops the colon and anything after it.
    EXPECT_EQ(describe(URLLoadingError{Code::timedOut, "no answer"}), "URL loading failed (timedOut): no answer");
    EXPECT_EQ(describe(URLLoadingError{Code::cancelled, ""}), "URL loading failed (cancelled)");
}

namespace {

// Runs the load on a thread of its own and waits for it, at most `bound`;
// a load still running then is cancelled, so a test that fails never hangs.
std::expected<URLSession::Response, URLLoadingError> loadWithin(URLSession& session, const URLRequest& request,
                                                                std::chrono::seconds bound) {
    // The task captures session and request by reference, which stays valid because get() below
    // waits for the load to end.
    std::stop_source stop;
    auto pending = std::async(std::launch::async,
                              [&session, &request, token = stop.get_token()] { return session.load(request, token); });
    if (pending.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << "still loading after " << bound.count() << " s";
        // A stopped load should then end as cancelled, so the test fails instead of hanging on
        // get().
        stop.request_stop();
    }
    return pending.get();
}

}  // namespace

TEST(URLSession, ADripTooSlowToBeAnAnswerTimesOut) {
    LoopbackSite site;
    // A byte every 50 ms: the wait for the next bytes never runs out.
    site.server().Get("/drip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            if (!site.pause(50ms)) return false;
            return sink.write("x", 1);
        });
    });
    site.start();
    URLSessionConfiguration configuration{30, 3600, 4};
    // The drip gives about 20 bytes a second, under the 1000 bytes per second of lowSpeedLimit for
    // longer than lowSpeedTime of 1 s, so the speed rule must end it well within the 30 s bound of
    // loadWithin.
    configuration.lowSpeedLimit = 1000;
    configuration.lowSpeedTime = 1;
    URLSession session(configuration);
    EXPECT_EQ(errorCode(loadWithin(session, getOf(site.origin() + "/drip"), 30s)), Code::timedOut);
}

TEST(URLSession, AnAnswerFastEnoughIsNotCutShort) {
    LoopbackSite site;
    site.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(200000, 'p'), "text/plain");
    });
    site.start();
    URLSessionConfiguration configuration{30, 60, 4};
    // The same speed rule; 200,000 bytes over loopback arrive far above 1000 bytes a second, so it
    // must not trip.
    configuration.lowSpeedLimit = 1000;
    configuration.lowSpeedTime = 1;
    URLSession session(configuration);
    const auto result = session.load(getOf(site.origin() + "/page"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body.size(), 200000u);
}

TEST(URLSession, RedirectsFollowTheirRule) {
    LoopbackSite elsewhere;
    elsewhere.server().Get("/landing", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("elsewhere", "text/plain");
    });
    elsewhere.start();
    LoopbackSite site;
    site.server().Get("/to-self",
                      [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/landing"); });
    site.server().Get("/to-elsewhere", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(elsewhere.origin() + "/landing");
    });
    site.server().Get("/landing",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    site.start();
    // Targets are keyed by scheme, host and port; elsewhere listens on another port, so its key
    // differs from own and onlyOwn refuses the hop there.
    const std::string own = URLTarget::of(site.origin())->key();
    const auto onlyOwn = RedirectRule::onlyTo([own](const URLTarget& to) { return to.key() == own; });

    struct Case {
        const char* name;
        const char* path;
        RedirectRule rule;
        long status;
        const char* body;
    };
    // A refused hop is not an error: the load returns the 302 itself, whose body is left
    // unchecked.
    const Case cases[] = {
        {"to itself, own origin only", "/to-self", onlyOwn, 200, "here"},
        {"to itself, anywhere", "/to-self", RedirectRule::anywhere(), 200, "here"},
        {"to itself, none", "/to-self", RedirectRule::none(), 302, ""},
        {"to another port, own origin only", "/to-elsewhere", onlyOwn, 302, ""},
        {"to another port, none", "/to-elsewhere", RedirectRule::none(), 302, ""},
    };
    URLSession session(patient());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = session.load(getOf(site.origin() + c.path), {}, URLSession::unlimited, c.rule);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->statusCode, c.status);
        if (c.status == 200) {
            EXPECT_EQ(result->body, c.body);
        }
    }
    // None of the refused hops reached the other site.
    EXPECT_EQ(elsewhere.requestCount(), 0u);
    // The same hop taken where the rule allows it.
    const auto followed = session.load(getOf(site.origin() + "/to-elsewhere"), {}, URLSession::unlimited);
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->body, "elsewhere");
    EXPECT_EQ(elsewhere.requestCount(), 1u);
}

TEST(URLSession, NoRuleLetsAHopLeaveHttps) {
    const auto target = [](const char* url) { return *URLTarget::of(url); };
    const auto secure = target("https://www.example.org/a");
    const auto plain = target("http://www.example.org/a");
    // A rule allowing any target and one whose test always passes both still refuse a hop from
    // https to http while passing the others; none refuses even a hop to the same target.
    for (const auto& rule : {RedirectRule::anywhere(), RedirectRule::onlyTo([](const URLTarget&) { return true; })}) {
        EXPECT_FALSE(rule.allows(secure, plain));
        EXPECT_TRUE(rule.allows(secure, target("https://other.example.org/")));
        EXPECT_TRUE(rule.allows(plain, secure));
        EXPECT_TRUE(rule.allows(plain, plain));
    }
    EXPECT_FALSE(RedirectRule::none().allows(secure, secure));
}

TEST(URLSession, TargetsAndResolvedLocations) {
    // of lower-cases scheme and host, fills in 443 for https, drops path and query, and keys a
    // target by scheme, host and port; a file address or a relative path gives no target.
    EXPECT_EQ(URLTarget::of("HTTPS://WWW.Example.org/x?y"), (URLTarget{"https", "www.example.org", "443"}));
    EXPECT_EQ(URLTarget::of("http://127.0.0.1:8080/"), (URLTarget{"http", "127.0.0.1", "8080"}));
    EXPECT_EQ(URLTarget::of("http://127.0.0.1:8080/")->key(), "http://127.0.0.1:8080");
    EXPECT_FALSE(URLTarget::of("file:///etc/passwd"));
    EXPECT_FALSE(URLTarget::of("/relative"));

    // A leading slash replaces the whole path, a bare name replaces the last segment, a leading
    // double slash keeps only the scheme, and an absolute address replaces everything.
    EXPECT_EQ(URLTarget::resolved("https://a.example/b/c?d", "/e"), "https://a.example/e");
    EXPECT_EQ(URLTarget::resolved("https://a.example/b/c", "f"), "https://a.example/b/f");
    EXPECT_EQ(URLTarget::resolved("https://a.example/b", "//c.example/g"), "https://c.example/g");
    EXPECT_EQ(URLTarget::resolved("https://a.example/b", "http://d.example:81/"), "http://d.example:81/");
}

// An address counts as under an origin only where its own target is the
// origin's: a longer port, a longer host or user information is another.
TEST(URLSession, AnAddressUnderAnOriginSharesItsTarget) {
    const struct {
        const char* url;
        const char* origin;
        bool under;
    } cases[] = {
        {"http://127.0.0.1:8080/youtubei/v1/browse", "http://127.0.0.1:8080", true},
        {"http://127.0.0.1:8080?q", "http://127.0.0.1:8080/", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", true},
        {"https://www.youtube.com#x", "https://www.youtube.com", true},
        {"http://127.0.0.1:80801/x", "http://127.0.0.1:8080", false},
        {"https://www.youtube.com.example.org/x", "https://www.youtube.com", false},
        {"https://www.youtube.com@example.org/x", "https://www.youtube.com", false},
        {"https://www.youtube.com:444/x", "https://www.youtube.com", false},
        {"https://www.youtube.com\\@example.org/", "https://www.youtube.com", false},
        {"HTTPS://www.youtube.com/x", "https://www.youtube.com", false},
        {"/x", "", false},
    };
    // An upper-case scheme counts as not under even though of() lower-cases schemes, so isUnder is
    // stricter than comparing targets; targets are compared only for the cases that are under.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(URLTarget::isUnder(c.url, c.origin), c.under);
        if (c.under) {
            EXPECT_EQ(URLTarget::of(c.url), URLTarget::of(c.origin));
        }
    }
}

TEST(URLSession, AnswersCarryTheirRetryAfter) {
    LoopbackSite site;
    site.server().Get("/busy", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        // Retry-After comes back as the header's raw text, and as none on an answer without the
        // header.
        res.set_header("Retry-After", "120");
    });
    site.server().Get("/calm",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    site.start();
    URLSession session(patient());
    const auto busy = session.load(getOf(site.origin() + "/busy"));
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->statusCode, 429);
    EXPECT_EQ(busy->retryAfter, "120");
    const auto calm = session.load(getOf(site.origin() + "/calm"));
    ASSERT_TRUE(calm);
    EXPECT_EQ(calm->retryAfter, std::nullopt);
}

// Transfer handles are kept between requests: a request after one that ended
// early (a refused redirect, a time-out, a cancel, a body over its limit) on
// the same thread takes none of its options, headers, method or body.
TEST(URLSession, ARequestAfterOneThatEndedEarlyStartsAfresh) {
    LoopbackSite elsewhere;
    elsewhere.start();
    LoopbackSite site;
    std::atomic<bool> holding{false};
    site.server().Post("/to-elsewhere", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(elsewhere.origin() + "/");
    });
    site.server().Patch("/silent", [&](const httplib::Request&, httplib::Response& res) {
        site.pause(30s);
        res.set_content("late", "text/plain");
    });
    site.server().Patch("/hold", [&](const httplib::Request&, httplib::Response& res) {
        holding = true;
        holding.notify_all();
        site.pause(60s);
        res.set_content("late", "text/plain");
    });
    site.server().Patch("/large", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'l'), "text/plain");
    });
    // Slower than the first request's time-out, and a hop to the site itself.
    site.server().Get("/next", [&](const httplib::Request&, httplib::Response& res) {
        site.pause(400ms);
        res.set_redirect("/landing");
    });
    site.server().Get("/landing", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'n'), "text/plain");
    });
    site.start();

    const std::string own = URLTarget::of(site.origin())->key();
    const auto onlyOwn = RedirectRule::onlyTo([own](const URLTarget& to) { return to.key() == own; });
    // Every first request is a PATCH with an X-First header and a body, none of which the
    // following GET may carry.
    const auto firstOf = [&](const char* path) {
        auto request = getOf(site.origin() + path);
        request.method = "PATCH";
        request.headers = {{"X-First", "1"}};
        request.body = "first";
        return request;
    };

    struct Case {
        const char* name;
        std::function<void(URLSession&)> first;
    };
    const Case cases[] = {
        {"after a refused redirect",
         [&](URLSession& session) {
             auto request = firstOf("/to-elsewhere");
             request.method = "POST";
             // A POST hopping off the site, refused by onlyOwn, so the 302 comes back as the
             // answer.
             const auto result = session.load(request, {}, URLSession::unlimited, onlyOwn);
             ASSERT_TRUE(result);
             EXPECT_EQ(result->statusCode, 302);
         }},
        {"after a time-out",
         [&](URLSession& session) {
             auto request = firstOf("/silent");
             // 0.2 s against a 30 s silence; a time-out left on the handle would also cut the 400
             // ms pause of /next.
             request.timeoutSeconds = 0.2;
             EXPECT_EQ(errorCode(session.load(request)), Code::timedOut);
         }},
        {"after a cancel",
         [&](URLSession& session) {
             holding = false;
             std::stop_source stop;
             std::thread canceller([&] {
                 // The atomic wait blocks until the handler sets holding, so the stop comes while
                 // the request is on the server.
                 holding.wait(false);
                 stop.request_stop();
             });
             EXPECT_EQ(errorCode(session.load(firstOf("/hold"), stop.get_token())), Code::cancelled);
             // Lets the canceller go should the request never have reached the site.
             holding = true;
             holding.notify_all();
             canceller.join();
         }},
        {"after a body over its limit",
         [&](URLSession& session) {
             // A limit of 1000 against 5000 bytes, with rule none; a leftover limit would flag the
             // 5000-byte landing, and a leftover none would stop at the 302 from /next.
             const auto result = session.load(firstOf("/large"), {}, 1000, RedirectRule::none());
             ASSERT_TRUE(result);
             EXPECT_TRUE(result->declaredOverLimit);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        URLSession session(patient());
        c.first(session);
        const std::size_t before = site.requestCount();
        const auto next = session.load(getOf(site.origin() + "/next"));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->statusCode, 200);
        EXPECT_EQ(next->body.size(), 5000u);
        EXPECT_EQ(next->body.find_first_not_of('n'), std::string::npos);
        const auto seen = site.requests();
        // Exactly two new requests, /next and its hop to /landing, each checked for GET with no
        // X-First and no body.
        ASSERT_EQ(seen.size(), before + 2);
        for (std::size_t i = before; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].method, "GET");
            EXPECT_FALSE(seen[i].hasHeader("x-first"));
            EXPECT_EQ(seen[i].body, "");
        }
    }
    // The refused POST redirect never reached the other site.
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

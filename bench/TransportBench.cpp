// 1,000 GETs of a recorded channel page (about 500 KB) from a loopback server,
// by one caller and by four at a time: through the transport (one session, at most four
// connections, reused) against a fresh libcurl easy handle per request. The
// counters give requests per second and the TCP connections the server accepted.

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Site/YouTubePins.h"

namespace {

using namespace telvane;

// Every run makes exactly this many calls, whatever the caller count, and report() uses it as the
// rate's numerator.
constexpr int requestCount = 1000;

// Reads the fixture once, on the first call, into a function-local static. The server's handler
// and every size check then share that one copy.
const std::string& transportChannelPage() {
    static const std::string page = [] {
        std::ifstream in(std::string(TELVANE_FIXTURES) + "/html/pt_channel-page_streams-tab_@MLB_2023-03.html",
                         std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    return page;
}

// Each benchmark makes its own started server, so connectionCount() counts only the connections
// accepted during that benchmark.
std::unique_ptr<test::LoopbackSite> pageSite() {
    auto site = std::make_unique<test::LoopbackSite>();
    site->server().Get("/@MLB/streams", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(transportChannelPage(), "text/html; charset=utf-8");
    });
    site->start();
    return site;
}

// Runs `one` requestCount times over `callerCount` threads; the number that succeeded.
template <class Request>
int runAll(int callerCount, Request one) {
    // Each fetch_add claims one request index, so across all threads exactly requestCount calls of
    // `one` happen. With 4 callers the last claims (1000 to 1003) just end each loop.
    std::atomic<int> next{0};
    std::atomic<int> succeeded{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < callerCount; ++c) {
        // The lambdas capture next, succeeded and `one` by reference. Those outlive the threads
        // because every thread is joined before runAll returns.
        callers.emplace_back([&] {
            while (next.fetch_add(1) < requestCount) {
                if (one()) ++succeeded;
            }
        });
    }
    for (auto& t : callers) t.join();
    return succeeded.load();
}

void report(benchmark::State& state, int succeeded, const test::LoopbackSite& site) {
    // With kIsRate the counter is divided by the elapsed time. Under UseRealTime and one
    // iteration, that is the wall time of all requestCount requests.
    state.counters["requests/s"] = benchmark::Counter(requestCount, benchmark::Counter::kIsRate);
    state.counters["connections"] = static_cast<double>(site.connectionCount());
    // The counters are set first, so an errored case still shows them.
    if (succeeded != requestCount) state.SkipWithError("a request failed");
}

void BM_Transport_SharedSession(benchmark::State& state) {
    auto site = pageSite();
    const std::string url = site->origin() + "/@MLB/streams";
    SiteOrigins origins;
    origins.web = site->origin();
    // A single URLSession is shared by every caller thread at once. origins.web points the
    // transport at the loopback server.
    const CatalogTransport transport(origins, std::make_shared<URLSession>());
    int succeeded = 0;
    for (auto _ : state) {
        succeeded = runAll(static_cast<int>(state.range(0)), [&] {
            auto body = transport.get(url, CatalogTransport::pageTimeout);
            // Success needs the whole body: a body of any other length counts as a failed request.
            return body && body->size() == transportChannelPage().size();
        });
    }
    report(state, succeeded, *site);
    // With 4 callers, more than 4 accepted connections means connections were not reused, and the
    // case is failed.
    if (site->connectionCount() > 4) state.SkipWithError("the transport opened more than 4 connections");
}

// libcurl's write callback appends size*count bytes to the std::string given as WRITEDATA.
// Returning any other count makes curl end the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_Transport_FreshEasyHandle(benchmark::State& state) {
    auto site = pageSite();
    const std::string url = site->origin() + "/@MLB/streams";
    // Built once, outside the requests, so only the per-request work is timed.
    const std::string userAgent = "User-Agent: " + std::string(YouTubePins::userAgent);
    int succeeded = 0;
    for (auto _ : state) {
        succeeded = runAll(static_cast<int>(state.range(0)), [&] {
            // A new handle per request, cleaned up at the end, so no request reuses an earlier
            // request's connection.
            CURL* easy = curl_easy_init();
            std::string body;
            curl_slist* headers = curl_slist_append(nullptr, userAgent.c_str());
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            // Stops libcurl from using signals, which is required when handles run on several
            // threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
            const bool ok = curl_easy_perform(easy) == CURLE_OK && body.size() == transportChannelPage().size();
            // The handle is cleaned up before the header list is freed, because the handle refers
            // to that list until then.
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
            return ok;
        });
    }
    report(state, succeeded, *site);
}

// One iteration each for 1 and 4 callers. Real time is used because the work runs on spawned
// threads, not on the benchmark's thread.
BENCHMARK(BM_Transport_SharedSession)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transport_FreshEasyHandle)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Serves the tray benchmark's loopback site from a roster that is made up entirely from channel
 * indexes. serveRoster builds one table of every channel, keyed by handle, by live video id and by
 * offline channel id, and shares it through a shared_ptr with three POST handlers. resolve_url
 * turns a "/@handle/live" address into a watch endpoint for a live channel or a browse endpoint
 * for an offline one. player answers the recorded player body with the live channel's ids written
 * in, and browse answers the recorded live tab for offline channels only when that is switched on.
 * logRequests counts the requests by method and by path with the ids collapsed.
 */
#include "RosterSite.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "LoopbackSite.h"
#include "TestSupport.h"

namespace telvane::bench {

namespace {

// A real live player answer (about 64 KB) with its channel's ids swapped for
// a roster channel's: the same lengths, so every offset stays put.
constexpr std::string_view recordedPlayer = "player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json";
constexpr std::string_view recordedChannelId = "UCSJ4gkVC6NrvII8umztf0Ow";
constexpr std::string_view recordedVideoId = "jfKfPfyJRdk";
// A real live tab (about 350 KB) of a channel with past streams only.
constexpr std::string_view recordedLiveTab = "browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json";
constexpr std::string_view recordedLiveTabOwner = "UCR-DXc1voovS8nhAvccRZhg";
constexpr std::string_view liveTabParams = "EgdzdHJlYW1z8gYECgJ6AA==";

// Left-pads with zeros up to `width`, so padded(7, 4) is "0007". The min keeps the subtraction
// from wrapping when the digits are already longer: padded(12345, 4) stays "12345".
std::string padded(int value, int width) {
    std::string digits = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - std::min(digits.size(), static_cast<std::size_t>(width)),
                       '0') +
           digits;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes past the inserted text, so a `to` that itself contains `from` is not
    // replaced again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Every absolute address of the tab points here instead: the client fetches
// the avatar from whatever host the answer names. (It refuses this one, so no
// avatar is fetched at all.)
std::string liveTabFor(const BenchChannel& channel, const std::string& recorded, const std::string& origin) {
    std::string body = recorded;
    replaceAll(body, recordedLiveTabOwner, channel.channelId);
    replaceAll(body, "http://", origin + "/ext/");
    replaceAll(body, "https://", origin + "/ext/");
    return body;
}

std::string playerFor(const BenchChannel& channel, const std::string& recorded) {
    std::string body = recorded;
    replaceAll(body, recordedChannelId, channel.channelId);
    replaceAll(body, recordedVideoId, channel.videoId);
    return body;
}

// "<origin>/@<handle>/live" → "<handle>".
std::string handleOfLiveURL(std::string_view url) {
    const auto at = url.find("/@");
    if (at == std::string_view::npos) return {};
    const auto start = at + 2;
    const auto end = url.find('/', start);
    return std::string(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string bodyField(const httplib::Request& req, const char* name) {
    // Parsing with exceptions off makes a malformed body a discarded value, which is not an
    // object. A missing or non-string field also yields "", and no roster key is empty.
    const auto json = nlohmann::json::parse(req.body, nullptr, false);
    if (!json.is_object() || !json.contains(name) || !json[name].is_string()) return {};
    return json[name].get<std::string>();
}

// A path with the roster's ids taken out, so requests group by kind.
std::string pathKind(std::string path) {
    for (const std::string_view prefix :
         {std::string_view("UCbenchchannel"), std::string_view("benchchannel"), std::string_view("benchvid")}) {
        for (auto at = path.find(prefix); at != std::string::npos; at = path.find(prefix, at + 1)) {
            auto end = at + prefix.size();
            while (end < path.size() && std::isdigit(static_cast<unsigned char>(path[end])) != 0) ++end;
            path.replace(at, end - at, "*");
        }
    }
    return path;
}

// Only the exact value "1" counts; "true" or "01" leave the flag off.
bool flagSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string_view(value) == "1";
}

// What the site answers from, made once in the child.
struct RosterAnswers {
    std::string recorded;
    std::string tab;
    std::map<std::string, BenchChannel> byHandle;
    std::map<std::string, const BenchChannel*> byVideoId;
    std::map<std::string, const BenchChannel*> offlineById;
};

void serveRoster(test::LoopbackSite& site, int largestRoster) {
    // Each handler holds a copy of this pointer, so the table outlives serveRoster's return.
    auto answers = std::make_shared<RosterAnswers>();
    answers->recorded = test::mockBody(std::string(recordedPlayer));
    if (answersLiveTab()) answers->tab = test::mockBody(std::string(recordedLiveTab));
    // A live channel gets only a video id entry and an offline one only a channel id entry. As a
    // result the player answers live channels alone, and browse answers offline channels alone.
    for (int i = 0; i < largestRoster; ++i) {
        BenchChannel channel = benchChannel(i);
        const auto [it, added] = answers->byHandle.emplace(channel.handle, std::move(channel));
        if (it->second.live)
            answers->byVideoId.emplace(it->second.videoId, &it->second);
        else
            answers->offlineById.emplace(it->second.channelId, &it->second);
    }

    // Enough server threads that only the client limits how many requests run at once.
    site.server().new_task_queue = [] { return new httplib::ThreadPool(24); };
    site.server().Post("/youtubei/v1/navigation/resolve_url", [answers](const httplib::Request& req,
                                                                        httplib::Response& res) {
        const auto it = answers->byHandle.find(handleOfLiveURL(bodyField(req, "url")));
        if (it == answers->byHandle.end()) {
            res.status = 404;
            return;
        }
        const BenchChannel& c = it->second;
        const nlohmann::json endpoint = c.live ? nlohmann::json{{"watchEndpoint", {{"videoId", c.videoId}}}}
                                               : nlohmann::json{{"browseEndpoint", {{"browseId", c.channelId}}}};
        res.set_content(nlohmann::json{{"endpoint", endpoint}}.dump(), "application/json");
    });
    // Answers are made per request: thousands of channels' copies would not fit.
    site.server().Post("/youtubei/v1/player", [answers](const httplib::Request& req, httplib::Response& res) {
        const auto it = answers->byVideoId.find(bodyField(req, "videoId"));
        if (it == answers->byVideoId.end()) {
            res.status = 404;
            return;
        }
        res.set_content(playerFor(*it->second, answers->recorded), "application/json");
    });
    site.server().Post("/youtubei/v1/browse", [answers, &site](const httplib::Request& req, httplib::Response& res) {
        const auto it = answers->offlineById.find(bodyField(req, "browseId"));
        // There are three ways to get a 404: the live tab was not loaded, the id is not an offline
        // roster channel, or the params are not the live tab's.
        if (answers->tab.empty() || it == answers->offlineById.end() || bodyField(req, "params") != liveTabParams) {
            res.status = 404;
            return;
        }
        res.set_content(liveTabFor(*it->second, answers->tab, site.origin()), "application/json");
    });
}

void logRequests(const test::LoopbackSite& site) {
    if (!flagSet("TELVANE_APP_BENCH_SITE_LOG")) return;
    std::map<std::string, int> byPath;
    // The key is the method plus the collapsed path; the std::map prints the counts sorted by that
    // key.
    for (const auto& r : site.requests()) ++byPath[r.method + " " + pathKind(r.path)];
    std::fprintf(stderr, "site: %zu requests\n", site.requestCount());
    for (const auto& [path, count] : byPath) std::fprintf(stderr, "site: %6d %s\n", count, path.c_str());
}

}  // namespace

// Reads the environment on each call.
bool answersLiveTab() { return flagSet("TELVANE_APP_BENCH_LIVE_TAB"); }

BenchChannel benchChannel(int index) {
    BenchChannel c;
    const std::string n = padded(index, 4);
    c.handle = "benchchannel" + n;
    // "UCbenchchannel" (14 characters) plus 10 padded digits gives 24 characters, the length of
    // recordedChannelId.
    c.channelId = "UCbenchchannel" + padded(index, 10);
    c.title = "Bench Channel " + n;
    // Indexes 0, 3, 6 and so on are live, so a roster of 200 has 67 live channels (0 to 198).
    c.live = index % 3 == 0;
    if (c.live) c.videoId = "benchvid" + n;
    return c;
}

// ForkedSite is given a setup that serves the roster up to largestRoster, together with
// logRequests.
SiteProcess::SiteProcess(int largestRoster)
    : site_([largestRoster](test::LoopbackSite& site) { serveRoster(site, largestRoster); }, logRequests) {}

}  // namespace telvane::bench

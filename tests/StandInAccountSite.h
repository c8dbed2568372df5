/*
 * Runs a loopback HTTP server that answers both as an account provider's sign-in page and as the
 * site's own pages; the constructor registers every route before it starts the site. A request
 * counts as signed in only when its Cookie header carries the session cookie that /signin-done
 * sets, and only then do the subscriptions page and browse answers list channels. The list is
 * paged: the subscriptions page embeds page 0, each page ends with a continuation token "page-N"
 * while channels remain, and the browse route answers that token with page N. The handlers read
 * the options on each request, under a mutex, so setOptions changes the behaviour of a running
 * site.
 */
#pragma once

// A stand-in for the site's account pages on the loopback, for the sign-in,
// sign-out and subscription-import tests: the account provider's sign-in
// page (served as "localhost"), the site's pages (served as "127.0.0.1"):
// the sign-in's landing that sets the session cookies, the home page, the
// sign-out page, the subscriptions page with its initial data and the
// browse answers of its further pages. The channels are the recorded
// channel answer's, then made-up ones of the same shape.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackSite.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Json.h"
#include "TestSupport.h"

namespace telvane::test {

// How many channels the stand-in lists, how many a page, whether its
// further pages never answer (until the site stops), whether its sign-in
// page keeps every key for itself (its own handlers take them all, giving the
// window none back), and whether its sign-out page never answers.
struct StandInAccountOptions {
    // With the defaults the list splits into pages of 20, 20 and 1: pages 0 and 1 end with a
    // continuation to the next page, and page 2 ends with none.
    std::size_t channels = 41;
    std::size_t perPage = 20;
    bool hangContinuations = false;
    bool takesKeys = false;
    bool hangsSignOut = false;
};

class StandInAccountSite {
public:
    using Options = StandInAccountOptions;

    // site_ is the last member, so it is built after mutex_ and options_ and destroyed before
    // them; the handlers that capture this read the options through options().
    explicit StandInAccountSite(Options chosen = {}) : options_(chosen) {
        auto& server = site_.server();
        server.Get("/ServiceLogin", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            res.set_content(signInPage(), "text/html");
        });
        server.Get("/signin-done", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            // Six cookies, each in its own Set-Cookie header, lasting 86400 seconds (one day) on
            // every path; of these, signedIn looks only at SID.
            for (const char* cookie : {"SID=stand-in-session", "SAPISID=stand-in-api", "LOGIN_INFO=stand-in-login",
                                       "HSID=stand-in-h", "PREF=f6=40000000", "VISITOR_INFO1_LIVE=stand-in-visitor"})
                res.set_header("Set-Cookie", std::string(cookie) + "; Path=/; Max-Age=86400");
            res.set_redirect("/");
        });
        server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            res.set_content(page("Home", "<p>Recommended for you</p>"), "text/html");
        });
        server.Get("/logout", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Connection", "close");
            if (options().hangsSignOut) {
                // Holds the request open in 200 ms steps while pause returns true, then returns
                // with no content set, so the sign-out never gets its page.
                while (site_.pause(std::chrono::milliseconds(200))) {
                }
                return;
            }
            res.set_content(page("Signed out", "<p>You are signed out.</p>"), "text/html");
        });
        server.Get("/feed/channels", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Connection", "close");
            res.set_content(subscriptionsPage(signedIn(req)), "text/html");
        });
        server.Post("/youtubei/v1/browse", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Connection", "close");
            if (options().hangContinuations) {
                while (site_.pause(std::chrono::milliseconds(200))) {
                }
                return;
            }
            // Parsed without throwing; a body that is not an object with a string "continuation"
            // leaves the token empty, which asks for page 0.
            const Json body = Json::parse(req.body, nullptr, false);
            std::string token = body.is_object() && body.contains("continuation") && body["continuation"].is_string()
                                    ? body["continuation"].get<std::string>()
                                    : std::string();
            // "page-2" gives substr(5) = "2" and so page 2; a token without the prefix falls back
            // to page 0, the same page the subscriptions page embeds.
            const std::size_t page = token.starts_with("page-") ? std::stoul(token.substr(5)) : 0;
            res.set_content(browseAnswer(page, signedIn(req)).dump(), "application/json");
        });
        site_.start();
    }

    std::string siteOrigin() const { return site_.origin(); }
    // Same port as the site under another host name, so the browser treats the sign-in page as an
    // origin separate from the site's pages.
    std::string providerOrigin() const { return "http://localhost:" + std::to_string(site_.port()); }
    SiteOrigins origins() const { return *SiteOrigins::loopback(siteOrigin()); }
    std::vector<ReceivedRequest> requests() const { return site_.requests(); }

    // Returns a copy taken under the lock, so a caller works on one consistent set even while
    // setOptions runs on another thread.
    Options options() const {
        std::lock_guard lock(mutex_);
        return options_;
    }
    void setOptions(Options options) {
        std::lock_guard lock(mutex_);
        options_ = options;
    }

    // The channel renderers of the recorded channel answer, in order.
    static const std::vector<Json>& recordedChannels() {
        static const std::vector<Json> renderers = [] {
            std::vector<Json> out;
            collect(Json::parse(mockBody("search/np_search_channels-filter_test_2026-01.mock.json")), out, 0);
            return out;
        }();
        return renderers;
    }

    // The id of the channel at a position of the list.
    static std::string channelId(std::size_t index) {
        const auto& recorded = recordedChannels();
        if (index < recorded.size()) return recorded[index]["channelId"].get<std::string>();
        const std::string digits = std::to_string(index);
        // Made-up ids are "UCstandin" padded with x to 24 characters: index 41 gives 22 - 7 - 2 =
        // 13 x's followed by "41".
        return "UCstandin" + std::string(22 - 7 - digits.size(), 'x') + digits;
    }

private:
    static void collect(const Json& value, std::vector<Json>& out, int depth) {
        // Stops descending past 64 levels, so a deeply nested document cannot recurse without
        // bound.
        if (depth > 64) return;
        if (value.is_object()) {
            // A channelRenderer is taken whole and its inside is not searched; the walk keeps
            // document order, which gives recordedChannels its order.
            if (const auto it = value.find("channelRenderer"); it != value.end() && it->is_object()) {
                out.push_back(*it);
                return;
            }
            for (const auto& [key, child] : value.items()) collect(child, out, depth + 1);
        } else if (value.is_array()) {
            for (const auto& child : value) collect(child, out, depth + 1);
        }
    }

    static bool signedIn(const httplib::Request& req) {
        return req.get_header_value("Cookie").find("SID=stand-in-session") != std::string::npos;
    }

    static std::string page(const std::string& title, const std::string& body) {
        return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title +
               "</title><style>body{font-family:sans-serif;margin:40px;color:#202124}"
               "h1{font-weight:400}input{display:block;width:100%;padding:12px;margin:16px 0;"
               "border:1px solid #dadce0;border-radius:4px;box-sizing:border-box}"
               "a.button{display:inline-block;background:#1a73e8;color:white;padding:10px 24px;"
               "border-radius:4px;text-decoration:none}</style></head><body>" +
               body + "</body></html>";
    }

    // The Next link points at the site origin's /signin-done, so following it moves from the
    // provider host to the site host, where the session cookies are set. With takesKeys, a
    // capturing keydown listener cancels every key's default action.
    std::string signInPage() const {
        return page(
            "Sign in",
            "<h1>Sign in</h1><p>to continue to the site</p>"
            "<input id=\"email\" placeholder=\"Email or phone\">"
            "<input id=\"password\" type=\"password\" placeholder=\"Password\">"
            "<a class=\"button\" id=\"next\" href=\"" +
                siteOrigin() + "/signin-done\">Next</a>" +
                (options().takesKeys ? "<script>addEventListener('keydown', (e) => e.preventDefault(), true);</script>"
                                     : ""));
    }

    // One channel of the list, recorded or made up after the recorded ones.
    static Json channelAt(std::size_t index) {
        const auto& recorded = recordedChannels();
        // Past the recording, renderers are reused in a cycle: with r recorded, index r + 2 copies
        // renderer 2 and gets a made-up id and a numbered title in place of its own.
        Json renderer = recorded[index % recorded.size()];
        renderer["channelId"] = channelId(index);
        if (index >= recorded.size())
            renderer["title"] = Json{{"simpleText", "Stand-in channel " + std::to_string(index)}};
        return Json{{"channelRenderer", renderer}};
    }

    Json items(std::size_t page) const {
        const Options o = options();
        Json list = Json::array();
        // Page 1 with the defaults covers indexes 20 to 39, since the loop stops at min(41, 40) =
        // 40.
        const std::size_t from = page * o.perPage;
        for (std::size_t i = from; i < std::min(o.channels, from + o.perPage); ++i) list.push_back(channelAt(i));
        // A continuation follows only while channels remain after this page: page 1 ends at 40 <
        // 41 and gets "page-2"; page 2 ends at 60, which is not below 41, and gets none.
        if (from + o.perPage < o.channels) {
            list.push_back(Json{{"continuationItemRenderer",
                                 {{"continuationEndpoint",
                                   {{"continuationCommand", {{"token", "page-" + std::to_string(page + 1)}}}}}}}});
        }
        return list;
    }

    Json browseAnswer(std::size_t page, bool in) const {
        // loggedOut mirrors the cookie check, and a signed-out answer carries no items at all.
        Json answer{{"responseContext", {{"mainAppWebResponseContext", {{"loggedOut", !in}}}}}};
        if (in)
            answer["onResponseReceivedActions"] =
                Json::array({{{"appendContinuationItemsAction", {{"continuationItems", items(page)}}}}});
        return answer;
    }

    std::string subscriptionsPage(bool in) const {
        Json config{{"LOGGED_IN", in},
                    {"INNERTUBE_CONTEXT", {{"client", {{"clientName", "WEB"}, {"clientVersion", "2.20260101"}}}}},
                    {"INNERTUBE_CLIENT_VERSION", "2.20260101"}};
        Json data{{"responseContext", {{"mainAppWebResponseContext", {{"loggedOut", !in}}}}}};
        if (in)
            data["contents"] = {{"sectionListRenderer",
                                 {{"contents", Json::array({{{"itemSectionRenderer", {{"contents", items(0)}}}}})}}}};
        std::string script = "window.ytcfg = { data_: " + config.dump() +
                             ", get: function (k) { return this.data_[k]; } };\nwindow.ytInitialData = " + data.dump() +
                             ";";
        // Kept inside the script element whatever the names hold.
        for (std::size_t at = script.find("</"); at != std::string::npos; at = script.find("</", at + 3))
            script.replace(at, 2, "<\\/");
        return page("Subscriptions", "<h1>Channels</h1><script>" + script + "</script>");
    }

    mutable std::mutex mutex_;
    Options options_;
    LoopbackSite site_;
};

}  // namespace telvane::test

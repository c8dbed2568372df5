#pragma once

// The video site on the loopback for the catalog's tests: every path answers
// through a script the test sets, and the player endpoint counts how many of
// its requests are in flight at once.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TestSupport.h"

namespace telvane::test {

struct SiteAnswer {
    int status = 200;
    std::string body = "{}";
    std::string type = "application/json";
};

class CatalogSite {
public:
    using Script = std::function<SiteAnswer(const httplib::Request&)>;

    CatalogSite() {
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Script script;
            {
                std::lock_guard lock(mutex_);
                if (const auto it = scripts_.find(req.path); it != scripts_.end()) script = it->second;
            }
            const bool player = req.path == "/youtubei/v1/player";
            if (player) enter(req);
            SiteAnswer a = script ? script(req) : SiteAnswer{404, "not found", "text/plain"};
            if (player) leave(req);
            res.status = a.status;
            res.set_content(a.body, a.type);
        };
        // Enough server threads that only the client limits how many requests run at once.
        site.server().new_task_queue = [] { return new httplib::ThreadPool(24); };
        site.server().Get(".*", handler);
        site.server().Post(".*", handler);
        site.start();
    }

    // The server first: its threads read the scripts until it has stopped.
    ~CatalogSite() { site.stop(); }
    CatalogSite(const CatalogSite&) = delete;
    CatalogSite& operator=(const CatalogSite&) = delete;

    void on(const std::string& path, Script script) {
        std::lock_guard lock(mutex_);
        scripts_[path] = std::move(script);
    }
    void answer(const std::string& path, SiteAnswer a) {
        on(path, [a](const httplib::Request&) { return a; });
    }
    // Player answers by the video id of the request body.
    void player(std::map<std::string, SiteAnswer> byId) {
        on("/youtubei/v1/player", [byId](const httplib::Request& req) {
            const auto id = nlohmann::json::parse(req.body).value("videoId", "");
            const auto it = byId.find(id);
            return it == byId.end() ? SiteAnswer{404, "{}"} : it->second;
        });
    }

    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& r : site.requests()) out.push_back(r.path);
        return out;
    }
    std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : site.requests()) {
            if (r.path == path) ++n;
        }
        return n;
    }
    std::vector<nlohmann::json> bodies(const std::string& path) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : site.requests()) {
            if (r.path == path) out.push_back(nlohmann::json::parse(r.body));
        }
        return out;
    }
    int maxPlayersInFlight() const { return maxInFlight_.load(); }
    // "start <id>" and "end <id>" of every player request, in the order they happened.
    std::vector<std::string> playerEvents() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    YouTubeCatalog catalog(Date now, bool pageDiscover = true, std::optional<std::string> key = std::nullopt,
                           std::shared_ptr<DataAPIQuota> quota = nullptr) const {
        SiteOrigins origins;
        origins.web = site.origin();
        origins.dataAPI = site.origin();
        origins.image = site.origin();
        // Wider than the catalog's own bound, so the bound under test is the catalog's.
        auto session = std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 16});
        return YouTubeCatalog(std::move(key), session, pageDiscover, std::move(quota), nullptr, origins,
                              [now] { return now; });
    }

    LoopbackSite site;

private:
    void enter(const httplib::Request& req) {
        const int now = ++inFlight_;
        for (int seen = maxInFlight_.load(); now > seen && !maxInFlight_.compare_exchange_weak(seen, now);) {
        }
        std::lock_guard lock(mutex_);
        events_.push_back("start " + nlohmann::json::parse(req.body).value("videoId", ""));
    }
    void leave(const httplib::Request& req) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back("end " + nlohmann::json::parse(req.body).value("videoId", ""));
        }
        --inFlight_;
    }

    mutable std::mutex mutex_;
    std::map<std::string, Script> scripts_;
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
    std::vector<std::string> events_;
};

}  // namespace telvane::test

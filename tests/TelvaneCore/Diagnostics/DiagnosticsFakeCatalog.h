/*
 * A test double for Diagnostics::Catalog, plus builders for the inputs diagnostics tests feed it:
 * a probe channel, an Atom uploads feed, a live snapshot and a player answer. Tests set the public
 * answer fields, then run. Each request method logs a line naming the request and returns the
 * preset answer. The two URL builders defer to the base class unless switched off. The call log
 * and the posted bodies share one mutex, so calls(), postedBodies() and asked() can read them
 * after a run.
 */
#pragma once

// A catalog whose answers a test sets before a run; every request is logged.
// Unset answers: the feed and the resolve request fail with HTTP 404, the
// live tab gives nothing, the player has no answer.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Diagnostics/Diagnostics.h"

namespace telvane::test {

// 24 characters starting with UC, the shape a probed channel must have in the diagnostics tests.
inline const std::string kProbeId = "UCabcdefghijklmnopqrstuv";

// The defaults give a channel that gets probed. Passing nullopt or a differently shaped id gives
// one that is skipped.
inline FollowedChannel probeChannel(std::string handle = "somechan", std::optional<std::string> id = kProbeId) {
    FollowedChannel c;
    c.handle = std::move(handle);
    c.channelId = std::move(id);
    return c;
}

// An uploads feed with `n` readable entries.
inline std::string feedXML(int n) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<feed xmlns:yt="http://www.youtube.com/xml/schemas/2015" xmlns="http://www.w3.org/2005/Atom">
<author><name>Some Channel</name></author>
)";
    // Each entry gets its own video id, counting up from video100000. The published day cycles one
    // to nine, so an n above 9 repeats days but never ids.
    for (int i = 0; i < n; ++i) {
        xml += "<entry><yt:videoId>video" + std::to_string(100000 + i) +
               "</yt:videoId><title>Upload</title><published>2026-12-0" + std::to_string(1 + i % 9) +
               "T10:00:00+00:00</published></entry>\n";
    }
    return xml + "</feed>\n";
}

// A snapshot of the probe channel with the given video id. Tests reset videoId to model a stream
// without one.
inline LiveSnapshot stream(const std::string& videoId) {
    LiveSnapshot s;
    s.channelHandle = "somechan";
    s.channelId = kProbeId;
    s.videoId = videoId;
    return s;
}

// snapshot adds a snapshot whose id is "answered". walled sets the flag and the LOGIN_REQUIRED
// status, which the player row quotes in its bot-wall warning.
inline YouTubeCatalog::PlayerAnswer playerAnswer(bool snapshot, bool walled) {
    YouTubeCatalog::PlayerAnswer a;
    if (snapshot) a.snapshot = stream("answered");
    a.walled = walled;
    if (walled) a.status = "LOGIN_REQUIRED";
    return a;
}

class FakeCatalog final : public Diagnostics::Catalog {
public:
    // An HTTP 404 network error, the same unset answer as resolve below.
    RequestResult<std::string> feed = std::unexpected(TelvaneError::network("HTTP 404"));
    // nullopt until a test sets it. The live-tab row reports that, like an empty vector, as no
    // rows or unreachable.
    std::optional<std::vector<LiveSnapshot>> liveTab;
    // Keyed by video id. An id not in the map gets a default PlayerAnswer.
    std::map<std::string, YouTubeCatalog::PlayerAnswer> players;
    RequestResult<std::string> resolve = std::unexpected(TelvaneError::network("HTTP 404"));
    // Setting either flag to false makes its URL builder return nullopt, like a channel with no
    // feed or page address.
    bool hasFeedURL = true;
    bool hasPageURL = true;

    std::optional<std::string> feedURL(std::string_view channelId) const override {
        if (!hasFeedURL) return std::nullopt;
        return Diagnostics::Catalog::feedURL(channelId);
    }
    std::optional<std::string> channelPageURL(std::string_view handle, std::string_view path) const override {
        if (!hasPageURL) return std::nullopt;
        return Diagnostics::Catalog::channelPageURL(handle, path);
    }
    // Every GET gets the feed answer, whatever the URL. The timeout is logged cut to whole
    // seconds, so 10.0 logs as 10.
    RequestResult<std::string> get(std::string url, double timeout) override {
        log("get " + url + " " + std::to_string(static_cast<int>(timeout)));
        return feed;
    }
    // The log line and the stored body take the lock separately, so a reader between the two can
    // see the call without its body.
    RequestResult<std::string> postJSON(std::string_view endpoint, const Json& body) override {
        log("post " + std::string(endpoint));
        std::lock_guard lock(mutex_);
        postedBodies_.push_back(body);
        return resolve;
    }
    YouTubeCatalog::PlayerAnswer askPlayer(std::string_view videoId, std::string_view handle) override {
        log("player " + std::string(videoId) + " " + std::string(handle));
        const auto it = players.find(std::string(videoId));
        return it == players.end() ? YouTubeCatalog::PlayerAnswer{} : it->second;
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel& channel) override {
        log("liveTab " + channel.channelId.value_or(""));
        return liveTab;
    }

    // Returns a copy taken under the lock, so the caller can iterate it while other calls still
    // log.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<Json> postedBodies() const {
        std::lock_guard lock(mutex_);
        return postedBodies_;
    }
    // A prefix match, so "player" matches any player request whatever its id and handle.
    bool asked(const std::string& prefix) const {
        for (const auto& call : calls()) {
            if (call.starts_with(prefix)) return true;
        }
        return false;
    }

private:
    void log(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    // mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<Json> postedBodies_;
};

}  // namespace telvane::test

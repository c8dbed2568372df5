#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"

namespace telvane::testing {

// A catalog with scripted answers and a log of every call, in call order.
class FakeCatalog final : public CatalogClient {
public:
    // Per video id; an id without an entry fails as a missing video.
    std::map<std::string, CatalogResult<LiveSnapshot>> refreshAnswers;
    CatalogResult<std::vector<LiveSnapshot>> discoverAnswer = std::vector<LiveSnapshot>{};
    std::optional<std::vector<LiveSnapshot>> liveTab;
    bool walled = false;

    // When set, each refresh holds until this many refreshes are in flight
    // (or every expected one has started), so a test sees the real overlap.
    int holdUntilInFlight = 0;
    int expectedRefreshes = 0;

    CatalogResult<FollowedChannel> resolve(const FollowedChannel& channel) override {
        note("resolve");
        return channel;
    }
    CatalogResult<LiveSnapshot> discover(const FollowedChannel& channel) override {
        note("discover");
        return LiveSnapshot::offline(channel.handle);
    }
    CatalogResult<LiveSnapshot> refresh(const std::string& videoId, const FollowedChannel&) override {
        {
            std::unique_lock lock(mutex_);
            calls_.push_back("refresh " + videoId);
            ++started_;
            ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_, inFlight_);
            changed_.notify_all();
            if (holdUntilInFlight > 0) {
                // The bound only guards against a hang when the code under test is wrong.
                changed_.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return inFlight_ >= holdUntilInFlight || started_ >= expectedRefreshes; });
            }
        }
        CatalogResult<LiveSnapshot> answer = std::unexpected(TelvaneError::missingVideo());
        if (const auto it = refreshAnswers.find(videoId); it != refreshAnswers.end()) answer = it->second;
        std::lock_guard lock(mutex_);
        --inFlight_;
        changed_.notify_all();
        return answer;
    }
    using CatalogClient::discoverAll;
    CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel&, bool allowPageScrape) override {
        note(allowPageScrape ? "discoverAll scrape" : "discoverAll");
        return discoverAnswer;
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel&) override {
        note("liveTab");
        return liveTab;
    }
    bool refreshFanOutIsWalled(Date) override {
        note("walled?");
        return walled;
    }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int maxInFlight() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

private:
    void note(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    int started_ = 0;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
};

}  // namespace telvane::testing

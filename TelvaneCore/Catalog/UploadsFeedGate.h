#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Parsing/UploadFeedParser.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What the latest-upload and latest-episodes requests already learnt per
// channel id: the last uploads feed (reused for feedMaxAge), the video ids
// already accounted for, and each request's last answer. A poll of an
// unchanged channel then costs one feed request per window and nothing more.
class UploadsFeedGate {
public:
    static constexpr double feedMaxAge = 900;

    // The held feed while 0 ≤ now − fetched < feedMaxAge; otherwise nothing.
    [[nodiscard]] std::optional<UploadFeedParser::Feed> freshFeed(const std::string& channelId, Date now) const;

    // A feed without entries changes nothing, so a failed fetch never replaces
    // a good feed. Otherwise the settled ids are cut to those the feed lists.
    void storeFeed(const UploadFeedParser::Feed& feed, const std::string& channelId, Date now);
    void settle(const std::vector<std::string>& ids, const std::string& channelId);
    void storeAnswer(const LiveSnapshot& snapshot, const std::string& channelId);
    void storeEpisodes(const std::vector<LiveSnapshot>& snapshots, const std::string& channelId);

    // The remembered answer while every feed id dated after it is settled.
    // `feedDates` maps the current feed's ids to their published times.
    [[nodiscard]] std::optional<LiveSnapshot> reusableAnswer(const std::string& channelId,
                                                             const std::map<std::string, Date>& feedDates) const;
    // The same for the episodes, measured from the newest of them.
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> reusableEpisodes(
        const std::string& channelId, const std::map<std::string, Date>& feedDates) const;

private:
    struct Memory {
        std::set<std::string> settled;
        std::optional<LiveSnapshot> answer;
        std::optional<std::vector<LiveSnapshot>> episodes;
        std::optional<UploadFeedParser::Feed> feed;
        std::optional<Date> fetchedAt;
    };

    static bool settledSince(const Memory& memory, const std::map<std::string, Date>& feedDates, Date bar);

    mutable std::mutex mutex_;
    std::map<std::string, Memory> channels_;
};

// Video ids a player request showed not to be ordinary uploads; never probed
// again for the life of the catalog.
class HiddenIdRejections {
public:
    bool contains(const std::string& id) const;
    void insert(const std::string& id);
    std::set<std::string> snapshot() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> ids_;
};

}  // namespace telvane

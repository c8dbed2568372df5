#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"

namespace telvane {

// A catalog that passes every request on to another and notes, channel by
// channel, whether the site answered and, when it did not, why: the one-shot
// poll's rendered model shows a channel it could not read like a quiet one,
// so this is how the run tells a quiet roster from an unreachable site.
class PollReach final : public CatalogClient {
public:
    // What the poll reached.
    struct Report {
        std::size_t polled = 0;  // channels the poll asked the site about
        std::size_t unread = 0;  // of those, the ones nothing was learnt of
        // Each reason with the number of unread channels it stopped, most first.
        std::vector<std::pair<std::string, std::size_t>> reasons;

        // Something was asked and nothing could be read.
        bool noneRead() const { return polled > 0 && unread == polled; }
        bool operator==(const Report&) const = default;
    };

    explicit PollReach(std::shared_ptr<CatalogClient> inner);

    // A channel is unread when none of its requests was answered and one
    // failed. Its reason is what the site's requests met (a refused
    // connection, an HTTP status), else what the catalog made of it.
    Report report() const;

    // Lines for standard error, the first prefixed "<program>: "; none when
    // every channel was read.
    static std::vector<std::string> summary(const Report& report, std::string_view program);

    [[nodiscard]] CatalogResult<FollowedChannel> resolve(const FollowedChannel& channel) override;
    [[nodiscard]] CatalogResult<LiveSnapshot> discover(const FollowedChannel& channel) override;
    [[nodiscard]] CatalogResult<LiveSnapshot> refresh(const std::string& videoId,
                                                      const FollowedChannel& channel) override;
    [[nodiscard]] CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel& channel) override;
    [[nodiscard]] CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel& channel,
                                                                       bool allowPageScrape) override;
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> enumerateLiveStreams(
        const FollowedChannel& channel, const std::vector<LiveSnapshot>& known) override;
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(
        const FollowedChannel& channel) override;
    [[nodiscard]] std::optional<LiveSnapshot> latestUpload(const FollowedChannel& channel) override;
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> latestShorts(const FollowedChannel& channel) override;
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> latestEpisodes(const FollowedChannel& channel) override;
    bool refreshFanOutIsWalled(Date now) override;
    [[nodiscard]] std::optional<LiveStatusBatch> liveStatusBatch(const std::vector<std::string>& videoIds,
                                                                 Date now) override;
    // Notes into the same report, so a tick that binds its requests to its
    // deadline is still counted; none when the inner client cannot be bound.
    [[nodiscard]] std::shared_ptr<CatalogClient> stoppableCopy(std::stop_token stop) const override;

    // What a request ended by the poll's deadline is reported as.
    static constexpr std::string_view deadlineReason = "no answer before the poll's deadline";

private:
    struct Tally {
        bool answered = false;
        std::vector<std::string> requestFailures;  // what the requests met, those without an answer first
        std::vector<TelvaneError> failures;        // what the catalog answered, in order
    };
    struct Tallies {
        std::mutex mutex;
        std::map<std::string, Tally> channels;  // by channel key
    };

    PollReach(std::shared_ptr<CatalogClient> inner, std::shared_ptr<Tallies> tallies);

    // Runs one request of the channel's and notes how it went.
    template <class Call>
    auto noted(const FollowedChannel& channel, Call&& call) -> decltype(call());

    std::shared_ptr<CatalogClient> inner_;
    std::shared_ptr<Tallies> tallies_;  // shared with the bound copies
};

}  // namespace telvane

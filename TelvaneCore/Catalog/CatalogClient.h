#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/TelvaneError.h"

namespace telvane {

template <class T>
using CatalogResult = std::expected<T, TelvaneError>;

// Every request the watcher and the channel load make to the video site. The
// calls block and run on the worker pool. Only the first three must be
// implemented; a client that stops there has no Data API, no free stream
// enumeration, no uploads, shorts or episodes, is never walled, and answers
// discoverAll with its one discovered snapshot. An absent optional answer
// means nothing was found (or the request is not offered); an empty list is a
// definite "there is nothing".
class CatalogClient {
public:
    virtual ~CatalogClient() = default;

    [[nodiscard]] virtual CatalogResult<FollowedChannel> resolve(const FollowedChannel& channel) = 0;
    [[nodiscard]] virtual CatalogResult<LiveSnapshot> discover(const FollowedChannel& channel) = 0;
    [[nodiscard]] virtual CatalogResult<LiveSnapshot> refresh(const std::string& videoId,
                                                              const FollowedChannel& channel) = 0;

    [[nodiscard]] virtual CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel& channel) {
        auto one = discover(channel);
        if (!one) return std::unexpected(std::move(one.error()));
        return std::vector<LiveSnapshot>{std::move(*one)};
    }
    // The flag is ignored unless a client can scrape pages.
    [[nodiscard]] virtual CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel& channel,
                                                                               bool /*allowPageScrape*/) {
        return discoverAll(channel);
    }
    [[nodiscard]] virtual std::optional<std::vector<LiveSnapshot>> enumerateLiveStreams(
        const FollowedChannel& /*channel*/, const std::vector<LiveSnapshot>& /*known*/) {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(
        const FollowedChannel& /*channel*/) {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<LiveSnapshot> latestUpload(const FollowedChannel& /*channel*/) {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<std::vector<LiveSnapshot>> latestShorts(const FollowedChannel& /*channel*/) {
        return std::nullopt;
    }
    [[nodiscard]] virtual std::optional<std::vector<LiveSnapshot>> latestEpisodes(const FollowedChannel& /*channel*/) {
        return std::nullopt;
    }
    // Whether the per-video refresh fan-out is to be held (the bot wall).
    virtual bool refreshFanOutIsWalled(Date /*now*/) { return false; }
    // The Data API's state of many videos at once; none when the client has
    // no batch to offer (no key, quota, latch) or no call could be answered.
    [[nodiscard]] virtual std::optional<LiveStatusBatch> liveStatusBatch(const std::vector<std::string>& /*videoIds*/,
                                                                         Date /*now*/) {
        return std::nullopt;
    }

    // A copy whose requests also end, as unanswered, once `stop` is
    // requested; none when this client's requests cannot be ended that way.
    [[nodiscard]] virtual std::shared_ptr<CatalogClient> stoppableCopy(std::stop_token /*stop*/) const {
        return nullptr;
    }
};

// `client` with its requests bound to `stop` as well, where it allows that;
// else `client` itself.
inline std::shared_ptr<CatalogClient> boundTo(const std::shared_ptr<CatalogClient>& client, std::stop_token stop) {
    if (!client || !stop.stop_possible()) return client;
    auto copy = client->stoppableCopy(std::move(stop));
    return copy ? copy : client;
}

}  // namespace telvane

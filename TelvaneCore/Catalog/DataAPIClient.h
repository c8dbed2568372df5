#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Data API addresses: the origin, a path under "/youtube/v3/" and query items
// in the order given, each value percent-encoded (only unreserved characters
// and "," stay as they are, so no value can add an item of its own).
namespace DataAPIURL {

using QueryItems = std::vector<std::pair<std::string_view, std::string>>;

// Nothing when the origin is not an absolute http or https address.
[[nodiscard]] std::optional<std::string> make(std::string_view origin, std::string_view path, const QueryItems& items);

std::string percentEncodedQueryValue(std::string_view value);

}  // namespace DataAPIURL

// The catalog's requests to the public Data API, other than the batched
// live-status check, and the verdict on a failed one. Every call is counted
// in the shared quota once it got an answer, unless the answer was a refusal
// for quota or rate. A value: copies share the transport and the quota.
class DataAPIClient {
public:
    static constexpr std::string_view verifyChannelId = "UC_x5XG1OV2P6uZZ5FSM9Ttw";
    static constexpr double verifyTimeout = 10;
    static constexpr double requestTimeout = 20;

    // A given key is trimmed; a blank one is none.
    DataAPIClient(std::optional<std::string> apiKey, CatalogTransport transport, std::shared_ptr<DataAPIQuota> quota,
                  Clock clock = &Date::now);

    [[nodiscard]] const std::optional<std::string>& apiKey() const { return apiKey_; }
    const CatalogTransport& transport() const { return transport_; }
    const std::shared_ptr<DataAPIQuota>& quota() const { return quota_; }

    // One "channels" call for a fixed public channel; never fails.
    [[nodiscard]] APIKeyVerdict verifyKey(std::stop_token stop = {}) const;

    // The counted GET through which every Data API request goes.
    [[nodiscard]] RequestResult<std::string> dataAPIGet(const std::string& url, DataAPICall call, double timeout,
                                                        std::stop_token stop = {}) const;

    // The channel named by the handle; nothing when the address cannot be
    // built or the answer names no channel.
    [[nodiscard]] RequestResult<std::optional<FollowedChannel>> resolveViaDataAPI(const FollowedChannel& channel,
                                                                                  const std::string& apiKey,
                                                                                  std::stop_token stop = {}) const;

    // The channel's live or upcoming streams as the search lists them. The
    // caller has already been let through by the quota.
    [[nodiscard]] RequestResult<std::vector<LiveSnapshot>> searchStreams(const FollowedChannel& channel,
                                                                         std::string_view eventType,
                                                                         const std::string& apiKey, int maxResults,
                                                                         std::stop_token stop = {}) const;

    [[nodiscard]] RequestResult<InnertubeParser::VideoListBatch> videoDetails(
        const std::vector<std::string>& ids, const std::map<std::string, std::string>& handles,
        const std::string& apiKey, std::stop_token stop = {}) const;

    // Every live or upcoming stream of the channel beyond what the caller
    // knows to be live; nothing when there is no more to tell or no answer.
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> enumerateLiveStreams(const FollowedChannel& channel,
                                                                                const std::vector<LiveSnapshot>& known,
                                                                                std::stop_token stop = {}) const;

    static APIKeyVerdict verdict(const RequestError& error);

    // Whether a failed call is to be counted: it got an answer, and the answer
    // was not a refusal for quota or rate.
    static bool countsFailure(const RequestError& error);

private:
    [[nodiscard]] std::optional<std::string> url(std::string_view path, DataAPIURL::QueryItems items,
                                                 const std::string& key) const;
    static RequestError withoutKey(RequestError error, const std::string& key);

    std::optional<std::string> apiKey_;
    CatalogTransport transport_;
    std::shared_ptr<DataAPIQuota> quota_;
    Clock clock_;
};

}  // namespace telvane

#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Catalog/BotWallLatch.h"
#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Catalog/DataAPIClient.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Catalog/UploadsFeedGate.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Parsing/UploadFeedParser.h"
#include "TelvaneCore/Roster/ChannelAvatars.h"
#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/StopLink.h"

namespace telvane {

// The catalog client: every request to the video site on behalf of the
// watcher and its channel loads. A value: copies share the session, the quota
// meter, the latches and gates and the avatar store; a newly built catalog
// starts with fresh latches and gates. Every call blocks its caller.
class YouTubeCatalog : public CatalogClient {
public:
    static constexpr std::size_t maxResponseBytes = CatalogTransport::maxResponseBytes;
    static constexpr std::string_view verifyChannelId = DataAPIClient::verifyChannelId;
    static constexpr double verifyTimeout = DataAPIClient::verifyTimeout;
    static constexpr std::size_t episodeWindow = 15;
    // Per-video refreshes of one discovery running at once.
    static constexpr std::size_t maxParallelRefreshes = 4;
    static constexpr std::string_view liveTabParams = "EgdzdHJlYW1z8gYECgJ6AA==";
    static constexpr std::string_view videosTabParams = "EgZ2aWRlb3PyBgQKAjoA";

    // What the player probe learnt of a channel's live page.
    struct ProbeOutcome {
        enum class Kind { current, offline, unusable };
        Kind kind = Kind::unusable;
        std::vector<LiveSnapshot> streams;  // current: the streams; offline: the one channel snapshot

        static ProbeOutcome current(std::vector<LiveSnapshot> s) { return {Kind::current, std::move(s)}; }
        static ProbeOutcome offline(LiveSnapshot s) { return {Kind::offline, {std::move(s)}}; }
        static ProbeOutcome unusable() { return {}; }
        bool operator==(const ProbeOutcome&) const = default;
    };

    // One player answer read as evidence.
    struct PlayerAnswer {
        std::optional<LiveSnapshot> snapshot;
        bool walled = false;
        bool membersOnly = false;
        std::optional<std::string> status;
        bool operator==(const PlayerAnswer&) const = default;
    };

    // What a player request tells of an uploads-feed entry.
    enum class FeedEntryVerdict { membersOnly, playable, broadcast, undecided };

    // No session: the process's shared one. No quota: a fresh meter of this
    // catalog alone. The origins and the clock are for tests.
    YouTubeCatalog(std::optional<std::string> apiKey, std::shared_ptr<URLSession> session, bool pageDiscover,
                   std::shared_ptr<DataAPIQuota> quota, std::shared_ptr<ChannelAvatars> avatars,
                   SiteOrigins origins = SiteOrigins::standard(), Clock clock = &Date::now);

    [[nodiscard]] const std::optional<std::string>& apiKey() const { return data_.apiKey(); }
    bool pageDiscover() const { return pageDiscover_; }
    void setPageDiscover(bool on) { pageDiscover_ = on; }
    const std::shared_ptr<DataAPIQuota>& quota() const { return data_.quota(); }
    const std::shared_ptr<ChannelAvatars>& avatars() const { return avatars_; }
    void setAvatars(std::shared_ptr<ChannelAvatars> avatars) { avatars_ = std::move(avatars); }
    const std::shared_ptr<BotWallLatch>& botWall() const { return botWall_; }
    const std::shared_ptr<UploadsFeedGate>& uploadsGate() const { return uploadsGate_; }
    const std::shared_ptr<HiddenIdRejections>& rejectedHiddenIds() const { return rejectedHiddenIds_; }
    const std::shared_ptr<LiveBatchKeyLatch>& liveBatchKey() const { return liveBatchKey_; }
    const CatalogTransport& transport() const { return transport_; }
    const DataAPIClient& dataAPI() const { return data_; }
    // Requests of this copy stop promptly once the token is triggered.
    void setStopToken(std::stop_token stop) { stop_ = std::move(stop); }

    // The user's key from the key store's own sources, in their order.
    [[nodiscard]] static std::optional<std::string> resolveAPIKey();

    // ---- Interface ---------------------------------------------------------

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
    [[nodiscard]] std::shared_ptr<CatalogClient> stoppableCopy(std::stop_token stop) const override;

    // ---- Resolution ----------------------------------------------------------

    [[nodiscard]] CatalogResult<std::optional<FollowedChannel>> resolveFromPage(const FollowedChannel& channel) const;

    // ---- Player ----------------------------------------------------------------

    [[nodiscard]] PlayerAnswer askPlayer(std::string_view videoId, std::string_view handle) const;
    [[nodiscard]] ProbeOutcome probe(const FollowedChannel& channel);

    // ---- Discovery ---------------------------------------------------------------

    [[nodiscard]] CatalogResult<std::vector<LiveSnapshot>> deepDiscover(const FollowedChannel& channel,
                                                                        const ProbeOutcome& outcome);
    [[nodiscard]] CatalogResult<std::vector<LiveSnapshot>> discoverFromPages(const FollowedChannel& channel) const;
    // Re-checks the candidates that could have changed, at most
    // maxParallelRefreshes at once, and keeps the current ones in order.
    [[nodiscard]] std::vector<LiveSnapshot> settleCandidates(const std::vector<LiveSnapshot>& candidates,
                                                             const FollowedChannel& channel, Date now, bool force);
    [[nodiscard]] std::optional<LiveSnapshot> liveURLFallback(const FollowedChannel& channel) const;

    // ---- Live pages -------------------------------------------------------------

    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> livePageStreams(const std::vector<std::string>& urls,
                                                                           const FollowedChannel& channel) const;
    [[nodiscard]] std::optional<std::vector<LiveSnapshot>> livePageStreams(const std::string& url,
                                                                           const FollowedChannel& channel) const;
    [[nodiscard]] std::optional<std::string> liveVideoId(const FollowedChannel& channel) const;
    void refreshAvatar(std::string_view browse, const std::string& channelId) const;

    // ---- Uploads feed ------------------------------------------------------------

    [[nodiscard]] std::optional<UploadFeedParser::Entry> newestFreshEntry(
        const std::map<std::string, UploadFeedParser::Entry>& entries, const std::vector<LiveSnapshot>& known,
        Date cutoff) const;
    [[nodiscard]] FeedEntryVerdict screenFeedEntry(const UploadFeedParser::Entry& entry, const FollowedChannel& channel,
                                                   const std::string& channelId) const;
    // The uploads feed's address on this catalog's web origin.
    [[nodiscard]] std::optional<std::string> feedURL(std::string_view channelId) const;

    // ---- Channel search ---------------------------------------------------------

    // The site's channels for the query; nothing when the search failed.
    [[nodiscard]] std::optional<std::vector<ChannelPick>> searchChannels(const std::string& query) const;

private:
    [[nodiscard]] RequestResult<std::string> postJSON(std::string_view endpoint, const Json& body) const;
    [[nodiscard]] RequestResult<std::string> get(std::string url, double timeout) const;
    [[nodiscard]] RequestResult<std::string> getText(std::string url) const;
    [[nodiscard]] std::optional<std::string> browse(const std::string& channelId, std::string_view params) const;
    // One line for one answer whose grid held more than its readers take.
    static void noteUnread(std::string_view what, const FollowedChannel& channel, std::size_t unread);
    // The rows of a videos-tab answer; refreshes the avatar and settles every listed id in the feed gate.
    std::vector<LiveSnapshot> videosTabRows(std::string_view answer, const FollowedChannel& channel,
                                            const std::string& channelId) const;
    [[nodiscard]] std::optional<UploadFeedParser::Feed> fetchFeed(const std::string& url) const;
    [[nodiscard]] CatalogResult<LiveSnapshot> refreshFromPages(const std::string& videoId,
                                                               const FollowedChannel& channel) const;
    [[nodiscard]] CatalogResult<LiveSnapshot> refreshFromDataAPI(const std::string& videoId,
                                                                 const FollowedChannel& channel) const;
    Date now() const { return clock_(); }

    CatalogTransport transport_;
    DataAPIClient data_;
    bool pageDiscover_;
    std::shared_ptr<ChannelAvatars> avatars_;
    std::shared_ptr<HiddenIdRejections> rejectedHiddenIds_;
    std::shared_ptr<UploadsFeedGate> uploadsGate_;
    std::shared_ptr<BotWallLatch> botWall_;
    std::shared_ptr<LiveBatchKeyLatch> liveBatchKey_;
    Clock clock_;
    std::stop_token stop_;
    // What stop_ is joined from, when it is; each link forwards the one before it.
    std::vector<std::shared_ptr<const StopLink>> stopLinks_;
};

template <>
struct EnumText<YouTubeCatalog::ProbeOutcome::Kind> {
    using K = YouTubeCatalog::ProbeOutcome::Kind;
    static constexpr std::array<std::pair<K, std::string_view>, 3> names{{
        {K::current, "current"},
        {K::offline, "offline"},
        {K::unusable, "unusable"},
    }};
};

template <>
struct EnumText<YouTubeCatalog::FeedEntryVerdict> {
    using V = YouTubeCatalog::FeedEntryVerdict;
    static constexpr std::array<std::pair<V, std::string_view>, 4> names{{
        {V::membersOnly, "membersOnly"},
        {V::playable, "playable"},
        {V::broadcast, "broadcast"},
        {V::undecided, "undecided"},
    }};
};

}  // namespace telvane

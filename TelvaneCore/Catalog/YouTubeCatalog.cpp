/*
 * Implements the core of a catalog that reads YouTube's web endpoints and, when a key is present,
 * its Data API. Each request goes through the transport with the catalog's stop token. The helpers
 * here (browse, the live-page readers, the live-page resolver and the avatar refresher) are what
 * the probe, refresh and uploads code builds on. The interface methods delegate to discoverAll,
 * the Data API client or the bot-wall latch. stoppableCopy gives a catalog that also stops on an
 * extra token, and liveStatusBatch runs the batched live-status check with its own request sender.
 */
#include "TelvaneCore/Catalog/YouTubeCatalog.h"

#include <utility>

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/CatalogErrors.h"
#include "TelvaneCore/Catalog/LiveBatchRequest.h"
#include "TelvaneCore/Catalog/SnapshotLists.h"
#include "TelvaneCore/Catalog/UnreadableAnswer.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/BoundedMap.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// The minimum gap between two searches of a catalog built without the
// process's meter.
constexpr double ownQuotaSearchInterval = 1800;

// Wraps the CatalogTransport construction for the constructor's initializer list.
CatalogTransport makeTransport(SiteOrigins origins, std::shared_ptr<URLSession> session, const Clock& clock) {
    return CatalogTransport(std::move(origins), std::move(session), clock);
}

}  // namespace

// data_ is built from transport_, so transport_ must be declared before data_ and is initialised
// first. Without a shared quota the catalog makes its own with the search interval above. The
// gates and latches are new for each catalog, and clock_ falls back to Date::now when no clock is
// given.
YouTubeCatalog::YouTubeCatalog(std::optional<std::string> apiKey, std::shared_ptr<URLSession> session,
                               bool pageDiscover, std::shared_ptr<DataAPIQuota> quota,
                               std::shared_ptr<ChannelAvatars> avatars, SiteOrigins origins, Clock clock)
    : transport_(makeTransport(std::move(origins), std::move(session), clock)),
      data_(std::move(apiKey), transport_,
            quota ? std::move(quota) : std::make_shared<DataAPIQuota>(ownQuotaSearchInterval, std::nullopt), clock),
      pageDiscover_(pageDiscover),
      avatars_(std::move(avatars)),
      rejectedHiddenIds_(std::make_shared<HiddenIdRejections>()),
      uploadsGate_(std::make_shared<UploadsFeedGate>()),
      botWall_(std::make_shared<BotWallLatch>()),
      liveBatchKey_(std::make_shared<LiveBatchKeyLatch>()),
      clock_(clock ? std::move(clock) : Clock(&Date::now)) {}

// ---- Transport -----------------------------------------------------------------

RequestResult<std::string> YouTubeCatalog::postJSON(std::string_view endpoint, const Json& body) const {
    // The endpoint is resolved against the site origin, and the stop token goes with every
    // request.
    return transport_.postJSON(transport_.siteURL(endpoint), body, stop_);
}

RequestResult<std::string> YouTubeCatalog::get(std::string url, double timeout) const {
    return transport_.get(std::move(url), timeout, stop_);
}

RequestResult<std::string> YouTubeCatalog::getText(std::string url) const {
    return transport_.getText(std::move(url), stop_);
}

// Uses the US web client; any request error becomes nullopt and its detail is dropped.
std::optional<std::string> YouTubeCatalog::browse(const std::string& channelId, std::string_view params) const {
    Json body = InnertubeClient::body(InnertubeClient::webUS());
    body["browseId"] = channelId;
    body["params"] = std::string(params);
    auto answer = postJSON(InnertubeEndpoint::browse, body);
    if (!answer) return std::nullopt;
    return std::move(*answer);
}

// ---- Interface adapters -------------------------------------------------------

CatalogResult<LiveSnapshot> YouTubeCatalog::discover(const FollowedChannel& channel) {
    // Runs discoverAll and keeps the best snapshot at the current time; an error from discoverAll
    // is passed on unchanged.
    auto all = discoverAll(channel, true);
    if (!all) return std::unexpected(std::move(all.error()));
    return bestSnapshot(*all, now());
}

CatalogResult<std::vector<LiveSnapshot>> YouTubeCatalog::discoverAll(const FollowedChannel& channel) {
    return discoverAll(channel, true);
}

std::optional<std::vector<LiveSnapshot>> YouTubeCatalog::enumerateLiveStreams(const FollowedChannel& channel,
                                                                              const std::vector<LiveSnapshot>& known) {
    return data_.enumerateLiveStreams(channel, known, stop_);
}

// Delegates to the bot-wall latch, which decides whether refresh fan-out is held at now.
bool YouTubeCatalog::refreshFanOutIsWalled(Date now) { return botWall_->holdsFanOut(now); }

std::shared_ptr<CatalogClient> YouTubeCatalog::stoppableCopy(std::stop_token stop) const {
    // The copy's token combines the catalog's current token with the new one, and the link is kept
    // in stopLinks_ so the copy owns it.
    auto copy = std::make_shared<YouTubeCatalog>(*this);
    auto link = std::make_shared<const StopLink>(std::vector<std::stop_token>{stop_, std::move(stop)});
    copy->stop_ = link->token();
    copy->stopLinks_.push_back(std::move(link));
    return copy;
}

// ---- Data API key and live-status batch -----------------------------------------

std::optional<std::string> YouTubeCatalog::resolveAPIKey() { return APIKeyStore::resolve(); }

// Sent through the plain GET, not the counted one: the batch counts its own
// calls, by the same rule.
std::optional<LiveStatusBatch> YouTubeCatalog::liveStatusBatch(const std::vector<std::string>& videoIds, Date now) {
    static constexpr std::string_view videosPath = "/youtube/v3/videos";
    // Only the origin can keep an address from being built, so an unusable
    // one answers nothing before any chunk, as its first chunk would.
    const std::string& origin = transport_.origins().dataAPI;
    if (!DataAPIURL::make(origin, videosPath, {})) return std::nullopt;

    // Turns each chunk's query into a Data API URL and sends it through the plain GET with the
    // request timeout. A URL that cannot be built fails with a network error, true as the second
    // field and a failed verdict. Other failures carry the mapped error, whether the request
    // failed to load, and the client's verdict.
    const LiveBatchGet send = [&](const QueryItems& query) -> std::expected<std::string, LiveBatchFailure> {
        DataAPIURL::QueryItems items;
        for (const auto& [name, value] : query) items.emplace_back(name, value);
        auto url = DataAPIURL::make(origin, videosPath, items);
        if (!url) {
            return std::unexpected(LiveBatchFailure{TelvaneError::network("could not build the request"), true,
                                                    APIKeyVerdict::failed("could not build the request")});
        }
        auto body = get(std::move(*url), DataAPIClient::requestTimeout);
        if (body) return std::move(*body);
        const RequestError& error = body.error();
        // No answer at all is never counted; with the batch's own quota-refusal
        // test this is the rule of DataAPIClient::countsFailure.
        return std::unexpected(
            LiveBatchFailure{toTelvaneError(error), error.isURLLoading(), DataAPIClient::verdict(error)});
    };
    // The key may be absent; the quota, the key latch, the sender and clock_ all go to the shared
    // batch routine.
    return requestLiveStatusBatch(videoIds, now, data_.apiKey(), *data_.quota(), *liveBatchKey_, send, clock_);
}

// Silent when nothing was left unread. With 5 unread rows it logs 5 more items past the first
// InnertubeParser::maxGridItems.
void YouTubeCatalog::noteUnread(std::string_view what, const FollowedChannel& channel, std::size_t unread) {
    if (unread == 0) return;
    TelLog::catalog().notice("{} of {}: {} more items past the first {} left unread", what,
                             withoutLeadingAt(channel.handle), unread, InnertubeParser::maxGridItems);
}

// ---- Live pages and snapshot utilities -----------------------------------------

std::optional<std::vector<LiveSnapshot>> YouTubeCatalog::livePageStreams(const std::string& url,
                                                                         const FollowedChannel& channel) const {
    // Reads one live page. Nullopt means no page, an unreadable grid, or an empty grid on a page
    // UnreadableAnswer recognises. An empty vector means a readable page with no owned streams.
    auto page = getText(url);
    if (!page) return std::nullopt;
    const std::string handle = withoutLeadingAt(channel.handle);
    std::optional<std::string_view> owner;
    if (channel.channelId) owner = *channel.channelId;
    // A page whose grid could not be read tells as little as one that never came.
    std::size_t unread = 0;
    auto streams = InnertubeParser::readLivePage(*page, handle, owner, now(), &unread);
    if (!streams) return std::nullopt;
    noteUnread("page " + url, channel, unread);
    // A page that is not the site's says nothing, not that nothing is on.
    if (streams->empty()) {
        if (const auto unreadable = UnreadableAnswer::ofPage(*page)) {
            unreadable->note();
            return std::nullopt;
        }
    }
    std::vector<LiveSnapshot> owned;
    for (auto& s : *streams) {
        // Only streams that belong to the owner are kept; with no channel id the owner is nullopt.
        if (InnertubeParser::belongs(s, owner)) owned.push_back(std::move(s));
    }
    return owned;
}

std::optional<std::vector<LiveSnapshot>> YouTubeCatalog::livePageStreams(const std::vector<std::string>& urls,
                                                                         const FollowedChannel& channel) const {
    // No URLs gives nullopt, and a single URL is read directly without the worker pool.
    if (urls.empty()) return std::nullopt;
    if (urls.size() == 1) return livePageStreams(urls.front(), channel);
    // Answers go to their own slots, so the join keeps the URL order.
    std::vector<std::optional<std::vector<LiveSnapshot>>> answers(urls.size());
    // The width equals the URL count, so every page may be read at once within the shared pool's
    // limits.
    boundedMap<std::string, std::optional<std::vector<LiveSnapshot>>>(
        sharedWorkerPool(), urls, [&](const std::string& url) { return livePageStreams(url, channel); },
        static_cast<int>(urls.size()), [&](std::size_t i, auto answer) { answers[i] = std::move(answer); });
    // The join stays nullopt only when every page failed. With three URLs where the first fails,
    // the second is empty and the third has two streams, the result is those two streams in URL
    // order.
    std::optional<std::vector<LiveSnapshot>> joined;
    for (auto& answer : answers) {
        if (!answer) continue;
        if (!joined) joined.emplace();
        joined->insert(joined->end(), answer->begin(), answer->end());
    }
    return joined;
}

// Makes the same live-page resolve as probe, but gives an id only for the watch kind and nothing
// otherwise.
std::optional<std::string> YouTubeCatalog::liveVideoId(const FollowedChannel& channel) const {
    const auto page = YouTubeURL::channelHandleURL(withoutLeadingAt(channel.handle), "live", transport_.origins());
    if (!page) return std::nullopt;
    Json body = InnertubeClient::body(InnertubeClient::web());
    body["url"] = *page;
    const auto answer = postJSON(InnertubeEndpoint::resolveURL, body);
    if (!answer) return std::nullopt;
    const auto outcome = InnertubeParser::parseResolveURL(*answer);
    if (outcome.kind != InnertubeParser::ResolveOutcome::Kind::watch) return std::nullopt;
    return outcome.id;
}

// Does nothing without an avatar store, when the store refuses the refresh at this time, or when
// the answer names no avatar URL. Otherwise the URL goes to the store with a fetcher that loads it
// through the media origin with the page timeout.
void YouTubeCatalog::refreshAvatar(std::string_view browseAnswer, const std::string& channelId) const {
    if (!avatars_) return;
    const Date t = now();
    if (!avatars_->claimRefresh(channelId, t)) return;
    const auto url = InnertubeParser::channelAvatarURL(browseAnswer);
    if (!url) return;
    avatars_->store(channelId, *url, t, [this](const std::string& address) -> Result<std::string> {
        auto bytes = get(transport_.mediaURL(address), CatalogTransport::pageTimeout);
        if (!bytes) return std::unexpected(Error::from(toTelvaneError(bytes.error())));
        return std::move(*bytes);
    });
}

}  // namespace telvane

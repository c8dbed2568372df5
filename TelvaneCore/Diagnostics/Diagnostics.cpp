/*
 * Runs the six reachability checks and builds each row. run starts the uploads-feed, live-tab and
 * vanity-resolve checks at once through std::async. It waits on the live tab first, because the
 * player check may ask about the first stream that tab found. It then gathers the rows in fixed
 * order and logs a one-line summary. Every request goes through the shared Catalog. SiteCatalog
 * forwards each request to the YouTubeCatalog it holds and that catalog's transport, while the
 * base class's address methods use the real site's addresses. A failed request becomes a fail row
 * carrying its error text.
 */
#include "TelvaneCore/Diagnostics/Diagnostics.h"

#include <future>
#include <utility>

#include "TelvaneCore/Catalog/CatalogErrors.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Parsing/UploadFeedParser.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

using State = DiagnosticCheck::State;

// Copies the two views into owned strings and moves the detail text in.
DiagnosticCheck row(std::string_view id, std::string_view name, State state, std::string detail) {
    return DiagnosticCheck{std::string(id), std::string(name), state, std::move(detail)};
}

// The model's own network text as it is; anything else as the transport words it.
std::string errorText(const RequestError& error) {
    // A network-kind TelvaneError keeps its own text. Any other error, including one with no
    // TelvaneError, is worded by describe.
    if (const auto* own = error.telvane(); own && own->kind == TelvaneError::Kind::network) return own->text;
    return describe(error);
}

// counted(1, "entry", "entries") gives "1 entry"; 0 and 2 take the plural, as in "0 entries".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Passes every call to the site client; its copies share its session and quota.
class SiteCatalog final : public Diagnostics::Catalog {
public:
    explicit SiteCatalog(YouTubeCatalog catalog) : catalog_(std::move(catalog)) {}

    std::optional<std::string> feedURL(std::string_view channelId) const override {
        return catalog_.feedURL(channelId);
    }
    std::optional<std::string> channelPageURL(std::string_view handle, std::string_view path) const override {
        // Builds the address on the transport's origins rather than the default ones, so a catalog
        // pointed elsewhere asks its own host.
        return YouTubeURL::channelHandleURL(handle, path, catalog_.transport().origins());
    }
    RequestResult<std::string> get(std::string url, double timeout) override {
        return catalog_.transport().get(std::move(url), timeout);
    }
    RequestResult<std::string> postJSON(std::string_view endpoint, const Json& body) override {
        const CatalogTransport& transport = catalog_.transport();
        // The endpoint's path and query are joined onto the transport's site URL before posting.
        return transport.postJSON(transport.siteURL(endpoint), body);
    }
    YouTubeCatalog::PlayerAnswer askPlayer(std::string_view videoId, std::string_view handle) override {
        return catalog_.askPlayer(videoId, handle);
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel& channel) override {
        return catalog_.enumerateLiveStreamsFree(channel);
    }

private:
    YouTubeCatalog catalog_;
};

}  // namespace

// The default address builders ignore any transport and use the parsers' and URL builders' own
// defaults.
std::optional<std::string> Diagnostics::Catalog::feedURL(std::string_view channelId) const {
    return UploadFeedParser::feedURL(channelId);
}

std::optional<std::string> Diagnostics::Catalog::channelPageURL(std::string_view handle, std::string_view path) const {
    return YouTubeURL::channelHandleURL(handle, path);
}

// A shared pointer, so copies of a Diagnostics share one catalog.
std::shared_ptr<Diagnostics::Catalog> Diagnostics::siteCatalog(YouTubeCatalog catalog) {
    return std::make_shared<SiteCatalog>(std::move(catalog));
}

Diagnostics::Diagnostics(std::shared_ptr<Catalog> catalog, std::shared_ptr<DataAPIQuota> quota, bool hasAPIKey)
    : catalog_(std::move(catalog)), quota_(std::move(quota)), hasAPIKey_(hasAPIKey) {}

// Wraps the client in a SiteCatalog and delegates to the first constructor.
Diagnostics::Diagnostics(YouTubeCatalog catalog, std::shared_ptr<DataAPIQuota> quota, bool hasAPIKey)
    : Diagnostics(siteCatalog(std::move(catalog)), std::move(quota), hasAPIKey) {}

std::optional<FollowedChannel> Diagnostics::probeChannel(const std::vector<FollowedChannel>& roster) {
    // Returns the first channel in roster order whose id has the channel-id shape. An empty
    // roster, or one with no such id, gives nullopt.
    for (const FollowedChannel& channel : roster) {
        if (channel.channelId && isChannelIdShape(*channel.channelId)) return channel;
    }
    return std::nullopt;
}

std::vector<DiagnosticCheck> Diagnostics::run(const std::optional<FollowedChannel>& channel, bool signedIn,
                                              const PathFacts& path, const std::optional<std::string>& videoId,
                                              Date now) const {
    // The record's constructor keeps only well-shaped ids, but its field is open to anyone.
    const FollowedChannel* probe =
        channel && channel->channelId && isChannelIdShape(*channel->channelId) ? &*channel : nullptr;

    // Each task receives only `this` and the probe pointer, which points into `channel`. Futures
    // from std::async with launch::async block in their destructors, so no task outlives this
    // call.
    auto feed = std::async(std::launch::async, [this, probe] { return feedCheck(probe); });
    auto liveTab = std::async(std::launch::async, [this, probe] { return liveTabCheck(probe); });
    auto resolve = std::async(std::launch::async, [this, probe] { return resolveCheck(probe); });

    // The live tab is awaited first, so the player check can use its first video. That check runs
    // on this thread while the feed and resolve tasks may still be going.
    LiveTab tab = liveTab.get();
    // An explicit videoId wins over the live tab's. With neither, playerCheck gives a warn row.
    DiagnosticCheck player = playerCheck(probe, videoId ? videoId : tab.firstVideoId);

    std::vector<DiagnosticCheck> rows;
    // Exactly six rows, in the order the header documents.
    rows.reserve(6);
    rows.push_back(feed.get());
    rows.push_back(std::move(tab.row));
    rows.push_back(std::move(player));
    rows.push_back(resolve.get());
    // The budget and network rows make no request, so they run after the concurrent ones.
    rows.push_back(budgetCheck(now));
    rows.push_back(networkCheck(path, signedIn));

    TelLog::network().notice("diagnostics: {}", summary(rows));
    return rows;
}

// Rows are joined with ", ", for example "rss ok, quota info". An empty list gives "".
std::string Diagnostics::summary(const std::vector<DiagnosticCheck>& rows) {
    std::string out;
    for (const DiagnosticCheck& r : rows) {
        if (!out.empty()) out += ", ";
        out += r.id;
        out += ' ';
        out += textOf(r.state);
    }
    return out;
}

DiagnosticCheck Diagnostics::feedCheck(const FollowedChannel* channel) const {
    constexpr std::string_view id = "rss", name = "Uploads feed";
    // A missing probe and a rejected feed address both give a nullopt url, and either way the row
    // is a warn.
    const auto url = channel ? catalog_->feedURL(*channel->channelId) : std::nullopt;
    if (!url) return row(id, name, State::warn, std::string(noProbeChannel));
    const auto body = catalog_->get(*url, timeout);
    if (!body) return row(id, name, State::fail, errorText(body.error()));
    // Any body that arrives counts as ok. One that parses to no entries reads "0 entries".
    const std::size_t entries = UploadFeedParser::parseFeed(*body).entries.size();
    return row(id, name, State::ok, counted(entries, "entry", "entries"));
}

Diagnostics::LiveTab Diagnostics::liveTabCheck(const FollowedChannel* channel) const {
    constexpr std::string_view id = "streamsTab", name = "Live tab";
    if (!channel) return {row(id, name, State::warn, std::string(noProbeChannel)), std::nullopt};
    const auto streams = catalog_->enumerateLiveStreamsFree(*channel);
    // A missing list and an empty one both fail, since neither has a stream to hand to the player
    // check.
    if (!streams || streams->empty()) return {row(id, name, State::fail, "no rows or unreachable"), std::nullopt};
    // The first stream's id becomes firstVideoId for the player check.
    return {row(id, name, State::ok, counted(streams->size(), "row", "rows")), streams->front().videoId};
}

DiagnosticCheck Diagnostics::playerCheck(const FollowedChannel* channel,
                                         const std::optional<std::string>& videoId) const {
    constexpr std::string_view id = "player", name = "Player payload";
    // A warn rather than a fail: with no channel or no video there was nothing to test.
    if (!channel || !videoId) return row(id, name, State::warn, "nothing to ask about");
    const auto answer = catalog_->askPlayer(*videoId, withoutLeadingAt(channel->handle));
    // A walled answer is checked before the snapshot, so the bot wall reports as a warn whatever
    // else came back.
    if (answer.walled) return row(id, name, State::warn, "bot wall (LOGIN_REQUIRED) — live tab fallback in use");
    if (answer.snapshot) return row(id, name, State::ok, "answers for " + *videoId);
    return row(id, name, State::fail, "no answer for " + *videoId);
}

DiagnosticCheck Diagnostics::resolveCheck(const FollowedChannel* channel) const {
    constexpr std::string_view id = "resolve", name = "Vanity resolve";
    if (!channel) return row(id, name, State::warn, std::string(noProbeChannel));
    // The handle loses its leading "@" and gets the "live" sub-path, as Catalog's channelPageURL
    // expects.
    const auto page = catalog_->channelPageURL(withoutLeadingAt(channel->handle), "live");
    if (!page) return row(id, name, State::fail, "no /live URL to ask for");
    // The request body starts from the web client's context, and the page address is added as
    // "url".
    Json body = InnertubeClient::body(InnertubeClient::web());
    body["url"] = *page;
    const auto answer = catalog_->postJSON(InnertubeEndpoint::resolveURL, body);
    if (!answer) return row(id, name, State::fail, errorText(answer.error()));
    using Kind = InnertubeParser::ResolveOutcome::Kind;
    // Watch and channel outcomes are ok. Unusable breaks out of the switch and falls through to
    // the fail row below.
    switch (InnertubeParser::parseResolveURL(*answer).kind) {
        case Kind::watch: return row(id, name, State::ok, "answers (watch)");
        case Kind::channel: return row(id, name, State::ok, "answers (channel)");
        case Kind::unusable: break;
    }
    return row(id, name, State::fail, "answered, but with neither a watch nor a channel endpoint");
}

DiagnosticCheck Diagnostics::budgetCheck(Date now) const {
    constexpr std::string_view id = "quota", name = "Data API budget";
    // Without a key the row is info, whether or not a quota object exists.
    if (!hasAPIKey_) return row(id, name, State::info, "no API key (free paths only)");
    if (!quota_) {
        // With no quota object the figures are zero, and the time left runs from now to the next
        // reset.
        return row(id, name, State::ok,
                   DataAPIQuotaFormat::settingsLine(0, 0, DataAPIQuota::resetsAt(now) - now, true));
    }
    // Two locked reads: whether today is spent, then today's figures after rolling the day.
    const bool exhausted = quota_->isSearchExhausted(now);
    // A spent search budget makes the row a warn; otherwise it is ok. Either way the detail is the
    // settings line.
    return row(id, name, exhausted ? State::warn : State::ok, quota_->settingsLine(true, now));
}

DiagnosticCheck Diagnostics::networkCheck(const PathFacts& path, bool signedIn) {
    constexpr std::string_view id = "network", name = "Network";
    // Offline stops here, so tunnel, cost and sign-in are not reported.
    if (!path.online) return row(id, name, State::fail, "offline");
    std::string detail = "online";
    if (path.tunnel) detail += ", VPN tunnel";
    if (path.expensive) detail += ", expensive";
    if (path.constrained) detail += ", constrained";
    // For example, an online tunnel while signed in gives "online, VPN tunnel, signed in".
    detail += signedIn ? ", signed in" : ", not signed in";
    return row(id, name, State::info, std::move(detail));
}

}  // namespace telvane

// Channel resolution and live discovery.

#include <numeric>

#include "TelvaneCore/Catalog/CatalogErrors.h"
#include "TelvaneCore/Catalog/SnapshotLists.h"
#include "TelvaneCore/Catalog/UnreadableAnswer.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Model/UpcomingCheck.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Site/ChannelPageURL.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/BoundedMap.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// An offline snapshot that carries only the channel's identity, used when discovery finds no
// stream.
LiveSnapshot channelOnly(const FollowedChannel& channel) {
    return LiveSnapshot::offline(withoutLeadingAt(channel.handle), channel.channelId, channel.title);
}

// A candidate without a video id is never checked. force checks every other candidate; otherwise
// only live ones and upcoming ones upcomingNeedsCheck picks are checked.
bool needsCheck(const LiveSnapshot& candidate, Date now, bool force) {
    if (!candidate.videoId) return false;
    return force || classify(candidate, now) == StreamPhase::live || upcomingNeedsCheck(candidate, now);
}

// Runs work(0) … work(count − 1) on the shared pool, at most `limit` at once,
// taken in index order.
template <class Work>
void forEachBounded(std::size_t count, std::size_t limit, Work&& work) {
    // boundedMap runs over values, so indices 0 … count − 1 stand in as the work list; the work
    // writes its own results and the result handler discards the placeholder true.
    std::vector<std::size_t> indices(count);
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    boundedMap<std::size_t, bool>(
        sharedWorkerPool(), indices,
        [&](const std::size_t& i) {
            work(i);
            return true;
        },
        static_cast<int>(limit), [](std::size_t, bool) {});
}

}  // namespace

// ---- Resolution ------------------------------------------------------------------

CatalogResult<FollowedChannel> YouTubeCatalog::resolve(const FollowedChannel& channel) {
    // A valid channel id needs no request. Otherwise the Data API is tried when a key exists, then
    // the channel page. A failed request ends resolution with its error, while "not found" moves
    // on to the next way. If neither way finds the id, the channel comes back unchanged.
    if (channel.hasValidChannelId()) return channel;
    if (const auto& key = data_.apiKey()) {
        auto found = data_.resolveViaDataAPI(channel, *key, stop_);
        if (!found) return std::unexpected(toTelvaneError(found.error()));
        if (*found) return std::move(**found);
    }
    if (pageDiscover_) {
        auto found = resolveFromPage(channel);
        if (!found) return std::unexpected(std::move(found.error()));
        if (*found) return std::move(**found);
    }
    return channel;
}

CatalogResult<std::optional<FollowedChannel>> YouTubeCatalog::resolveFromPage(const FollowedChannel& channel) const {
    const auto url = YouTubeURL::channelURL(withoutLeadingAt(channel.handle), transport_.origins());
    if (!url) return std::optional<FollowedChannel>();
    const auto page = getText(*url);
    if (!page) return std::unexpected(toTelvaneError(page.error()));
    const auto id = InnertubeParser::pageOwnerChannelId(*page);
    // Not the site's page: the channel could not be looked up, as when the request fails.
    if (!id) {
        if (const auto unreadable = UnreadableAnswer::ofPage(*page)) {
            unreadable->note();
            return std::unexpected(unreadable->error());
        }
    }
    // An id not shaped like a channel id counts as not found.
    if (!id || !isChannelIdShape(*id)) return std::optional<FollowedChannel>();
    FollowedChannel resolved = channel;
    resolved.channelId = *id;
    return std::optional<FollowedChannel>(std::move(resolved));
}

// ---- Discovery ---------------------------------------------------------------------

CatalogResult<std::vector<LiveSnapshot>> YouTubeCatalog::discoverAll(const FollowedChannel& channel,
                                                                     bool allowPageScrape) {
    // Ends on every way out, thrown or not.
    auto interval = TelLog::catalogSignposter().beginInterval("discover");
    // The probe always runs first: its outcome is the answer when pages are not scraped, and
    // otherwise it supplies deepDiscover's fallback and the final choice.
    const ProbeOutcome outcome = probe(channel);
    using Kind = ProbeOutcome::Kind;
    // Current and offline outcomes return the probe's streams; unusable becomes probeUnavailable.
    // The notice is written only when asked, and it is not asked on the deep path's fallback.
    const auto fromProbe = [&](bool logUnusable) -> CatalogResult<std::vector<LiveSnapshot>> {
        switch (outcome.kind) {
            case Kind::current:
            case Kind::offline: return outcome.streams;
            case Kind::unusable: break;
        }
        if (logUnusable) {
            TelLog::catalog().notice("probe: {} could not tell — keeping what is held",
                                     withoutLeadingAt(channel.handle));
        }
        return std::unexpected(TelvaneError::probeUnavailable());
    };
    if (!allowPageScrape) return fromProbe(true);
    auto deep = deepDiscover(channel, outcome);
    if (!deep) {
        // Deep discovery that could not tell falls back to the probe's answer; any other error is
        // returned as it is.
        if (deep.error().kind == TelvaneError::Kind::probeUnavailable) return fromProbe(false);
        return std::unexpected(std::move(deep.error()));
    }
    const Date t = now();
    if (std::any_of(deep->begin(), deep->end(), [&](const LiveSnapshot& s) { return isUpcomingOrLive(s, t); }))
        return deep;
    // The probe's current stream beats pages or a search that saw nothing current.
    if (outcome.kind == Kind::current) return outcome.streams;
    return deep;
}

CatalogResult<std::vector<LiveSnapshot>> YouTubeCatalog::deepDiscover(const FollowedChannel& channel,
                                                                      const ProbeOutcome& outcome) {
    auto resolved = resolve(channel);
    if (!resolved) return std::unexpected(std::move(resolved.error()));
    const FollowedChannel& r = *resolved;
    if (pageDiscover_) {
        auto pages = discoverFromPages(r);
        if (!pages) return std::unexpected(std::move(pages.error()));
        const Date t = now();
        std::vector<LiveSnapshot> candidates;
        for (const auto& s : *pages) {
            if (isUpcomingOrLive(s, t)) candidates.push_back(s);
        }
        // On the pages path only candidates needsCheck picks are refreshed (force is false).
        auto settled = settleCandidates(candidates, r, t, false);
        if (!settled.empty()) return settled;
        std::optional<LiveSnapshot> fallback;
        // The fallback follows the probe: an unusable probe tries the live address, an offline one
        // gives none, and a current one gives its first upcoming or live stream.
        switch (outcome.kind) {
            case ProbeOutcome::Kind::unusable: fallback = liveURLFallback(r); break;
            case ProbeOutcome::Kind::offline: break;
            case ProbeOutcome::Kind::current: {
                const auto it = std::find_if(outcome.streams.begin(), outcome.streams.end(),
                                             [&](const LiveSnapshot& s) { return isUpcomingOrLive(s, t); });
                if (it != outcome.streams.end()) fallback = *it;
                break;
            }
        }
        // Checked against a fresh now(), since liveURLFallback may have spent time on a request.
        if (fallback && isUpcomingOrLive(*fallback, now())) return std::vector<LiveSnapshot>{*fallback};
        // Pages that show nothing current still return their list; only no streams at all gives
        // the bare channel.
        if (!pages->empty()) return std::move(*pages);
        return std::vector<LiveSnapshot>{channelOnly(r)};
    }
    const auto& key = data_.apiKey();
    // Without a key, or when the quota refuses a search, the answer is the bare channel rather
    // than an error, and no request is made.
    if (!key || !data_.quota()->beginSearch(now())) return std::vector<LiveSnapshot>{channelOnly(r)};
    // Up to 25 live results first; only when none is current are up to 10 upcoming added. A failed
    // second search fails the whole search, even though the first succeeded.
    auto all = data_.searchStreams(r, "live", *key, 25, stop_);
    if (all) {
        const Date t = now();
        if (std::none_of(all->begin(), all->end(), [&](const LiveSnapshot& s) { return isUpcomingOrLive(s, t); })) {
            auto upcoming = data_.searchStreams(r, "upcoming", *key, 10, stop_);
            if (upcoming) {
                all->insert(all->end(), upcoming->begin(), upcoming->end());
            } else {
                all = std::unexpected(std::move(upcoming.error()));
            }
        }
    }
    if (!all) {
        const TelvaneError error = toTelvaneError(all.error());
        if (DataAPIQuota::isSearchQuotaError(error)) data_.quota()->markSearchExhausted(now());
        TelLog::catalog().notice("search: {} could not tell — keeping what is held", withoutLeadingAt(r.handle));
        return std::unexpected(TelvaneError::probeUnavailable());
    }
    const Date t = now();
    std::vector<LiveSnapshot> candidates;
    for (const auto& s : *all) {
        if (isUpcomingOrLive(s, t)) candidates.push_back(s);
    }
    // Search results are all refreshed (force is true), so each candidate with a video id gets a
    // fresh reading.
    auto settled = settleCandidates(candidates, r, t, true);
    if (!settled.empty()) return settled;
    return std::vector<LiveSnapshot>{channelOnly(r)};
}

CatalogResult<std::vector<LiveSnapshot>> YouTubeCatalog::discoverFromPages(const FollowedChannel& channel) const {
    const std::string h = withoutLeadingAt(channel.handle);
    std::vector<std::string> urls;
    // The handle's stream sub-pages come first; the channel-id pages are tried only when those
    // yield nothing and the channel has an id.
    for (const auto path : ChannelPageURL::streamSubPages) {
        if (auto url = YouTubeURL::channelHandleURL(h, path, transport_.origins())) urls.push_back(std::move(*url));
    }
    auto found = livePageStreams(urls, channel);
    if (!found && channel.channelId) {
        found = livePageStreams(ChannelPageURL::streamPages(*channel.channelId, transport_.origins()), channel);
    }
    if (!found) return std::unexpected(TelvaneError::probeUnavailable());
    // Each page is bounded alone; together they ask no more than one channel may hold.
    const Date t = now();
    // Streams are merged by video id, bounded as a whole, then stamped with the channel's fields.
    return SnapshotLists::withChannelFields(boundedStreams(SnapshotLists::mergedByVideoId(*found, t), t), channel);
}

std::vector<LiveSnapshot> YouTubeCatalog::settleCandidates(const std::vector<LiveSnapshot>& candidates,
                                                           const FollowedChannel& channel, Date now, bool force) {
    std::vector<std::size_t> checks;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (needsCheck(candidates[i], now, force)) checks.push_back(i);
    }
    // Results are indexed by candidate position, so each parallel check writes its own slot and
    // the later pass can pair a candidate with its reading.
    std::vector<std::optional<LiveSnapshot>> results(candidates.size());
    const auto check = [&](std::size_t k) {
        const std::size_t at = checks[k];
        auto fresh = refresh(*candidates[at].videoId, channel);
        if (fresh) results[at] = std::move(*fresh);
    };
    // A single check runs on this thread, without going through the pool.
    if (checks.size() == 1) {
        check(0);
    } else if (checks.size() > 1) {
        forEachBounded(checks.size(), maxParallelRefreshes, check);
    }
    std::vector<LiveSnapshot> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const LiveSnapshot& c = candidates[i];
        if (!needsCheck(c, now, force)) {
            if (isUpcomingOrLive(c, now)) kept.push_back(c);
        } else if (results[i]) {
            if (isUpcomingOrLive(*results[i], now)) kept.push_back(std::move(*results[i]));
        } else if (classify(c, now) == StreamPhase::live && channel.hasValidChannelId() &&
                   c.channelId == channel.channelId) {
            // Without a fresh reading only the channel's own live stream stays.
            kept.push_back(c);
        }
    }
    return kept;
}

std::optional<LiveSnapshot> YouTubeCatalog::liveURLFallback(const FollowedChannel& channel) const {
    const auto id = liveVideoId(channel);
    // No live video id for the channel means no fallback and no player request.
    if (!id) return std::nullopt;
    auto answer = askPlayer(*id, withoutLeadingAt(channel.handle));
    if (!answer.snapshot) return std::nullopt;
    std::optional<std::string_view> owner;
    if (channel.channelId) owner = *channel.channelId;
    // With no channel id the owner is left empty and belongs decides alone; a stream it rejects is
    // not used.
    if (!InnertubeParser::belongs(*answer.snapshot, owner)) return std::nullopt;
    LiveSnapshot s = std::move(*answer.snapshot);
    // Fills channel fields the player answer lacked from the followed channel, keeping any it did
    // carry.
    if (!s.channelId) s.channelId = channel.channelId;
    if (!s.channelTitle) s.channelTitle = channel.title;
    return s;
}

}  // namespace telvane

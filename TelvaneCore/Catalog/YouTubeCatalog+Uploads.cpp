// Uploads-feed screening, latest upload, latest shorts and episodes, and the
// channel search.

#include <algorithm>
#include <set>

#include "TelvaneCore/Catalog/CatalogErrors.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Parsing/ShortSnapshots.h"
#include "TelvaneCore/Roster/ChannelSearch.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// Non-short entries by id, the first entry with an id winning.
std::map<std::string, UploadFeedParser::Entry> nonShortEntries(const UploadFeedParser::Feed& feed) {
    std::map<std::string, UploadFeedParser::Entry> byId;
    for (const auto& e : feed.entries) {
        // emplace never overwrites, so a repeated id keeps its first entry; shorts never enter the
        // map.
        if (!e.isShort) byId.emplace(e.videoId, e);
    }
    return byId;
}

// Reduces the entries to id and published date, the form the gate's reuse checks take.
std::map<std::string, Date> datesOf(const std::map<std::string, UploadFeedParser::Entry>& entries) {
    std::map<std::string, Date> dates;
    for (const auto& [id, e] : entries) dates.emplace(id, e.published);
    return dates;
}

// Needs both a present id and a channel-id shape; anything else gives nullopt.
std::optional<std::string> validChannelId(const FollowedChannel& channel) {
    if (!channel.channelId || !isChannelIdShape(*channel.channelId)) return std::nullopt;
    return channel.channelId;
}

}  // namespace

std::optional<std::string> YouTubeCatalog::feedURL(std::string_view channelId) const {
    const auto real = UploadFeedParser::feedURL(channelId);
    if (!real) return std::nullopt;
    // The parser names the real site; the path and query go to this catalog's origin.
    const auto pathStart = real->find('/', real->find("://") + 3);
    if (pathStart == std::string::npos) return std::nullopt;
    return transport_.siteURL(std::string_view(*real).substr(pathStart));
}

// Nullopt when the fetch fails; otherwise whatever parseFeed makes of the bytes.
std::optional<UploadFeedParser::Feed> YouTubeCatalog::fetchFeed(const std::string& url) const {
    const auto bytes = get(url, CatalogTransport::pageTimeout);
    if (!bytes) return std::nullopt;
    return UploadFeedParser::parseFeed(*bytes);
}

// ---- Screening ---------------------------------------------------------------------

std::optional<UploadFeedParser::Entry> YouTubeCatalog::newestFreshEntry(
    const std::map<std::string, UploadFeedParser::Entry>& entries, const std::vector<LiveSnapshot>& known,
    Date cutoff) const {
    // The rejected set is copied once, so inserts made during this call do not change it.
    const std::set<std::string> rejected = rejectedHiddenIds_->snapshot();
    std::set<std::string> knownIds;
    for (const auto& s : known) {
        if (s.videoId) knownIds.insert(*s.videoId);
    }
    const UploadFeedParser::Entry* best = nullptr;
    for (const auto& [id, e] : entries) {
        // Entries already rejected, or already shown among the known rows, are skipped before the
        // newest is chosen.
        if (rejected.contains(e.videoId) || knownIds.contains(e.videoId)) continue;
        // Only a strictly later date replaces best, so among equal dates the first in id order
        // wins.
        if (!best || e.published > best->published) best = &e;
    }
    // The newest unknown entry must be strictly after the cutoff. With a cutoff of 12:00 and
    // unknown entries at 11:00 and 13:00, the 13:00 one is returned. If 13:00 is known, 11:00 is
    // the newest unknown, and nothing is returned.
    if (!best || !(best->published > cutoff)) return std::nullopt;
    return *best;
}

// Classifies one feed entry through the player. A parsed snapshot counts as a broadcast: its id
// joins the rejected set, so newestFreshEntry skips it later, and the gate settles it.
YouTubeCatalog::FeedEntryVerdict YouTubeCatalog::screenFeedEntry(const UploadFeedParser::Entry& entry,
                                                                 const FollowedChannel& channel,
                                                                 const std::string& channelId) const {
    const auto answer = askPlayer(entry.videoId, withoutLeadingAt(channel.handle));
    if (answer.snapshot) {
        rejectedHiddenIds_->insert(entry.videoId);
        uploadsGate_->settle({entry.videoId}, channelId);
        return FeedEntryVerdict::broadcast;
    }
    // Members-only is checked before status, so a members-only answer is never counted as
    // playable. Any status other than OK, a wall included, is undecided.
    if (answer.membersOnly) return FeedEntryVerdict::membersOnly;
    if (answer.status == "OK") return FeedEntryVerdict::playable;
    return FeedEntryVerdict::undecided;
}

// ---- Latest upload -------------------------------------------------------------------

std::optional<LiveSnapshot> YouTubeCatalog::latestUpload(const FollowedChannel& channel) {
    // Picks the newest non-short upload. It starts from the feed, which may come from the gate,
    // and the gate's held answer is reused when it still fits the feed dates. Otherwise the first
    // videos-tab row is taken, and any newer unknown feed entry is screened through the player.
    const auto channelId = validChannelId(channel);
    if (!channelId) return std::nullopt;
    const auto url = feedURL(*channelId);
    if (!url) return std::nullopt;
    const Date t = now();
    // A fetch happens only when the gate holds no fresh feed, and only a fetched feed is stored.
    auto feed = uploadsGate_->freshFeed(*channelId, t);
    if (!feed) {
        feed = fetchFeed(*url);
        if (!feed) return std::nullopt;
        uploadsGate_->storeFeed(*feed, *channelId, t);
    }
    if (feed->entries.empty()) return std::nullopt;
    const auto entriesById = nonShortEntries(*feed);
    // A held answer returns before any browse request is made.
    if (auto held = uploadsGate_->reusableAnswer(*channelId, datesOf(entriesById))) return held;

    const auto answer = browse(*channelId, videosTabParams);
    if (!answer) return std::nullopt;
    const std::string handle = withoutLeadingAt(channel.handle);
    const auto items = videosTabRows(*answer, channel, *channelId);
    // The first row is the baseline and must have a video id.
    if (items.empty() || !items.front().videoId) return std::nullopt;
    const LiveSnapshot& first = items.front();

    const auto feedEntry = [&](const LiveSnapshot& x) -> const UploadFeedParser::Entry* {
        if (!x.videoId) return nullptr;
        const auto it = entriesById.find(*x.videoId);
        return it == entriesById.end() ? nullptr : &it->second;
    };
    // The bar is the feed date of the first row, else the row's own date, else the distant past,
    // so that any unknown feed entry then counts as newer.
    Date bar = Date::distantPast();
    if (const auto* e = feedEntry(first)) {
        bar = e->published;
    } else if (first.publishedAt) {
        bar = *first.publishedAt;
    }

    LiveSnapshot chosen = first;
    if (const auto candidate = newestFreshEntry(entriesById, items, bar)) {
        switch (screenFeedEntry(*candidate, channel, *channelId)) {
            // A members-only entry is returned at once and is not stored with storeAnswer.
            case FeedEntryVerdict::membersOnly: {
                LiveSnapshot s{handle};
                s.channelId = channel.channelId;
                s.channelTitle = channel.title ? channel.title : feed->channelTitle;
                s.videoId = candidate->videoId;
                s.title = candidate->title;
                s.thumbnailURL = candidate->thumbnailURL;
                s.publishedAt = candidate->published;
                s.membersOnly = true;
                return s;
            }
            // A playable entry replaces the first row and is settled; its channel title is filled
            // in below.
            case FeedEntryVerdict::playable: {
                uploadsGate_->settle({candidate->videoId}, *channelId);
                LiveSnapshot s{handle};
                s.channelId = channel.channelId;
                s.videoId = candidate->videoId;
                s.title = candidate->title;
                s.thumbnailURL = candidate->thumbnailURL;
                s.publishedAt = candidate->published;
                chosen = std::move(s);
                break;
            }
            // A broadcast or undecided entry leaves the first row chosen.
            case FeedEntryVerdict::broadcast:
            case FeedEntryVerdict::undecided: break;
        }
    }

    const auto* e = feedEntry(chosen);
    // The chosen row needs a date, from the feed or its own; otherwise nothing is returned.
    if (!e && !chosen.publishedAt) return std::nullopt;
    LiveSnapshot out{handle};
    out.channelId = channel.channelId;
    out.channelTitle = channel.title ? channel.title : feed->channelTitle;
    out.videoId = chosen.videoId;
    // The row's title and thumbnail are preferred, with the feed entry as fallback, but the date
    // prefers the feed entry.
    out.title = chosen.title ? chosen.title : (e ? std::optional<std::string>(e->title) : std::nullopt);
    out.thumbnailURL = chosen.thumbnailURL ? chosen.thumbnailURL : (e ? e->thumbnailURL : std::nullopt);
    out.publishedAt = e ? e->published : *chosen.publishedAt;
    out.membersOnly = chosen.membersOnly;
    uploadsGate_->storeAnswer(out, *channelId);
    return out;
}

// ---- Shorts and episodes ---------------------------------------------------------------

std::optional<std::vector<LiveSnapshot>> YouTubeCatalog::latestShorts(const FollowedChannel& channel) {
    // Unlike latestUpload and latestEpisodes, this neither reads nor stores the gate's feed; it
    // fetches on each call, and an empty feed gives nullopt.
    const auto channelId = validChannelId(channel);
    if (!channelId) return std::nullopt;
    const auto url = feedURL(*channelId);
    if (!url) return std::nullopt;
    const auto feed = fetchFeed(*url);
    if (!feed || feed->entries.empty()) return std::nullopt;
    return ShortSnapshots::fromFeed(*feed, channel, *channelId);
}

// Builds up to episodeWindow recent non-short uploads, newest first, from the videos tab, with
// feed dates preferred. The gate's fresh feed and held episodes are reused when they fit. Each
// failure logs and returns nullopt, never an empty list.
std::optional<std::vector<LiveSnapshot>> YouTubeCatalog::latestEpisodes(const FollowedChannel& channel) {
    const auto& log = TelLog::catalog();
    const auto channelId = validChannelId(channel);
    // The URL is built only when an id exists, so past this check channelId is always set.
    const auto url = channelId ? feedURL(*channelId) : std::nullopt;
    if (!url) {
        log.notice("shows: {} feed unreadable — keeping what is held", channel.handle);
        return std::nullopt;
    }
    auto feed = uploadsGate_->freshFeed(*channelId, now());
    if (!feed) {
        feed = fetchFeed(*url);
        if (!feed) {
            log.notice("shows: {} feed unreadable — keeping what is held", channel.handle);
            return std::nullopt;
        }
        uploadsGate_->storeFeed(*feed, *channelId, now());
    }
    if (feed->entries.empty()) {
        log.notice("shows: {} feed had no entries — keeping what is held", channel.handle);
        return std::nullopt;
    }
    const auto entriesById = nonShortEntries(*feed);
    if (auto held = uploadsGate_->reusableEpisodes(*channelId, datesOf(entriesById))) return held;

    const auto answer = browse(*channelId, videosTabParams);
    if (!answer) {
        log.notice("shows: {} videos tab unreachable — keeping what is held", channel.handle);
        return std::nullopt;
    }
    const std::string handle = withoutLeadingAt(channel.handle);
    const auto items = videosTabRows(*answer, channel, *channelId);
    if (items.empty()) {
        log.notice("shows: {} videos tab gave no rows (wall, drift, premieres) — keeping what is held", channel.handle);
        return std::nullopt;
    }

    const auto channelTitle = channel.title ? channel.title : feed->channelTitle;
    std::set<std::string> taken;
    std::vector<LiveSnapshot> episodes;
    for (const auto& item : items) {
        // The cap counts kept episodes, not scanned rows, so skipped rows do not use up the
        // window.
        if (episodes.size() >= episodeWindow) break;
        // Rows without an id are skipped, and a repeated id is skipped because insert reports it
        // as not new.
        if (!item.videoId || !taken.insert(*item.videoId).second) continue;
        const auto it = entriesById.find(*item.videoId);
        const UploadFeedParser::Entry* e = it == entriesById.end() ? nullptr : &it->second;
        const std::optional<Date> date = e ? std::optional<Date>(e->published) : item.publishedAt;
        // Rows with neither a feed date nor a row date are dropped, so every kept episode has a
        // date.
        if (!date) continue;
        LiveSnapshot s{handle};
        s.channelId = channel.channelId;
        s.channelTitle = channelTitle;
        s.videoId = item.videoId;
        s.title = item.title ? item.title : (e ? std::optional<std::string>(e->title) : std::nullopt);
        s.thumbnailURL = item.thumbnailURL ? item.thumbnailURL : (e ? e->thumbnailURL : std::nullopt);
        s.publishedAt = date;
        s.membersOnly = item.membersOnly;
        episodes.push_back(std::move(s));
    }
    // Newest first; stable, so rows with equal dates keep their tab order.
    std::stable_sort(episodes.begin(), episodes.end(), [](const LiveSnapshot& a, const LiveSnapshot& b) {
        return a.publishedAt.value_or(Date::distantPast()) > b.publishedAt.value_or(Date::distantPast());
    });
    // The front is dereferenced safely because every kept episode has a date.
    const Date newest = episodes.empty() ? Date::distantPast() : *episodes.front().publishedAt;
    // The cutoff is the newest kept episode, or the distant past when none were kept.
    if (const auto candidate = newestFreshEntry(entriesById, items, newest)) {
        // Only its side effect counts: a broadcast is rejected and settled.
        (void)screenFeedEntry(*candidate, channel, *channelId);
    }
    uploadsGate_->storeEpisodes(episodes, *channelId);
    return episodes;
}

// ---- Channel search ----------------------------------------------------------------------

std::optional<std::vector<ChannelPick>> YouTubeCatalog::searchChannels(const std::string& query) const {
    // Uses the US web client with the channels-only search params. No answer and an unparsable
    // answer both give nullopt, while an empty pick list is returned as it is.
    Json body = InnertubeClient::body(InnertubeClient::webUS());
    body["query"] = query;
    body["params"] = std::string(ChannelSearch::channelsOnlyParams);
    const auto answer = postJSON(InnertubeEndpoint::search, body);
    if (!answer) {
        TelLog::catalog().notice("channel search: no readable answer — offline, walled or cancelled");
        return std::nullopt;
    }
    auto picks = ChannelSearch::parse(*answer);
    if (!picks) {
        TelLog::catalog().notice("channel search: the body was not a results page (wall or drift)");
        return std::nullopt;
    }
    return picks;
}

// Reads the videos-tab rows while refreshing the channel avatar and logging rows past the grid
// limit. Every row id is settled with the gate, even when the list is empty, and the rows are
// returned in tab order.
std::vector<LiveSnapshot> YouTubeCatalog::videosTabRows(std::string_view answer, const FollowedChannel& channel,
                                                        const std::string& channelId) const {
    refreshAvatar(answer, channelId);
    std::size_t unread = 0;
    auto items =
        InnertubeParser::parseChannelVideosTab(answer, withoutLeadingAt(channel.handle), channelId, now(), &unread);
    noteUnread("videos tab", channel, unread);
    std::vector<std::string> ids;
    for (const auto& item : items) {
        if (item.videoId) ids.push_back(*item.videoId);
    }
    uploadsGate_->settle(ids, channelId);
    return items;
}

}  // namespace telvane

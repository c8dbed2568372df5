// The player probe, the per-video refresh and the free stream enumeration.

#include <algorithm>

#include "TelvaneCore/Catalog/CatalogErrors.h"
#include "TelvaneCore/Catalog/SnapshotLists.h"
#include "TelvaneCore/Catalog/UnreadableAnswer.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// Gives the followed channel's id as the owner that snapshots are tested against, or nothing when
// no id is known. The view points into channel and must not outlive it.
std::optional<std::string_view> ownerOf(const FollowedChannel& channel) {
    if (!channel.channelId) return std::nullopt;
    return std::string_view(*channel.channelId);
}

}  // namespace

// Asks the player endpoint about one video with a web client body. Any failure before the root is
// read (bad id shape, no answer, unparsable body, no root object) returns an empty PlayerAnswer.
// Once a root is read, the snapshot, status and members-only flag are all taken from it, and the
// bot-wall latch is told about the outcome.
YouTubeCatalog::PlayerAnswer YouTubeCatalog::askPlayer(std::string_view videoId, std::string_view handle) const {
    if (!hasVideoIdShape(videoId)) return {};
    Json body = InnertubeClient::body(InnertubeClient::web());
    body["videoId"] = std::string(videoId);
    const auto answer = postJSON(InnertubeEndpoint::player, body);
    if (!answer) return {};
    const auto doc = InnertubeParser::playerRoot(*answer);
    if (!doc) {
        // The body is noted only when UnreadableAnswer recognises it; either way the caller gets
        // an empty answer.
        if (const auto unreadable = UnreadableAnswer::ofJSON(*answer)) unreadable->note();
        return {};
    }
    const auto root = doc->rootObject();
    if (!root) return {};
    PlayerAnswer out;
    out.snapshot = InnertubeParser::parsePlayerResponse(*root, handle, now());
    out.status = InnertubeParser::playabilityStatus(*root);
    // Only the exact status LOGIN_REQUIRED counts as walled. A walled answer is recorded as a wall
    // even when a snapshot also parsed. A non-walled one counts as an answer only if it gave a
    // snapshot.
    out.walled = out.status == "LOGIN_REQUIRED";
    if (out.walled) {
        botWall_->recordWalled(now());
    } else if (out.snapshot) {
        botWall_->recordAnswer(now());
    }
    out.membersOnly = InnertubeParser::isMembersOnly(*root);
    return out;
}

// Decides whether a followed channel is live by resolving its handle's live page. If the resolve
// lands on the channel, the channel is offline. If it gives a video, that id goes to the player,
// and a walled answer hands the decision to the live tab. An unreadable step gives unusable, not
// offline.
YouTubeCatalog::ProbeOutcome YouTubeCatalog::probe(const FollowedChannel& channel) {
    const std::string h = withoutLeadingAt(channel.handle);
    const auto page = YouTubeURL::channelHandleURL(h, "live", transport_.origins());
    if (!page) return ProbeOutcome::unusable();
    Json body = InnertubeClient::body(InnertubeClient::web());
    body["url"] = *page;
    const auto answer = postJSON(InnertubeEndpoint::resolveURL, body);
    if (!answer) return ProbeOutcome::unusable();
    const auto resolved = InnertubeParser::parseResolveURL(*answer);
    using Kind = InnertubeParser::ResolveOutcome::Kind;
    if (resolved.kind == Kind::unusable) {
        if (const auto unreadable = UnreadableAnswer::ofJSON(*answer)) unreadable->note();
        return ProbeOutcome::unusable();
    }
    // A resolve to the channel page means the live page had no video to redirect to. The followed
    // channel's own id is preferred over the resolved one.
    if (resolved.kind == Kind::channel) {
        return ProbeOutcome::offline(
            LiveSnapshot::offline(h, channel.channelId ? channel.channelId : resolved.id, channel.title));
    }
    // Any kind other than unusable or channel is taken to carry a video id.
    const std::string& v = resolved.id;
    auto player = askPlayer(v, h);
    if (!player.snapshot) {
        if (!player.walled) return ProbeOutcome::unusable();
        const auto& log = TelLog::catalog();
        log.notice("bot wall: probe of {} got LOGIN_REQUIRED; the live tab decides", v);
        // Without a valid channel id the live tab gives nullopt, so a walled probe of such a
        // channel ends unusable.
        const auto tab = enumerateLiveStreamsFree(channel);
        if (tab) {
            const auto it =
                std::find_if(tab->begin(), tab->end(), [&](const LiveSnapshot& s) { return s.videoId == v; });
            // The tab confirms only the same video id, and only while it is upcoming or live now.
            // A listed but ended stream still gives unusable.
            if (it != tab->end() && isUpcomingOrLive(*it, now())) {
                log.notice("live tab: confirmed {} for {} after a walled probe", v, h);
                return ProbeOutcome::current({*it});
            }
        }
        log.notice("live tab: could not confirm {} for {} after a walled probe", v, h);
        return ProbeOutcome::unusable();
    }
    LiveSnapshot s = std::move(*player.snapshot);
    // A snapshot that does not belong to this channel gives unusable, not offline.
    if (!InnertubeParser::belongs(s, ownerOf(channel))) return ProbeOutcome::unusable();
    // The player's members-only flag can raise the snapshot's flag but never clears it.
    if (player.membersOnly) s.membersOnly = true;
    if (!s.channelId) s.channelId = channel.channelId;
    if (!s.channelTitle) s.channelTitle = channel.title;
    if (isUpcomingOrLive(s, now())) return ProbeOutcome::current({std::move(s)});
    // An owned video that is neither upcoming nor live, such as an ended stream, means the channel
    // is offline now.
    return ProbeOutcome::offline(LiveSnapshot::offline(h, channel.channelId, channel.title));
}

// Lists a channel's upcoming and live streams from its live tab through browse, not the Data API.
// Nullopt means the tab could not be read; an empty vector means it was read and nothing
// qualified.
std::optional<std::vector<LiveSnapshot>> YouTubeCatalog::enumerateLiveStreamsFree(const FollowedChannel& channel) {
    if (!channel.hasValidChannelId()) return std::nullopt;
    const std::string& channelId = *channel.channelId;
    const auto answer = browse(channelId, liveTabParams);
    if (!answer) return std::nullopt;
    refreshAvatar(*answer, channelId);
    const Date t = now();
    std::size_t unread = 0;
    auto tab = InnertubeParser::parseChannelLiveTab(*answer, withoutLeadingAt(channel.handle), channelId, t, &unread);
    if (!tab) {
        if (const auto unreadable = UnreadableAnswer::ofJSON(*answer)) unreadable->note();
        return std::nullopt;
    }
    noteUnread("live tab", channel, unread);
    std::vector<LiveSnapshot> kept;
    // The list passes through SnapshotLists::withChannelFields before the ownership test. Each
    // kept stream must both belong to the channel and be upcoming or live at the single time t
    // used for parsing.
    for (auto& s : SnapshotLists::withChannelFields(std::move(*tab), channel)) {
        if (InnertubeParser::belongs(s, ownerOf(channel)) && isUpcomingOrLive(s, t)) kept.push_back(std::move(s));
    }
    return kept;
}

// Page mode always takes the page path. Otherwise the Data API is used only when a key exists. An
// invalid id or a missing key is reported as a missing video.
CatalogResult<LiveSnapshot> YouTubeCatalog::refresh(const std::string& videoId, const FollowedChannel& channel) {
    if (!YouTubeURL::videoIdIsValid(videoId)) return std::unexpected(TelvaneError::missingVideo());
    if (pageDiscover_) return refreshFromPages(videoId, channel);
    if (!data_.apiKey()) return std::unexpected(TelvaneError::missingVideo());
    return refreshFromDataAPI(videoId, channel);
}

// Tries the player first and falls back to the watch page. Every failure maps to missingVideo, so
// a caller cannot tell a wall from a gone video.
CatalogResult<LiveSnapshot> YouTubeCatalog::refreshFromPages(const std::string& videoId,
                                                             const FollowedChannel& channel) const {
    const std::string handle = withoutLeadingAt(channel.handle);
    auto player = askPlayer(videoId, handle);
    // Only a reading that proves it is this channel's stream, with its times.
    if (player.snapshot && player.snapshot->videoId == videoId && channel.hasValidChannelId() &&
        player.snapshot->channelId == channel.channelId && SnapshotLists::hasStreamTimes(*player.snapshot)) {
        LiveSnapshot s = std::move(*player.snapshot);
        if (player.membersOnly) s.membersOnly = true;
        return s;
    }
    // A walled player answer stops here, before the watch page is fetched.
    if (player.walled) {
        TelLog::catalog().notice("bot wall: refresh of {} got LOGIN_REQUIRED; the live tab decides", videoId);
        return std::unexpected(TelvaneError::missingVideo());
    }
    const auto url = YouTubeURL::watchURL(videoId, transport_.origins());
    if (!url) return std::unexpected(TelvaneError::missingVideo());
    const auto page = getText(*url);
    if (!page) return std::unexpected(TelvaneError::missingVideo());
    if (InnertubeParser::watchPageIsUnavailable(*page)) return std::unexpected(TelvaneError::missingVideo());
    const auto streams = InnertubeParser::parseAllLivePage(*page, handle, ownerOf(channel), now());
    const auto it =
        std::find_if(streams.begin(), streams.end(), [&](const LiveSnapshot& s) { return s.videoId == videoId; });
    // The owner goes to the parser, and the matched stream is also tested with belongs.
    if (it == streams.end() || !InnertubeParser::belongs(*it, ownerOf(channel))) {
        return std::unexpected(TelvaneError::missingVideo());
    }
    return *it;
}

// Reads the video's snippet and live details from the Data API. It dereferences the key, so it
// relies on refresh having checked that one exists.
CatalogResult<LiveSnapshot> YouTubeCatalog::refreshFromDataAPI(const std::string& videoId,
                                                               const FollowedChannel& channel) const {
    const auto url =
        DataAPIURL::make(transport_.origins().dataAPI, "/youtube/v3/videos",
                         {{"part", "snippet,liveStreamingDetails"}, {"id", videoId}, {"key", *data_.apiKey()}});
    if (!url) return std::unexpected(TelvaneError::missingVideo());
    const auto answer = data_.dataAPIGet(*url, DataAPICall::videos, DataAPIClient::requestTimeout, stop_);
    // Only a failed request keeps its own error, mapped through toTelvaneError. A bad URL, an
    // unreadable list or another channel's video all give missingVideo.
    if (!answer) return std::unexpected(toTelvaneError(answer.error()));
    auto s = InnertubeParser::parseVideoListJSON(*answer, withoutLeadingAt(channel.handle));
    if (!s || !InnertubeParser::belongs(*s, ownerOf(channel))) return std::unexpected(TelvaneError::missingVideo());
    const Date t = now();
    // Live and ended videos are returned. An upcoming one is returned only while its scheduled
    // start is still ahead: one set for 10:00 and read at 10:05 is missing. Offline is missing.
    switch (classify(*s, t)) {
        case StreamPhase::live:
        case StreamPhase::ended: return std::move(*s);
        case StreamPhase::upcoming:
            if (s->scheduledStart && *s->scheduledStart > t) return std::move(*s);
            return std::unexpected(TelvaneError::missingVideo());
        case StreamPhase::offline: break;
    }
    return std::unexpected(TelvaneError::missingVideo());
}

}  // namespace telvane

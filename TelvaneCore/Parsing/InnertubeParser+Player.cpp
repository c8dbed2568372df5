/*
 * Reads the site's player answer. It classifies the answer by its playability status (login wall,
 * members-only, error) and turns videoDetails, the microformat's liveBroadcastDetails and
 * playabilityStatus into one LiveSnapshot. Each string entry point first opens the text through
 * playerRoot, which insists on a top-level object, then hands the root to its Object overload. A
 * failed open gives nullopt or false. parsePlayerResponse reads the clock only from `now`, and
 * uses it only for a live stream that gives no start time.
 */
#include <algorithm>
#include <cctype>

#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace telvane {

using namespace sitejson;

namespace {

// Plain, locale-free case-insensitive substring test over ASCII letters.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle) {
    // Both sides are folded through tolower after a cast to unsigned char, as tolower is undefined
    // for negative char values; an empty needle matches at the start of any non-empty haystack.
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != haystack.end();
}

}  // namespace

std::optional<Document> InnertubeParser::playerRoot(Text data) {
    auto doc = Document::open(data);
    // A failed open and a top level that is an array or scalar are both treated as no answer.
    if (!doc || !doc->rootObject()) return std::nullopt;
    return doc;
}

std::optional<std::string> InnertubeParser::playabilityStatus(const Object& root) {
    return ownedStringAt(objectAt(root, "playabilityStatus"), "status");
}

std::optional<std::string> InnertubeParser::thumbnailURL(const OptObject& holder) {
    const auto thumbnails = objectArrayAt(holder, "thumbnails");
    // An empty thumbnails array gives nothing rather than a default address.
    if (!thumbnails || thumbnails->size() == 0) return std::nullopt;
    Element first;
    Element last;
    std::size_t index = 0;
    // One forward pass remembers both ends; with a single entry first and last are the same
    // element.
    for (const Element e : *thumbnails) {
        if (index++ == 0) first = e;
        last = e;
    }
    // The last entry is preferred; only when it lacks a string url is the first entry's url tried.
    if (auto url = stringAt(asObject(last), "url")) return std::string(*url);
    return ownedStringAt(asObject(first), "url");
}

std::optional<Date> InnertubeParser::offlineSlateStart(const OptObject& playabilityStatus) {
    const auto slate = objectPath(playabilityStatus, {"liveStreamability", "liveStreamabilityRenderer", "offlineSlate",
                                                      "liveStreamOfflineSlateRenderer"});
    // The nested slate holds the scheduled time; seconds() rejects non-numeric text and instants
    // outside the formattable range.
    const auto secs = seconds(member(slate, "scheduledStartTime"));
    if (!secs) return std::nullopt;
    return Date::fromUnix(*secs);
}

std::optional<LiveSnapshot> InnertubeParser::parsePlayerResponse(const Object& root, std::string_view handle,
                                                                 Date now) {
    const OptObject rootObject = root;
    const auto videoDetails = objectAt(rootObject, "videoDetails");
    const auto microformat = objectPath(rootObject, {"microformat", "playerMicroformatRenderer"});
    const auto broadcast = objectAt(microformat, "liveBroadcastDetails");
    const auto playability = objectAt(rootObject, "playabilityStatus");
    // With neither videoDetails nor broadcast details there is nothing to describe.
    if (!videoDetails && !broadcast) return std::nullopt;

    const auto videoId = ownedStringAt(videoDetails, "videoId");
    auto thumb = thumbnailURL(objectAt(videoDetails, "thumbnail"));
    if (!thumb) thumb = thumbnailURL(objectAt(microformat, "thumbnail"));

    const bool isUpcoming = flagAt(videoDetails, "isUpcoming");
    const bool isLive = flagAt(videoDetails, "isLive");
    const bool isLiveNow = flagAt(broadcast, "isLiveNow");

    const auto status = stringAt(playability, "status");
    if (status == "ERROR") return std::nullopt;
    // An ordinary video is refused: with no broadcast details, no upcoming or live flag and no
    // offline-slate status, the answer is no stream. Any broadcast details at all let it through.
    if (!broadcast && !isUpcoming && !isLive && !isLiveNow && status != "LIVE_STREAM_OFFLINE") return std::nullopt;

    // The broadcast start timestamp wins; the offline slate's scheduled time is the fallback,
    // typically for a stream not yet begun.
    std::optional<Date> start = isoDate(member(broadcast, "startTimestamp"));
    if (!start) start = offlineSlateStart(playability);
    const std::optional<Date> end = isoDate(member(broadcast, "endTimestamp"));

    std::optional<Date> actualStart;
    // An ended stream takes its actual start from the start timestamp, which may still be absent.
    // A live stream without an end falls back to `now`: isLive true with no timestamps gives
    // actualStart = now and scheduledStart absent. An upcoming stream gets no actual start.
    if (end) {
        actualStart = start;
    } else if (isLive || isLiveNow) {
        actualStart = start ? start : std::optional<Date>(now);
    }

    LiveSnapshot snapshot;
    snapshot.channelHandle = std::string(handle);
    // With no video id and no dates the reading carries only the handle, which tells the caller
    // the channel answered without naming a stream.
    if (!videoId && !start && !actualStart && !end) return snapshot;

    snapshot.channelId = ownedStringAt(videoDetails, "channelId");
    snapshot.channelTitle = ownedStringAt(videoDetails, "author");
    // Title and channel name fall back to the microformat when videoDetails lacks them.
    if (!snapshot.channelTitle) snapshot.channelTitle = ownedStringAt(microformat, "ownerChannelName");
    snapshot.videoId = videoId;
    snapshot.title = ownedStringAt(videoDetails, "title");
    if (!snapshot.title) snapshot.title = ownedStringAt(microformat, "title");
    snapshot.thumbnailURL = thumb;
    // scheduledStart is set from the same start value even for a stream already live or ended.
    snapshot.scheduledStart = start;
    snapshot.actualStart = actualStart;
    snapshot.actualEnd = end;
    return snapshot;
}

std::optional<LiveSnapshot> InnertubeParser::parsePlayerResponse(Text json, std::string_view handle, Date now) {
    const auto doc = playerRoot(json);
    if (!doc) return std::nullopt;
    return parsePlayerResponse(*doc->rootObject(), handle, now);
}

// A missing status compares unequal, so an answer without playabilityStatus is not a bot wall.
bool InnertubeParser::isBotInterstitial(const Object& root) { return playabilityStatus(root) == "LOGIN_REQUIRED"; }

bool InnertubeParser::isBotInterstitial(std::string_view json) {
    const auto doc = playerRoot(json);
    return doc && isBotInterstitial(*doc->rootObject());
}

bool InnertubeParser::isMembersOnly(const Object& root) {
    const auto playability = objectAt(OptObject(root), "playabilityStatus");
    // Only an UNPLAYABLE status can be members-only; other statuses are never checked further.
    if (stringAt(playability, "status") != "UNPLAYABLE") return false;
    // The presence of this renderer key under errorScreen decides alone, whatever the reason text
    // says.
    if (hasMember(objectAt(playability, "errorScreen"), "playerLegacyDesktopYpcOfferRenderer")) return true;
    // A missing reason reads as empty and so matches none of the phrases.
    const std::string_view reason = stringAt(playability, "reason").value_or("");
    for (const std::string_view phrase : {"members-only", "members only", "channel's members", "join this channel"}) {
        if (containsIgnoringCase(reason, phrase)) return true;
    }
    return false;
}

bool InnertubeParser::isMembersOnly(std::string_view json) {
    const auto doc = playerRoot(json);
    return doc && isMembersOnly(*doc->rootObject());
}

bool InnertubeParser::isUnavailablePlayer(std::string_view json) {
    const auto doc = playerRoot(json);
    // Only the ERROR status counts as unavailable; an unopenable answer gives false.
    return doc && playabilityStatus(*doc->rootObject()) == "ERROR";
}

}  // namespace telvane

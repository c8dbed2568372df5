/*
 * Reads video renderer objects found on channel grids and pages. readRendererItem turns one
 * renderer into a GridItem: id, title, thumbnail, byline channel, state, duration, age and
 * members-only badge. recordVideoRenderer screens candidate objects, asks the GridOwner whether
 * the byline's channel is kept, converts the item through gridItemStream and hands any stream to
 * PageStreams. PageStreams keeps one reading per video id in first-seen order, up to maxGridItems.
 * Byline channel ids come from a recursive walk over byline texts, and every recursion here stops
 * past maxWalkDepth.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/RelativeTime.h"

namespace telvane {

using namespace sitejson;

namespace {

// Three sticky flags: once any scanned text sets one, later texts cannot clear it.
struct OverlayWords {
    bool live = false;
    bool upcoming = false;
    bool premiere = false;

    bool any() const { return live || upcoming || premiere; }

    // Case-sensitive substring tests, so "BADGE_STYLE_TYPE_LIVE_NOW" sets live while "Live" does
    // not.
    void scan(std::string_view s) {
        live = live || s.find("LIVE") != std::string_view::npos;
        upcoming = upcoming || s.find("UPCOMING") != std::string_view::npos;
        premiere = premiere || s.find("PREMIERE") != std::string_view::npos;
    }
};

// Looks for the overlay words in every key and string value of a value,
// which is what a text rendering of the overlay list would show.
void scanWords(const Element& value, OverlayWords& words, int depth) {
    // Past the cap the branch is silently skipped, so words nested deeper are never seen.
    if (depth > maxWalkDepth) return;
    if (value.is_string()) {
        // Only strings and object keys are scanned; numbers, booleans and null are ignored.
        words.scan(value.get_string().value_unsafe());
    } else if (value.is_object()) {
        for (const auto field : objectOf(value)) {
            words.scan(field.key);
            scanWords(field.value, words, depth + 1);
        }
    } else if (value.is_array()) {
        for (const Element e : arrayOf(value)) scanWords(e, words, depth + 1);
    }
}

constexpr std::string_view kMembersOnlyBadge = "BADGE_STYLE_TYPE_MEMBERS_ONLY";

std::optional<std::string> channelIdString(const Value& value) {
    const auto s = asString(value);
    // A non-string value or an id of the wrong shape reads as no channel.
    if (!s || !isChannelIdShape(*s)) return std::nullopt;
    return std::string(*s);
}

}  // namespace

std::optional<std::string> InnertubeParser::channelIdInByline(const Value& value) {
    return channelIdInByline(value, 0);
}

std::optional<std::string> InnertubeParser::channelIdInByline(const Value& value, int depth) {
    if (depth > maxWalkDepth) return std::nullopt;
    const auto object = asObject(value);
    if (!object) return std::nullopt;
    // The search order is: a direct browseId, then browseEndpoint.browseId, then the navigation
    // endpoint, and only then the runs.
    if (auto id = channelIdString(member(object, "browseId"))) return id;
    if (auto id = channelIdString(member(objectAt(object, "browseEndpoint"), "browseId"))) return id;
    // A navigationEndpoint member ends the search with its own result; the runs are then not
    // consulted, even when it yields nothing.
    if (const auto endpoint = member(object, "navigationEndpoint")) return channelIdInByline(endpoint, depth + 1);
    const auto runs = objectArrayAt(object, "runs");
    if (!runs) return std::nullopt;
    // The first run naming a channel wins.
    for (const Element run : *runs) {
        if (auto id = channelIdInByline(run, depth + 1)) return id;
    }
    return std::nullopt;
}

std::optional<std::string> InnertubeParser::bylineChannelId(const Object& renderer) {
    const OptObject r = renderer;
    // The renderer's own channelId comes first, then the three byline texts in order, then the
    // renderer's navigation endpoint.
    if (auto id = channelIdString(member(r, "channelId"))) return id;
    for (const std::string_view key : {"ownerText", "shortBylineText", "longBylineText"}) {
        if (auto id = channelIdInByline(member(r, key))) return id;
    }
    return channelIdInByline(member(r, "navigationEndpoint"));
}

std::optional<InnertubeParser::GridItem> InnertubeParser::readRendererItem(const Object& renderer, Date now) {
    const OptObject r = renderer;
    const auto videoId = stringAt(r, "videoId");
    // A missing or misshapen id rejects the whole renderer.
    if (!videoId || !hasVideoIdShape(*videoId)) return std::nullopt;
    GridItem item;
    item.videoId = std::string(*videoId);
    item.title = text(member(r, "title"));
    item.thumbnailURL = nearestThumbnailURL(objectArrayAt(objectAt(r, "thumbnail"), "thumbnails"));
    item.bylineChannelId = bylineChannelId(renderer);

    const auto overlays = member(r, "thumbnailOverlays");
    const auto badges = member(r, "badges");
    // A readable start time marks the item upcoming outright, and the overlays and badges are not
    // scanned for state.
    if (const auto startSeconds = seconds(member(objectAt(r, "upcomingEventData"), "startTime"))) {
        item.state = GridItem::State::upcoming;
        item.startTime = Date::fromUnix(*startSeconds);
    } else {
        // The overlays first; the badges too when the overlays say nothing,
        // since grid items carry "LIVE NOW" only as a badge beside
        // overlays that hold just their buttons.
        const bool hasOverlays = asObjectArray(overlays).has_value();
        const bool hasBadges = asObjectArray(badges).has_value();
        OverlayWords words;
        if (hasOverlays) scanWords(*overlays, words, 0);
        if (!words.any() && hasBadges) scanWords(*badges, words, 0);
        // An item is live only when LIVE is seen without UPCOMING; any other mark, such as
        // PREMIERE alone or LIVE with UPCOMING, makes it upcoming. With no marks the state stays
        // unknown.
        if (words.any()) item.state = words.live && !words.upcoming ? GridItem::State::live : GridItem::State::upcoming;
    }

    // A duration says the item is a past stream or an upload.
    if (const auto length = text(member(r, "lengthText")); length && isDurationText(*length)) {
        item.durationText = length;
    } else {
        visitObjects(asObjectArray(overlays), [&](const Object& overlay) {
            const auto status = objectAt(overlay, "thumbnailOverlayTimeStatusRenderer");
            if (stringAt(status, "style") != "DEFAULT") return false;
            const auto shown = text(member(status, "text"));
            if (shown && isDurationText(*shown)) item.durationText = shown;
            return item.durationText.has_value();
        });
    }
    // A duration only turns an unknown state into past; a live or upcoming mark is kept beside it.
    if (item.state == GridItem::State::unknown && item.durationText) item.state = GridItem::State::past;
    // The age text is kept only when RelativeTime can turn it into a date against `now`.
    if (const auto age = text(member(r, "publishedTimeText")); age && RelativeTime::date(*age, now)) {
        item.publishedText = age;
    }
    visitObjects(asObjectArray(badges), [&](const Object& badge) {
        // The flag takes each badge's result as it is visited, and the callback returns it.
        item.membersOnly = stringAt(objectAt(badge, "metadataBadgeRenderer"), "style") == kMembersOnlyBadge;
        return item.membersOnly;
    });
    return item;
}

void InnertubeParser::recordVideoRenderer(const Object& object, std::string_view handle, const GridOwner& owner,
                                          Date now, PageStreams& found) {
    // A renderer has its id and its time, overlays or badges: the many
    // one-member wrappers of a page ({"text": …}) are passed over unread.
    if (object.size() < 2 || !hasMember(object, "videoId")) return;
    // Without a start time, overlays or badges it can say nothing live.
    if (!hasMember(object, "upcomingEventData") && !hasMember(object, "thumbnailOverlays") &&
        !hasMember(object, "badges")) {
        return;
    }
    const auto item = readRendererItem(object, now);
    // An unreadable renderer, or one whose byline the owner rejects, adds nothing.
    if (!item || !owner.keeps(item->bylineChannelId)) return;
    auto snapshot = gridItemStream(*item, handle, owner.channelOf(item->bylineChannelId), now);
    // gridItemStream gives nothing for items that are not live or upcoming, so past uploads are
    // dropped here.
    if (snapshot) found.record(std::move(*snapshot));
}

void InnertubeParser::PageStreams::record(LiveSnapshot snapshot) {
    // A reading without a video id is keyed by the empty id, so all such readings share one slot.
    std::string id = snapshot.videoId.value_or("");
    if (const auto it = byId.find(id); it != byId.end()) {
        // A repeat replaces the stored reading but keeps the video's first position in `order`.
        it->second = std::move(snapshot);
    } else if (order.size() < maxGridItems) {
        order.push_back(id);
        byId.emplace(std::move(id), std::move(snapshot));
    } else {
        // Past the cap the reading is discarded and only counted.
        ++unread;
    }
}

std::vector<LiveSnapshot> InnertubeParser::PageStreams::take() {
    std::vector<LiveSnapshot> result;
    result.reserve(order.size());
    // Every id in `order` was inserted into byId together with it, so the lookup finds each one.
    for (const auto& id : order) result.push_back(std::move(byId.at(id)));
    byId.clear();
    // `unread` is left as it was; only the kept streams are emptied.
    order.clear();
    return result;
}

}  // namespace telvane

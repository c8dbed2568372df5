#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace telvane {

using namespace sitejson;

namespace {

struct OverlayWords {
    bool live = false;
    bool upcoming = false;
    bool premiere = false;

    bool any() const { return live || upcoming || premiere; }

    void scan(std::string_view s) {
        live = live || s.find("LIVE") != std::string_view::npos;
        upcoming = upcoming || s.find("UPCOMING") != std::string_view::npos;
        premiere = premiere || s.find("PREMIERE") != std::string_view::npos;
    }
};

// Looks for the overlay words in every key and string value of a value,
// which is what a text rendering of the overlay list would show.
void scanWords(const Element& value, OverlayWords& words, int depth) {
    if (depth > maxWalkDepth) return;
    if (value.is_string()) {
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

std::optional<std::string> channelIdString(const Value& value) {
    const auto s = asString(value);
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
    if (auto id = channelIdString(member(object, "browseId"))) return id;
    if (auto id = channelIdString(member(objectAt(object, "browseEndpoint"), "browseId"))) return id;
    if (const auto endpoint = member(object, "navigationEndpoint")) return channelIdInByline(endpoint, depth + 1);
    const auto runs = objectArrayAt(object, "runs");
    if (!runs) return std::nullopt;
    for (const Element run : *runs) {
        if (auto id = channelIdInByline(run, depth + 1)) return id;
    }
    return std::nullopt;
}

std::optional<std::string> InnertubeParser::bylineChannelId(const Object& renderer) {
    const OptObject r = renderer;
    if (auto id = channelIdString(member(r, "channelId"))) return id;
    for (const std::string_view key : {"ownerText", "shortBylineText", "longBylineText"}) {
        if (auto id = channelIdInByline(member(r, key))) return id;
    }
    return channelIdInByline(member(r, "navigationEndpoint"));
}

void InnertubeParser::recordVideoRenderer(const Object& object, std::string_view handle,
                                          std::optional<std::string_view> ownerChannelId, Date now,
                                          std::map<std::string, LiveSnapshot>& byId, std::vector<std::string>& order) {
    // A renderer has its id and its time, overlays or badges: the many
    // one-member wrappers of a page ({"text": …}) are passed over unread.
    if (object.size() < 2) return;
    const OptObject o = object;
    const auto videoId = stringAt(o, "videoId");
    if (!videoId || !hasVideoIdShape(*videoId)) return;

    const auto byline = bylineChannelId(object);
    if (ownerChannelId && isChannelIdShape(*ownerChannelId) && byline != *ownerChannelId) return;

    LiveSnapshot snapshot;
    snapshot.channelHandle = std::string(handle);
    snapshot.channelId =
        byline ? byline : (ownerChannelId ? std::optional<std::string>(*ownerChannelId) : std::nullopt);
    snapshot.videoId = std::string(*videoId);
    snapshot.title = text(member(o, "title"));

    const auto startSeconds = seconds(member(objectAt(o, "upcomingEventData"), "startTime"));
    if (startSeconds) {
        snapshot.scheduledStart = Date::fromUnix(*startSeconds);
    } else {
        // The overlays first; the badges too when the overlays say nothing,
        // since grid items carry "LIVE NOW" only as a badge beside
        // overlays that hold just their buttons.
        const auto overlays = member(o, "thumbnailOverlays");
        const auto badges = member(o, "badges");
        const bool hasOverlays = asObjectArray(overlays).has_value();
        const bool hasBadges = asObjectArray(badges).has_value();
        if (!hasOverlays && !hasBadges) return;
        OverlayWords words;
        if (hasOverlays) scanWords(*overlays, words, 0);
        if (!words.any() && hasBadges) scanWords(*badges, words, 0);
        if (!words.any()) return;
        snapshot.scheduledStart = now;
        if (words.live && !words.upcoming) {
            snapshot.actualStart = now;
        } else {
            snapshot.upcomingSince = now;
        }
    }

    const std::string id(*videoId);
    auto [slot, inserted] = byId.insert_or_assign(id, std::move(snapshot));
    if (inserted) order.push_back(id);
}

}  // namespace telvane

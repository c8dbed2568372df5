/*
 * Reads answers of the public Data API, each a JSON object with an "items" array: a channel
 * lookup, a search listing, and single or batched video lookups. Video items become LiveSnapshot
 * values through snapshotFromVideoItem. It takes channel and title from "snippet", the best
 * thumbnail through dataAPIThumbnailURL, and start and end times from "liveStreamingDetails".
 * belongs then judges whether a snapshot is a given channel's.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace telvane {

using namespace sitejson;

namespace {

// Removes every '@', not only a leading one, so "@name" becomes "name".
std::string withoutAtSigns(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        if (c != '@') out += c;
    }
    return out;
}

// The answer's "items" when it is an array of objects.
std::optional<Array> items(const std::optional<Document>& doc) { return objectArrayAt(objectRoot(doc), "items"); }

}  // namespace

std::optional<std::string> InnertubeParser::dataAPIThumbnailURL(const OptObject& thumbnails) {
    // Largest size first. The first size that has a url wins, so a "maxres" entry without a url
    // falls through to "standard".
    for (const std::string_view size : {"maxres", "standard", "high", "medium", "default"}) {
        if (auto url = stringAt(objectAt(thumbnails, size), "url")) return std::string(*url);
    }
    return std::nullopt;
}

LiveSnapshot InnertubeParser::snapshotFromVideoItem(const Object& item, std::string_view handle) {
    const OptObject o = item;
    const auto snippet = objectAt(o, "snippet");
    const auto details = objectAt(o, "liveStreamingDetails");
    LiveSnapshot s;
    s.channelHandle = std::string(handle);
    s.channelId = ownedStringAt(snippet, "channelId");
    s.channelTitle = ownedStringAt(snippet, "channelTitle");
    s.videoId = ownedStringAt(o, "id");
    s.title = ownedStringAt(snippet, "title");
    s.thumbnailURL = dataAPIThumbnailURL(objectAt(snippet, "thumbnails"));
    s.scheduledStart = isoDate(member(details, "scheduledStartTime"));
    s.actualStart = isoDate(member(details, "actualStartTime"));
    s.actualEnd = isoDate(member(details, "actualEndTime"));
    return s;
}

std::optional<InnertubeParser::ChannelListEntry> InnertubeParser::parseChannelListJSON(std::string_view data) {
    const auto doc = Document::open(data);
    const auto list = items(doc);
    if (!list || list->size() == 0) return std::nullopt;
    // Only the first item is read. The size check above makes at(0) present.
    const OptObject first = asObject(list->at(0).value_unsafe());
    const auto id = stringAt(first, "id");
    if (!id) return std::nullopt;
    // The handle starts empty and the title unset, and both stay so when the snippet is missing.
    ChannelListEntry entry{std::string(*id), {}, std::nullopt};
    if (const auto snippet = objectAt(first, "snippet")) {
        if (const auto custom = stringAt(snippet, "customUrl")) entry.handle = withoutAtSigns(*custom);
        // When a snippet is present, a missing title becomes an empty string rather than unset.
        entry.title = std::string(stringAt(snippet, "title").value_or(""));
    }
    return entry;
}

std::vector<InnertubeParser::SearchListEntry> InnertubeParser::parseSearchListAllJSON(std::string_view data) {
    const auto doc = Document::open(data);
    const auto list = items(doc);
    std::vector<SearchListEntry> result;
    if (!list) return result;
    for (const Element e : *list) {
        const OptObject item = asObject(e);
        const auto videoId = stringAt(objectAt(item, "id"), "videoId");
        // Search results without id.videoId, such as channels or playlists, are passed over.
        if (!videoId) continue;
        const auto snippet = objectAt(item, "snippet");
        result.push_back({std::string(*videoId), std::string(stringAt(snippet, "title").value_or("")),
                          dataAPIThumbnailURL(objectAt(snippet, "thumbnails"))});
    }
    return result;
}

std::optional<LiveSnapshot> InnertubeParser::parseVideoListJSON(std::string_view data, std::string_view handle) {
    const auto doc = Document::open(data);
    const auto list = items(doc);
    if (!list || list->size() == 0) return std::nullopt;
    // Only the first item becomes a snapshot.
    return snapshotFromVideoItem(list->at(0).value_unsafe().get_object().value_unsafe(), handle);
}

InnertubeParser::VideoListBatch InnertubeParser::parseVideoListBatch(
    std::string_view data, const std::vector<std::string>& requested,
    const std::map<std::string, std::string>& handles) {
    const auto doc = Document::open(data);
    const auto list = items(doc);
    VideoListBatch batch;
    if (!list) return batch;
    for (const Element e : *list) {
        const Object item = objectOf(e);
        const auto id = stringAt(OptObject(item), "id");
        if (!id) continue;
        const std::string key(*id);
        const auto handle = handles.find(key);
        // A repeated id replaces the earlier snapshot. An id without an entry in `handles` gets an
        // empty handle.
        batch.snapshots.insert_or_assign(key,
                                         snapshotFromVideoItem(item, handle == handles.end() ? "" : handle->second));
    }
    for (const auto& id : requested) {
        // missing holds each requested id the answer did not return.
        if (!batch.snapshots.contains(id)) batch.missing.insert(id);
    }
    // parsed stays false on the early return above. Callers can thus tell an unreadable answer
    // from one that returned no videos.
    batch.parsed = true;
    return batch;
}

bool InnertubeParser::belongs(const LiveSnapshot& snapshot, std::optional<std::string_view> ownerChannelId) {
    // Channel ids are compared only when the owner id has channel-id shape and the snapshot
    // carries a channel id. Example: owner "UCa…" and snapshot channel "UCb…" answer false.
    // Otherwise a snapshot belongs only when it has no video id.
    if (ownerChannelId && isChannelIdShape(*ownerChannelId) && snapshot.channelId) {
        return *snapshot.channelId == *ownerChannelId;
    }
    return !snapshot.videoId.has_value();
}

}  // namespace telvane

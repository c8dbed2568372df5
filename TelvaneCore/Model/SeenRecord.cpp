/*
 * Keeps a channel's seen marks as a value: each operation copies the record, changes the copy and
 * prunes seenAt to the listed ids and the mark. isSeen answers from the ticked ids first, then
 * from where the mark's video falls by publish date in the channel's feed. fromJSON and toJSON
 * carry the record to and from storage.
 */
#include "TelvaneCore/Model/SeenRecord.h"

#include <algorithm>

namespace telvane {

bool SeenRecord::isSeen(const std::optional<std::string>& videoId, std::optional<Date> publishedAt,
                        const std::vector<LiveSnapshot>& feed) const {
    if (videoId) {
        if (std::find(ids.begin(), ids.end(), *videoId) != ids.end()) return true;
        // Without a mark the ticked ids are the only evidence.
        if (!mark) return false;
        if (*videoId == *mark) return true;
    } else if (!mark) {
        return false;
    }
    // The mark's publish date comes from the feed; a mark absent from the feed, or undated there,
    // covers nothing else.
    const auto marked =
        std::find_if(feed.begin(), feed.end(), [&](const LiveSnapshot& s) { return s.videoId == *mark; });
    if (marked == feed.end() || !marked->publishedAt) return false;
    // An undated video counts as published in the distant past, so any dated mark covers it.
    return publishedAt.value_or(Date::distantPast()) <= *marked->publishedAt;
}

bool SeenRecord::isSeen(const LiveSnapshot& snapshot, const std::vector<LiveSnapshot>& feed) const {
    return isSeen(snapshot.videoId, snapshot.publishedAt, feed);
}

namespace {

void pruneDates(SeenRecord& r) {
    std::erase_if(r.seenAt, [&](const auto& entry) {
        const auto& key = entry.first;
        // Drops a date whose key is neither the mark nor a listed id, such as an id the cap
        // removed.
        return (!r.mark || key != *r.mark) && std::find(r.ids.begin(), r.ids.end(), key) == r.ids.end();
    });
}

}  // namespace

SeenRecord SeenRecord::adding(std::string_view videoId, Date at) const {
    if (videoId.empty()) return *this;
    SeenRecord r = *this;
    // Ticking again moves an id to the newest end instead of listing it twice.
    std::erase(r.ids, videoId);
    r.ids.emplace_back(videoId);
    // Keeps the newest 15: a 16th id pushes out the oldest.
    if (r.ids.size() > idCap) r.ids.erase(r.ids.begin(), r.ids.end() - static_cast<std::ptrdiff_t>(idCap));
    r.seenAt[std::string(videoId)] = at;
    // Runs after the cap, so the pushed-out id loses its date too.
    pruneDates(r);
    return r;
}

SeenRecord SeenRecord::movingMark(std::string_view videoId, Date at) const {
    if (videoId.empty()) return *this;
    SeenRecord r = *this;
    r.seenAt[std::string(videoId)] = at;
    r.mark = std::string(videoId);
    // The old mark's date goes here unless that id is also ticked.
    pruneDates(r);
    return r;
}

SeenRecord SeenRecord::datingUnknownTicks(Date at) const {
    SeenRecord r = *this;
    // try_emplace leaves dates already present untouched.
    for (const auto& id : ids) r.seenAt.try_emplace(id, at);
    if (mark) r.seenAt.try_emplace(*mark, at);
    return r;
}

Decoded<SeenRecord> SeenRecord::fromJSON(const Json& j, DateForm form) {
    SeenRecord r;
    if (j.is_string()) {
        // A bare string carries only the mark: no ids and no dates.
        r.mark = j.get<std::string>();
        return r;
    }
    JsonFields f(j, form);
    r.ids = f.value<std::vector<std::string>>("ids", {});
    r.mark = f.optional<std::string>("mark");
    if (!f) return f.failure();
    if (auto it = j.find("seenAt"); it != j.end()) {
        if (auto dates = decodeJSON<std::map<std::string, Date>>(*it, form)) r.seenAt = std::move(*dates);
    }
    return r;
}

Json SeenRecord::toJSON(DateForm form) const {
    JsonObjectWriter w(form);
    w.set("ids", ids).set("mark", mark);
    // seenAt is written only when it holds something.
    if (!seenAt.empty()) w.set("seenAt", seenAt);
    return w.take();
}

}  // namespace telvane

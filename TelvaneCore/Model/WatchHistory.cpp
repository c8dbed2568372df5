/*
 * Holds the videos the user recently watched or ticked, each as an Entry, and keeps the list
 * pruned. The constructor and record both pass the list through prune, which drops blank ids and
 * old entries, sorts newest first and keeps one entry per video, up to maxEntries. Entries
 * round-trip through JSON. The static helpers turn an entry's tick time and kind into a badge, and
 * derive an entry kind for a channel row from its group's mode.
 */
#include "TelvaneCore/Model/WatchHistory.h"

#include <algorithm>
#include <set>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

std::vector<WatchHistory::Entry> prune(std::vector<WatchHistory::Entry> entries, Date now) {
    // Only entries ticked strictly after the cutoff survive, so an entry exactly window old is
    // dropped as well.
    const Date cutoff = now - WatchHistory::window;
    std::erase_if(entries, [&](const auto& e) { return e.videoId.empty() || !(e.tickedAt > cutoff); });
    // Sorts newest first, and by video id when ticks are equal, so the result does not depend on
    // input order. After this sort, the first entry met for a video is its newest.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.tickedAt != b.tickedAt) return a.tickedAt > b.tickedAt;
        return a.videoId < b.videoId;
    });
    std::set<std::string> seen;
    std::vector<WatchHistory::Entry> out;
    for (auto& e : entries) {
        // Stopping at maxEntries keeps the newest distinct videos and discards the older rest.
        if (out.size() == WatchHistory::maxEntries) break;
        if (seen.insert(e.videoId).second) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

// The id and handle are trimmed here, so lookups and the blank-id checks in record and prune see
// trimmed values. A whitespace-only id becomes empty and is dropped.
WatchHistory::Entry::Entry(std::string_view videoId, std::string_view channelHandle,
                           std::optional<std::string> channelId, std::optional<std::string> channelName,
                           std::optional<std::string> title, std::optional<std::string> thumbnailURL, Date tickedAt,
                           Kind kind, std::optional<Date> publishedAt)
    : videoId(text::trimmed(videoId)),
      channelHandle(text::trimmed(channelHandle)),
      channelId(std::move(channelId)),
      channelName(std::move(channelName)),
      title(std::move(title)),
      thumbnailURL(std::move(thumbnailURL)),
      tickedAt(tickedAt),
      kind(kind),
      publishedAt(publishedAt) {}

std::string WatchHistory::Entry::channelKey() const { return ChannelKey::normalize(channelHandle); }

std::optional<Date> WatchHistory::Entry::rowPublishedAt() const {
    if (publishedAt) return publishedAt;
    if (kind == Kind::live) return std::nullopt;
    return tickedAt;
}

Decoded<WatchHistory::Entry> WatchHistory::Entry::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    auto videoId = f.required<std::string>("videoId");
    auto handle = f.value<std::string>("channelHandle", "");
    auto channelId = f.optional<std::string>("channelId");
    auto channelName = f.optional<std::string>("channelName");
    auto title = f.optional<std::string>("title");
    auto thumbnail = f.optional<std::string>("thumbnailURL");
    auto tickedAt = f.required<Date>("tickedAt");
    auto publishedAt = f.optional<Date>("publishedAt");
    // A missing or malformed required field makes f false, and its failure is returned before any
    // capping; an absent handle reads as empty.
    if (!f) return f.failure();
    capStoredText(handle);
    capStoredText(channelName);
    capStoredText(title);
    Kind kind = Kind::upload;
    // The kind is read apart from f, so an absent or undecodable kind keeps the upload default and
    // never reaches f.failure().
    if (auto it = j.find("kind"); it != j.end()) {
        if (auto k = decodeJSON<Kind>(*it, form)) kind = *k;
    }
    // Loading goes through the constructor, so stored ids and handles are trimmed again.
    return Entry(videoId, handle, std::move(channelId), std::move(channelName), std::move(title), std::move(thumbnail),
                 tickedAt, kind, publishedAt);
}

Json WatchHistory::Entry::toJSON(DateForm form) const {
    return JsonObjectWriter(form)
        .set("videoId", videoId)
        .set("channelHandle", channelHandle)
        .set("channelId", channelId)
        .set("channelName", channelName)
        .set("title", title)
        .set("thumbnailURL", thumbnailURL)
        .set("tickedAt", tickedAt)
        .set("kind", kind)
        .set("publishedAt", publishedAt)
        .take();
}

// A loaded list is pruned against now right away, dropping stale, blank and excess entries.
WatchHistory::WatchHistory(std::vector<Entry> list, Date now) : entries(prune(std::move(list), now)) {}

void WatchHistory::record(Entry entry, Date now) {
    // A blank id changes nothing; it is checked after Entry's constructor has trimmed it.
    if (entry.videoId.empty()) return;
    // Removing the old entry for the same video makes a re-tick replace it, and prune then sorts
    // the new entry into place by its tick.
    std::erase_if(entries, [&](const Entry& e) { return e.videoId == entry.videoId; });
    entries.push_back(std::move(entry));
    entries = prune(std::move(entries), now);
}

void WatchHistory::record(std::string_view videoId, std::string_view channelHandle,
                          std::optional<std::string> channelId, std::optional<std::string> channelName,
                          std::optional<std::string> title, std::optional<std::string> thumbnailURL, Kind kind,
                          Date now) {
    // The tick time is now and publishedAt stays empty, so rowPublishedAt falls back to now for
    // every kind except live.
    record(Entry(videoId, channelHandle, std::move(channelId), std::move(channelName), std::move(title),
                 std::move(thumbnailURL), now, kind, std::nullopt),
           now);
}

// Linear scan. After pruning there is at most one entry per video, so the first match is the only
// one.
const WatchHistory::Entry* WatchHistory::entry(std::string_view videoId) const {
    for (const auto& e : entries) {
        if (e.videoId == videoId) return &e;
    }
    return nullptr;
}

// Returns a pruned copy and leaves this history unchanged.
WatchHistory WatchHistory::pruned(Date now) const { return WatchHistory(entries, now); }

std::string WatchHistory::agoBadge(Date tickedAt, Kind kind, Date now) {
    const double elapsed = now - tickedAt;
    const bool saved = kind == Kind::saved;
    // Anything under an hour, including a tick in the future (negative elapsed), reads JUST NOW,
    // or SAVED NOW for a saved entry.
    if (elapsed < 3600) return saved ? "SAVED NOW" : "JUST NOW";
    // Truncates toward zero: 7199 gives 1 and so 1H AGO, while 7300 gives 2, so 2H AGO or SAVED
    // 2H.
    const long long hours = static_cast<long long>(elapsed / 3600);
    return saved ? "SAVED " + std::to_string(hours) + "H" : std::to_string(hours) + "H AGO";
}

std::string WatchHistory::badge(const Entry& entry, const std::vector<LiveSnapshot>& snapshots, Date now) {
    // Saved entries never show MEMBERS. Other entries do when any snapshot with the same video id
    // has membersOnly equal to true.
    if (entry.kind != Kind::saved) {
        for (const auto& s : snapshots) {
            if (s.videoId == entry.videoId && s.membersOnly == true) return "MEMBERS";
        }
    }
    return agoBadge(entry.tickedAt, entry.kind, now);
}

WatchHistory::Kind WatchHistory::kindOf(const ChannelStatus& row, const std::vector<ChannelGroup>& groups) {
    // Starts from the mode of the channel's own group. An upload row in a live-streams group
    // instead takes the mode of the group returned by episodesGroup, when there is one.
    GroupMode mode = ChannelGroup::modeFor(row.channel.groupId, groups);
    if (DailyUpload::isUploadRow(row.snapshot) && mode == GroupMode::liveStreams) {
        if (auto episodes = ChannelGroup::episodesGroup(row.channel, groups)) mode = episodes->mode;
    }
    switch (mode) {
        case GroupMode::shows: return Kind::episode;
        case GroupMode::shorts: return Kind::shortVideo;
        case GroupMode::dailyUploads: return Kind::upload;
        // In a live-streams group, only a row with an actual start counts as live; anything
        // without one counts as an upload.
        case GroupMode::liveStreams: return row.snapshot.actualStart ? Kind::live : Kind::upload;
    }
    // Reached only if mode holds a value outside the listed cases.
    return Kind::upload;
}

}  // namespace telvane

/*
 * Builds a player's queue of unseen episodes for shows-mode channels and answers lookups on it.
 * queue takes each qualifying row's dated streams and keeps the first one UnseenQueue::unseen
 * returns against that channel's seen record. The entries are then sorted newest first. scoped
 * narrows the queue to one group, position finds an entry's index, and following gives the entry
 * to play next.
 */
#include "TelvaneCore/Tray/ShowsQueue.h"

#include <algorithm>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Tray/UnseenQueue.h"

namespace telvane::ShowsQueue {

namespace {

bool isShowsChannel(const ChannelStatus& row, const std::vector<ChannelGroup>& groups) {
    // A row whose groupId matches no group is left out.
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const ChannelGroup& g) { return g.id == row.channel.groupId; });
    return group != groups.end() && group->mode == GroupMode::shows;
}

bool isDated(const LiveSnapshot& s) { return s.publishedAt.has_value(); }

// An unseen episode is pending, or a broadcast hides dated episodes behind it.
bool takesPart(const ChannelStatus& row) {
    if (row.phase == StreamPhase::upcoming) return true;
    // An upcoming row always takes part. Any other row needs an undated own snapshot and at least
    // one dated stream.
    return !isDated(row.snapshot) && std::any_of(row.streams.begin(), row.streams.end(), isDated);
}

bool newerFirst(const Entry& a, const Entry& b) {
    const Date pa = a.snapshot.publishedAt.value_or(Date::distantPast());
    const Date pb = b.snapshot.publishedAt.value_or(Date::distantPast());
    // Undated entries fall back to distantPast and so sort last.
    if (pa != pb) return pa > pb;
    static const std::string noId;
    // Equal dates fall back to video id, so ties do not depend on the order of the rows alone.
    return a.videoId().value_or(noId) < b.videoId().value_or(noId);
}

}  // namespace

std::vector<Entry> queue(const std::vector<ChannelStatus>& rows, const std::vector<ChannelGroup>& groups,
                         const std::map<std::string, SeenRecord>& seen) {
    // A channel with no record is checked against a default SeenRecord.
    static const SeenRecord nothingSeen;
    std::vector<Entry> entries;
    for (const auto& row : rows) {
        if (!isShowsChannel(row, groups) || !takesPart(row)) continue;

        std::vector<LiveSnapshot> episodes;
        std::copy_if(row.streams.begin(), row.streams.end(), std::back_inserter(episodes), isDated);

        // seen is keyed by channel key, so the handle is normalized before lookup.
        const auto record = seen.find(ChannelKey::normalize(row.channel.handle));
        const auto unseen = UnseenQueue::unseen(episodes, record != seen.end() ? record->second : nothingSeen);
        // Only the first unseen episode is considered. If it lacks a video id the row gives
        // nothing, even when a later episode has one; this keeps every entry carrying an id.
        if (unseen.empty() || !unseen.front().videoId) continue;
        entries.push_back(Entry{unseen.front(), row});
    }
    // Stable, so entries with equal date and id keep the rows' order.
    std::stable_sort(entries.begin(), entries.end(), newerFirst);
    return entries;
}

std::vector<Entry> scoped(const std::vector<Entry>& entries, const std::optional<std::string>& groupId) {
    // Without a group the result is empty rather than the whole queue.
    if (!groupId) return {};
    std::vector<Entry> out;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(out),
                 [&](const Entry& e) { return e.status.channel.groupId == *groupId; });
    return out;
}

std::optional<std::size_t> position(const std::optional<std::string>& videoId, const std::vector<Entry>& entries) {
    if (!videoId) return std::nullopt;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.videoId() == *videoId; });
    if (found == entries.end()) return std::nullopt;
    return static_cast<std::size_t>(found - entries.begin());
}

std::optional<Entry> following(std::string_view videoId, const std::vector<Entry>& entries) {
    if (entries.empty()) return std::nullopt;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.videoId() && *e.videoId() == videoId; });
    // An id not in the queue starts over at the front. After the last entry there is none, so
    // playback stops instead of wrapping.
    if (found == entries.end()) return entries.front();
    const auto after = std::next(found);
    if (after == entries.end()) return std::nullopt;
    return *after;
}

}  // namespace telvane::ShowsQueue

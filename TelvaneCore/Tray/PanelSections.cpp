/*
 * Builds the panel's sections from the channel rows, the group list and the watch history. History
 * rows form a leading today section when there are any. Live and upcoming rows go to the section
 * their group resolves to, and episodes groups also get one scheduled row per channel. All other
 * rows, plus active rows that resolve to the idle id, form the idle bucket, which is always last.
 * Each section is sorted by sortedRows under its group's mode; the idle bucket is sorted as live
 * streams. Rows of hidden channels never appear.
 */
#include "TelvaneCore/Tray/PanelSections.h"

#include <algorithm>
#include <map>
#include <string>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/RowOrder.h"

namespace telvane {

namespace {

bool isActive(StreamPhase phase) { return phase == StreamPhase::upcoming || phase == StreamPhase::live; }

}  // namespace

std::vector<ChannelStatus> historyRows(const WatchHistory& history) {
    std::vector<ChannelStatus> rows;
    rows.reserve(history.entries.size());
    for (const auto& entry : history.entries) {
        if (entry.videoId.empty()) continue;
        // Each history row is an ended row in the today group whose stream list holds only its own
        // snapshot.
        FollowedChannel channel(entry.channelHandle, entry.channelId, entry.channelName, 0,
                                std::string(ChannelGroup::todayId));
        LiveSnapshot snapshot{entry.channelHandle};
        snapshot.channelId = entry.channelId;
        snapshot.channelTitle = entry.channelName;
        snapshot.videoId = entry.videoId;
        snapshot.title = entry.title;
        snapshot.thumbnailURL = entry.thumbnailURL;
        snapshot.publishedAt = entry.rowPublishedAt();
        auto watchURL = YouTubeURL::watchURL(entry.videoId);
        rows.emplace_back(std::move(channel), snapshot, StreamPhase::ended, 0, std::move(watchURL),
                          std::vector<LiveSnapshot>{snapshot}, true, 0, false);
    }
    return rows;
}

std::optional<ChannelStatus> scheduledStreamRow(const ChannelStatus& row) {
    // Takes the first stream in the row's order that has a publish date, and carries the row's
    // nextPoll over.
    const auto upload = std::find_if(row.streams.begin(), row.streams.end(),
                                     [](const LiveSnapshot& s) { return s.publishedAt.has_value(); });
    if (upload == row.streams.end() || !upload->videoId || upload->videoId->empty()) return std::nullopt;
    return ChannelStatus(row.channel, *upload, StreamPhase::upcoming, row.nextPoll,
                         YouTubeURL::watchURL(*upload->videoId), std::vector<LiveSnapshot>{*upload}, true, 0, false);
}

std::vector<MenuSection> makeSections(std::vector<ChannelStatus> rows, const std::vector<ChannelGroup>& groups,
                                      const WatchHistory& history, Date now) {
    // The idle bucket is found in the normalised list, or a default one is used. sectionGroups
    // keeps every other group in order, so the idle bucket is emitted exactly once and last.
    const std::vector<ChannelGroup> normal = ChannelGroup::normalized(groups);
    const auto idleIt =
        std::find_if(normal.begin(), normal.end(), [](const ChannelGroup& g) { return g.isIdleBucket(); });
    const ChannelGroup idleGroup = idleIt != normal.end() ? *idleIt : ChannelGroup::idle();
    std::vector<ChannelGroup> sectionGroups;
    for (auto it = normal.begin(); it != normal.end(); ++it) {
        if (it != idleIt) sectionGroups.push_back(*it);
    }

    std::map<std::string, std::vector<ChannelStatus>, std::less<>> active;    // by section id
    std::map<std::string, std::vector<ChannelStatus>, std::less<>> episodes;  // by episodes group id
    std::vector<ChannelStatus> quiet;

    for (auto& row : rows) {
        if (row.channel.hidden) continue;
        const bool rowIsActive = isActive(row.phase);
        // Inactive rows always go to the idle id. Active rows go to whatever sectionId resolves
        // their group to among the section groups.
        const std::string section = rowIsActive ? ChannelGroup::sectionId(row.channel.groupId, sectionGroups)
                                                : std::string(ChannelGroup::idleId);
        if (const auto& episodesId = row.channel.episodesGroupId) {
            // An episodes group id missing from the normalised list, or a group in live-streams
            // mode, gets no extra row.
            const auto target =
                std::find_if(normal.begin(), normal.end(), [&](const ChannelGroup& g) { return g.id == *episodesId; });
            // A channel already shown in that section needs no second row there.
            if (target != normal.end() && target->mode != GroupMode::liveStreams && *episodesId != section) {
                if (auto extra = scheduledStreamRow(row)) episodes[*episodesId].push_back(std::move(*extra));
            }
        }
        (rowIsActive ? active[section] : quiet).push_back(std::move(row));
    }

    // Moves a key's rows out, leaving the map entry moved-from, or returns empty when the key is
    // absent.
    auto take = [](auto& map, const std::string& key) {
        auto it = map.find(key);
        return it != map.end() ? std::move(it->second) : std::vector<ChannelStatus>{};
    };

    std::vector<MenuSection> sections;
    std::vector<ChannelStatus> recent = historyRows(history);
    if (!recent.empty()) sections.push_back({ChannelGroup::today(), std::move(recent)});

    for (const auto& group : sectionGroups) {
        std::vector<ChannelStatus> members = take(active, group.id);
        std::vector<ChannelStatus> extra = take(episodes, group.id);
        // The extra episode rows are appended before sorting, so sortedRows alone decides their
        // final place.
        members.insert(members.end(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
        sections.push_back({group, sortedRows(std::move(members), group.mode, now)});
    }

    std::vector<ChannelStatus> idleRows = std::move(quiet);
    // Active rows whose section resolved to the idle id join the quiet rows in the last section.
    std::vector<ChannelStatus> unplaced = take(active, std::string(ChannelGroup::idleId));
    idleRows.insert(idleRows.end(), std::make_move_iterator(unplaced.begin()), std::make_move_iterator(unplaced.end()));
    sections.push_back({idleGroup, sortedRows(std::move(idleRows), GroupMode::liveStreams, now)});
    return sections;
}

}  // namespace telvane

/*
 * Decides what a window that has not played yet does as channel rows update. If its own video is
 * now live it reloads; if the same channel streams another valid video live it loads that;
 * otherwise it stays. Reloads are capped at two per video, with 90 seconds since the last one.
 * liveStatus gives the row to adopt when the window's upcoming video has gone live.
 */
#include "TelvaneCore/Player/PipGoLive.h"

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::PipGoLive {

namespace {

// The first snapshot of the rows that carries the video, with its row.
std::optional<std::pair<const ChannelStatus*, LiveSnapshot>> findVideo(std::string_view videoId,
                                                                       const std::vector<ChannelStatus>& rows) {
    for (const auto& row : rows) {
        // snapshots returns a new vector, so each snapshot can be moved out of it.
        for (auto& s : snapshots(row)) {
            if (s.videoId == videoId) return std::pair{&row, std::move(s)};
        }
    }
    return std::nullopt;
}

std::string rowKey(std::string_view handle) {
    // Strips one leading '@' before normalizing the row's handle.
    if (handle.starts_with('@')) handle.remove_prefix(1);
    return ChannelKey::normalize(handle);
}

}  // namespace

std::vector<LiveSnapshot> snapshots(const ChannelStatus& row) {
    // A row with a stream list is followed through that list; otherwise only its single snapshot
    // is used.
    if (!row.streams.empty()) return row.streams;
    return {row.snapshot};
}

Action action(std::string_view videoId, bool hasPlayed, const std::optional<Reloads>& reloads,
              const std::optional<std::string>& handle, const std::vector<ChannelStatus>& rows, Date now,
              std::optional<double> loadedFor) {
    // Nothing happens within the first 20 seconds of a load. An unknown load age does not hold the
    // window back.
    if (hasPlayed || videoId.empty() || (loadedFor && *loadedFor < bootGraceSeconds)) return Stay{};

    if (const auto found = findVideo(videoId, rows)) {
        // Once the window's own video appears in any row, that row decides; the channel search
        // below is never reached.
        if (classify(found->second, now) != StreamPhase::live) return Stay{};
        if (mayReload(reloads, now)) return Reload{};
        return Stay{};
    }

    if (!handle || rows.empty()) return Stay{};
    const std::string key = ChannelKey::normalize(*handle);
    if (key.empty()) return Stay{};
    for (const auto& row : rows) {
        if (rowKey(row.channel.handle) != key) continue;
        for (const auto& s : snapshots(row)) {
            // Skips the video already open, so a live stream of that same video never triggers a
            // load.
            if (classify(s, now) != StreamPhase::live || !s.videoId || *s.videoId == videoId) continue;
            if (YouTubeURL::videoIdIsValid(*s.videoId)) return Load{*s.videoId};
        }
    }
    return Stay{};
}

bool mayReload(const std::optional<Reloads>& reloads, Date now) {
    if (!reloads) return true;
    // Example: with count 1 and the last reload at t=0, a reload at t=60 is refused and one at
    // t=90 is allowed. A count of 2 refuses every reload.
    return reloads->count < maxReloads && now - reloads->last >= secondReloadDelay;
}

std::optional<ChannelStatus> liveStatus(const std::optional<ChannelStatus>& replacing, std::string_view videoId,
                                        const std::vector<ChannelStatus>& rows, Date now) {
    if (!replacing || replacing->phase != StreamPhase::upcoming || videoId.empty()) return std::nullopt;
    const auto found = findVideo(videoId, rows);
    if (!found || classify(found->second, now) != StreamPhase::live) return std::nullopt;
    return found->first->focusing(found->second, now);
}

}  // namespace telvane::PipGoLive

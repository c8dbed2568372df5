/*
 * read turns a folder scan into the local copies index, keyed by path with modified dates.
 * recentSaveEntries takes the saves inside recentWindow, skips those already in history and looks
 * for a panel row whose streams include the video. It then hands each save to finishedSave, which
 * fills each field from the row, then the row's snapshot, then the file's path.
 */
#include "TelvaneCore/Shell/SavedCopies.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "TelvaneCore/Saves/SavesFolder.h"

namespace telvane {

namespace {

// Returns the first text that is present and not empty. For example, {nullopt, "", "Clip"} gives
// "Clip", and if no text qualifies it returns nullopt.
std::optional<std::string> firstNonEmpty(std::initializer_list<std::optional<std::string>> texts) {
    for (const auto& text : texts) {
        if (text && !text->empty()) return text;
    }
    return std::nullopt;
}

}  // namespace

LocalCopies SavedCopies::read(const std::string& folder) {
    const auto files = SavesFolder::scan(folder);
    // A folder that cannot be scanned gives the default, empty index.
    if (!files) return {};
    std::vector<std::string> paths;
    std::map<std::string, Date> dates;
    for (const auto& file : *files) {
        paths.push_back(file.path);
        // If a path appears twice, the later file's date wins.
        dates[file.path] = file.modifiedAt;
    }
    return LocalCopies::index(paths, std::move(dates), folder);
}

WatchHistory::Entry SavedCopies::finishedSave(std::string_view videoId, const ChannelStatus* status,
                                              std::string_view title, const std::optional<std::string>& path,
                                              Date savedAt, std::string_view downloadsFolder) {
    std::optional<LiveSnapshot> snapshot;
    if (status) {
        const auto found =
            std::ranges::find_if(status->streams, [&](const LiveSnapshot& s) { return s.videoId == videoId; });
        // Takes the stream matching the video id, else the row's main snapshot, even when that
        // snapshot is of another video.
        snapshot = found != status->streams.end() ? *found : status->snapshot;
    }
    // Reads one optional field of the snapshot through a member pointer. With no snapshot, it
    // yields nullopt.
    const auto fromSnapshot = [&](std::optional<std::string> LiveSnapshot::*field) -> std::optional<std::string> {
        if (!snapshot) return std::nullopt;
        return (*snapshot).*field;
    };
    std::optional<std::string> channelId = status ? status->channel.channelId : std::nullopt;
    if (!channelId) channelId = fromSnapshot(&LiveSnapshot::channelId);
    std::optional<std::string> channelName = status ? status->channel.title : std::nullopt;
    if (!channelName) channelName = fromSnapshot(&LiveSnapshot::channelTitle);
    // The channel name comes from the row's channel, then the snapshot's channel title, and only
    // then from the path, when the uploader taken from it is not empty.
    if (!channelName && path) {
        if (std::string uploader = LocalCopies::uploader(*path, downloadsFolder); !uploader.empty())
            channelName = std::move(uploader);
    }
    const std::optional<std::string> fileTitle = path ? std::optional(LocalCopies::title(*path)) : std::nullopt;
    return WatchHistory::Entry(
        videoId, status ? std::string_view(status->channel.handle) : std::string_view(), std::move(channelId),
        std::move(channelName), firstNonEmpty({fromSnapshot(&LiveSnapshot::title), std::string(title), fileTitle}),
        fromSnapshot(&LiveSnapshot::thumbnailURL), savedAt, WatchHistory::Kind::saved, std::nullopt);
}

std::vector<WatchHistory::Entry> SavedCopies::recentSaveEntries(const LocalCopies& copies, const WatchHistory& history,
                                                                const std::vector<ChannelStatus>& rows, Date now,
                                                                std::string_view downloadsFolder) {
    std::vector<WatchHistory::Entry> entries;
    for (const auto& save : copies.recentSaves(recentWindow, now)) {
        // Videos the history already holds are skipped, so scanning again never adds a second
        // entry.
        if (history.contains(save.videoId)) continue;
        // Finds the first row any of whose streams carries the saved video. With no such row,
        // finishedSave gets a null status and relies on the file alone.
        const auto row = std::ranges::find_if(rows, [&](const ChannelStatus& status) {
            return std::ranges::any_of(status.streams,
                                       [&](const LiveSnapshot& s) { return s.videoId == save.videoId; });
        });
        entries.push_back(finishedSave(save.videoId, row != rows.end() ? &*row : nullptr, save.title, save.path,
                                       save.modifiedAt, downloadsFolder));
    }
    return entries;
}

}  // namespace telvane

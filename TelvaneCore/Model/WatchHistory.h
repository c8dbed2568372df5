#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

struct ChannelStatus;
struct ChannelGroup;

// Videos the user watched or ticked in the last 24 hours: at most 200, one
// per video, newest first. Every construction and record prunes.
struct WatchHistory {
    static constexpr double window = 86400;
    static constexpr std::size_t maxEntries = 200;

    enum class Kind { upload, episode, shortVideo, live, saved };

    struct Entry {
        std::string videoId;        // trimmed
        std::string channelHandle;  // trimmed; may be empty
        std::optional<std::string> channelId;
        std::optional<std::string> channelName;
        std::optional<std::string> title;
        std::optional<std::string> thumbnailURL;
        Date tickedAt;
        Kind kind = Kind::upload;
        std::optional<Date> publishedAt;

        Entry() = default;
        Entry(std::string_view videoId, std::string_view channelHandle, std::optional<std::string> channelId,
              std::optional<std::string> channelName, std::optional<std::string> title,
              std::optional<std::string> thumbnailURL, Date tickedAt, Kind kind, std::optional<Date> publishedAt);

        const std::string& id() const { return videoId; }
        std::string channelKey() const;
        // Its publication, else its tick — except a live entry, which has none then.
        [[nodiscard]] std::optional<Date> rowPublishedAt() const;

        // "kind" never fails (anything unknown reads as an upload).
        // The handle, channel name and title are capped at storedTextCap bytes.
        [[nodiscard]] static Decoded<Entry> fromJSON(const Json& j, DateForm form);
        Json toJSON(DateForm form) const;

        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> entries;

    WatchHistory() = default;
    WatchHistory(std::vector<Entry> entries, Date now);

    bool isEmpty() const { return entries.empty(); }
    std::size_t count() const { return entries.size(); }

    void record(Entry entry, Date now);
    void record(std::string_view videoId, std::string_view channelHandle, std::optional<std::string> channelId,
                std::optional<std::string> channelName, std::optional<std::string> title,
                std::optional<std::string> thumbnailURL, Kind kind, Date now);
    const Entry* entry(std::string_view videoId) const;
    bool contains(std::string_view videoId) const { return entry(videoId) != nullptr; }
    WatchHistory pruned(Date now) const;

    static std::string agoBadge(Date tickedAt, Kind kind, Date now);
    static std::string badge(const Entry& entry, const std::vector<LiveSnapshot>& snapshots, Date now);
    static Kind kindOf(const ChannelStatus& row, const std::vector<ChannelGroup>& groups);

    bool operator==(const WatchHistory&) const = default;
};

template <>
struct EnumText<WatchHistory::Kind> {
    static constexpr std::array<std::pair<WatchHistory::Kind, std::string_view>, 5> names{{
        {WatchHistory::Kind::upload, "upload"},
        {WatchHistory::Kind::episode, "episode"},
        {WatchHistory::Kind::shortVideo, "short"},
        {WatchHistory::Kind::live, "live"},
        {WatchHistory::Kind::saved, "saved"},
    }};
};

}  // namespace telvane

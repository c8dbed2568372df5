#pragma once

#include <filesystem>
#include <string_view>

namespace telvane {

namespace fs = std::filesystem;

class ChannelStore;
class SnapshotStore;
class StreamSetStore;
class SeenStore;
class LiveStreamIdStore;
class EpisodeStore;
class GroupStore;
class SettingsStore;
class PipMemoryStore;
class OpenPipStore;
class QuotaStore;
class HistoryStore;
class PromoStore;

// The state folder and the names of its files. Building a store touches no
// file; each store getter is defined beside the store it returns.
struct StateDirectory {
    fs::path url;

    static constexpr std::string_view channelsFile = "channels.json";
    static constexpr std::string_view snapshotsFile = "snapshots.json";
    static constexpr std::string_view streamSetsFile = "streamsets.json";
    static constexpr std::string_view seenFile = "seen.json";
    static constexpr std::string_view liveStreamIdsFile = "livestreamids.json";
    static constexpr std::string_view episodesFile = "episodes.json";
    static constexpr std::string_view groupsFile = "groups.json";
    static constexpr std::string_view settingsFile = "settings.json";
    static constexpr std::string_view pipMemoryFile = "pip.json";
    static constexpr std::string_view openPipsFile = "openpips.json";
    static constexpr std::string_view quotaFile = "quota.json";
    static constexpr std::string_view historyFile = "history.json";
    static constexpr std::string_view promosFile = "promos.json";

    static StateDirectory resolvedDefault();

    fs::path fileURL(std::string_view name) const { return url / name; }

    ChannelStore channels() const;
    SnapshotStore snapshots() const;
    StreamSetStore streamSets() const;
    SeenStore seen() const;
    LiveStreamIdStore liveStreamIds() const;
    EpisodeStore episodes() const;
    GroupStore groups() const;
    SettingsStore settings() const;
    PipMemoryStore pipMemory() const;
    OpenPipStore openPips() const;
    QuotaStore quota() const;
    HistoryStore history() const;
    PromoStore promos() const;
};

}  // namespace telvane

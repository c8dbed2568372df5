#pragma once

#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Store/KeyedMapStore.h"
#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane {

// "snapshots.json": each channel's newest snapshot, dates as ISO 8601.
class SnapshotStore : public KeyedMapStore<LiveSnapshot> {
public:
    static constexpr std::string_view filename = "snapshots.json";
    explicit SnapshotStore(fs::path fileURL) : KeyedMapStore(std::move(fileURL), DateForm::iso8601) {}
    explicit SnapshotStore(const StateDirectory& directory) : SnapshotStore(directory.fileURL(filename)) {}
};

// "streamsets.json": each channel's concurrent streams, dates as ISO 8601.
// A set with one unreadable snapshot is skipped whole.
class StreamSetStore : public KeyedMapStore<std::vector<LiveSnapshot>> {
public:
    static constexpr std::string_view filename = "streamsets.json";
    explicit StreamSetStore(fs::path fileURL)
        : KeyedMapStore(std::move(fileURL), DateForm::iso8601, streamSetsFileCap) {}
    explicit StreamSetStore(const StateDirectory& directory) : StreamSetStore(directory.fileURL(filename)) {}

    Map load() const;

    // Each video id once, at its first position with its last content; snapshots
    // without a video id all kept, in order.
    static std::vector<LiveSnapshot> deduped(const std::vector<LiveSnapshot>& snapshots);
};

}  // namespace telvane

#pragma once

#include <filesystem>

#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// "history.json": the watch history as a compact list, dates as ISO 8601,
// read entry by entry and pruned on load.
class HistoryStore {
public:
    static constexpr std::string_view filename = "history.json";

    explicit HistoryStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit HistoryStore(const StateDirectory& directory) : HistoryStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    WatchHistory load(Date now) const;
    // Writes before returning; always writes.
    [[nodiscard]] Result<void> save(const WatchHistory& history) const;
    // Returns at once; the queue encodes a copy taken now and skips unchanged bytes.
    void saveDeferred(WatchHistory history) const;

    static std::string encode(const WatchHistory& history);
};

}  // namespace telvane

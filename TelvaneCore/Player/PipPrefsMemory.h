#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Player/PipPrefsDelta.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What was last seen of "pip.json" on disk.
struct PipDiskStamp {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;

    // None when the file is missing or its attributes cannot be read.
    [[nodiscard]] static std::optional<PipDiskStamp> read(const std::filesystem::path& file);

    bool operator==(const PipDiskStamp&) const = default;
};

// The player controller's copy of "pip.json": read on first use, read again
// only when the file's stamp shows another machine changed it, changed by
// one routine that never empties a non-empty file and never writes over an
// unreadable one from which nothing was read. Writes go through the store
// (the shared write queue) before the call returns.
class PipPrefsMemory {
public:
    using Map = PipMemoryStore::Map;

    explicit PipPrefsMemory(std::function<Date()> clock) : clock_(std::move(clock)) {}

    // A store at another place replaces the current one and is read at once.
    void setStore(std::optional<PipMemoryStore> store);
    const std::optional<PipMemoryStore>& store() const { return store_; }

    // The kept map, read from the file the first time.
    Map& memory();
    // The preferences as on disk now, re-read when the file changed; none
    // only when it is present, unreadable and nothing was read from it.
    [[nodiscard]] std::optional<Map> reloadedIfChanged();

    // True when the change was taken (and, with a store, written).
    bool prune(const std::vector<std::string>& handles);
    bool forget(const std::string& key);
    bool remember(const PipPrefsDelta& delta, const std::string& key);

    // A channel's entry as kept, without a look at the disk.
    std::optional<PipPrefs> remembered(const std::string& key);

private:
    bool mutate(const std::function<bool(Map&)>& body);

    std::function<Date()> clock_;
    std::optional<PipMemoryStore> store_;
    std::optional<Map> memory_;
    std::optional<PipDiskStamp> diskStamp_;
    bool haveReadDisk_ = false;
};

}  // namespace telvane

/*
 * Keeps the in-memory map of channel preferences in step with the preference file and funnels
 * every change through one routine. memory() loads lazily. reloadedIfChanged re-reads only when
 * the file's modification time or size differ from the last read. mutate starts from
 * reloadedIfChanged's result, applies a change, refuses to empty a non-empty map and writes
 * through the store. haveReadDisk_ and diskStamp_ record whether anything was ever read and what
 * the file looked like at that read.
 */
#include "TelvaneCore/Player/PipPrefsMemory.h"

#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

std::optional<PipDiskStamp> PipDiskStamp::read(const std::filesystem::path& file) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    return PipDiskStamp{modified, size};
}

void PipPrefsMemory::setStore(std::optional<PipMemoryStore> store) {
    const bool same = store.has_value() == store_.has_value() && (!store || store->fileURL == store_->fileURL);
    if (same) return;
    store_ = std::move(store);
    haveReadDisk_ = false;
    // No stamp is kept for the read below, so the next reloadedIfChanged reads the file again and
    // records one.
    diskStamp_.reset();
    std::optional<Map> read = store_ ? store_->loadIfReadable() : std::nullopt;
    haveReadDisk_ = read.has_value();
    memory_ = read.value_or(Map{});
}

PipPrefsMemory::Map& PipPrefsMemory::memory() {
    if (!memory_) {
        std::optional<Map> read = store_ ? store_->loadIfReadable() : std::nullopt;
        if (read) haveReadDisk_ = true;
        memory_ = read.value_or(Map{});
    }
    return *memory_;
}

std::optional<PipPrefsMemory::Map> PipPrefsMemory::reloadedIfChanged() {
    // Without a store the kept map is the only copy, and the disk is never consulted.
    if (!store_) return memory();
    const auto stamp = PipDiskStamp::read(store_->fileURL);
    // Only a stamp matching one taken at an earlier read skips the disk; a file whose attributes
    // cannot be read is always read again.
    if (haveReadDisk_ && stamp && diskStamp_ && *stamp == *diskStamp_) return memory();
    if (auto read = store_->loadIfReadable()) {
        haveReadDisk_ = true;
        diskStamp_ = stamp;
        // Kept too: a later change must start from this, not from what the stamp now hides.
        memory_ = *read;
        return read;
    }
    // An unreadable file after an earlier good read keeps the session's copy as the base for
    // changes.
    if (haveReadDisk_) return memory();
    return std::nullopt;
}

std::optional<PipPrefs> PipPrefsMemory::remembered(const std::string& key) {
    const Map& map = memory();
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

bool PipPrefsMemory::mutate(const std::function<bool(Map&)>& body) {
    std::optional<Map> current = reloadedIfChanged();
    if (!current && store_) {
        // Set aside first; a change may start afresh only once a copy lies beside it.
        current = store_->writeBase(clock_());
        // Marking the base as read lets later reloads fall back to the kept map instead of setting
        // the file aside again.
        if (current) haveReadDisk_ = true;
    }
    if (!current) {
        TelLog::store().error(
            "pip.json is present but unreadable and nothing has been read this session; refusing to write over it");
        return false;
    }
    Map next = *current;
    if (!body(next)) {
        // A body that reports no change still leaves its copy as the kept map, and nothing is
        // written.
        memory_ = std::move(next);
        return false;
    }
    // For example, a prune that would drop all 12 remembered channels is refused, and the 12 stay
    // in memory and on disk.
    if (next.empty() && !current->empty()) {
        TelLog::store().error(
            "pip.json: refused a write that would have emptied {} remembered channels; the file is left alone",
            current->size());
        memory_ = std::move(*current);
        return false;
    }
    memory_ = std::move(next);
    if (store_) {
        const PipMemoryStore& store = *store_;
        const Map& written = *memory_;
        const Date now = clock_();
        Persist::write(PipMemoryStore::filename, [&] { return store.save(written, now); });
    }
    return true;
}

bool PipPrefsMemory::prune(const std::vector<std::string>& handles) {
    return mutate([&](Map& map) {
        const std::size_t before = map.size();
        map = PipMemoryStore::pruned(map, handles);
        return map.size() != before;
    });
}

bool PipPrefsMemory::forget(const std::string& key) {
    return mutate([&](Map& map) { return map.erase(key) > 0; });
}

bool PipPrefsMemory::remember(const PipPrefsDelta& delta, const std::string& key) {
    return mutate([&](Map& map) {
        const auto it = map.find(key);
        std::optional<PipPrefs> old;
        if (it != map.end()) old = it->second;
        PipPrefs merged = delta.applied(old);
        if (old && *old == merged) return false;
        map.insert_or_assign(key, std::move(merged));
        return true;
    });
}

}  // namespace telvane

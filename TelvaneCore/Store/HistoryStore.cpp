/*
 * Loads and saves the watch history. Loading reads the cache bytes, parses a JSON array, decodes
 * each element with ISO 8601 dates and keeps only the elements that decode, then builds the
 * history for `now`. Saves go through the shared write queue, either written at once or encoded
 * later from a copy held by the queued job.
 */
#include "TelvaneCore/Store/HistoryStore.h"

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

WatchHistory HistoryStore::load(Date now) const {
    auto bytes = readCacheFile(fileURL);
    // A read error and a missing file both give an empty history.
    if (!bytes || !*bytes) return {};
    std::optional<Json> json = parseJSON(**bytes);
    if (!json || !json->is_array()) {
        TelLog::store().error("{}: unreadable, starting empty", filename);
        return {};
    }
    std::vector<WatchHistory::Entry> entries;
    entries.reserve(json->size());
    for (const Json& element : *json) {
        if (auto entry = decodeJSON<WatchHistory::Entry>(element, DateForm::iso8601))
            entries.push_back(std::move(*entry));
    }
    // For example, 5 elements with 3 decoded logs "skipped 2 unreadable entries, kept 3".
    if (entries.size() < json->size()) {
        TelLog::store().error("{}: skipped {} unreadable entries, kept {}", filename, json->size() - entries.size(),
                              entries.size());
    }
    return WatchHistory(std::move(entries), now);
}

std::string HistoryStore::encode(const WatchHistory& history) {
    return dumpCompact(encodeJSON(history.entries, DateForm::iso8601));
}

Result<void> HistoryStore::save(const WatchHistory& history) const {
    return FileWriteQueue::shared().writeNow(encode(history), fileURL);
}

void HistoryStore::saveDeferred(WatchHistory history) const {
    FileWriteQueue::shared().write(fileURL,
                                   [history = std::move(history)]() -> Result<std::string> { return encode(history); });
}

}  // namespace telvane

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Store/TolerantDecode.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

namespace fs = std::filesystem;

// A cache file holding one JSON object of records keyed by channel key (or
// video id): read entry by entry, written compact with sorted keys through
// the shared write queue. A damaged file is simply replaced by the next save.
template <class Value>
class KeyedMapStore {
public:
    using Map = std::map<std::string, Value>;

    KeyedMapStore(fs::path fileURL, DateForm form, std::size_t cap = stateFileCap)
        : fileURL(std::move(fileURL)), form_(form), cap_(cap) {}

    fs::path fileURL;

    // Never fails: a missing file is the empty map; one that cannot be read
    // (over the cap included) or is no JSON object is the empty map too,
    // logged with why.
    Map load() const { return loadReadable().value_or(Map{}); }
    // As load, but none when the file is there and could not be read or is
    // no JSON object: what it held is lost, not merely absent.
    [[nodiscard]] std::optional<Map> loadReadable() const {
        auto bytes = readCacheFile(fileURL, cap_);
        if (!bytes) return std::nullopt;
        if (!*bytes) return Map{};
        return TolerantDecode::mapIfObject<Value>(**bytes, form_, fileURL.filename().string());
    }

    std::string encode(const Map& map) const { return dumpCompact(encodeJSON(map, form_)); }

    // Writes before returning; always writes.
    [[nodiscard]] Result<void> save(const Map& map) const {
        return FileWriteQueue::shared().writeNow(encode(map), fileURL);
    }

    // Returns at once; the queue encodes a copy taken now and skips unchanged bytes.
    void saveDeferred(Map map) const {
        FileWriteQueue::shared().write(
            fileURL, [store = *this, map = std::move(map)]() -> Result<std::string> { return store.encode(map); });
    }

private:
    DateForm form_;
    std::size_t cap_;
};

}  // namespace telvane

/*
 * Reads and writes the cached promo feed as JSON. Load goes from file bytes to parsed JSON to a
 * PromoCache, then passes the items through PromoFeed::revalidated; any step that fails yields
 * nothing rather than an error. Save encodes the cache and hands the text to the shared write
 * queue.
 */
#include "TelvaneCore/Promo/PromoStore.h"

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane {

Decoded<PromoCache> PromoCache::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    PromoCache cache;
    cache.fetchedAt = f.required<Date>("fetchedAt");
    cache.items = f.required<std::vector<PromoItem>>("items");
    // Both fields are read before this one check, so a missing fetchedAt or missing items fails
    // the same way, with what JsonFields recorded.
    if (!f) return f.failure();
    return cache;
}

Json PromoCache::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("fetchedAt", fetchedAt).set("items", items).take();
}

std::optional<PromoCache> PromoStore::load() const {
    const auto bytes = readStateFile(fileURL);
    if (!bytes) return std::nullopt;
    const auto json = parseJSON(*bytes);
    if (!json) return std::nullopt;
    auto cache = decodeJSON<PromoCache>(*json);
    if (!cache) return std::nullopt;
    // Items go through PromoFeed::revalidated on every load, so they are judged by the running
    // code's rules, not those in force when the file was written.
    cache->items = PromoFeed::revalidated(cache->items);
    return std::move(*cache);
}

Result<void> PromoStore::save(const PromoCache& cache) const {
    return FileWriteQueue::shared().writeNow(encode(cache), fileURL);
}

std::string PromoStore::encode(const PromoCache& cache) {
    // A "/" only ever stands inside a string, so escaping it in the text is safe.
    const std::string plain = dumpCompact(encodeJSON(cache));
    std::string escaped;
    escaped.reserve(plain.size() + plain.size() / 8);
    // Each "/" gets a backslash before it: "a/b" becomes "a\/b", one extra byte per slash, which
    // the spare eighth in the reserve allows for.
    for (const char c : plain) {
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace telvane

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// The last fetched feed: when the fetch began, and its validated items.
struct PromoCache {
    Date fetchedAt;
    std::vector<PromoItem> items;

    bool operator==(const PromoCache&) const = default;

    [[nodiscard]] static Decoded<PromoCache> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;
};

// "promos.json": the cached feed. Unlike the other state files an unreadable
// one is not set aside; the next successful fetch simply replaces it.
class PromoStore {
public:
    static constexpr std::string_view filename = "promos.json";

    explicit PromoStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit PromoStore(const StateDirectory& directory) : PromoStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    // The cache with its items checked again by today's rules; nothing when
    // the file is missing or any part of it is unreadable.
    [[nodiscard]] std::optional<PromoCache> load() const;

    // Writes before returning, atomically, through the shared write queue.
    [[nodiscard]] Result<void> save(const PromoCache& cache) const;

    // Compact, keys sorted, slashes escaped.
    static std::string encode(const PromoCache& cache);
};

}  // namespace telvane

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// One promoted product of the panel's banner. After validation `url` is an
// https link to an allowed host, `image` (when present) an https address on
// an art host, and `color` "#RRGGBB" in upper case.
struct PromoItem {
    std::string id;
    std::string name;
    std::string kicker;
    std::string line;
    std::string price;
    std::string url;
    std::optional<std::string> image;
    std::string color;

    bool operator==(const PromoItem&) const = default;

    // The cache file's strict form: every key but "image" required; a URL
    // that does not parse fails the record.
    [[nodiscard]] static Decoded<PromoItem> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;
};

}  // namespace telvane

// Users of the record also reach the feed's rules (the built-in list above all).
#include "TelvaneCore/Promo/PromoFeed.h"

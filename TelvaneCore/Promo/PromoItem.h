#pragma once

#include <string>
#include <vector>

namespace telvane {

// One promoted product of the panel's banner.
struct PromoItem {
    std::string id;
    std::string name;
    std::string kicker;
    std::string line;
    std::string price;
    std::string url;
    std::string image;
    std::string color;

    bool operator==(const PromoItem&) const = default;
};

namespace PromoFeed {

// The items shown while no feed has been fetched.
inline std::vector<PromoItem> fallback() { return {}; }

}  // namespace PromoFeed

}  // namespace telvane

#pragma once

#include <string>

namespace telvane {

// Where acting on a slide leads: a link (the one kind of target).
struct PromoTarget {
    std::string url;

    static PromoTarget link(std::string url) { return PromoTarget{std::move(url)}; }

    bool operator==(const PromoTarget&) const = default;
};

}  // namespace telvane

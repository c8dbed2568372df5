#pragma once

#include <optional>

#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Promo/PromoTarget.h"

namespace telvane {

// One slide of the banner: a promoted product (the one kind of slide).
struct PromoSlide {
    PromoItem item;

    static PromoSlide product(PromoItem item) { return PromoSlide{std::move(item)}; }

    // A click on the slide opens the product's link.
    PromoTarget bodyTarget() const;
    // The buy button leads there too, but only a priced product has one.
    std::optional<PromoTarget> ctaTarget() const;

    bool operator==(const PromoSlide&) const = default;
};

}  // namespace telvane

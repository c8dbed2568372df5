/*
 * Both of a slide's click targets open the item's link; the call-to-action one exists only when
 * the item shows a price.
 */
#include "TelvaneCore/Promo/PromoSlide.h"

namespace telvane {

PromoTarget PromoSlide::bodyTarget() const { return PromoTarget::link(item.url); }

std::optional<PromoTarget> PromoSlide::ctaTarget() const {
    if (item.price.empty()) return std::nullopt;
    return PromoTarget::link(item.url);
}

}  // namespace telvane

/*
 * Stores the banner choice as the string "true" or "false" under a single defaults key; clearing
 * the choice removes the key.
 */
#include "TelvaneCore/Promo/PromoBannerStore.h"

namespace telvane {

std::optional<bool> PromoBannerStore::choice() const {
    const auto stored = defaults.string(defaultsKey);
    // Any other stored value, including none at all, reads back as no choice.
    if (stored == "true") return true;
    if (stored == "false") return false;
    return std::nullopt;
}

void PromoBannerStore::setChoice(bool collapsed) const {
    defaults.setString(defaultsKey, collapsed ? "true" : "false");
}

void PromoBannerStore::setChoice(std::optional<bool> collapsed) const {
    if (collapsed) {
        setChoice(*collapsed);
    } else {
        defaults.remove(defaultsKey);
    }
}

}  // namespace telvane

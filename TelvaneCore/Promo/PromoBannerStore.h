#pragma once

#include <optional>
#include <string_view>

#include "TelvaneCore/Support/UserDefaults.h"

namespace telvane {

// The viewer's choice of a collapsed or expanded banner; nothing stored
// means no choice was made.
struct PromoBannerStore {
    static constexpr std::string_view defaultsKey = "promoBanner.collapsed";

    UserDefaults& defaults;

    // A stored Boolean; anything else is no choice.
    [[nodiscard]] std::optional<bool> choice() const;
    void setChoice(bool collapsed) const;
    // No choice: the defaults cannot drop a key, so an empty value stands for
    // none (it reads back as no choice).
    void setChoice(std::optional<bool> collapsed) const;

    // The banner starts collapsed until the viewer expands it.
    static bool isCollapsed(std::optional<bool> choice) { return choice.value_or(true); }
};

}  // namespace telvane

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

    [[nodiscard]] std::optional<bool> choice() const;
    void setChoice(bool collapsed) const;
};

}  // namespace telvane

#pragma once

#include <string>

#include "TelvaneCore/Tray/ChannelCardState.h"

namespace telvane {

// The word beside a dense card's name, after a dot of its colour: the
// history or upload badge lower-cased, "LAST SEEN" for a live stream that
// is not confirmed, else the card's status word as it is written.
struct DenseStatus {
    // Which colour the word and its dot take: the ember live red or amber
    // accent (in the theme's counterpart), or the style's last-seen ink.
    enum class Ink { live, accent, lastSeen };

    std::string text;
    Ink ink = Ink::lastSeen;

    static DenseStatus of(const ChannelCardState::Pill& pill);

    // The thumbnail of a live stream that is not confirmed is washed out.
    struct ThumbTint {
        double saturation = 1;
        double brightness = 0;
        bool operator==(const ThumbTint&) const = default;
    };
    static ThumbTint thumbTint(const ChannelCardState::Pill& pill);

    // The counter pill's accessible name, for the card's 0-based shown index.
    static std::string pagerAccessibleName(std::size_t shownIndex, std::size_t streamCount);
    static constexpr std::string_view pagerHelp = "Next stream";

    bool operator==(const DenseStatus&) const = default;
};

}  // namespace telvane

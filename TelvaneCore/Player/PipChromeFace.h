#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipAudienceFormat.h"
#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PlayerState.h"
#include "TelvaneCore/Tray/NameStyle.h"

namespace telvane {

// Everything the control bar of a player window shows for one state and
// width: its texts, each button's symbol and tooltip, which optional parts
// are there and the right-hand slots. The bar draws it as it stands.
struct PipChromeFace {
    struct ButtonFace {
        std::string symbol;
        std::string help;
        bool enabled = true;
        bool operator==(const ButtonFace&) const = default;
    };

    std::string handle;  // in the name style, with the saved-copy badge
    std::string title;
    std::optional<ButtonFace> streamPicker;  // only when the channel has other streams
    std::optional<PipAudienceLabel> audience;
    std::string audienceHelp;
    // The least room the row leaves the handle and the title, and whether
    // each, and "PiP", shows at all (PipAudienceFormat::fit).
    double handleRoom = 0;
    double titleRoom = 0;
    bool showsPip = true;
    bool showsHandle = true;
    bool showsTitle = true;
    std::vector<PipChromeBar::Slot> rightSlots;
    std::string barHelp;

    static constexpr std::string_view gripSymbol = "line.3.horizontal";
    static constexpr double gripOpacity = 0.4;

    // The audience, the rules and the texts' rooms fitted to `barWidth` from
    // the widths `measure` gives (the bar's own fonts; the estimates without).
    static PipChromeFace of(const PlayerState& state, NameStyle names, double barWidth,
                            const PipAudienceFormat::Measure& measure = PipAudienceFormat::estimated());
    // `chatUnavailable`: why the chat cannot show beside the window now;
    // the chat button is then unavailable with that as its tool tip.
    static ButtonFace button(PipChromeBar::Button button, const PlayerState& state,
                             const std::optional<std::string>& chatUnavailable = std::nullopt);

    bool operator==(const PipChromeFace&) const = default;
};

}  // namespace telvane

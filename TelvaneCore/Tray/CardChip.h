#pragma once

#include <array>
#include <string>
#include <variant>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// What a channel card can do for its row. Every card layout asks the same
// two questions of it: may the chip be pressed, and what does a press do.
enum class CardChip { channel, watch, pip, tweet, save, seen, remove };

// What a press asks of the application layer, which carries it out.
struct CardPress {
    // No address, no watch page, no playable video, or the save chip.
    struct Nothing {
        bool operator==(const Nothing&) const = default;
    };
    // Close the panel, then open the page in the browser; the controller's
    // open step still checks the address, so a refused one opens nothing.
    struct OpenAfterDismiss {
        std::string url;
        bool operator==(const OpenAfterDismiss&) const = default;
    };
    // Open (or bring forward) a player for the row, opened from the panel.
    struct OpenPlayer {
        ChannelStatus row;
        bool operator==(const OpenPlayer&) const = default;
    };
    struct ComposeTweet {
        ChannelStatus row;
        bool operator==(const ComposeTweet&) const = default;
    };
    // Runs as a task of its own; the press does not wait for it.
    struct MarkSeen {
        ChannelStatus row;
        bool operator==(const MarkSeen&) const = default;
    };
    // Ask the panel to confirm removing or hiding; the handle as stored.
    struct AskRemove {
        std::string handle;
        bool operator==(const AskRemove&) const = default;
    };

    std::variant<Nothing, OpenAfterDismiss, OpenPlayer, ComposeTweet, MarkSeen, AskRemove> action;

    // Everything but a removal runs through the controller, and does nothing
    // once it is gone; asking to remove only needs the panel.
    bool needsController() const;

    bool operator==(const CardPress&) const = default;
};

namespace CardChips {

inline constexpr std::array<CardChip, 7> all{CardChip::channel, CardChip::watch, CardChip::pip,   CardChip::tweet,
                                             CardChip::save,    CardChip::seen,  CardChip::remove};

// `focused` is the card's row re-centred on `stream`, the stream it shows.
// The player is offered only for a video id of the right shape.
bool enabled(CardChip chip, const ChannelStatus& focused, const LiveSnapshot& stream);

// `row` as the card was given it, `focused` as for `enabled`. Callers disable
// or skip a refused chip; the press itself only refuses a player for a
// video id `enabled` would refuse.
[[nodiscard]] CardPress press(CardChip chip, const ChannelStatus& row, const ChannelStatus& focused);

}  // namespace CardChips

}  // namespace telvane

/*
 * Builds the chrome bar's face from a player state: each button's symbol, tool tip and
 * availability, and which texts fit a given bar width. of() gathers the handle, the title and the
 * picker button and passes them, with the width and the measure, to PipAudienceFormat::fit. It
 * then copies fit's rooms and show flags, and draws the right-hand rules only when fit allows
 * them. button() is asked separately for each button.
 */
#include "TelvaneCore/Player/PipChromeFace.h"

#include "TelvaneCore/Player/PipLocalBadge.h"

namespace telvane {

PipChromeFace::ButtonFace PipChromeFace::button(PipChromeBar::Button button, const PlayerState& state,
                                                const std::optional<std::string>& chatUnavailable) {
    using B = PipChromeBar::Button;
    switch (button) {
        case B::seen: return {"checkmark", "Seen — next episode"};
        case B::audioOnly:
            return {state.audioOnly() ? "speaker.wave.2.fill" : "speaker.wave.2",
                    std::string(PipChromeBar::audioOnlyHelp(state.audioOnly()))};
        case B::stats:
            return {state.showsStats() ? "waveform.path.ecg.rectangle.fill" : "waveform.path.ecg.rectangle",
                    std::string(PipChromeBar::statsHelp(state.showsStats()))};
        case B::chat: {
            // The drawer actually out decides, not the wish to have it open.
            const bool out = state.chatDrawerOut();
            // Comments mode with the drawer out gives "text.bubble.fill"; live chat with the
            // drawer in gives "bubble.left".
            std::string symbol = state.commentsMode() ? "text.bubble" : "bubble.left";
            if (out) symbol += ".fill";
            // When the chat is unavailable, the symbol still follows the drawer, but the reason
            // becomes the tool tip and the button is disabled.
            if (chatUnavailable) return {std::move(symbol), *chatUnavailable, false};
            std::string help =
                std::string(out ? "Hide" : "Show") + " " + (state.commentsMode() ? "comments" : "live chat");
            return {std::move(symbol), std::move(help)};
        }
        case B::pin:
            return state.pinned() ? ButtonFace{"pin.fill", "Unpin to move the window"}
                                  : ButtonFace{"pin", "Pin in place"};
        case B::close: return {"xmark", "Close"};
    }
    // Reached only by a value outside the enumerators: an empty face that is still enabled.
    return {};
}

PipChromeFace PipChromeFace::of(const PlayerState& state, NameStyle names, double barWidth,
                                const PipAudienceFormat::Measure& measure) {
    PipChromeFace face;
    const auto& status = state.status();
    // Without a status the handle is empty, but the local badge is still applied to it.
    const std::string handle = status ? NameStyles::apply(names, status->channel.handle) : std::string();
    face.handle = PipLocalBadge::handleText(handle, state.local().has_value());
    if (status) face.title = status->headlineTitle();
    if (state.offersStreamPicker()) {
        face.streamPicker = state.streamPickerOpen() ? ButtonFace{"square.grid.2x2.fill", "Hide the other streams"}
                                                     : ButtonFace{"square.grid.2x2", "Show the other streams"};
    }
    // fit is given the handle with its badge, so the badge's width counts against the room.
    const auto fit = PipAudienceFormat::fit(state.audience(), barWidth, state.offersSeen(), state.offersStreamPicker(),
                                            face.handle, face.title, measure);
    face.audience = fit.label;
    face.handleRoom = fit.handleRoom;
    face.titleRoom = fit.titleRoom;
    face.showsPip = fit.showsPip;
    face.showsHandle = fit.showsHandle;
    face.showsTitle = fit.showsTitle;
    // The tool tip is set only when a label fits; if full() gives nothing, the tool tip is empty.
    if (fit.label) face.audienceHelp = PipAudienceFormat::full(state.audience()).value_or(std::string());
    // The right-hand rules follow fit's decision, not the bare bar width.
    face.rightSlots = PipChromeBar::rightSlots(state.offersSeen(), fit.showsRightRules);
    face.barHelp = state.pinned() ? "Pinned in place" : "Drag this bar to move the player";
    return face;
}

}  // namespace telvane

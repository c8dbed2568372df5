/*
 * Decides, for each chip on a channel card, whether it can be pressed and what a press yields as a
 * CardPress for the application layer to carry out. enabled and press share the helpers below, so
 * the player and channel-page rules are stated once. press re-checks only the player's video id,
 * so callers consult enabled first and skip refused chips.
 */
#include "TelvaneCore/Tray/CardChip.h"

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Site/ChannelPageURL.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

// Nothing and AskRemove are the two alternatives outside the controller; each of the other four
// needs it.
bool CardPress::needsController() const {
    return !std::holds_alternative<Nothing>(action) && !std::holds_alternative<AskRemove>(action);
}

namespace CardChips {

namespace {

// Needs both a video id and one that YouTubeURL::videoIdIsValid accepts. A snapshot with no id is
// never playable.
bool playable(const LiveSnapshot& stream) { return stream.videoId && YouTubeURL::videoIdIsValid(*stream.videoId); }

// A channel followed by its id keeps the id as its handle, and "@UC…" is no
// page: such a channel opens its id page.
std::optional<std::string> channelPage(const FollowedChannel& channel) {
    if (channel.handleIsChannelId()) return ChannelPageURL::id(channel.handle);
    return YouTubeURL::channelHandleURL(channel.handle);
}

// A missing address collapses to Nothing, so an OpenAfterDismiss always carries a URL.
CardPress openAfterDismiss(const std::optional<std::string>& url) {
    if (!url) return {CardPress::Nothing{}};
    return {CardPress::OpenAfterDismiss{*url}};
}

}  // namespace

// save is always off. seen and remove are off only for history rows. watch and tweet share one
// test: the focused row has a watch page.
bool enabled(CardChip chip, const ChannelStatus& focused, const LiveSnapshot& stream) {
    switch (chip) {
        case CardChip::channel: return !focused.channel.handle.empty();
        case CardChip::watch:
        case CardChip::tweet: return focused.watchURL.has_value();
        case CardChip::pip: return playable(stream);
        case CardChip::save: return false;
        case CardChip::seen:
        case CardChip::remove: return !ChannelGroup::isHistoryRow(focused);
    }
    return false;
}

// channel and remove read the row as the card was given it, with remove passing the stored handle.
// The other chips read the focused row.
CardPress press(CardChip chip, const ChannelStatus& row, const ChannelStatus& focused) {
    switch (chip) {
        case CardChip::channel: return openAfterDismiss(channelPage(row.channel));
        case CardChip::watch: return openAfterDismiss(focused.watchURL);
        case CardChip::pip:
            // The one refusal press makes by itself: a focused snapshot whose video id enabled
            // would also reject.
            if (!playable(focused.snapshot)) return {CardPress::Nothing{}};
            return {CardPress::OpenPlayer{focused}};
        case CardChip::tweet: return {CardPress::ComposeTweet{focused}};
        case CardChip::save: return {CardPress::Nothing{}};
        case CardChip::seen: return {CardPress::MarkSeen{focused}};
        case CardChip::remove: return {CardPress::AskRemove{row.channel.handle}};
    }
    // Reached only for a value outside CardChip.
    return {CardPress::Nothing{}};
}

}  // namespace CardChips

}  // namespace telvane

/*
 * Decides per stream phase which actions toasts and banners offer and which pages they may open.
 * toastActions is the one table that allowsPiP and allowsWatch search, so editing it changes both.
 * Banners get one of two categories, each with fixed buttons. Every URL returned here first passes
 * YouTubeURL::sanitizeOpenURL, and a refusal yields nothing.
 */
#include "TelvaneCore/Alerts/NotificationActionPolicy.h"

#include <algorithm>
#include <array>

#include "TelvaneCore/Site/ChannelPageURL.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::NotificationActionPolicy {

namespace {

// Fields are identifier, title and foreground: Watch brings the application to the front, Channel
// does not.
constexpr std::array<NotificationButton, 1> liveButtons{{{watchAction, "Watch", true}}};
constexpr std::array<NotificationButton, 1> endedButtons{{{channelAction, "Channel", false}}};

bool offers(StreamPhase phase, NotificationAction action) {
    const auto actions = toastActions(phase);
    return std::ranges::find(actions, action) != actions.end();
}

}  // namespace

std::vector<NotificationAction> toastActions(StreamPhase phase) {
    switch (phase) {
        // Offline offers nothing; upcoming and live offer PiP then Watch; ended offers only
        // Channel.
        case StreamPhase::offline: return {};
        case StreamPhase::upcoming:
        case StreamPhase::live: return {NotificationAction::pip, NotificationAction::watch};
        case StreamPhase::ended: return {NotificationAction::channel};
    }
    return {};
}

bool allowsPiP(StreamPhase phase) { return offers(phase, NotificationAction::pip); }
bool allowsWatch(StreamPhase phase) { return offers(phase, NotificationAction::watch); }

std::string_view bannerCategory(StreamPhase phase) {
    // Every phase but ended, offline included, gets the live category.
    return phase == StreamPhase::ended ? endedCategory : liveCategory;
}

std::span<const NotificationButton> categoryButtons(std::string_view category) {
    if (category == liveCategory) return liveButtons;
    if (category == endedCategory) return endedButtons;
    return {};
}

std::optional<std::string> openURL(const ChannelStatus& status, NotificationAction action) {
    // Three gates in turn: the action must be watch, the phase must offer watch, and a watch URL
    // must exist.
    if (action != NotificationAction::watch || !allowsWatch(status.phase) || !status.watchURL) return std::nullopt;
    return YouTubeURL::sanitizeOpenURL(*status.watchURL);
}

std::optional<std::string> bannerOpenURL(const ChannelStatus& status) {
    // These are the same two phases toastActions gives Watch to, but checked by hand here, so a
    // change to that table does not reach banners.
    if (status.phase != StreamPhase::upcoming && status.phase != StreamPhase::live) return std::nullopt;
    if (!status.watchURL) return std::nullopt;
    return YouTubeURL::sanitizeOpenURL(*status.watchURL);
}

std::optional<std::string> channelPageURL(const FollowedChannel& channel) {
    // An id-shaped handle would read as "@UC…", which is no page.
    std::optional<std::string> page;
    // An id-shaped handle becomes an id page and any other non-empty handle a handle page.
    if (channel.handleIsChannelId()) {
        page = ChannelPageURL::id(channel.handle);
    } else if (!channel.handle.empty()) {
        page = YouTubeURL::channelURL(channel.handle);
    }
    // The stored channel id is tried only when the handle gave no page, for example when the
    // handle is empty.
    if (!page && channel.channelId) page = ChannelPageURL::id(*channel.channelId);
    if (!page) return std::nullopt;
    return YouTubeURL::sanitizeOpenURL(*page);
}

}  // namespace telvane::NotificationActionPolicy

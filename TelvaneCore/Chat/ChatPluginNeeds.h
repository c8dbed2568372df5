#pragma once

namespace telvane {

// What the chat plugin needs of one player window's chat page: kept loaded
// (parked behind the player when not shown), the chat tap running in it for
// the ticker, and the chat column offered in full screen.
struct ChatPluginNeeds {
    bool keepLoaded = false;
    bool tap = false;
    bool column = false;

    bool operator==(const ChatPluginNeeds&) const = default;

    static const ChatPluginNeeds none;

    // `active`: the plugin is on for the window; `ticker` and `column` its
    // options; `hasLiveChat`: the window's video has a live chat to show.
    static ChatPluginNeeds decide(bool active, bool ticker, bool column, bool hasLiveChat);
};

inline constexpr ChatPluginNeeds ChatPluginNeeds::none{};

}  // namespace telvane

/*
 * Defines the built-in roster rows as function-local statics, each built once on first use and
 * returned by reference. Also gives the normalized keys of the ambient row, the set counted as
 * always on.
 */
#include "TelvaneCore/Roster/DefaultChannels.h"

#include "TelvaneCore/Site/ChannelKey.h"

namespace telvane::DefaultChannels {

const FollowedChannel& liveOne() {
    static const FollowedChannel row("NASA", "UCLA_DiR1FfKNvjuUpBHmylQ", "NASA", 5, "live");
    return row;
}

const FollowedChannel& liveTwo() {
    static const FollowedChannel row("aljazeeraenglish", "UCNye-wNBqNL5ZzHSJj3l8Bg", "Al Jazeera English", 0, "live");
    return row;
}

const FollowedChannel& liveThree() {
    static const FollowedChannel row("SpaceX", "UCtI0Hodo5o5dUb67FeUjDeA", "SpaceX", 4, "live");
    return row;
}

const FollowedChannel& ambientOne() {
    static const FollowedChannel row("LofiGirl", "UCSJ4gkVC6NrvII8umztf0Ow", "Lofi Girl", 0, "ambient");
    return row;
}

const std::set<std::string>& alwaysOnHandles() {
    // Both the handle and the channel id are normalized, so a roster entry keyed either way
    // matches.
    static const std::set<std::string> keys{ChannelKey::normalize(ambientOne().handle),
                                            ChannelKey::normalize(*ambientOne().channelId)};
    return keys;
}

}  // namespace telvane::DefaultChannels

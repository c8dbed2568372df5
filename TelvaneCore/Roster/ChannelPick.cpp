/*
 * Builds channel picks from raw fields, filtering the handle and avatar URL on construction, and
 * matches picks against a roster through normalized keys. followedKeys builds the key set once
 * from the roster's handles and ids; isFollowed then checks each pick against it by handle or id.
 */
#include "TelvaneCore/Roster/ChannelPick.h"

#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

ChannelPick::ChannelPick(std::string channelId, std::string title, std::optional<std::string> handle,
                         std::optional<std::string> avatarURL, std::optional<std::string> detail)
    : channelId(std::move(channelId)), title(std::move(title)), detail(std::move(detail)) {
    if (handle && isHandleShape(*handle)) this->handle = std::move(handle);
    if (avatarURL) this->avatarURL = YouTubeURL::sanitizeMediaURL(*avatarURL);
}

std::optional<std::string> ChannelPick::displayHandle() const {
    if (!handle) return std::nullopt;
    return "@" + *handle;
}

FollowedChannel ChannelPick::followedChannel() const {
    // Without a handle, the channel id stands in as the handle, so the followed row always has
    // one.
    return FollowedChannel(handle ? *handle : channelId, channelId, title);
}

bool ChannelPick::isFollowed(const std::set<std::string>& keys) const {
    // Both the handle (or the id standing in for it) and the id are tried, so a roster row keyed
    // either way matches.
    return keys.contains(ChannelKey::normalize(followedChannel().handle)) ||
           keys.contains(ChannelKey::normalize(channelId));
}

std::set<std::string> ChannelPick::followedKeys(const std::vector<FollowedChannel>& roster) {
    std::set<std::string> keys;
    for (const auto& c : roster) {
        keys.insert(ChannelKey::normalize(c.handle));
        // A roster row without an id adds only its handle key.
        if (c.channelId) keys.insert(ChannelKey::normalize(*c.channelId));
    }
    return keys;
}

}  // namespace telvane

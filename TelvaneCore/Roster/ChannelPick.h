#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"

namespace telvane {

// One channel offered for following (a search result, an imported subscription).
struct ChannelPick {
    std::string channelId;
    std::string title;
    std::optional<std::string> handle;     // handle-shaped, without "@"
    std::optional<std::string> avatarURL;  // only on the site's media hosts
    std::optional<std::string> detail;

    ChannelPick() = default;
    // Drops a handle that is not handle-shaped and an avatar off the site's hosts.
    ChannelPick(std::string channelId, std::string title, std::optional<std::string> handle,
                std::optional<std::string> avatarURL, std::optional<std::string> detail);

    const std::string& id() const { return channelId; }
    [[nodiscard]] std::optional<std::string> displayHandle() const;
    FollowedChannel followedChannel() const;
    bool isFollowed(const std::set<std::string>& keys) const;
    static std::set<std::string> followedKeys(const std::vector<FollowedChannel>& roster);

    bool operator==(const ChannelPick&) const = default;
};

}  // namespace telvane

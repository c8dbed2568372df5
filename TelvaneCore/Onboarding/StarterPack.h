#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Onboarding/SetupChecklist.h"

namespace telvane {

// One channel the first run offers.
struct StarterChannel {
    std::string handle;  // as listed, without "@"; also the row's identity
    std::string title;
    std::optional<std::int64_t> weight;  // only on rows made from a built-in channel

    StarterChannel(std::string handle, std::string title, std::optional<std::int64_t> weight = std::nullopt)
        : handle(std::move(handle)), title(std::move(title)), weight(weight) {}
    explicit StarterChannel(const FollowedChannel& channel);

    const std::string& id() const { return handle; }
    bool operator==(const StarterChannel&) const = default;
};

// One section of the starter pack; kept, it becomes a roster group.
struct StarterSection {
    std::string groupId;  // also the section's identity
    std::string label;
    GroupMode mode = GroupMode::liveStreams;
    std::vector<StarterChannel> channels;
    bool preTicked = false;

    const std::string& id() const { return groupId; }
    bool operator==(const StarterSection&) const = default;
};

namespace StarterPack {

const std::vector<StarterSection>& sections();

// Whether the starter's channel is already followed.
bool isTicked(const StarterChannel& channel, const SetupInputs& inputs);

// The existing group of the section's label (letter case aside), else the section's own id.
std::string groupId(const StarterSection& section, const std::vector<ChannelGroup>& groups);

// The group ids to store once `placed` was added: it moves right before the
// live group; without a live group, or placing the live group, nothing moves.
std::vector<std::string> groupOrder(std::string_view placed, const std::vector<ChannelGroup>& groups);

}  // namespace StarterPack

}  // namespace telvane

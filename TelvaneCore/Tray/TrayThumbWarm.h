#pragma once

#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"

namespace telvane {

// The card thumbnails loaded after each tick, so cards do not open empty.
namespace TrayThumbWarm {

struct Target {
    std::string videoId;
    std::string url;

    bool operator==(const Target&) const = default;
};

// One target per distinct video id of the rows' main snapshots, in row
// order; none while offline. The first row with an id decides for it.
std::vector<Target> targets(const std::vector<ChannelStatus>& rows, bool online);

}  // namespace TrayThumbWarm

}  // namespace telvane

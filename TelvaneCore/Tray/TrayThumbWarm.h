#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"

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
// The same, asking `wanted` of each distinct id before its address is worked
// out: once a big roster's pictures are held or backed off, the addresses
// would cost the tick more than everything else the warm-up does.
std::vector<Target> targets(const std::vector<ChannelStatus>& rows, bool online,
                            const std::function<bool(const std::string& videoId)>& wanted);

// A thumbnail that failed to load: how often, and when last.
struct Failure {
    int attempts = 1;
    Date lastTried;

    bool operator==(const Failure&) const = default;
};

// Retries back off: 60 s after one failure, 300 s after two, 1800 s after
// three; after four a picture is not asked for again while its record stands.
bool backedOff(const Failure& failure, Date now);

}  // namespace TrayThumbWarm

}  // namespace telvane

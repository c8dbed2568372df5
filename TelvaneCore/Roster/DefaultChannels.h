#pragma once

#include <set>
#include <string>

#include "TelvaneCore/Model/FollowedChannel.h"

namespace telvane {

// Channels known in full without asking the site: a channel typed by handle
// alone that matches one gets its id and title at once.
namespace DefaultChannels {

const FollowedChannel& liveOne();
const FollowedChannel& liveTwo();
const FollowedChannel& liveThree();
// The always-on ambient stream, the only row outside the live group.
const FollowedChannel& ambientOne();

// The ambient row's keys: its handle's and its channel id's.
const std::set<std::string>& alwaysOnHandles();

}  // namespace DefaultChannels

}  // namespace telvane

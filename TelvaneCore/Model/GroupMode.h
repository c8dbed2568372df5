#pragma once

#include <string_view>

#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// How the channels of one panel group are watched.
enum class GroupMode { liveStreams, dailyUploads, shows, shorts };

namespace GroupModes {

std::string_view title(GroupMode mode);
std::string_view explanation(GroupMode mode);
bool followsUploads(GroupMode mode);
bool usesShortsFeed(GroupMode mode);
bool hasFreshnessWindow(GroupMode mode);
PipAspect pipAspect(GroupMode mode);

}  // namespace GroupModes

// The stored text, which is also the mode's id. On its own a mode reads
// exactly ("Shows" or "episodes" give nothing); a group record reads it
// tolerantly.
template <>
struct EnumText<GroupMode> {
    static constexpr std::array<std::pair<GroupMode, std::string_view>, 4> names{{
        {GroupMode::liveStreams, "liveStreams"},
        {GroupMode::dailyUploads, "dailyUploads"},
        {GroupMode::shows, "shows"},
        {GroupMode::shorts, "shorts"},
    }};
};

}  // namespace telvane

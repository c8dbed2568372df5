#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// How the channels of one panel group are watched.
enum class GroupMode { liveStreams, dailyUploads, shows, shorts };

namespace GroupModes {

inline constexpr std::array<GroupMode, 4> allCases{GroupMode::liveStreams, GroupMode::dailyUploads, GroupMode::shows,
                                                   GroupMode::shorts};

// The stored text, which is also the mode's id.
std::string_view rawValue(GroupMode mode);
// Exact text only: "Shows" or "episodes" give nothing.
[[nodiscard]] std::optional<GroupMode> fromRaw(std::string_view text);

std::string_view title(GroupMode mode);
std::string_view explanation(GroupMode mode);
bool followsUploads(GroupMode mode);
bool usesShortsFeed(GroupMode mode);
bool hasFreshnessWindow(GroupMode mode);
PipAspect pipAspect(GroupMode mode);

}  // namespace GroupModes

// On its own a mode reads strictly; a group record reads it tolerantly.
template <>
struct JsonCodec<GroupMode> {
    [[nodiscard]] static Decoded<GroupMode> decode(const Json& j, DateForm) {
        if (j.is_string()) {
            if (auto mode = GroupModes::fromRaw(j.get_ref<const std::string&>())) return *mode;
        }
        return decodeFailure("expected a group mode");
    }
    static Json encode(GroupMode mode, DateForm) { return std::string(GroupModes::rawValue(mode)); }
};

}  // namespace telvane

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// What is known at one moment about one video of a followed channel (or,
// with no video, that the channel has nothing on). Its phase is derived
// from its dates and an instant, never stored.
struct LiveSnapshot {
    std::string channelHandle;
    std::optional<std::string> channelId;
    std::optional<std::string> channelTitle;
    std::optional<std::string> videoId;
    std::optional<std::string> title;
    std::optional<std::string> thumbnailURL;
    std::optional<Date> scheduledStart;
    std::optional<Date> actualStart;
    std::optional<Date> actualEnd;
    std::optional<Date> publishedAt;  // present: an upload row
    std::optional<bool> membersOnly;
    std::optional<Date> upcomingSince;  // kept by the waiting room

    static LiveSnapshot offline(std::string handle, std::optional<std::string> channelId = std::nullopt,
                                std::optional<std::string> title = std::nullopt);

    // The handle and the titles are capped at storedTextCap bytes.
    [[nodiscard]] static Decoded<LiveSnapshot> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const LiveSnapshot&) const = default;
};

enum class StreamPhase { offline, upcoming, live, ended };

template <>
struct EnumText<StreamPhase> {
    static constexpr std::array<std::pair<StreamPhase, std::string_view>, 4> names{{
        {StreamPhase::offline, "offline"},
        {StreamPhase::upcoming, "upcoming"},
        {StreamPhase::live, "live"},
        {StreamPhase::ended, "ended"},
    }};
};

}  // namespace telvane

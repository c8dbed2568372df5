#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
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

    [[nodiscard]] static Decoded<LiveSnapshot> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const LiveSnapshot&) const = default;
};

enum class StreamPhase { offline, upcoming, live, ended };

std::string_view rawValue(StreamPhase phase);
[[nodiscard]] std::optional<StreamPhase> streamPhaseFromRaw(std::string_view text);

template <>
struct JsonCodec<StreamPhase> {
    [[nodiscard]] static Decoded<StreamPhase> decode(const Json& j, DateForm) {
        if (j.is_string()) {
            if (auto phase = streamPhaseFromRaw(j.get_ref<const std::string&>())) return *phase;
        }
        return decodeFailure("expected a stream phase");
    }
    static Json encode(StreamPhase phase, DateForm) { return std::string(rawValue(phase)); }
};

}  // namespace telvane

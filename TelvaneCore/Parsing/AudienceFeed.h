#pragma once

#include <optional>
#include <string_view>

#include "TelvaneCore/Model/AudienceReading.h"
#include "TelvaneCore/Parsing/InnertubeRequest.h"

namespace telvane {

// The audience of one video (watching now, subscribers, likes): the two
// internal-API requests that ask for it and the reader of either answer.
struct AudienceFeed {
    AudienceFeed() = delete;

    // Nothing for an id without the video-id shape.
    [[nodiscard]] static std::optional<InnertubeRequest> nextRequest(std::string_view videoId);
    static std::optional<InnertubeRequest> refreshRequest(std::string_view videoId);

    // Nothing when the answer gives none of the three values. A count of
    // people waiting for a scheduled stream is not a count of viewers.
    [[nodiscard]] static std::optional<AudienceReading> parse(std::string_view data);

    // The whole number at the start of a text ("21,468 watching" → 21468).
    // Only the first few hundred bytes are read: a count past them is none.
    [[nodiscard]] static std::optional<std::int64_t> leadingCount(std::string_view text);
};

}  // namespace telvane

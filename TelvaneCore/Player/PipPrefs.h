#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipRect.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// How the user last left one channel's player window. The constructor and
// the reader keep volume within 0...100, a chat width within 300...720, a
// playback rate within the rates a player plays, a quality on the ladder and
// a resume position within 0 and a week.
struct PipPrefs {
    static constexpr int minVolume = 0;
    static constexpr int maxVolume = 100;
    static constexpr double minChatWidth = 300;
    static constexpr double maxChatWidth = 720;
    static constexpr double defaultChatWidth = 394;
    // Earlier versions stored this width for the default; it reads as the current default.
    static constexpr double legacyDefaultChatWidth = 380;
    // Longer than any video a player opens.
    static constexpr double maxResumeSeconds = 7 * 24 * 3600;

    int volume = maxVolume;
    bool pinned = false;
    std::optional<PipRect> frame;
    std::optional<bool> chatOpen;
    std::optional<double> chatWidth;
    std::optional<double> playbackRate;
    std::optional<std::string> quality;
    std::optional<bool> qualityChosen;
    std::optional<bool> audioOnly;
    std::optional<std::string> resumeVideoId;
    std::optional<double> resumeSeconds;
    std::optional<Date> resumeUpdatedAt;

    PipPrefs(std::int64_t volume, bool pinned, std::optional<PipRect> frame = std::nullopt,
             std::optional<bool> chatOpen = std::nullopt, std::optional<double> chatWidth = std::nullopt,
             std::optional<double> playbackRate = std::nullopt, std::optional<std::string> quality = std::nullopt,
             std::optional<bool> qualityChosen = std::nullopt, std::optional<bool> audioOnly = std::nullopt,
             std::optional<std::string> resumeVideoId = std::nullopt,
             std::optional<double> resumeSeconds = std::nullopt, std::optional<Date> resumeUpdatedAt = std::nullopt);

    static int clampedVolume(std::int64_t volume);
    // Non-finite becomes the default; then at least 300, and 720 from 720 on.
    static double clampedChatWidth(double width);
    // Within 0 and the video's duration when known (a positive finite one), else a week; not a number is 0.
    static double clampedResumeSeconds(double seconds, std::optional<double> duration = std::nullopt);
    // A level on the player's ladder; any other word is none.
    static std::optional<std::string> knownQuality(std::optional<std::string> quality);

    // "volume" and "pinned" are required; a fractional volume fails the entry.
    [[nodiscard]] static Decoded<PipPrefs> fromJSON(const Json& j, DateForm form);
    // Absent fields are left out, never written as null.
    Json toJSON(DateForm form) const;

    bool operator==(const PipPrefs&) const = default;
};

}  // namespace telvane

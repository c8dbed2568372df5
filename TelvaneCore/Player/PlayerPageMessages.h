#pragma once

// The readers of the messages the player page posts to "telEmbed". They sit
// beside the site's other address and page helpers in YouTubeURL, but live
// here because their payloads are the player's own types. Each takes the
// message body as the web view delivers it and gives no value for anything
// it does not accept, so a message can be offered to one reader after another.

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipLike.h"
#include "TelvaneCore/Player/PipPositionReason.h"
#include "TelvaneCore/Player/PipStats.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane::YouTubeURL {

struct CodecReport {
    bool av1 = false;
    bool vp9 = false;
    bool operator==(const CodecReport&) const = default;
};
struct DroppedReport {
    double ratio = 0;
    std::int64_t frames = 0;
    bool operator==(const DroppedReport&) const = default;
};
struct MediaErrorReport {
    std::int64_t code = 0;
    std::string message;
    bool operator==(const MediaErrorReport&) const = default;
};
struct AudioReport {
    bool muted = false;
    std::optional<std::int64_t> level;
    bool ours = false;
    bool operator==(const AudioReport&) const = default;
};
// Exactly one of rate and quality is present.
struct PlaybackReport {
    std::optional<double> rate;
    std::optional<std::string> quality;
    bool ours = false;
    bool operator==(const PlaybackReport&) const = default;
};
struct PositionReport {
    double seconds = 0;
    std::string videoId;
    PipResume::PositionReason reason = PipResume::PositionReason::tick;
    std::optional<double> duration;
    bool operator==(const PositionReport&) const = default;
};
struct SeekRefusedReport {
    double target = 0;
    double duration = 0;
    bool operator==(const SeekRefusedReport&) const = default;
};
struct NavFinishReport {
    std::int64_t readyState = 0;
    bool playerInBody = false;
    bool operator==(const NavFinishReport&) const = default;
};
struct RangedReport {
    std::string ceiling;
    std::string videoId;  // "?" when the page does not know it
    bool operator==(const RangedReport&) const = default;
};
struct SwitchReport {
    std::string from, to, floor, before, after;
    bool operator==(const SwitchReport&) const = default;
};

[[nodiscard]] std::optional<CodecReport> hardwareReport(const Json& message);
[[nodiscard]] std::optional<CodecReport> softwareReport(const Json& message);
[[nodiscard]] std::optional<DroppedReport> droppedReport(const Json& message);
[[nodiscard]] std::optional<PipStats> statsReport(const Json& message);
[[nodiscard]] std::optional<MediaErrorReport> mediaErrorReport(const Json& message);
[[nodiscard]] std::optional<AudioReport> audioReport(const Json& message);
[[nodiscard]] std::optional<PipLike> likeReport(const Json& message);
[[nodiscard]] std::optional<PlaybackReport> playbackReport(const Json& message);
[[nodiscard]] std::optional<bool> playedReport(const Json& message);
[[nodiscard]] std::optional<bool> settledReport(const Json& message);
[[nodiscard]] std::optional<bool> bufferingReport(const Json& message);
[[nodiscard]] std::optional<bool> waitingReport(const Json& message);
[[nodiscard]] std::optional<bool> liveEdgeReport(const Json& message);
[[nodiscard]] std::optional<double> liveBehindReport(const Json& message);
[[nodiscard]] std::optional<PositionReport> positionReport(const Json& message);
[[nodiscard]] std::optional<SeekRefusedReport> seekRefusedReport(const Json& message);
[[nodiscard]] std::optional<std::string> doneReport(const Json& message);
[[nodiscard]] std::optional<NavFinishReport> navFinishReport(const Json& message);
[[nodiscard]] std::optional<bool> adoptedReport(const Json& message);
[[nodiscard]] std::optional<double> restartReport(const Json& message);
[[nodiscard]] std::optional<RangedReport> rangedReport(const Json& message);
[[nodiscard]] std::optional<SwitchReport> switchReport(const Json& message);

}  // namespace telvane::YouTubeURL

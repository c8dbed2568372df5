#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TelvaneCore/Player/PipPositionReason.h"
#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Where a video that is not live reopens: which remembered position applies,
// which reported positions may replace the held one, when one is written,
// and which videos count as in progress.
namespace PipResume {

inline constexpr double minimumSeconds = 10;
inline constexpr double finishedSeconds = 0;
inline constexpr double reassertTolerance = 3;
inline constexpr int reassertBudget = 3;
inline constexpr double armedWindow = 20;
inline constexpr double backwardTolerance = 30;
inline constexpr double captureTimeout = 0.35;
inline constexpr double persistInterval = 15;
inline constexpr double openWindowResumeWindow = 21600;

// `seconds` when it belongs to `current` and lies beyond the first 10 s.
[[nodiscard]] std::optional<double> applies(const std::optional<std::string>& videoId, std::optional<double> seconds,
                                            const std::string& current);
[[nodiscard]] std::optional<double> applies(const std::optional<PipPrefs>& remembered, const std::string& current);

bool accepts(std::optional<double> saved, const std::optional<std::string>& savedId, double proposed,
             const std::string& proposedId, PositionReason reason, std::optional<double> armedTarget);
bool reached(std::optional<double> target, double reported);
bool needsReassert(std::optional<double> target, double reported, int reassertsLeft, bool armed, bool landed);
// The page refused a seek because what it plays now (an advertisement) is shorter.
bool refusalLooksLikeAnAd(double target, double duration);
bool shouldPersist(std::optional<Date> last, Date now, double interval);

// Channel key to video id of the remembered positions that count.
std::map<std::string, std::string> inProgressVideoIds(const std::map<std::string, PipPrefs>& memory);

// One open window: its channel's handle and the video it plays.
struct OpenWindow {
    std::string handle;
    std::string videoId;
};

// The videos in progress per channel key: remembered positions written within
// `within` seconds, overridden by the open windows. Several windows of one
// channel are decided in ascending order of video id: the first in progress
// wins, and the channel drops out only when every one of them is finished.
std::map<std::string, std::string> inProgressVideoIds(const std::vector<OpenWindow>& open,
                                                      const std::map<std::string, PipPrefs>& memory, Date now,
                                                      double within);

}  // namespace PipResume

}  // namespace telvane

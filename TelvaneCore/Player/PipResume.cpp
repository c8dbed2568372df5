/*
 * Decides which remembered position a player window resumes from, and whether new reported
 * positions replace or save it. applies checks a stored id and position against the current video.
 * accepts and needsReassert weigh reports against the saved value and an armed target.
 * inProgressVideoIds maps each channel key to the video to come back to, from saved prefs and the
 * open windows.
 */
#include "TelvaneCore/Player/PipResume.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Site/ChannelKey.h"

namespace telvane::PipResume {

std::optional<double> applies(const std::optional<std::string>& videoId, std::optional<double> seconds,
                              const std::string& current) {
    if (!videoId || *videoId != current || !seconds) return std::nullopt;
    // The negated comparison also turns away NaN, and a position at or under minimumSeconds counts
    // as not begun.
    if (!std::isfinite(*seconds) || !(*seconds > minimumSeconds)) return std::nullopt;
    return seconds;
}

std::optional<double> applies(const std::optional<PipPrefs>& remembered, const std::string& current) {
    if (!remembered) return std::nullopt;
    return applies(remembered->resumeVideoId, remembered->resumeSeconds, current);
}

bool accepts(std::optional<double> saved, const std::optional<std::string>& savedId, double proposed,
             const std::string& proposedId, PositionReason reason, std::optional<double> armedTarget) {
    // With nothing saved for this same video any position is taken, and a seek is taken even when
    // it goes back.
    if (!saved || !savedId || *savedId != proposedId) return true;
    if (reason == PositionReason::seeked) return true;
    // While a target is armed, a report more than backwardTolerance short of it is refused, even
    // if it is ahead of the saved position.
    if (armedTarget && proposed < *armedTarget - backwardTolerance) return false;
    return proposed >= *saved - backwardTolerance;
}

bool reached(std::optional<double> target, double reported) {
    return !target || std::fabs(reported - *target) <= reassertTolerance;
}

bool needsReassert(std::optional<double> target, double reported, int reassertsLeft, bool armed, bool landed) {
    if (!target || !armed || reassertsLeft < 1) return false;
    if (landed && reported >= *target) return false;
    return std::fabs(reported - *target) > reassertTolerance;
}

bool refusalLooksLikeAnAd(double target, double duration) { return duration < target; }

bool shouldPersist(std::optional<Date> last, Date now, double interval) {
    if (!last) return true;
    const double since = now - *last;
    // A negative gap, the clock having gone back, also saves, so a future stamp cannot block
    // saving.
    return since >= interval || since < 0;
}

std::map<std::string, std::string> inProgressVideoIds(const std::map<std::string, PipPrefs>& memory) {
    std::map<std::string, std::string> result;
    for (const auto& [key, prefs] : memory) {
        if (!prefs.resumeVideoId || prefs.resumeVideoId->empty()) continue;
        if (applies(prefs.resumeVideoId, prefs.resumeSeconds, *prefs.resumeVideoId)) result[key] = *prefs.resumeVideoId;
    }
    return result;
}

std::map<std::string, std::string> inProgressVideoIds(const std::vector<OpenWindow>& open,
                                                      const std::map<std::string, PipPrefs>& memory, Date now,
                                                      double within) {
    std::map<std::string, std::string> result;
    for (auto& [key, videoId] : inProgressVideoIds(memory)) {
        const auto& stamp = memory.at(key).resumeUpdatedAt;
        // A missing resumeUpdatedAt drops the entry, as does one older than `within`.
        if (stamp && now - *stamp <= within) result.emplace(key, std::move(videoId));
    }

    // The open windows by channel key, each channel's videos in ascending order.
    std::map<std::string, std::vector<std::string>> windows;
    for (const auto& window : open) {
        std::string key = ChannelKey::normalize(window.handle);
        if (key.empty() || window.videoId.empty()) continue;
        windows[std::move(key)].push_back(window.videoId);
    }
    for (auto& [key, videoIds] : windows) {
        std::sort(videoIds.begin(), videoIds.end());
        const auto remembered = memory.find(key);
        // Played to its end, or barely begun.
        const auto finished = [&](const std::string& videoId) {
            // A video is skipped only when it is the channel's remembered video and its saved
            // position no longer applies.
            if (remembered == memory.end()) return false;
            const PipPrefs& prefs = remembered->second;
            return prefs.resumeVideoId == videoId && prefs.resumeSeconds &&
                   !applies(prefs.resumeVideoId, prefs.resumeSeconds, videoId);
        };
        const auto inProgress = std::find_if_not(videoIds.begin(), videoIds.end(), finished);
        // E.g. open videos b and a, with a remembered at or under minimumSeconds: a is skipped and
        // b replaces the entry. Had only a been open, the key would be erased.
        if (inProgress == videoIds.end()) {
            result.erase(key);
        } else {
            result[key] = *inProgress;
        }
    }
    return result;
}

}  // namespace telvane::PipResume

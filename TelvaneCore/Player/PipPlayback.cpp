/*
 * Maps quality tokens to places on the fixed ladder and picks the level a window should ask the
 * player for. rank and levelAt convert between tokens and indices. qualityAtOpen and
 * qualityAfterResize both end in cappedQuality, which holds a preferred or remembered token down
 * to the lowest rung at least as wide as the window's pixel span. The one exception is a
 * remembered token the user chose, which passes through uncapped at open. Separate helpers map
 * audio-only to the smallest level, tell a user's menu pick from the page's own change, and bound
 * playback rates.
 */
#include "TelvaneCore/Player/PipPlayback.h"

#include <algorithm>
#include <cmath>

namespace telvane::PipPlayback {

std::optional<int> rank(std::string_view level) {
    for (std::size_t i = 0; i < qualityLadder.size(); ++i) {
        if (qualityLadder[i].level == level) return static_cast<int>(i);
    }
    return std::nullopt;
}

// std::vector-style at() throws std::out_of_range for an index off the ladder; a negative rank
// wraps to a huge size_t and throws too.
std::string levelAt(int rank) { return std::string(qualityLadder.at(static_cast<std::size_t>(rank)).level); }

bool isQualityToken(std::string_view text) {
    if (text.empty() || text.size() > 16) return false;
    return std::ranges::all_of(
        text, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string cappedQuality(std::string_view preferred, double windowPixelSpan) {
    if (!std::isfinite(windowPixelSpan) || windowPixelSpan <= 0) return std::string(preferred);
    // A span wider than every rung keeps the top index. For example, a span of 1000 passes large
    // (854) and stops at hd720 (1280), which is rank 4.
    int spanRank = static_cast<int>(qualityLadder.size()) - 1;
    for (std::size_t i = 0; i < qualityLadder.size(); ++i) {
        if (qualityLadder[i].width >= windowPixelSpan) {
            spanRank = static_cast<int>(i);
            break;
        }
    }
    const auto preferredRank = rank(preferred);
    // An unknown preference, such as a misspelled token, yields the span's level rather than
    // failing.
    if (!preferredRank) return levelAt(spanRank);
    return levelAt(std::min(*preferredRank, spanRank));
}

std::string qualityAtOpen(const std::optional<std::string>& remembered, std::optional<bool> chosen,
                          double windowPixelSpan) {
    if (chosen.value_or(false) && remembered && isQualityToken(*remembered)) return *remembered;
    return cappedQuality(remembered ? std::string_view(*remembered) : topQuality, windowPixelSpan);
}

std::string qualityAfterResize(const std::optional<std::string>& userPick, const std::optional<std::string>& remembered,
                               double windowPixelSpan) {
    if (userPick) return cappedQuality(*userPick, windowPixelSpan);
    if (remembered) return cappedQuality(*remembered, windowPixelSpan);
    return cappedQuality(topQuality, windowPixelSpan);
}

std::string lowered(const std::optional<std::string>& current, std::string_view target) {
    if (!current) return std::string(target);
    const auto currentRank = rank(*current);
    const auto targetRank = rank(target);
    if (!currentRank || !targetRank) return std::string(target);
    return *targetRank < *currentRank ? std::string(target) : *current;
}

std::optional<std::string> quality(bool audioOnly, const std::optional<std::string>& otherwise) {
    if (audioOnly) return std::string(audioOnlyQuality);
    return otherwise;
}

bool isUserPick(bool reportIsOurs, std::optional<double> menuOpenedAgo) {
    if (reportIsOurs || !menuOpenedAgo || !std::isfinite(*menuOpenedAgo)) return false;
    return *menuOpenedAgo >= 0 && *menuOpenedAgo <= userPickMenuWindow;
}

double clampRate(double rate) {
    if (!std::isfinite(rate)) return normalRate;
    if (rate <= minRate) return minRate;
    if (rate > maxRate) return maxRate;
    return rate;
}

}  // namespace telvane::PipPlayback

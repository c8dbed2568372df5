#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// The player's quality vocabulary: the tokens the site's player understands,
// in rising order, and the small rules around them.
namespace PipPlayback {

struct Rung {
    std::string_view level;
    int width;  // pixels
};

inline constexpr std::array<Rung, 9> qualityLadder{{
    {"tiny", 256},
    {"small", 426},
    {"medium", 640},
    {"large", 854},
    {"hd720", 1280},
    {"hd1080", 1920},
    {"hd1440", 2560},
    {"hd2160", 3840},
    {"hd2880", 5120},
}};

inline constexpr std::string_view topQuality = "hd2880";
inline constexpr std::string_view audioOnlyQuality = "tiny";
inline constexpr double minRate = 0.25;
inline constexpr double maxRate = 2.0;
inline constexpr double normalRate = 1.0;
inline constexpr double userPickMenuWindow = 15;  // seconds

// The token's index on the ladder (exact, case-sensitive); nothing off it.
[[nodiscard]] std::optional<int> rank(std::string_view level);
// The ladder level at an index; the index must lie on the ladder.
std::string levelAt(int rank);

// 1 to 16 ASCII letters or digits; says nothing about the ladder.
bool isQualityToken(std::string_view text);

// The lower of `preferred` and the lowest level wide enough for the span;
// `preferred` unchanged when the span is not a positive finite number.
std::string cappedQuality(std::string_view preferred, double windowPixelSpan);

// A chosen remembered token stands uncapped; everything else is capped.
std::string qualityAtOpen(const std::optional<std::string>& remembered, std::optional<bool> chosen,
                          double windowPixelSpan);

std::string qualityAfterResize(const std::optional<std::string>& userPick, const std::optional<std::string>& remembered,
                               double windowPixelSpan);

// `target` when it is lower than `current` or either is off the ladder; never raises.
std::string lowered(const std::optional<std::string>& current, std::string_view target);

[[nodiscard]] std::optional<std::string> quality(bool audioOnly, const std::optional<std::string>& otherwise);

// A quality change the page reports counts as the user's own when it was not
// our push and the quality menu opened at most 15 s before.
bool isUserPick(bool reportIsOurs, std::optional<double> menuOpenedAgo);

double clampRate(double rate);

}  // namespace PipPlayback

}  // namespace telvane

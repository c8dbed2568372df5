#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/PipShelfItem.h"
#include "TelvaneCore/Player/PipStats.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The stream statistics plugin's shelf items: live, uptime, quality and
// dropped frames, and the detailed items that stand in for the last two while
// the window's statistics overlay shows. Keeps no state; the statistics
// contributor feeds it an Input on every refresh.
namespace StreamStatsPlugin {

struct Input {
    bool isLive = false;
    std::optional<Date> actualStart;
    Date now;
    std::optional<PipStats> stats;
    std::optional<double> droppedPercent;  // the smoothed window percentage
    bool showsDropped = false;
    PipShelf::SizeClass sizeClass = PipShelf::SizeClass::regular;

    bool operator==(const Input&) const = default;
};

std::vector<PipShelfItem> items(const Input& input);
std::vector<PipShelfItem> nerdItems(const PipStats& stats, std::optional<double> droppedWindowPercent,
                                    PipShelf::SizeClass sizeClass);
// The detailed items replace the plain quality and dropped items and follow
// the last remaining statistics item (or lead when there is none).
std::vector<PipShelfItem> expanded(const std::vector<PipShelfItem>& base, const std::vector<PipShelfItem>& nerd);

// "7:05", or with hours "1:02:03" ("1:02" when short); hours never wrap.
std::string uptime(double seconds, bool isShort);
// "1080p60" from the short side and frame rate, else the digits of the
// quality label ("hd1080" gives "1080p").
[[nodiscard]] std::optional<std::string> quality(const PipStats& stats);
// "0%", "3.4%" below ten, whole numbers from ten on.
std::string dropped(double percent);

}  // namespace StreamStatsPlugin

}  // namespace telvane

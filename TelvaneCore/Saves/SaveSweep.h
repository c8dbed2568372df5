#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Saves/FileFacts.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The hourly retention sweep's choice: which files of the downloads folder
// go to the Trash now. Watched saves whose seen date is `days` old, and
// leftovers of unfinished downloads that no running save owns, a day old.
// Nothing is ever deleted: the application moves each to the Trash.
namespace SaveSweep {

inline constexpr std::string_view expiredReason = "retention";
inline constexpr std::string_view leftoverReason = "leftover";

struct Due {
    std::string path;
    std::string_view reason;
    bool operator==(const Due&) const = default;
};

// What the sweep does to watched saves, in words, for the retention days:
// "Every hour, watched saves go to the Trash 7 days after you ticked them off."
std::string watchedRule(long days);

// Days of 0 or less keep every watched save; leftovers still go.
std::vector<Due> due(const std::vector<FileFacts>& files, const std::map<std::string, Date>& seenAt,
                     std::string_view root, Date now, long days, const std::set<std::string>& activeIds);

}  // namespace SaveSweep

}  // namespace telvane

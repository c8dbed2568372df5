/*
 * Builds the sweep's list of files to move to the Trash, and the sentence describing its rule.
 * Expired watched saves come first, taken from the rows joined with their seen dates. Abandoned
 * leftovers follow, and each entry carries its reason tag.
 */
#include "TelvaneCore/Saves/SaveSweep.h"

#include <fmt/format.h>

#include "TelvaneCore/Saves/SavedFiles.h"

namespace telvane {

std::string SaveSweep::watchedRule(long days) {
    if (days <= 0) return "Watched saves stay until you move them to the Trash.";
    return fmt::format("Every hour, watched saves go to the Trash {} after you ticked them off.",
                       days == 1 ? std::string("a day") : fmt::format("{} days", days));
}

std::vector<SaveSweep::Due> SaveSweep::due(const std::vector<FileFacts>& files,
                                           const std::map<std::string, Date>& seenAt, std::string_view root, Date now,
                                           long days, const std::set<std::string>& activeIds) {
    std::vector<Due> out;
    for (const auto& row : SavedFiles::expired(SavedFiles::rows(files, seenAt, root), now, days)) {
        out.push_back({row.path, expiredReason});
    }
    for (const auto& file : SavedFiles::abandonedLeftovers(files, now, activeIds)) {
        out.push_back({file.path, leftoverReason});
    }
    return out;
}

}  // namespace telvane

#include "TelvaneCore/Saves/SaveSweep.h"

#include "TelvaneCore/Saves/SavedFiles.h"

namespace telvane {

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

/*
 * Walks the downloads folder recursively once. It returns each regular file's path, size and
 * modification time in the order met, skipping hidden entries, links and anything lstat cannot
 * examine. A folder that cannot be opened yields none, unlike an empty list.
 */
#include "TelvaneCore/Saves/SavesFolder.h"

#include <sys/stat.h>

#include <filesystem>

namespace telvane {

namespace fs = std::filesystem;

std::optional<std::vector<FileFacts>> SavesFolder::scan(const std::string& folder) {
    std::error_code error;
    fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    if (error) return std::nullopt;
    std::vector<FileFacts> files;
    // An iteration error ends the walk early, and the files found so far are still returned.
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        const fs::path& path = it->path();
        if (path.filename().string().starts_with('.')) {
            // A hidden folder is neither listed nor entered.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        // lstat: a link is never taken for the file it points at.
        struct stat facts {};
        if (::lstat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) continue;
        // Seconds and nanoseconds combine into one fractional Unix time.
        const Date modified = Date::fromUnix(static_cast<double>(facts.st_mtim.tv_sec) +
                                             static_cast<double>(facts.st_mtim.tv_nsec) / 1e9);
        files.push_back({path.string(), static_cast<std::int64_t>(facts.st_size), modified});
    }
    return files;
}

}  // namespace telvane

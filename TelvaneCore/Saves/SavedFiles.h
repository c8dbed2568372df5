#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Saves/FileFacts.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The saved copies in the downloads folder: the file-name rule that reads a
// video id and title back out of a saved file's name, the rows of the saved
// videos window, the leftovers of unfinished downloads and what retention
// would remove. Pure rules; the scan and the trash are the application's.
namespace SavedFiles {

// One saved file as the saved-videos window lists it.
struct Row {
    std::string path;
    std::optional<std::string> videoId;
    std::string title;
    std::string channel;  // the uploader folder; empty directly in the downloads folder
    std::int64_t sizeBytes = 0;
    Date savedAt;
    std::optional<Date> watchedAt;

    const std::string& id() const { return path; }
    bool isWatched() const { return watchedAt.has_value(); }
    bool operator==(const Row&) const = default;
};

// A leftover of an unfinished download counts as abandoned from this age.
inline constexpr double leftoverAge = 86400;

// The id in brackets at the end of the file's name (extension dropped):
// 6 to 20 ASCII letters, digits, "-" or "_".
[[nodiscard]] std::optional<std::string> videoId(std::string_view path);
// The name without its extension and, when it carries an id, without the
// bracketed id; trimmed of blanks.
std::string title(std::string_view path);
// The name of the folder holding the file; empty when that folder is the
// root of the disk or `root` itself (compared standardized).
std::string uploader(std::string_view path, std::string_view root);

// Newest first, equal dates by path. Unfinished files and leftovers are left out.
std::vector<Row> rows(const std::vector<FileFacts>& files, const std::map<std::string, Date>& seenAt,
                      std::string_view root);
// The video id of a leftover of an unfinished download (".part", ".ytdl",
// a single-format ".f137." or merge ".temp." file); none for anything else.
[[nodiscard]] std::optional<std::string> leftoverVideoId(std::string_view path);
std::vector<Row> watched(const std::vector<Row>& rows);
std::vector<Row> expired(const std::vector<Row>& rows, Date now, long days);
std::int64_t totalBytes(const std::vector<Row>& rows);
// Decimal units, kilobytes to gigabytes: "0 KB", "532 KB", "1.2 GB".
std::string sizeLabel(std::int64_t bytes);
// Leftovers no running download owns, at least leftoverAge old.
std::vector<FileFacts> abandonedLeftovers(const std::vector<FileFacts>& files, Date now,
                                          const std::set<std::string>& activeIds);

}  // namespace SavedFiles

}  // namespace telvane

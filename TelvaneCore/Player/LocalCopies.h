#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The saved copies of videos in the downloads folder, as one scan found
// them: the file chosen for each video id, every scanned file's date and the
// folder scanned. Immutable once built; each scan makes a new one.
struct LocalCopies {
    std::map<std::string, std::string> byVideoId;  // video id -> file path
    std::map<std::string, Date> modifiedAt;        // every scanned file that had a date
    std::string root;                              // the folder scanned; empty when none could be

    // One save of the recent past.
    struct Save {
        std::string videoId;
        std::string path;
        Date modifiedAt;
        std::string title;
        std::string uploader;
        bool operator==(const Save&) const = default;
    };

    // The extensions a saved copy the player plays may have (compared lower-cased).
    static constexpr std::array<std::string_view, 4> playableExtensions{"mp4", "m4v", "mov", "m4a"};
    // The name of a file the download tool is still writing ends so.
    static constexpr std::string_view partialSuffix = ".part";

    // The index of the scanned `paths`: unfinished files and names without a
    // playable extension and id are passed over; of two files of one id the
    // newer wins, and the later in the list when either has no date or both
    // the same.
    static LocalCopies index(const std::vector<std::string>& paths, std::map<std::string, Date> modifiedAt,
                             std::string root);

    [[nodiscard]] std::optional<std::string> path(std::string_view videoId) const;
    bool has(std::string_view videoId) const { return path(videoId).has_value(); }
    std::set<std::string> videoIds() const;
    bool isEmpty() const { return byVideoId.empty(); }
    // Copies dated after `now - within` and not after `now`, newest first,
    // equal dates by id.
    std::vector<Save> recentSaves(double within, Date now) const;

    // The file when `path` names an existing file (not a folder) inside the
    // existing `folder`, both taken with their links resolved; nothing
    // otherwise, also for an empty path.
    [[nodiscard]] static std::optional<std::filesystem::path> revealable(std::string_view path,
                                                                         std::string_view folder);
    // What showing a saved file may select: the file when revealable, else
    // the folder (links resolved); nothing when the folder is missing.
    [[nodiscard]] static std::optional<std::filesystem::path> revealTarget(std::string_view path,
                                                                           std::string_view folder);

    // The video a saved file is a copy of: a playable extension and a name
    // ending in the bracketed id; nothing otherwise.
    [[nodiscard]] static std::optional<std::string> videoId(std::string_view path);
    // The title a saved file shows: the name without its bracketed id and
    // extension; a name the player cannot play keeps its brackets.
    static std::string title(std::string_view path);
    // The uploader folder holding the file; empty directly in `root`.
    static std::string uploader(std::string_view path, std::string_view root);

    bool operator==(const LocalCopies&) const = default;
};

}  // namespace telvane

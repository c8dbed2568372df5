#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// The saved copies of videos in the downloads folder, as far as the player
// needs them: where each video's file lies.
struct LocalCopies {
    std::map<std::string, std::string> byVideoId;  // video id -> file path

    // The file when `path` names an existing file (not a folder) inside the
    // existing `folder`, both taken with their links resolved; nothing
    // otherwise, also for an empty path.
    [[nodiscard]] static std::optional<std::filesystem::path> revealable(std::string_view path,
                                                                         std::string_view folder);

    // The extensions a saved copy the player plays may have (compared lower-cased).
    static constexpr std::array<std::string_view, 4> playableExtensions{"mp4", "m4v", "mov", "m4a"};

    // The video a saved file is a copy of: a playable extension and a name
    // ending in the bracketed id; nothing otherwise.
    [[nodiscard]] static std::optional<std::string> videoId(std::string_view path);
    // The title a saved file shows: the name without its bracketed id and
    // extension; a name the player cannot play keeps its brackets.
    static std::string title(std::string_view path);

    bool operator==(const LocalCopies&) const = default;
};

}  // namespace telvane

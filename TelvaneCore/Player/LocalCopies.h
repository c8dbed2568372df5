#pragma once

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

    bool operator==(const LocalCopies&) const = default;
};

}  // namespace telvane

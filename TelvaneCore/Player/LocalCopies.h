#pragma once

#include <map>
#include <string>

namespace telvane {

// The saved copies of videos in the downloads folder, as far as the player
// needs them: where each video's file lies.
struct LocalCopies {
    std::map<std::string, std::string> byVideoId;  // video id -> file path
    bool operator==(const LocalCopies&) const = default;
};

}  // namespace telvane

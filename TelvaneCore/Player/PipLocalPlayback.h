#pragma once

#include <string>

namespace telvane {

// The saved copy a player window plays: the file, and the downloads folder
// whose staging folder holds the local player page.
struct PipLocalPlayback {
    std::string path;
    std::string downloadsFolder;

    bool operator==(const PipLocalPlayback&) const = default;
};

}  // namespace telvane

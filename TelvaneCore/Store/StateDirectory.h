#pragma once

#include <filesystem>
#include <string_view>

namespace telvane {

namespace fs = std::filesystem;

// The state folder. Each store is built from it and names its own file;
// building a store touches no file.
struct StateDirectory {
    fs::path url;

    static StateDirectory resolvedDefault();

    fs::path fileURL(std::string_view name) const { return url / name; }
};

}  // namespace telvane

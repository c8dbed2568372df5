#pragma once

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace telvane::test {

// A home and data folder of the test's own, so the desktop's Trash is one
// the test can look into: $XDG_DATA_HOME/Trash/{files,info}.
struct PrivateTrash {
    TempDir home;
    ScopedEnv homeVariable{"HOME", home.path().string()};
    ScopedEnv dataVariable{"XDG_DATA_HOME", (home / ".local/share").string()};

    std::filesystem::path files() const { return home / ".local/share/Trash/files"; }
    std::filesystem::path info() const { return home / ".local/share/Trash/info"; }
};

}  // namespace telvane::test

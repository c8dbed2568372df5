#pragma once

#include <filesystem>
#include <string_view>

namespace telvane {

namespace fs = std::filesystem;

// How a load treats a guarded file it cannot use: the tray program sets a
// copy aside (a later save may replace the file); a run that only reads (the
// one-shot poll, the command line) leaves the state folder exactly as it is.
enum class StateReadMode { settingAside, readOnly };

// The state folder. Each store is built from it and names its own file;
// building a store touches no file.
struct StateDirectory {
    fs::path url;

    static StateDirectory resolvedDefault();
    // The same folder, neither created nor tidied: for runs that only read.
    static StateDirectory lookedUpDefault();

    fs::path fileURL(std::string_view name) const { return url / name; }
};

}  // namespace telvane

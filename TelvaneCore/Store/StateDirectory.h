#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Result.h"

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

// The most bytes a state file may hold to be read at all: many times any
// real roster or cache (5,000 channels' snapshots take some 3 MiB), and far
// below what would swamp the memory once decoded.
inline constexpr std::size_t stateFileCap = std::size_t{8} << 20;
// The stream sets hold several streams of every channel.
inline constexpr std::size_t streamSetsFileCap = std::size_t{16} << 20;

// A state file's bytes. A file over `cap` is never read (its size is looked
// at first) and fails as an unreadable file does, with a log line naming it.
[[nodiscard]] Result<std::string> readStateFile(const fs::path& file, std::size_t cap = stateFileCap);

// A cache file's bytes, none when nothing is there. A file that is there but
// cannot be read (its permissions, a folder in its place, over `cap`) fails,
// logged with its name and why: the cache then starts without it.
[[nodiscard]] Result<std::optional<std::string>> readCacheFile(const fs::path& file, std::size_t cap = stateFileCap);

}  // namespace telvane

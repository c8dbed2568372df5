#pragma once

#include <filesystem>
#include <string_view>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// Finds, builds and creates the state folder: "Telvane" in the user's data
// folder ($XDG_DATA_HOME, by default ~/.local/share).
namespace TelvaneSupport {

inline constexpr std::string_view folderName = "Telvane";

// `folder` with "Telvane" appended.
fs::path folder(const fs::path& in);
// folder(in), created with any missing parents; an existing folder is no error.
[[nodiscard]] Result<fs::path> createFolder(const fs::path& in);
// Looks up the data folder (creating it), then creates "Telvane" in it and
// clears it of stale temporary files.
[[nodiscard]] Result<fs::path> directory();
// The state folder's path; creates nothing.
[[nodiscard]] Result<fs::path> directoryPath();
// A file in the state folder; creates nothing.
[[nodiscard]] Result<fs::path> url(std::string_view fileName);
// The state folder as the rest of the system uses it; never fails. When the
// lookup or the creation fails, ~/.local/share/Telvane (not created here).
fs::path resolvedDirectory();

// A temporary file younger than this may belong to a save still running
// (another instance's); older ones were left by saves killed part-way.
inline constexpr double staleTemporaryAge = 60;
// Removes the temporary files of killed saves from the folder: regular
// files named as the atomic writes name them for a state file
// (".<name>.json.tmp-XXXXXX", a set-aside copy's too), last modified at
// least staleTemporaryAge before `now`. Nothing else is touched.
void removeStaleTemporaryFiles(const fs::path& folder, Date now);

// The user's data folder: $XDG_DATA_HOME when absolute, else ~/.local/share.
[[nodiscard]] Result<fs::path> dataHome(bool create);
// The home folder: $HOME, else the password database.
[[nodiscard]] Result<fs::path> homeFolder();
// The user's cache folder: $XDG_CACHE_HOME when absolute, else ~/.cache, else
// the temporary folder; creates nothing.
fs::path cacheHome();

// The web views' storage, kept out of the state folder (which may be synced
// between machines): cookies and site storage in "Telvane-web" in the data
// folder, the HTTP cache in "Telvane/web" in the cache folder. Create nothing.
fs::path webDataFolder();
fs::path webCacheFolder();

}  // namespace TelvaneSupport

}  // namespace telvane

#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// The files behind a saved copy's playback: the local player page in the
// hidden staging folder of the downloads folder, a hard link there to the
// saved file (so the page needs read access to the staging folder only),
// and the script that tells the page what to play. The web view's side
// (scripts, the load with its read access) is the application's.
namespace LocalPlaybackStaging {

namespace fs = std::filesystem;

// What a web view loads for a saved copy.
struct Plan {
    fs::path page;        // the local player page to load
    fs::path readAccess;  // the folder the page may read: the staging folder, or the whole downloads folder
    fs::path playing;     // the file the page plays: the staged link, or the saved file itself
    std::string configScript;
    bool operator==(const Plan&) const = default;
};

// Why a saved copy is not played.
enum class Refusal {
    pageNotWritten,  // no page text, or the staging folder cannot take the page
    outsideFolder,   // the path, its links and ".." resolved, is no file inside the downloads folder
};

// "<downloads>/.telvane-play".
fs::path stagingFolder(const fs::path& downloadsFolder);

// Writes the page and stages the link: what the web view loads, playing the
// link when there is one and the saved file itself otherwise, every path
// with the downloads folder's links resolved. A path that leads outside the
// downloads folder (a link, a linked folder, "..") is refused, and so is one
// naming anything but a file; a path naming nothing yet is played as it
// stands when it lies inside.
[[nodiscard]] std::expected<Plan, Refusal> stage(std::string_view path, std::string_view videoId,
                                                 const fs::path& downloadsFolder, std::string_view pageText);

// Writes the page into the staging folder unless it already holds exactly
// this text, then removes an older copy left in the downloads folder itself.
// A link planted at the staging folder or the page is replaced, never
// written through. False when the text is empty or the page cannot be written.
bool writeLocalPlayerPage(const fs::path& downloadsFolder, std::string_view pageText);

// The hard link in the staging folder that plays `path`; nothing when the
// file is missing or lies outside the downloads folder (its links
// resolved), the folder is shared by the file-sync tool without the staging
// folder ignored, or the link cannot be made (the page then reads the
// downloads folder). Reuses a link that already is one to this file.
[[nodiscard]] std::optional<fs::path> stageSavedCopyLink(const fs::path& path, std::string_view videoId,
                                                         const fs::path& downloadsFolder);

// Whether the first folder from the downloads folder up that holds a
// Syncthing marker (".stfolder") has a ".stignore" that does not mention
// the staging folder; false when no folder up to the root has a marker.
bool stagingFolderUnignoredBySync(const fs::path& downloadsFolder);

// The id's ASCII letters, digits, "_" and "-", at most 64; "video" when none.
std::string stagedFileStem(std::string_view videoId);

// Removes every entry but the page whose file has no other name left (its
// saved copy was deleted). Failures are ignored.
void pruneStagedLinks(const fs::path& folder);

// "<device>:<inode>" of the entry itself (a symbolic link is not followed);
// nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> fileIdentity(const fs::path& path);

// "window.__telLocal = {…};" naming the video, the file URL to play and the title.
std::string localPlayerConfigScript(const fs::path& playing, std::string_view videoId, std::string_view title);

// "file://" and the path percent-encoded.
std::string fileURL(const fs::path& path);

}  // namespace LocalPlaybackStaging

}  // namespace telvane

/*
 * Prepares the files a web view needs to play a saved copy. stage writes the player page into the
 * staging folder, resolves the requested path inside the canonical downloads folder, and asks
 * stageSavedCopyLink for a hard link so that the page's read access can shrink to the staging
 * folder. When no link is made, the plan grants the whole downloads folder and plays the saved
 * file itself. Staging a link prunes links whose saved copy is gone, reuses one already on the
 * same inode, and is skipped when a Syncthing share would sync the staging folder.
 */
#include "TelvaneCore/Player/LocalPlaybackStaging.h"

#include <sys/stat.h>

#include <system_error>

#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::LocalPlaybackStaging {

namespace {

// Caps the staged file's stem; kept characters past the 64th are dropped.
constexpr std::size_t stemLimit = 64;
constexpr std::string_view syncMarker = ".stfolder";
constexpr std::string_view syncIgnores = ".stignore";

// symlink_status does not follow links, so a link leading nowhere still counts as an entry.
bool entryExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

fs::path stagingFolder(const fs::path& downloadsFolder) {
    return downloadsFolder / PlayerPageLoader::stagingFolderName;
}

std::expected<Plan, Refusal> stage(std::string_view path, std::string_view videoId, const fs::path& downloadsFolder,
                                   std::string_view pageText) {
    // The page is written before the path is judged, so it stays in place even when the path is
    // refused.
    if (!writeLocalPlayerPage(downloadsFolder, pageText)) return std::unexpected(Refusal::pageNotWritten);
    // The page and the grant name the folder as the engine finds it, links resolved.
    std::error_code ec;
    const fs::path base = fs::canonical(downloadsFolder, ec);
    // A downloads folder that cannot be resolved, for example because it is missing, is reported
    // as pageNotWritten.
    if (ec) return std::unexpected(Refusal::pageNotWritten);
    const auto saved = resolvedInside(fs::path(path), base);
    // A name that is there must be a file; one that is not (a link leading
    // nowhere counts as there) is played as it stands, and fails in the page.
    const bool named = entryExists(fs::path(path));
    if (!saved || (named && !fs::is_regular_file(*saved, ec))) return std::unexpected(Refusal::outsideFolder);
    // Only a name that exists gets a link attempt; a missing one plays the resolved path under the
    // whole-folder grant.
    const auto link = named ? stageSavedCopyLink(*saved, videoId, base) : std::nullopt;
    Plan plan;
    plan.page = stagingFolder(base) / PlayerPageScript::localPlayerPageName;
    // The read access must cover what is played: the staging folder covers only the link, so
    // playing the saved file needs the downloads folder.
    plan.readAccess = link ? stagingFolder(base) : base;
    plan.playing = link.value_or(*saved);
    // The title comes from the path as given, not as resolved, so a link's own name supplies it.
    plan.configScript = localPlayerConfigScript(plan.playing, videoId, LocalCopies::title(path));
    return plan;
}

bool writeLocalPlayerPage(const fs::path& downloadsFolder, std::string_view pageText) {
    // Empty text is refused before the disk is touched, so it can never replace a written page.
    if (pageText.empty()) return false;
    const fs::path folder = stagingFolder(downloadsFolder);
    const fs::path page = folder / PlayerPageScript::localPlayerPageName;
    std::error_code ec;
    // A link planted at the staging folder's or the page's name would have
    // the page written, and copies linked, wherever it leads: it goes, and
    // the folder or the page is made in its place.
    if (fs::is_symlink(folder, ec)) fs::remove(folder, ec);
    if (fs::is_symlink(page, ec)) {
        fs::remove(page, ec);
    } else if (const auto held = readFileBytes(page); held && *held == pageText) {
        return true;
    }
    const auto failed = [&] {
        TelLog::store().error("local player page could not be written into {}", privateValue(downloadsFolder.string()));
        return false;
    };
    if (!createFolder(folder)) return failed();
    if (!writeFileAtomically(page, pageText)) return failed();
    // The older page is removed only after the new one is written; its absence is the usual case,
    // so the error is ignored.
    fs::remove(downloadsFolder / PlayerPageScript::localPlayerPageName, ec);
    return true;
}

std::optional<fs::path> stageSavedCopyLink(const fs::path& path, std::string_view videoId,
                                           const fs::path& downloadsFolder) {
    // The link goes to the file itself, not to a symbolic link naming it,
    // and only to a file inside the downloads folder.
    std::error_code ec;
    const auto inside = resolvedInside(path, downloadsFolder);
    if (!inside || !fs::is_regular_file(*inside, ec)) return std::nullopt;
    const fs::path& saved = *inside;
    if (stagingFolderUnignoredBySync(downloadsFolder)) {
        TelLog::store().notice(
            "downloads folder is inside a Syncthing folder whose .stignore does not list {}; playing on the folder "
            "grant instead of a hard link",
            PlayerPageLoader::stagingFolderName);
        return std::nullopt;
    }
    const fs::path folder = stagingFolder(downloadsFolder);
    std::string name = stagedFileStem(videoId);
    // The extension is added only when it is more than the dot: id "abc" and "Song [abc].m4a" give
    // "abc.m4a", while a name ending in "." gives "abc".
    if (const auto ext = path.extension().string(); ext.size() > 1) name += ext;
    const fs::path link = folder / name;
    // Pruning first drops links whose saved copy was deleted, so the staging folder does not keep
    // those files alive.
    pruneStagedLinks(folder);
    const auto linked = fileIdentity(link);
    // A matching device and inode means the entry at the link's name is already a hard link to
    // this file; anything else at that name is removed and the link is made anew.
    if (linked && linked == fileIdentity(saved)) return link;
    fs::remove(link, ec);
    if (createFolder(folder)) {
        fs::create_hard_link(saved, link, ec);
        // A failed folder or link creation falls through to the log and the folder grant.
        if (!ec) return link;
    }
    TelLog::store().error("saved copy could not be staged for playback; falling back to the folder grant");
    return std::nullopt;
}

bool stagingFolderUnignoredBySync(const fs::path& downloadsFolder) {
    fs::path folder = downloadsFolder.lexically_normal();
    // A trailing slash leaves an empty filename ("/a/b/"), so the walk steps to "/a/b" and starts
    // at the folder itself.
    if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
    while (true) {
        if (entryExists(folder / syncMarker)) {
            const auto ignores = readFileBytes(folder / syncIgnores);
            const std::string text = ignores ? *ignores : std::string();
            // A plain substring test: any mention of the staging folder name in ".stignore" counts
            // as ignoring it, and a missing ".stignore" reads as empty, so the folder counts as
            // unignored.
            return text.find(PlayerPageLoader::stagingFolderName) == std::string::npos;
        }
        const fs::path parent = folder.parent_path();
        // The walk ends at the root, whose parent is itself, or at the top of a relative path,
        // whose parent is empty.
        if (parent.empty() || parent == folder) return false;
        folder = parent;
    }
}

std::string stagedFileStem(std::string_view videoId) {
    std::string stem;
    for (const char c : videoId) {
        if (stem.size() == stemLimit) break;
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        // For example, "a.b/c" keeps "abc".
        if (kept) stem += c;
    }
    // An id with no kept character, such as an empty one, names the file "video".
    return stem.empty() ? std::string("video") : stem;
}

void pruneStagedLinks(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == PlayerPageScript::localPlayerPageName) continue;
        struct stat info {};
        // lstat judges a symbolic link by itself; a link count of 1 means the file has no other
        // name left. Folders and entries that cannot be read are left alone.
        if (::lstat(it->path().c_str(), &info) != 0 || S_ISDIR(info.st_mode) || info.st_nlink != 1) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

std::optional<std::string> fileIdentity(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    // Device and inode together identify a file across file systems, and the string form lets two
    // identities be compared as optionals.
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string localPlayerConfigScript(const fs::path& playing, std::string_view videoId, std::string_view title) {
    const Json config{{"videoId", std::string(videoId)}, {"src", fileURL(playing)}, {"title", std::string(title)}};
    // The values go in through JSON serialisation, not spliced in as raw text.
    return "window.__telLocal = " + dumpCompact(config) + ";";
}

std::string fileURL(const fs::path& path) { return "file://" + percentEncodedPath(path.string()); }

}  // namespace telvane::LocalPlaybackStaging

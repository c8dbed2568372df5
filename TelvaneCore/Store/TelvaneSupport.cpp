/*
 * Finds the state folder and the user's data and cache folders from the environment, falling back
 * to the password database, and creates folders on request. dataHome gives the base; directory
 * creates it and "Telvane" inside it, then clears stale temporary files, while directoryPath and
 * url build the same path without touching the disk. resolvedDirectory turns any failure into a
 * fixed fallback path, and the web folders hang off the data and cache folders.
 */
#include "TelvaneCore/Store/TelvaneSupport.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "TelvaneCore/Store/JSONStateStore.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

fs::path TelvaneSupport::folder(const fs::path& in) { return in / folderName; }

Result<fs::path> TelvaneSupport::createFolder(const fs::path& in) {
    fs::path target = folder(in);
    if (auto made = telvane::createFolder(target); !made) return std::unexpected(made.error());
    return target;
}

Result<fs::path> TelvaneSupport::homeFolder() {
    // An unset, empty or relative HOME falls through to the password entry, whose folder must be
    // absolute too.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return fs::path(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
        return fs::path(pw->pw_dir);
    }
    return failure("no home folder");
}

Result<fs::path> TelvaneSupport::dataHome(bool create) {
    fs::path base;
    // The base-directory rules ignore a relative value.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        auto home = homeFolder();
        // The home lookup's failure is passed on unchanged.
        if (!home) return home;
        base = *home / ".local" / "share";
    }
    if (create) {
        if (auto made = telvane::createFolder(base); !made) return std::unexpected(made.error());
    }
    return base;
}

fs::path TelvaneSupport::cacheHome() {
    // Never fails: with no usable home it ends at the temporary folder, or "/tmp" when even that
    // lookup errors.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') return fs::path(xdg);
    if (auto home = homeFolder()) return *home / ".cache";
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : temporary;
}

fs::path TelvaneSupport::webDataFolder() {
    auto base = dataHome(false);
    // With no data folder at all, the web data goes under the cache folder instead.
    return (base ? *base : cacheHome()) / "Telvane-web";
}

fs::path TelvaneSupport::webCacheFolder() { return cacheHome() / folderName / "web"; }

Result<fs::path> TelvaneSupport::directory() {
    auto base = dataHome(true);
    if (!base) return base;
    auto made = createFolder(*base);
    // The sweep runs only once the folder exists; what it fails to remove is left for a later
    // call.
    if (made) removeStaleTemporaryFiles(*made, Date::now());
    return made;
}

void TelvaneSupport::removeStaleTemporaryFiles(const fs::path& folder, Date now) {
    // A set-aside copy's temporary has this mark in the middle of its target name rather than
    // ending in ".json".
    const std::string copyMark = ".json" + std::string(corruptSuffix);
    std::error_code ec;
    // The first iteration error ends the sweep silently.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto target = atomicWriteTarget(name);
        // atomicWriteTarget yields the file an atomic write's temporary stands for; names that are
        // not such temporaries, or whose target is not a state file or its copy, are skipped.
        if (!target || !(target->ends_with(".json") || target->find(copyMark) != std::string_view::npos)) continue;
        std::error_code typeError;
        // is_regular_file follows links, so the symlink test keeps a link to a regular file from
        // being removed.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        const auto modified = modificationDate(it->path());
        // A file whose time cannot be read is kept; one modified 59 seconds before `now` stays,
        // one at 60 or more is removed.
        if (!modified || now - *modified < staleTemporaryAge) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            TelLog::store().notice("removed {}, left by a save that did not finish", name);
        }
    }
}

Result<fs::path> TelvaneSupport::directoryPath() {
    auto base = dataHome(false);
    if (!base) return base;
    return folder(*base);
}

Result<fs::path> TelvaneSupport::url(std::string_view fileName) {
    auto dir = directoryPath();
    if (!dir) return dir;
    return *dir / fileName;
}

fs::path TelvaneSupport::resolvedDirectory() {
    if (auto dir = directory()) return *dir;
    auto home = homeFolder();
    // With no home the fallback is "/.local/share/Telvane".
    const fs::path base = home ? *home : fs::path("/");
    return base / ".local" / "share" / folderName;
}

}  // namespace telvane

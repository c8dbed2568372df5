/*
 * Checks where TelvaneSupport puts the state folder and the web storage folders, taken from
 * XDG_DATA_HOME, XDG_CACHE_HOME and HOME. It also checks which calls create the folder and which
 * only compute paths, and the removal of stale temporary files when the folder is opened.
 * ScopedEnv sets a variable, or unsets it when given nullopt, for the rest of its scope.
 * resolvedDirectory creates the folder and returns it; directoryPath, url and
 * StateDirectory::lookedUpDefault only build paths.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::ScopedEnv;
using telvane::test::TempDir;

TEST(TelvaneSupport, CreatesTheStateFolderOnceAndReturnsIt) {
    TempDir home;
    // With an absolute XDG_DATA_HOME, the state folder is "Telvane" inside it.
    ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    const fs::path first = TelvaneSupport::resolvedDirectory();
    EXPECT_EQ(first, home / "data" / "Telvane");
    EXPECT_TRUE(fs::is_directory(first));
    // A second call returns the same folder, which now exists.
    EXPECT_EQ(TelvaneSupport::resolvedDirectory(), first);
}

TEST(TelvaneSupport, DefaultsToLocalShareUnderHome) {
    TempDir home;
    ScopedEnv h("HOME", home.path().string());
    // With XDG_DATA_HOME unset, the folder falls under HOME.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(TelvaneSupport::resolvedDirectory(), home.path() / ".local/share/Telvane");
    ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // ignored, as the base-directory rules say
    EXPECT_EQ(*TelvaneSupport::directoryPath(), home.path() / ".local/share/Telvane");
}

TEST(TelvaneSupport, FallsBackWithoutCreatingWhenAFileIsInTheWay) {
    TempDir home;
    ScopedEnv h("HOME", home.path().string());
    ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    test::writeFile(home / "data" / "Telvane", "not a folder");
    LogCapture capture;
    // data/Telvane is a file, so the call falls back to the default under HOME.
    const fs::path dir = TelvaneSupport::resolvedDirectory();
    EXPECT_EQ(dir, home.path() / ".local/share/Telvane");
    // The fallback is returned without being created, and nothing is logged.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(capture.records().empty());
}

TEST(TelvaneSupport, LookupsCreateNothing) {
    TempDir home;
    ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    EXPECT_EQ(*TelvaneSupport::directoryPath(), home / "data" / "Telvane");
    EXPECT_EQ(*TelvaneSupport::url("seen.json"), home / "data" / "Telvane" / "seen.json");
    // The path lookups do not even create the data folder, and neither does the state directory
    // lookup.
    EXPECT_FALSE(fs::exists(home / "data"));
    EXPECT_EQ(StateDirectory::lookedUpDefault().url, home / "data" / "Telvane");
    EXPECT_FALSE(fs::exists(home / "data"));
}

TEST(TelvaneSupport, WebStorageLiesOutsideTheStateFolder) {
    struct Case {
        std::optional<std::string> data, cache;
        fs::path webData, webCache;
    };
    // Each case gives XDG_DATA_HOME and XDG_CACHE_HOME, then the expected folders: web data goes
    // beside the state folder as Telvane-web, the web cache under Telvane/web in the cache base.
    const Case cases[] = {
        {"/d", "/c", "/d/Telvane-web", "/c/Telvane/web"},
        {std::nullopt, std::nullopt, "/home/someone/.local/share/Telvane-web", "/home/someone/.cache/Telvane/web"},
        // Relative values are ignored, as the base-directory rules say.
        {"rel/d", "rel/c", "/home/someone/.local/share/Telvane-web", "/home/someone/.cache/Telvane/web"},
    };
    // HOME is fixed, so the defaults are known paths.
    ScopedEnv home("HOME", "/home/someone");
    for (const auto& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.data);
        ScopedEnv cache("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(TelvaneSupport::webDataFolder(), c.webData) << c.data.value_or("unset");
        EXPECT_EQ(TelvaneSupport::webCacheFolder(), c.webCache) << c.cache.value_or("unset");
    }
}

TEST(StateDirectory, StoresNameTheirFilesInTheFolder) {
    // The folder is never made; each store only joins its file name to it.
    const StateDirectory dir{"/x/Telvane"};
    EXPECT_EQ(SnapshotStore(dir).fileURL, fs::path("/x/Telvane/snapshots.json"));
    EXPECT_EQ(StreamSetStore(dir).fileURL, fs::path("/x/Telvane/streamsets.json"));
    EXPECT_EQ(SeenStore(dir).fileURL, fs::path("/x/Telvane/seen.json"));
    EXPECT_EQ(HistoryStore(dir).fileURL, fs::path("/x/Telvane/history.json"));
}

// Saves killed part-way leave their temporary files; opening the state folder
// removes those, once stale, and nothing else.
TEST(TelvaneSupport, OpeningTheFolderRemovesStaleTemporaryFilesOnly) {
    TempDir home;
    ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    const fs::path state = home / "data" / "Telvane";
    // An hour old counts as stale.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        std::string name;
        bool removed;
    };
    // Each name is paired with whether opening the folder removes it. A removed name starts with a
    // dot and ends in .tmp- and six letters or digits, and the note beside each kept name gives
    // the one detail that spares it.
    const Case files[] = {
        {".channels.json.tmp-a1B2c3", true},
        {".seen.json.tmp-XXXXXX", true},
        {".groups.json.corrupt-20260101-000000.tmp-Ab12Cd", true},
        {"channels.json", false},
        {"channels.json.corrupt-20260101-000000", false},
        {"channels.json.tmp-a1B2c3", false},   // no leading dot
        {".channels.json.tmp-a1B2c", false},   // not six letters
        {".channels.json.tmp-a1_2c3", false},  // not letters or digits
        {".notes.txt.tmp-a1B2c3", false},      // not a state file's
        {".channels.json.tmp-", false},
    };
    for (const auto& f : files) {
        test::writeFile(state / f.name, "x");
        // Every one is backdated by an hour.
        fs::last_write_time(state / f.name, old);
    }
    // It matches the pattern but is new, so it is kept.
    test::writeFile(state / ".history.json.tmp-Zz9Zz9", "a save still running");  // modified just now
    fs::create_directories(state / ".episodes.json.tmp-Fold3r");
    // An old directory with a matching name is not removed.
    fs::last_write_time(state / ".episodes.json.tmp-Fold3r", old);
    test::writeFile(home / "elsewhere.json", "linked");
    fs::last_write_time(home / "elsewhere.json", old);
    // A matching symlink is kept, and the file it points to is left as it was.
    fs::create_symlink(home / "elsewhere.json", state / ".settings.json.tmp-L1nk3d");

    LogCapture capture;
    // The cleanup runs inside resolvedDirectory.
    EXPECT_EQ(TelvaneSupport::resolvedDirectory(), state);
    for (const auto& f : files) EXPECT_EQ(fs::exists(state / f.name), !f.removed) << f.name;
    EXPECT_TRUE(fs::exists(state / ".history.json.tmp-Zz9Zz9"));
    EXPECT_TRUE(fs::is_directory(state / ".episodes.json.tmp-Fold3r"));
    EXPECT_TRUE(fs::is_symlink(state / ".settings.json.tmp-L1nk3d"));
    EXPECT_EQ(test::readFile(home / "elsewhere.json"), "linked");
    // Each removal is logged with the file's name.
    EXPECT_TRUE(capture.contains("removed .channels.json.tmp-a1B2c3, left by a save that did not finish"));
}

#include <gtest/gtest.h>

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
    ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    const fs::path first = TelvaneSupport::resolvedDirectory();
    EXPECT_EQ(first, home / "data" / "Telvane");
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_EQ(TelvaneSupport::resolvedDirectory(), first);
}

TEST(TelvaneSupport, DefaultsToLocalShareUnderHome) {
    TempDir home;
    ScopedEnv h("HOME", home.path().string());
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
    const fs::path dir = TelvaneSupport::resolvedDirectory();
    EXPECT_EQ(dir, home.path() / ".local/share/Telvane");
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(capture.records().empty());
}

TEST(TelvaneSupport, LookupsCreateNothing) {
    TempDir home;
    ScopedEnv xdg("XDG_DATA_HOME", (home / "data").string());
    EXPECT_EQ(*TelvaneSupport::directoryPath(), home / "data" / "Telvane");
    EXPECT_EQ(*TelvaneSupport::url("seen.json"), home / "data" / "Telvane" / "seen.json");
    EXPECT_FALSE(fs::exists(home / "data"));
}

TEST(StateDirectory, StoresNameTheirFilesInTheFolder) {
    const StateDirectory dir{"/x/Telvane"};
    EXPECT_EQ(SnapshotStore(dir).fileURL, fs::path("/x/Telvane/snapshots.json"));
    EXPECT_EQ(StreamSetStore(dir).fileURL, fs::path("/x/Telvane/streamsets.json"));
    EXPECT_EQ(SeenStore(dir).fileURL, fs::path("/x/Telvane/seen.json"));
    EXPECT_EQ(HistoryStore(dir).fileURL, fs::path("/x/Telvane/history.json"));
}

#include <gtest/gtest.h>

#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {
const Date kNow = fromCivilUTC(2026, 1, 2, 3, 4, 5);
}

TEST(SettingsStore, MissingFile) {
    TempDir dir;
    const auto store = SettingsStore(StateDirectory{dir.path() / "state"});
    EXPECT_EQ(store.load(kNow), AppSettings::defaults());
    EXPECT_EQ(store.readSettings(kNow).kind, SettingsOnDisk::Kind::absent);
    ASSERT_TRUE(store.save(AppSettings::defaults()).has_value());
    const std::string saved = readFile(store.fileURL);
    EXPECT_NE(saved.find("\n  \"bannersEnabled\": true,\n"), std::string::npos);
    EXPECT_LT(saved.find("\"bannersEnabled\""), saved.find("\"chatView\""));  // sorted keys
    EXPECT_EQ(saved.find("ytDlpPath"), std::string::npos);
}

TEST(SettingsStore, BlankFileIsEmptyAndOverwritten) {
    TempDir dir;
    const auto store = SettingsStore(StateDirectory{dir.path()});
    writeFile(store.fileURL, " \n");
    EXPECT_EQ(store.readSettings(kNow).kind, SettingsOnDisk::Kind::empty);
    EXPECT_TRUE(store.save(AppSettings::defaults()).has_value());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SettingsStore, DamagedFileIsSetAsideBeforeItCanBeReplaced) {
    for (const char* damaged : {"[1,2]", "{\"toastsEnabled\":"}) {
        TempDir dir;
        const auto store = SettingsStore(StateDirectory{dir.path()});
        writeFile(store.fileURL, damaged);
        LogCapture capture;

        auto refused = store.save(AppSettings::defaults());
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().model,
                  TelvaneError::parse("settings.json is present but not readable as settings, and no "
                                      "copy of it has been taken; refusing to overwrite it"));
        EXPECT_EQ(readFile(store.fileURL), damaged);

        const SettingsOnDisk first = store.readSettings(kNow);
        EXPECT_EQ(first.kind, SettingsOnDisk::Kind::unreadable);
        ASSERT_TRUE(first.quarantine.has_value());
        EXPECT_EQ(first.quarantine->filename(), "settings.json.corrupt-20260102-030405");
        EXPECT_EQ(store.readSettings(kNow).quarantine, first.quarantine);
        EXPECT_EQ(store.load(kNow), AppSettings::defaults());
        EXPECT_EQ(readFile(store.fileURL), damaged);

        AppSettings mine = AppSettings::defaults();
        mine.showPlaybackStats = true;
        ASSERT_TRUE(store.save(mine).has_value());
        EXPECT_EQ(store.load(kNow), mine);
        EXPECT_EQ(readFile(*first.quarantine), damaged);
    }
}

TEST(SettingsStore, EmptyObjectLoadsDefaults) {
    TempDir dir;
    const auto store = SettingsStore(StateDirectory{dir.path()});
    writeFile(store.fileURL, "{}");
    const auto disk = store.readSettings(kNow);
    EXPECT_EQ(disk.kind, SettingsOnDisk::Kind::loaded);
    EXPECT_EQ(disk.settings, AppSettings::defaults());
}

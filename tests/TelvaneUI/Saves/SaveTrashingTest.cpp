#include "TelvaneUI/Saves/SaveTrashing.h"

#include <gtest/gtest.h>

#include "tests/TelvaneUI/Saves/PrivateTrash.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;

// The desktop's Trash, for real: the file and its record appear there, and
// the file comes back where it was, its folder made again.
TEST(SaveTrashing, MovesToTheDesktopTrashAndBack) {
    test::PrivateTrash trash;
    const fs::path saved = trash.home / "Downloads/Telvane/Chan/Talk [Kq4-Zt8_wRm].mp4";
    test::writeFile(saved, "the video");
    const SaveTrashing desktop = SaveTrashing::desktop();

    const auto moved = desktop.trash(saved.string());
    ASSERT_TRUE(moved.has_value()) << moved.error().description;
    ASSERT_TRUE(moved->has_value());
    const fs::path inTrash = **moved;
    EXPECT_EQ(inTrash.parent_path(), trash.files());
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(test::readFile(inTrash), "the video");
    const fs::path record = trash.info() / (inTrash.filename().string() + ".trashinfo");
    ASSERT_TRUE(fs::exists(record));
    EXPECT_NE(test::readFile(record).find("Path="), std::string::npos);

    fs::remove(saved.parent_path());  // the uploader folder went meanwhile
    const auto restored = desktop.restore(inTrash.string(), saved.string());
    ASSERT_TRUE(restored.has_value()) << restored.error().description;
    EXPECT_EQ(test::readFile(saved), "the video");
    EXPECT_FALSE(fs::exists(inTrash));
    EXPECT_FALSE(fs::exists(record));
}

// A file that took the name meanwhile is never replaced; the trashed one stays in the Trash.
TEST(SaveTrashing, RestoreNeverOverwrites) {
    test::PrivateTrash trash;
    const fs::path saved = trash.home / "Downloads/Telvane/Talk [Kq4-Zt8_wRm].mp4";
    test::writeFile(saved, "old");
    const SaveTrashing desktop = SaveTrashing::desktop();
    const auto moved = desktop.trash(saved.string());
    ASSERT_TRUE(moved.has_value() && moved->has_value());
    test::writeFile(saved, "new");
    EXPECT_FALSE(desktop.restore(**moved, saved.string()).has_value());
    EXPECT_EQ(test::readFile(saved), "new");
    EXPECT_EQ(test::readFile(**moved), "old");
}

TEST(SaveTrashing, AMissingFileIsAFailure) {
    test::PrivateTrash trash;
    const auto moved = SaveTrashing::desktop().trash((trash.home / "none.mp4").string());
    EXPECT_FALSE(moved.has_value());
}

// A Trash folder that cannot be made leaves the file where it was; it never
// lands in some other folder.
TEST(SaveTrashing, WithoutATrashTheFileStays) {
    test::PrivateTrash trash;
    const fs::path saved = trash.home / "Downloads/Telvane/Talk [Kq4-Zt8_wRm].mp4";
    test::writeFile(saved, "kept");
    test::writeFile(trash.home / ".local/share/Trash", "a file where the Trash folder would be");
    const auto moved = SaveTrashing::desktop().trash(saved.string());
    EXPECT_FALSE(moved.has_value());
    EXPECT_EQ(test::readFile(saved), "kept");
    EXPECT_FALSE(fs::exists(fs::current_path() / "files"));
}

}  // namespace
}  // namespace telvane

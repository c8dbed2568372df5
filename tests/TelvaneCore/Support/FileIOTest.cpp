/*
 * Checks FileIO's size-limited read, byte-by-byte file comparison and non-replacing copy against
 * real files in a temporary directory from TempDir.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Support/FileIO.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

TEST(FileIO, AReadStopsAtItsLimitWithoutReading) {
    TempDir dir;
    const fs::path file = dir / "state.json";
    writeFile(file, "0123456789");
    // A file exactly at the limit reads. One byte over fails with a message naming the file and
    // the limit. A missing file also fails.
    EXPECT_EQ(readFileBytes(file, 10).value(), "0123456789");
    const auto over = readFileBytes(file, 9);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().description, "state.json: larger than the 9 bytes it may hold");
    EXPECT_EQ(readFileBytes(dir / "missing.json", 9).has_value(), false);
}

TEST(FileIO, SameBytesComparesPieceByPiece) {
    TempDir dir;
    const std::string big(200000, 'x');  // several pieces
    std::string lastDiffers = big;
    lastDiffers.back() = 'y';
    writeFile(dir / "a", big);
    writeFile(dir / "same", big);
    writeFile(dir / "last", lastDiffers);
    writeFile(dir / "shorter", big.substr(1));
    fs::create_directory(dir / "folder");
    struct Case {
        const char* other;
        bool same;
    };
    // Only identical bytes compare true. The differing last byte shows that the final piece is
    // compared, the file one byte shorter that length matters, and a missing file or a directory
    // give false.
    for (const auto& [other, same] : {Case{"same", true}, Case{"last", false}, Case{"shorter", false},
                                      Case{"missing", false}, Case{"folder", false}}) {
        EXPECT_EQ(sameFileBytes(dir / "a", dir / other), same) << other;
    }
}

TEST(FileIO, CopyNeverReplacesAndKeepsThePermissions) {
    TempDir dir;
    const std::string big(300000, 'z');
    writeFile(dir / "from", big);
    // The given permissions are applied to the new file, so the copy ends up readable and writable
    // by its owner only.
    ASSERT_TRUE(copyFileAtomically(dir / "from", dir / "copy", fs::perms::owner_read | fs::perms::owner_write));
    EXPECT_EQ(readFile(dir / "copy"), big);
    EXPECT_EQ(fs::status(dir / "copy").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    writeFile(dir / "taken", "mine");
    // An existing destination is refused and keeps its contents.
    EXPECT_FALSE(copyFileAtomically(dir / "from", dir / "taken", fs::perms::owner_read).has_value());
    EXPECT_EQ(readFile(dir / "taken"), "mine");
    // A copy from a missing source fails and leaves no destination file behind.
    EXPECT_FALSE(copyFileAtomically(dir / "missing", dir / "other", fs::perms::owner_read).has_value());
    EXPECT_FALSE(fs::exists(dir / "other"));
}

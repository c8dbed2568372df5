/*
 * Checks SavesFolder::scan against real files that DownloadsFixture lays out in a temporary
 * folder. It also checks SaveSweep::due, which picks files to trash from scanned facts, seen
 * dates, the days setting and the ids of running saves. scan gives nullopt when the root cannot be
 * read as a folder, and an empty list for an empty folder. due joins the expired-row and
 * abandoned-leftover rules into one list.
 */
#include "TelvaneCore/Saves/SavesFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TelvaneCore/Saves/SaveSweep.h"
#include "TelvaneCore/Saves/SavedFiles.h"
#include "tests/TelvaneCore/Saves/DownloadsFixture.h"

namespace telvane {
namespace {

using test::DownloadsFixture;

// Keys the scan by path so the check does not depend on scan order. The map sorts by byte value,
// which puts "Live", "Older" and "Talk" before "clip".
std::map<std::string, FileFacts> byPath(const std::vector<FileFacts>& files) {
    std::map<std::string, FileFacts> out;
    for (const auto& file : files) out.emplace(file.path, file);
    return out;
}

TEST(SavesFolder, ScanFindsThePlainFilesAndPassesOverHiddenOnesAndLinks) {
    DownloadsFixture downloads;
    downloads.standard();
    const auto files = SavesFolder::scan(downloads.root.string());
    ASSERT_TRUE(files.has_value());
    const auto found = byPath(*files);
    std::vector<std::string> paths;
    for (const auto& [path, facts] : found) paths.push_back(path);
    // Leftovers (.part, .ytdl) and a non-video file are listed too: scan reports plain files
    // whatever their names.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         downloads.at("Chan/Live [Lv0-Zt8_wRm].mp4"),
                         downloads.at("Chan/Live [Lv0-Zt8_wRm].mp4.part"),
                         downloads.at("Chan/Older Talk [Kq4-Zt8_wRm].mp4"),
                         downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4"),
                         downloads.at("Chan/clip [Mk1-Zt8_wRm].mkv"),
                         downloads.at("Direct [Dr1-Zt8_wRm].mov"),
                         downloads.at("Other/Clip [Cl1-Zt8_wRm].f137.mp4.part"),
                         downloads.at("Other/Clip [Cl1-Zt8_wRm].f137.mp4.ytdl"),
                         downloads.at("Other/Song [Sg1-Zt8_wRm].M4A"),
                         downloads.at("notes.txt"),
                     }));
    const auto& talk = found.at(downloads.at("Chan/Talk [Kq4-Zt8_wRm].mp4"));
    // Size and modification time come from the disk, as the fixture wrote them.
    EXPECT_EQ(talk.sizeBytes, 1000);
    EXPECT_EQ(talk.modifiedAt, DownloadsFixture::base);
}

TEST(SavesFolder, AFolderThatCannotBeOpenedGivesNothing) {
    DownloadsFixture downloads;
    // A missing path and a regular file both give nullopt.
    EXPECT_FALSE(SavesFolder::scan((downloads.dir / "missing").string()).has_value());
    test::writeFile(downloads.dir / "a file", "x");
    EXPECT_FALSE(SavesFolder::scan((downloads.dir / "a file").string()).has_value());
    std::filesystem::create_directories(downloads.root);
    // An existing empty folder gives an empty list, not nullopt.
    EXPECT_EQ(SavesFolder::scan(downloads.root.string()), std::vector<FileFacts>{});
}

// Retention counts whole days from the seen date; leftovers go a day after
// their last write unless a running save owns them.
TEST(SaveSweep, TrashesWatchedSavesAtTheDayBoundaryAndOldLeftovers) {
    const Date now{800000000};
    const std::string root = "/home/u/Downloads/Telvane";
    const auto file = [&](const std::string& name, Date modified) {
        return FileFacts{root + "/Chan/" + name, 10, modified};
    };
    // Each file is 10 bytes in root/Chan, dated relative to now.
    const std::vector<FileFacts> files = {
        file("Seven days [Sv7-Zt8_wRm].mp4", now - 30 * 86400),
        file("A second short [Sh1-Zt8_wRm].mp4", now - 30 * 86400),
        file("Unwatched [Un1-Zt8_wRm].mp4", now - 30 * 86400),
        file("Old part [Pt1-Zt8_wRm].mp4.part", now - 86400),
        file("Fresh part [Pt2-Zt8_wRm].mp4.part", now - 86399),
        file("Running [Rn1-Zt8_wRm].f137.mp4", now - 5 * 86400),
        file("notes.txt", now - 90 * 86400),
    };
    // Sv7 was seen exactly 7 days ago and Sh1 one second later; Unwatched has no seen date.
    const std::map<std::string, Date> seen = {
        {"Sv7-Zt8_wRm", now - 7 * 86400},
        {"Sh1-Zt8_wRm", now - 7 * 86400 + 1},
    };
    struct Case {
        std::string name;
        long days;
        std::vector<SaveSweep::Due> due;
    };
    const SaveSweep::Due oldPart{root + "/Chan/Old part [Pt1-Zt8_wRm].mp4.part", SaveSweep::leftoverReason};
    // At 7 days, Sv7 expires on the boundary while Sh1 does not; at 8 days neither does, and 0
    // keeps watched saves. In each case, the old part written exactly a day ago goes, and the
    // fresh part one second younger stays. The Running f137 piece is kept because its id is
    // running, and notes.txt is not due. Expired files come before leftovers in the result.
    const std::vector<Case> cases = {
        {"seven days", 7, {{root + "/Chan/Seven days [Sv7-Zt8_wRm].mp4", SaveSweep::expiredReason}, oldPart}},
        {"eight days", 8, {oldPart}},
        {"kept for ever", 0, {oldPart}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveSweep::due(files, seen, root, now, c.days, {"Rn1-Zt8_wRm"}), c.due) << c.name;
    }
}

}  // namespace
}  // namespace telvane

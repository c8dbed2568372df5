/*
 * Checks the path rules that turn saved files into list rows, all as pure functions over strings,
 * FileFacts and Date values, so neither disk nor clock is involved. videoId, title, uploader and
 * leftoverVideoId each read one path. rows joins a scan's files with the date each video id was
 * seen, and watched, totalBytes, expired and abandonedLeftovers then filter or sum those rows or
 * files. sizeLabel turns a byte count into the text the list shows.
 */
#include "TelvaneCore/Saves/SavedFiles.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

using SavedFiles::Row;

TEST(SavedFileNames, ReadTheIdAndTitleBackOutOfAName) {
    struct Case {
        std::string path;
        std::optional<std::string> id;
        std::string title;
    };
    // An id is taken only from a bracket that ends the name just before the extension, holding 6
    // to 20 ASCII letters, digits, '-' or '_': "abc" and the 21-letter bracket fail, "abcdef" and
    // the 20-letter one pass, and "é" fails. The title is the rest of the stem with its whitespace
    // trimmed, so "\tTalk  " gives "Talk". With no id the whole stem stays the title. The
    // extension's case does not matter, and a dot inside the stem, as in "Mr. X", is kept.
    const std::vector<Case> cases = {
        {"/d/A/x [Qw3-rT_9Zk1].mp4", "Qw3-rT_9Zk1", "x"},
        {"/d/A/x [Qw3-rT_9Zk1].MP4", "Qw3-rT_9Zk1", "x"},
        {"/d/A/a [b] [Qw3-rT_9Zk1].mp4", "Qw3-rT_9Zk1", "a [b]"},
        {"/d/A/clip [Qw3-rT_9Zk1] extra.mp4", std::nullopt, "clip [Qw3-rT_9Zk1] extra"},
        {"/d/A/x [abc].mp4", std::nullopt, "x [abc]"},
        {"/d/A/x [abcdefghijklmnopqrstu].mp4", std::nullopt, "x [abcdefghijklmnopqrstu]"},
        {"/d/A/x [abc def].mp4", std::nullopt, "x [abc def]"},
        {"/d/A/x [abcdef].mp4", "abcdef", "x"},
        {"/d/A/x [abcdefghijklmnopqrst].m4a", "abcdefghijklmnopqrst", "x"},
        {"/d/A/x [Qw3-rT_9Zé1].mp4", std::nullopt, "x [Qw3-rT_9Zé1]"},
        {"/d/A/\tTalk  [Qw3-rT_9Zk1].mkv", "Qw3-rT_9Zk1", "Talk"},
        {"/d/notes.txt", std::nullopt, "notes"},
        {"/d/Mr. X [Qw3-rT_9Zk1].mp4", "Qw3-rT_9Zk1", "Mr. X"},
        {"[Qw3-rT_9Zk1].mp4", "Qw3-rT_9Zk1", ""},
    };
    for (const auto& c : cases) {
        // The path is streamed after each expectation so a failing case names itself.
        EXPECT_EQ(SavedFiles::videoId(c.path), c.id) << c.path;
        EXPECT_EQ(SavedFiles::title(c.path), c.title) << c.path;
    }
}

TEST(SavedFileNames, UploaderIsTheHoldingFolderBelowTheRoot) {
    // Each case is path, root and expected uploader. The folder holding the file gives the name
    // unless that folder is the root; the root still matches when written with "./" and a trailing
    // slash. A file outside the root gives "", and with an empty root the parent's name,
    // "Telvane", comes back.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"/home/u/Downloads/Telvane/Chan/x.mp4", "/home/u/Downloads/Telvane", "Chan"},
        {"/home/u/Downloads/Telvane/x.mp4", "/home/u/Downloads/Telvane", ""},
        {"/home/u/Downloads/Telvane/x.mp4", "/home/u/Downloads/./Telvane/", ""},
        {"/x.mp4", "/home/u", ""},
        {"/home/u/Downloads/Telvane/x.mp4", "", "Telvane"},
    };
    for (const auto& [path, root, uploader] : cases) EXPECT_EQ(SavedFiles::uploader(path, root), uploader) << path;
}

TEST(SavedFileNames, TellsLeftoversOfUnfinishedDownloads) {
    // Unfinished pieces are marked by ".part", ".ytdl" or ".temp", or by a format number such as
    // ".f137." before the extension, and each yields its bracketed id. None comes back for a
    // finished ".mp4" or ".m4a", for ".f." without digits, for ".f13a" with a letter, for a dot in
    // the title ("v1.2"), or for a ".part" file with no id bracket.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/d/Talk [Kq4-Zt8_wRm].mp4.part", "Kq4-Zt8_wRm"}, {"/d/Talk [Kq4-Zt8_wRm].mp4.ytdl", "Kq4-Zt8_wRm"},
        {"/d/Talk [Kq4-Zt8_wRm].f137.mp4", "Kq4-Zt8_wRm"}, {"/d/Talk [Kq4-Zt8_wRm].f251.webm.part", "Kq4-Zt8_wRm"},
        {"/d/Talk [Kq4-Zt8_wRm].temp.mp4", "Kq4-Zt8_wRm"}, {"/d/Talk [Kq4-Zt8_wRm].mp4.part.ytdl", "Kq4-Zt8_wRm"},
        {"/d/Talk [Kq4-Zt8_wRm].mp4", std::nullopt},       {"/d/Talk [Kq4-Zt8_wRm].m4a", std::nullopt},
        {"/d/Talk [Kq4-Zt8_wRm].f.mp4", std::nullopt},     {"/d/Talk [Kq4-Zt8_wRm].f13a.mp4", std::nullopt},
        {"/d/v1.2 talk [Kq4-Zt8_wRm].mp4", std::nullopt},  {"/d/Talk.mp4.part", std::nullopt},
    };
    for (const auto& [path, id] : cases) EXPECT_EQ(SavedFiles::leftoverVideoId(path), id) << path;
}

// A fixed instant in seconds, so each date below is an exact offset from it.
const Date savedFilesNow{700000000};
// Seconds in a day, used to put files exactly on, or one second short of, a day boundary.
constexpr double savedFilesDay = 86400;

TEST(SavedFileRows, RowsOfAScan) {
    const std::string root = "/home/u/Downloads/Telvane";
    // The ".part" and ".f137" files are leftovers and get no row, while "notes.txt" keeps a row
    // with no id.
    const std::vector<FileFacts> files = {
        {root + "/Chan/Talk [Kq4-Zt8_wRm].mp4", 5000, savedFilesNow - 100},
        {root + "/Chan/Talk [Kq4-Zt8_wRm].mp4.part", 10, savedFilesNow},
        {root + "/Chan/Talk [Kq4-Zt8_wRm].f137.mp4", 10, savedFilesNow},
        {root + "/notes.txt", 3, savedFilesNow - 100},
        {root + "/Other Channel/B [Bb22Cc33Dd4].m4a", 7, savedFilesNow - 5},
    };
    // Only "Kq4-Zt8_wRm" matches a file; the other seen id has no file and adds no row.
    const std::map<std::string, Date> seen = {{"Kq4-Zt8_wRm", savedFilesNow - 50}, {"Zz00Zz00Zz0", savedFilesNow}};
    const auto rows = SavedFiles::rows(files, seen, root);
    // Rows come newest savedAt first: the m4a at now - 5, then the two at now - 100. savedAt is
    // the file's modifiedAt, and watchedAt is the seen date of the row's video id.
    const std::vector<Row> expected = {
        {root + "/Other Channel/B [Bb22Cc33Dd4].m4a", "Bb22Cc33Dd4", "B", "Other Channel", 7, savedFilesNow - 5, std::nullopt},
        // Equal dates go by path.
        {root + "/Chan/Talk [Kq4-Zt8_wRm].mp4", "Kq4-Zt8_wRm", "Talk", "Chan", 5000, savedFilesNow - 100, savedFilesNow - 50},
        {root + "/notes.txt", std::nullopt, "notes", "", 3, savedFilesNow - 100, std::nullopt},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(SavedFiles::watched(rows), std::vector<Row>{expected[1]});
    // 5000 + 3 + 7: the leftovers' 20 bytes are not counted because they have no rows.
    EXPECT_EQ(SavedFiles::totalBytes(rows), 5010);
    // A row's id is its path, not its video id, so rows without a video id stay distinct.
    EXPECT_EQ(rows[0].id(), rows[0].path);
    EXPECT_TRUE(rows[1].isWatched());

    // Empty inputs give an empty list and a zero sum.
    EXPECT_TRUE(SavedFiles::rows({}, seen, root).empty());
    EXPECT_EQ(SavedFiles::totalBytes({}), 0);
    EXPECT_TRUE(SavedFiles::watched({}).empty());
}

TEST(SavedFileRows, ExpiredRowsAreWatchedOnesPastTheirDays) {
    const auto row = [](std::string path, std::optional<Date> watchedAt) {
        Row r;
        r.path = std::move(path);
        r.watchedAt = watchedAt;
        return r;
    };
    // "a" was seen exactly 7 days ago, "b" one second later, "c" never, and "d" 30 days ago.
    const std::vector<Row> rows = {row("a", savedFilesNow - 7 * savedFilesDay), row("b", savedFilesNow - 7 * savedFilesDay + 1), row("c", std::nullopt),
                                   row("d", savedFilesNow - 30 * savedFilesDay)};
    // The 7-day boundary is inclusive: "a" expires, while "b", one second short, stays. "c" is
    // unwatched and does not expire.
    EXPECT_EQ(SavedFiles::expired(rows, savedFilesNow, 7), (std::vector<Row>{rows[0], rows[3]}));
    // Zero days keeps watched saves, so nothing expires.
    EXPECT_TRUE(SavedFiles::expired(rows, savedFilesNow, 0).empty());
    // At 30 days only "d", exactly 30 days old, is due.
    EXPECT_EQ(SavedFiles::expired(rows, savedFilesNow, 30), std::vector<Row>{rows[3]});
}

TEST(SavedFileRows, AbandonedLeftoversAreOldAndOwnedByNoRunningSave) {
    // files[0] was last written exactly a day ago, files[1] one second later, files[2] 40 days
    // ago, and files[3] is a finished file.
    const std::vector<FileFacts> files = {
        {"/d/A [Kq4-Zt8_wRm].mp4.part", 1, savedFilesNow - savedFilesDay},
        {"/d/B [Bb22Cc33Dd4].f137.mp4", 1, savedFilesNow - savedFilesDay + 1},
        {"/d/C [Cc33Dd44Ee5].mp4.part", 1, savedFilesNow - 40 * savedFilesDay},
        {"/d/D [Dd44Ee55Ff6].mp4", 1, savedFilesNow - 40 * savedFilesDay},
    };
    // A leftover qualifies from exactly one day after its last write; the finished file does not.
    EXPECT_EQ(SavedFiles::abandonedLeftovers(files, savedFilesNow, {}), (std::vector<FileFacts>{files[0], files[2]}));
    // The id of a running save protects its leftover, so files[2] drops out while files[0] stays.
    EXPECT_EQ(SavedFiles::abandonedLeftovers(files, savedFilesNow, {"Cc33Dd44Ee5"}), std::vector<FileFacts>{files[0]});
}

TEST(SavedFileRows, SizeLabelsUseDecimalKilobytesToGigabytes) {
    // Sizes use powers of 1000. Below a megabyte, whole kilobytes are rounded to nearest (999499
    // gives 999 KB), yet a single byte still shows 1 KB. Megabytes and gigabytes get one decimal,
    // which is dropped when it is zero: 1260000 gives 1.3 MB and 1000000 gives 1 MB. Gigabytes are
    // the largest unit, so 5e12 bytes reads "5,000 GB", and negative counts read "0 KB".
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-5, "0 KB"},
        {0, "0 KB"},
        {1, "1 KB"},
        {1499, "1 KB"},
        {532000, "532 KB"},
        {999499, "999 KB"},
        {1000000, "1 MB"},
        {1260000, "1.3 MB"},
        {999940000, "999.9 MB"},
        {1234567890, "1.2 GB"},
        {5000000000000, "5,000 GB"},
    };
    for (const auto& [bytes, label] : cases) EXPECT_EQ(SavedFiles::sizeLabel(bytes), label) << bytes;
    EXPECT_EQ(SavedFiles::sizeLabel(-1), SavedFiles::sizeLabel(0));
}

}  // namespace
}  // namespace telvane

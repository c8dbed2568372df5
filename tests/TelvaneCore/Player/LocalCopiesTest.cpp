/*
 * Checks the rules for copies saved in a downloads folder: which paths may be revealed, how a
 * video id and a title are read from a file name, and how scanned paths and their modification
 * dates become an index with one copy per video id. It also checks which saves fall inside a
 * recent window and which folder below the root names the uploader. Most tests are tables that run
 * each case through one function and tag failures with the case's name or path.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TelvaneCore/Player/LocalCopies.h"
#include "TestSupport.h"

namespace telvane {
namespace {

TEST(LocalCopies, RevealableOnlyForExistingFilesInsideTheFolder) {
    test::TempDir root;
    const auto folder = root / "Downloads";
    test::writeFile(folder / "clip.mp4", "x");
    test::writeFile(folder / "sub" / "deep.mp4", "x");
    test::writeFile(root / "outside.mp4", "x");
    test::writeFile(root / "Downloads2" / "near.mp4", "x");
    // One link sits inside the folder and leads out of it, the other sits outside and leads into
    // the folder, so the cases can show that links are resolved in both directions.
    std::filesystem::create_symlink(root / "outside.mp4", folder / "link.mp4");
    std::filesystem::create_symlink(folder, root / "alias");

    const auto f = folder.string();
    struct Case {
        std::string name;
        std::string path;
        std::string folder;
        bool found;
    };
    // Paths are resolved before they are compared: the '..' step and the alias both land inside,
    // while 'Downloads2' shares the folder's text prefix yet is another folder. The folder itself
    // and a subfolder are refused, as only files count.
    const Case cases[] = {
        {"file inside", (folder / "clip.mp4").string(), f, true},
        {"deeper inside", (folder / "sub" / "deep.mp4").string(), f, true},
        {"dot steps resolved", (folder / "sub" / ".." / "clip.mp4").string(), f, true},
        {"through a linked folder", (root / "alias" / "clip.mp4").string(), f, true},
        {"folder given through a link", (folder / "clip.mp4").string(), (root / "alias").string(), true},
        {"the folder itself", f, f, false},
        {"a folder inside", (folder / "sub").string(), f, false},
        {"outside", (root / "outside.mp4").string(), f, false},
        {"a sibling sharing the prefix", (root / "Downloads2" / "near.mp4").string(), f, false},
        {"a link leading out", (folder / "link.mp4").string(), f, false},
        {"missing file", (folder / "gone.mp4").string(), f, false},
        {"missing folder", (folder / "clip.mp4").string(), (root / "none").string(), false},
        {"empty path", "", f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalCopies::revealable(c.path, c.folder).has_value(), c.found) << c.name;
    }
}

TEST(LocalCopies, VideoIdAndTitleOfPlayableFiles) {
    struct Case {
        std::string path;
        std::optional<std::string> id;
        std::string title;
    };
    // An id comes only from a bracket before a playable extension in any case; '.webm', no
    // extension, a bracket as short as '[abc]' or one holding é all give none, and the title then
    // keeps the bracket. Whitespace around the title is trimmed, so '  Plain\t' becomes 'Plain'.
    const Case cases[] = {
        {"/d/A talk [abcdef12345].mp4", "abcdef12345", "A talk"},
        {"/d/chan/Song [abc-_12345].M4A", "abc-_12345", "Song"},
        {"/d/Film [abcdef12345].MoV", "abcdef12345", "Film"},
        {"/d/Film [abcdef12345].webm", std::nullopt, "Film [abcdef12345]"},
        {"/d/Film [abcdef12345]", std::nullopt, "Film [abcdef12345]"},
        {"/d/Film [abc].mp4", std::nullopt, "Film [abc]"},
        {"/d/Film [abcdef1234\u00e9].mp4", std::nullopt, "Film [abcdef1234\u00e9]"},
        {"/d/  Plain\t.m4v", std::nullopt, "Plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalCopies::videoId(c.path), c.id) << c.path;
        EXPECT_EQ(LocalCopies::title(c.path), c.title) << c.path;
    }
}

// The index's choice among scanned paths: what counts as a copy, and which
// of two copies of one video wins.
TEST(LocalCopies, IndexKeepsOneFinishedPlayableCopyPerVideo) {
    const std::string a = "/d/A/x [Qw3-rT_9Zk1].mp4";
    const std::string b = "/d/B/y [Qw3-rT_9Zk1].mp4";
    const Date ten{36000};
    const Date eleven{39600};
    struct Case {
        std::string name;
        std::vector<std::string> paths;
        std::map<std::string, Date> dates;
        std::map<std::string, std::string> index;
    };
    // A '.part' file beside a copy marks it unfinished, and a '.part' alone is no copy. '.mkv'
    // isn't playable, and the id must be the bracket directly before the extension. Of two copies
    // of one id the later date wins; on equal dates, or when one has no date, the copy later in
    // the list wins.
    const std::vector<Case> cases = {
        {"a copy still being written", {a, a + ".part"}, {}, {}},
        {"the part file alone", {a + ".part"}, {}, {}},
        {"upper-case extension", {"/d/A/x [Qw3-rT_9Zk1].MP4"}, {}, {{"Qw3-rT_9Zk1", "/d/A/x [Qw3-rT_9Zk1].MP4"}}},
        {"unplayable extension", {"/d/A/x [Qw3-rT_9Zk1].mkv"}, {}, {}},
        {"no id", {"/d/A/notes.mp4", "/d/A/clip [Qw3-rT_9Zk1] extra.mp4"}, {}, {}},
        {"the newer wins, listed first", {b, a}, {{a, ten}, {b, eleven}}, {{"Qw3-rT_9Zk1", b}}},
        {"the newer wins, listed last", {a, b}, {{a, ten}, {b, eleven}}, {{"Qw3-rT_9Zk1", b}}},
        {"equal dates: the later in the list", {b, a}, {{a, ten}, {b, ten}}, {{"Qw3-rT_9Zk1", a}}},
        {"one without a date: the later in the list", {b, a}, {{b, eleven}}, {{"Qw3-rT_9Zk1", a}}},
        {"two videos",
         {a, "/d/A/z [Zz9-rT_9Zk1].m4v"},
         {},
         {{"Qw3-rT_9Zk1", a}, {"Zz9-rT_9Zk1", "/d/A/z [Zz9-rT_9Zk1].m4v"}}},
    };
    for (const auto& c : cases) {
        const auto copies = LocalCopies::index(c.paths, c.dates, "/d");
        EXPECT_EQ(copies.byVideoId, c.index) << c.name;
        EXPECT_EQ(copies.modifiedAt, c.dates) << c.name;  // every date kept, chosen or not
        EXPECT_EQ(copies.root, "/d") << c.name;
        // isEmpty follows the chosen index, not the input: the '.part' and '.mkv' cases were given
        // paths yet count as empty.
        EXPECT_EQ(copies.isEmpty(), c.index.empty()) << c.name;
    }
    const auto two = LocalCopies::index({a, "/d/A/z [Zz9-rT_9Zk1].m4v"}, {}, "/d");
    EXPECT_EQ(two.videoIds(), (std::set<std::string>{"Qw3-rT_9Zk1", "Zz9-rT_9Zk1"}));
    EXPECT_EQ(two.path("Qw3-rT_9Zk1"), a);
    EXPECT_FALSE(two.has("Missing0001"));
}

// Saves of the last day: the cut-off itself is out, `now` is in, the future out.
TEST(LocalCopies, RecentSavesWithinTheWindowNewestFirst) {
    const Date now{800000000};
    const std::string root = "/home/u/Downloads/Telvane";
    const auto path = [&](const std::string& name) { return root + "/" + name; };
    const std::vector<std::string> paths = {
        path("Chan/At cutoff [Ct0-rT_9Zk1].mp4"), path("Chan/Just inside [Ji0-rT_9Zk1].mp4"),
        path("Chan/Now b [Nb0-rT_9Zk1].mp4"),     path("Now a [Na0-rT_9Zk1].mp4"),
        path("Chan/Future [Fu0-rT_9Zk1].mp4"),    path("Chan/Undated [Ud0-rT_9Zk1].mp4"),
    };
    // Dates fall at the cutoff, one second inside it, twice at now and one second ahead, and the
    // last path has none. With a window of 86400 only the second to fourth are expected: the
    // cutoff is left out, now is kept, and the future and undated saves drop.
    const std::map<std::string, Date> dates = {
        {paths[0], now - 86400}, {paths[1], now - 86399}, {paths[2], now}, {paths[3], now}, {paths[4], now + 1},
    };
    const auto saves = LocalCopies::index(paths, dates, root).recentSaves(86400, now);
    // Each save holds id, path, date, title and uploader. The two saves at now are tied, and Na0
    // is expected before Nb0 though its path was listed later; 'Now a' sits directly under the
    // root, so its uploader is empty.
    EXPECT_EQ(saves, (std::vector<LocalCopies::Save>{
                         {"Na0-rT_9Zk1", paths[3], now, "Now a", ""},
                         {"Nb0-rT_9Zk1", paths[2], now, "Now b", "Chan"},
                         {"Ji0-rT_9Zk1", paths[1], now - 86399, "Just inside", "Chan"},
                     }));
}

TEST(LocalCopies, UploaderIsTheFolderBelowTheRoot) {
    // The uploader is the first folder below the root. A trailing slash on the root changes
    // nothing, a file directly in the root or outside it gets an empty uploader, and an empty root
    // yields 'V', the file's own parent.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"/Users/u/Movies/V/Chan/x.mp4", "/Users/u/Movies/V", "Chan"},
        {"/Users/u/Movies/V/x.mp4", "/Users/u/Movies/V", ""},
        {"/Users/u/Movies/V/x.mp4", "/Users/u/Movies/V/", ""},
        {"/x.mp4", "/Users/u/Movies/V", ""},
        {"/Users/u/Movies/V/x.mp4", "", "V"},
    };
    for (const auto& [path, root, uploader] : cases) EXPECT_EQ(LocalCopies::uploader(path, root), uploader) << path;
}

// Showing a file selects it when it lies inside the folder, else the folder;
// nothing without a folder.
TEST(LocalCopies, RevealTargetNeverLeavesTheFolder) {
    test::TempDir root;
    // Built on the canonical temporary path, so the expected targets still compare equal to the
    // resolved paths revealTarget returns when the temporary folder is reached through a link.
    const auto folder = std::filesystem::canonical(root.path()) / "Downloads";
    test::writeFile(folder / "clip.mp4", "x");
    test::writeFile(folder / "Chan" / "deep.mp4", "x");
    test::writeFile(root / "outside.mp4", "x");
    const auto f = folder.string();
    // Anything that isn't an existing file inside the folder falls back to the folder itself: the
    // folder, a subfolder, a file outside, a '..' step leading out, a missing file and an empty
    // path. Only a missing folder gives nullopt.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::filesystem::path>>> cases = {
        {(folder / "clip.mp4").string(), f, folder / "clip.mp4"},
        {(folder / "Chan" / "deep.mp4").string(), f, folder / "Chan" / "deep.mp4"},
        {f, f, folder},
        {(folder / "Chan").string(), f, folder},
        {(root / "outside.mp4").string(), f, folder},
        {(folder / ".." / "outside.mp4").string(), f, folder},
        {(folder / "gone.mp4").string(), f, folder},
        {"", f, folder},
        {(folder / "clip.mp4").string(), (root / "none").string(), std::nullopt},
    };
    for (const auto& [path, in, target] : cases) EXPECT_EQ(LocalCopies::revealTarget(path, in), target) << path;
}

}  // namespace
}  // namespace telvane

/*
 * Tests how a saved copy is prepared for playing in a local page. The page goes into a hidden
 * '.telvane-play' folder inside the downloads folder, and the saved file gets a hard link there
 * named after its video id; links whose saved file is gone are pruned. stage() combines these
 * steps into a plan naming the page, the file to play and the folder to grant read access to.
 * Several tests plant symbolic links to check that nothing is written or linked outside the
 * downloads folder, and the Downloads fixture supplies one saved file and the expected staging
 * paths.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TelvaneCore/Player/LocalPlaybackStaging.h"
#include "TestSupport.h"

using namespace telvane;

namespace stagingtest {

namespace fs = std::filesystem;
namespace S = LocalPlaybackStaging;

constexpr std::string_view page = "<html>local page</html>";

// Uses lstat, so it reports the inode of the path itself rather than of a link's target, and 0
// when the path is missing; equal inodes mean two names share one file.
std::uint64_t inode(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_ino;
}

// A downloads folder with one saved copy in it.
struct Downloads {
    test::TempDir root;
    fs::path folder = root / "Downloads";
    fs::path saved = folder / "A talk [abcdef12345].mp4";
    fs::path staging = folder / ".telvane-play";
    fs::path link = staging / "abcdef12345.mp4";
    Downloads() { test::writeFile(saved, "video bytes"); }
};

TEST(LocalPlaybackStaging, StemsAndTheConfigScript) {
    EXPECT_EQ(S::stagedFileStem("abcdef12345"), "abcdef12345");
    // The stem keeps only ASCII letters, digits, '_' and '-', dropping '/', '.', spaces and é;
    // when nothing is left it is 'video', and it is cut to 64 characters.
    EXPECT_EQ(S::stagedFileStem("ab/../c d\u00e9_-9"), "abcd_-9");
    EXPECT_EQ(S::stagedFileStem("\u00e9\u00e8/.."), "video");
    EXPECT_EQ(S::stagedFileStem(""), "video");
    EXPECT_EQ(S::stagedFileStem(std::string(100, 'x')), std::string(64, 'x'));

    // fileURL percent-encodes the space, '#', '[' and ']'. The config script assigns
    // window.__telLocal an object with src, title and videoId, in that order, with the title's
    // quotes escaped.
    EXPECT_EQ(S::fileURL("/d/A talk #1 [x].mp4"), "file:///d/A%20talk%20%231%20%5Bx%5D.mp4");
    EXPECT_EQ(S::localPlayerConfigScript("/d/a b.mp4", "abcdef12345", "Say \"hi\" </script>"),
              "window.__telLocal = {\"src\":\"file:///d/a%20b.mp4\",\"title\":\"Say \\\"hi\\\" </script>\","
              "\"videoId\":\"abcdef12345\"};");
}

TEST(LocalPlaybackStaging, PageIsWrittenOnlyWhenItsTextChanged) {
    Downloads d;
    const fs::path written = d.staging / ".telvane-player.html";
    const fs::path older = d.folder / ".telvane-player.html";
    test::writeFile(older, "old");
    // A fresh write puts the page into the staging folder and removes the older copy lying
    // directly in the downloads folder.
    ASSERT_TRUE(S::writeLocalPlayerPage(d.folder, page));
    EXPECT_EQ(test::readFile(written), page);
    EXPECT_FALSE(fs::exists(older)) << "the older copy goes after a fresh write";

    // The same text again: nothing written, an older copy left alone.
    test::writeFile(older, "old");
    // The inode shows whether the file was replaced: unchanged text must leave the same file in
    // place, and since nothing is written the older copy isn't removed either.
    const auto before = inode(written);
    ASSERT_TRUE(S::writeLocalPlayerPage(d.folder, page));
    EXPECT_EQ(inode(written), before);
    EXPECT_TRUE(fs::exists(older));

    ASSERT_TRUE(S::writeLocalPlayerPage(d.folder, "<html>new</html>"));
    EXPECT_EQ(test::readFile(written), "<html>new</html>");

    EXPECT_FALSE(S::writeLocalPlayerPage(d.folder, "")) << "the resources are missing";
    test::writeFile(d.root / "plainfile", "x");
    EXPECT_FALSE(S::writeLocalPlayerPage(d.root / "plainfile", page)) << "no staging folder can be made there";
}

TEST(LocalPlaybackStaging, LinkPlantedAtThePageIsReplacedNotWrittenThrough) {
    Downloads d;
    const fs::path elsewhere = d.root / "notes.txt";
    test::writeFile(elsewhere, "mine");
    fs::create_directories(d.staging);
    // A symbolic link at the page's name leads to a file outside; the write must replace the link
    // itself, leaving that file's text as it was.
    fs::create_symlink(elsewhere, d.staging / ".telvane-player.html");
    ASSERT_TRUE(S::writeLocalPlayerPage(d.folder, page));
    EXPECT_EQ(test::readFile(elsewhere), "mine");
    EXPECT_FALSE(fs::is_symlink(d.staging / ".telvane-player.html"));
    EXPECT_EQ(test::readFile(d.staging / ".telvane-player.html"), page);

    // So is a link planted at the staging folder: nothing lands where it led.
    const fs::path other = d.root / "other";
    fs::create_directories(other);
    fs::remove_all(d.staging);
    // Now the staging folder itself is a link to another folder. Writing the page and staging a
    // copy must both swap it for a real folder, so 'other' stays empty.
    fs::create_directory_symlink(other, d.staging);
    ASSERT_TRUE(S::writeLocalPlayerPage(d.folder, page));
    EXPECT_FALSE(fs::is_symlink(d.staging));
    EXPECT_EQ(test::readFile(d.staging / ".telvane-player.html"), page);
    ASSERT_TRUE(S::stageSavedCopyLink(d.saved, "abcdef12345", d.folder));
    EXPECT_TRUE(fs::is_empty(other));
}

TEST(LocalPlaybackStaging, HardLinkIsMadeReusedAndRenewed) {
    Downloads d;
    // A saved file that doesn't exist gives no link.
    EXPECT_FALSE(S::stageSavedCopyLink(d.folder / "gone [abcdef12345].mp4", "abcdef12345", d.folder));

    const auto link = S::stageSavedCopyLink(d.saved, "abcdef12345", d.folder);
    ASSERT_EQ(link, d.link);
    EXPECT_EQ(inode(d.link), inode(d.saved));
    // The hard link and the saved file are one file, so their identities match.
    EXPECT_EQ(S::fileIdentity(d.link), S::fileIdentity(d.saved));

    // Staged again: the same link, nothing made anew.
    const auto linkedAt = fs::last_write_time(d.staging);
    EXPECT_EQ(S::stageSavedCopyLink(d.saved, "abcdef12345", d.folder), d.link);
    EXPECT_EQ(fs::last_write_time(d.staging), linkedAt);

    // The saved file recreated under its name: the link follows the new file.
    fs::remove(d.saved);
    test::writeFile(d.saved, "downloaded again");
    ASSERT_EQ(S::stageSavedCopyLink(d.saved, "abcdef12345", d.folder), d.link);
    EXPECT_EQ(inode(d.link), inode(d.saved));
    EXPECT_EQ(test::readFile(d.link), "downloaded again");

    // Without an extension the link has the bare stem.
    const fs::path bare = d.folder / "notes";
    test::writeFile(bare, "x");
    EXPECT_EQ(S::stageSavedCopyLink(bare, "zyxwvu98765", d.folder), d.staging / "zyxwvu98765");
}

TEST(LocalPlaybackStaging, LinksLeadingToTheSavedFileAndTheFolder) {
    Downloads d;
    // The saved name is a symbolic link: the hard link goes to the file itself.
    const fs::path real = d.folder / "elsewhere" / "real.mp4";
    test::writeFile(real, "real bytes");
    const fs::path alias = d.folder / "Alias [zyxwvu98765].mp4";
    fs::create_symlink(real, alias);
    // The saved name resolves to a file inside the downloads folder, so the hard link goes to that
    // file rather than to the symbolic link.
    const auto link = S::stageSavedCopyLink(alias, "zyxwvu98765", d.folder);
    ASSERT_TRUE(link);
    EXPECT_FALSE(fs::is_symlink(*link));
    EXPECT_EQ(inode(*link), inode(real));

    // A link to a file outside the downloads folder is never linked in.
    const fs::path outside = d.root / "elsewhere" / "private.mp4";
    test::writeFile(outside, "private bytes");
    const fs::path leak = d.folder / "Leak [leakleak123].mp4";
    fs::create_symlink(outside, leak);
    // Refused because the resolved file lies outside; its link count of 1 confirms that no hard
    // link was made to it anywhere.
    EXPECT_FALSE(S::stageSavedCopyLink(leak, "leakleak123", d.folder));
    EXPECT_FALSE(fs::exists(d.staging / "leakleak123.mp4"));
    EXPECT_EQ(fs::hard_link_count(outside), 1u);

    // A link planted at the link's name is replaced by the hard link.
    fs::remove(d.link);
    fs::create_symlink(d.saved, d.link);
    ASSERT_EQ(S::stageSavedCopyLink(d.saved, "abcdef12345", d.folder), d.link);
    EXPECT_FALSE(fs::is_symlink(d.link));
    EXPECT_EQ(inode(d.link), inode(d.saved));

    // The downloads folder reached through a symbolic link stages the same.
    const fs::path through = d.root / "via";
    fs::create_directory_symlink(d.folder, through);
    // Staged through the aliased folder, the result is named under the alias, while the link on
    // disk is still the same file as the saved copy.
    EXPECT_EQ(S::stageSavedCopyLink(through / d.saved.filename(), "abcdef12345", through),
              through / ".telvane-play" / "abcdef12345.mp4");
    EXPECT_EQ(inode(d.link), inode(d.saved));
}

TEST(LocalPlaybackStaging, PruningDropsLinksWhoseSavedCopyIsGone) {
    Downloads d;
    const fs::path other = d.folder / "Other [zyxwvu98765].mp4";
    test::writeFile(other, "other");
    ASSERT_TRUE(S::writeLocalPlayerPage(d.folder, page));
    ASSERT_TRUE(S::stageSavedCopyLink(other, "zyxwvu98765", d.folder));
    // A plain folder inside the staging folder, which pruning must leave in place.
    fs::create_directories(d.staging / "kept-folder");
    fs::remove(other);
    // Staging another copy prunes along the way: the link whose saved file is gone drops, while
    // the current link, the page and the subfolder stay.
    ASSERT_TRUE(S::stageSavedCopyLink(d.saved, "abcdef12345", d.folder));
    EXPECT_FALSE(fs::exists(d.staging / "zyxwvu98765.mp4"));
    EXPECT_TRUE(fs::exists(d.link));
    EXPECT_TRUE(fs::exists(d.staging / ".telvane-player.html")) << "the page is never pruned";
    EXPECT_TRUE(fs::exists(d.staging / "kept-folder"));
    S::pruneStagedLinks(d.root / "missing");  // nothing to list: nothing happens
}

TEST(LocalPlaybackStaging, SyncedFolderAllowsTheLinkOnlyWhenTheStagingIsIgnored) {
    struct Case {
        const char* name;
        const char* markerAt;  // relative to the temporary root; "" for none
        const char* ignores;   // nullptr: no .stignore
        bool unignored;
    };
    // Each case places a sync marker folder in the downloads folder, above it or nowhere. With a
    // marker the staging folder counts as unignored unless the ignore file beside the marker has a
    // line containing '.telvane-play' anywhere in it.
    const Case cases[] = {
        {"no marker up to the root", "", nullptr, false},
        {"marker in the folder, no ignore file", "home/Downloads", nullptr, true},
        {"marker in the folder, staging not listed", "home/Downloads", "*.part\n", true},
        {"marker in the folder, staging listed", "home/Downloads", ".telvane-play\n", false},
        {"listed inside a longer line", "home/Downloads", "(?d)/**/.telvane-play/**\n", false},
        {"marker above the folder counts the same", "home", "*.tmp\n", true},
        {"marker above, staging listed", "home", "// .telvane-play\n", false},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        const fs::path folder = root / "home" / "Downloads";
        test::writeFile(folder / "Clip [abcdef12345].mp4", "x");
        if (*c.markerAt) {
            fs::create_directories(root / c.markerAt / ".stfolder");
            if (c.ignores) test::writeFile(root / c.markerAt / ".stignore", c.ignores);
        }
        EXPECT_EQ(S::stagingFolderUnignoredBySync(folder), c.unignored) << c.name;
        // A trailing slash on the folder path must give the same answer.
        EXPECT_EQ(S::stagingFolderUnignoredBySync(folder.string() + "/"), c.unignored) << c.name << " (slash)";

        const auto plan = S::stage((folder / "Clip [abcdef12345].mp4").string(), "abcdef12345", folder, page);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(plan->page, folder / ".telvane-play" / ".telvane-player.html") << c.name;
        // When the staging folder would be synced no hard link is used: the plan plays the saved
        // file itself and grants the whole downloads folder. Otherwise it plays the hard link and
        // grants only the staging folder.
        if (c.unignored) {
            EXPECT_EQ(plan->readAccess, folder) << c.name << ": the folder grant";
            EXPECT_EQ(plan->playing, folder / "Clip [abcdef12345].mp4") << c.name;
        } else {
            EXPECT_EQ(plan->readAccess, folder / ".telvane-play") << c.name;
            EXPECT_EQ(plan->playing, folder / ".telvane-play" / "abcdef12345.mp4") << c.name;
        }
        // The script's title 'Clip' is the file name without its bracket and extension.
        EXPECT_EQ(plan->configScript, S::localPlayerConfigScript(plan->playing, "abcdef12345", "Clip")) << c.name;
    }
}

// A path that leads outside the downloads folder is refused with nothing
// staged for it; one inside plays its file, the folder's links resolved.
TEST(LocalPlaybackStaging, OnlyAFileInsideTheFolderIsStaged) {
    Downloads d;
    const fs::path outside = d.root / "Private";
    test::writeFile(outside / "secret.mp4", "secret");
    test::writeFile(outside / "clips" / "Clip [zyxwvu98765].mp4", "clip");
    fs::create_symlink(outside / "secret.mp4", d.folder / "Alias [zyxwvu98765].mp4");
    fs::create_symlink(outside / "nothing.mp4", d.folder / "Dangling [zyxwvu98765].mp4");
    fs::create_directory_symlink(outside / "clips", d.folder / "Linked");
    fs::create_directories(d.folder / "Uploader" / "Sub");
    fs::create_directories(d.folder / "Folder [zyxwvu98765].mp4");
    struct Case {
        const char* name;
        fs::path path;
    };
    // Each path is resolved first: a link leading out or nowhere, a file in a linked folder that
    // leads out, '..' climbing out, the folder itself and a folder with a file-like name are all
    // refused as outsideFolder.
    const Case refused[] = {
        {"a link to a file outside", d.folder / "Alias [zyxwvu98765].mp4"},
        {"a link leading nowhere", d.folder / "Dangling [zyxwvu98765].mp4"},
        {"a file in a linked folder", d.folder / "Linked" / "Clip [zyxwvu98765].mp4"},
        {"climbing out with ..", d.folder / "Uploader" / ".." / ".." / "Private" / "secret.mp4"},
        {"climbing out to a name not there", d.folder / ".." / "Gone [zyxwvu98765].mp4"},
        {"the folder itself", d.folder},
        {"a folder inside", d.folder / "Folder [zyxwvu98765].mp4"},
    };
    for (const auto& c : refused) {
        const auto plan = S::stage(c.path.string(), "zyxwvu98765", d.folder, page);
        ASSERT_FALSE(plan) << c.name;
        EXPECT_EQ(plan.error(), S::Refusal::outsideFolder) << c.name;
        EXPECT_FALSE(fs::exists(d.staging / "zyxwvu98765.mp4")) << c.name;
    }
    // A link count of 1 on the outside file shows that none of the refusals linked it in.
    EXPECT_EQ(fs::hard_link_count(outside / "secret.mp4"), 1u);

    // ".." that stays inside, and the folder reached through a link.
    const fs::path through = d.root / "via";
    fs::create_directory_symlink(d.folder, through);
    // A '..' that stays inside and a folder given through a link both resolve, so every path in
    // the plan equals the canonical staging paths.
    for (const auto& path :
         {d.folder / "Uploader" / "Sub" / ".." / ".." / d.saved.filename(), through / d.saved.filename()}) {
        const auto plan = S::stage(path.string(), "abcdef12345", through, page);
        ASSERT_TRUE(plan) << path;
        EXPECT_EQ(plan->page, fs::canonical(d.staging) / ".telvane-player.html") << path;
        EXPECT_EQ(plan->readAccess, fs::canonical(d.staging)) << path;
        EXPECT_EQ(plan->playing, fs::canonical(d.link)) << path;
        EXPECT_EQ(inode(d.link), inode(d.saved)) << path;
    }
}

TEST(LocalPlaybackStaging, MissingCopyPlaysOnTheFolderGrantAndNoPageNoPlan) {
    Downloads d;
    const std::string gone = (d.folder / "Gone [zyxwvu98765].mp4").string();
    // A missing copy isn't refused: with nothing to link, the plan plays the given path itself
    // under the folder grant.
    const auto plan = S::stage(gone, "zyxwvu98765", d.folder, page);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->readAccess, d.folder);
    EXPECT_EQ(plan->playing, gone);
    // An empty page can't be written, so stage fails with pageNotWritten.
    const auto noPage = S::stage(d.saved.string(), "abcdef12345", d.folder, "");
    ASSERT_FALSE(noPage);
    EXPECT_EQ(noPage.error(), S::Refusal::pageNotWritten);
    EXPECT_FALSE(fs::exists(d.link)) << "nothing is staged when the page cannot be";
}

}  // namespace stagingtest

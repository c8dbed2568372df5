/*
 * Tests a player session that plays a saved copy of its video from disk instead of the site.
 * SavedCopyRig writes a fake file into a downloads folder inside a temp dir, and openSaved records
 * it as local playback before opening, so the session stages a page in a .telvane-play folder
 * beside the file and loads only that page. The tests check what that page may load and navigate
 * to, that another video goes back to the site, that an unusable staging folder ends in the
 * unavailable failure, and when leaving keeps the copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Player/LocalPlaybackStaging.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane::test {
namespace {

// A session over a fake view whose video has a saved copy in a downloads folder of the test's own.
struct SavedCopyRig : SessionRig {
    TempDir root;
    fs::path downloads = root / "Downloads";
    // The video id sits in brackets in the file name.
    fs::path file = downloads / "A saved stream [abcdefghijk].mp4";
    // Where the session is expected to stage its page for this file.
    fs::path stagedPage = downloads / ".telvane-play" / ".telvane-player.html";

    SavedCopyRig() {
        fs::create_directories(downloads);
        writeFile(file, "not really a video");
        shared.scripts = &programScripts();
    }
    void openSaved(const fs::path& folder) {
        // Local playback is set before open(), so the very first load already takes the local
        // path; folder is where staging is tried.
        session->state().setLocal(PipLocalPlayback{file.string(), folder.string()});
        open();
    }
    QUrl fileURL(const fs::path& path) const { return QUrl::fromLocalFile(toQString(path.string())); }
};

TEST(PipSessionLocal, ASavedCopyPlaysFromItsStagedPageAndNothingElseLoads) {
    SavedCopyRig rig;
    rig.openSaved(rig.downloads);
    EXPECT_TRUE(rig.session->isLocal());
    EXPECT_EQ(rig.page->loads(), QList<QUrl>{rig.fileURL(rig.stagedPage)}) << "no site page is asked for";
    EXPECT_TRUE(rig.page->cookies().empty());
    // Read access covers just the staging folder, not the whole downloads folder.
    EXPECT_EQ(rig.page->readAccessFolder(), toQString((rig.downloads / ".telvane-play").string()));
    EXPECT_EQ(rig.page->userScripts().size(), 3) << "boot, page and the copy's configuration";

    // The staged page may be navigated to; the saved file and the site's watch page are refused.
    EXPECT_TRUE(rig.page->navigate({rig.fileURL(rig.stagedPage), true, WebNavigationType::other}));
    EXPECT_FALSE(rig.page->navigate({rig.fileURL(rig.file), true, WebNavigationType::other}))
        << "the saved file itself never replaces the page";
    EXPECT_FALSE(rig.page->navigate(
        {QUrl(QStringLiteral("http://127.0.0.1:8123/watch?v=abcdefghijk")), true, WebNavigationType::other}));

    // The page of a saved copy speaks from a file address.
    EXPECT_TRUE(rig.post(Json("ready"), "file://"));
    EXPECT_TRUE(rig.session->bridge().pageReady);
}

TEST(PipSessionLocal, AnotherVideoPlaysFromTheSite) {
    SavedCopyRig rig;
    rig.openSaved(rig.downloads);
    rig.session->load("zyxwvutsrqp");
    EXPECT_FALSE(rig.session->isLocal());
    // Completes each pending cookie store until storeCookie reports none left, before checking
    // what was loaded.
    while (rig.page->storeCookie()) {
    }
    EXPECT_EQ(rig.page->loads().back(), QUrl(QStringLiteral("http://127.0.0.1:8123/watch?v=zyxwvutsrqp")));
    EXPECT_TRUE(rig.page->navigate(
        {QUrl(QStringLiteral("http://127.0.0.1:8123/watch?v=zyxwvutsrqp")), true, WebNavigationType::other}));
}

TEST(PipSessionLocal, ACopyThatCannotBeStagedShowsTheCardAndLoadsNothing) {
    SavedCopyRig rig;
    // A plain file where the folder should be, so staging a page inside it fails.
    const fs::path blocked = rig.root / "a file, not a folder";
    writeFile(blocked, "x");
    LogCapture log;
    rig.openSaved(blocked);
    EXPECT_TRUE(rig.page->loads().isEmpty());
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::unavailable);
    EXPECT_TRUE(log.contains("local playback could not stage its page in"));
    EXPECT_FALSE(log.contains(blocked.string())) << "the user's path stays out of the log";
}

TEST(PipSessionLocal, LeavingACopyKeepsItOnlyForItsOwnVideo) {
    struct Case {
        const char* name;
        const char* videoId;
        bool kept;
    };
    const Case cases[] = {
        {"the copy's own video", "abcdefghijk", true},
        {"another video", "zyxwvutsrqp", false},
    };
    for (const auto& c : cases) {
        SavedCopyRig rig;
        rig.openSaved(rig.downloads);
        // Local playback is kept when the id given is the copy's own, and dropped for any other.
        rig.session->clearLocalUnlessSaved(c.videoId);
        EXPECT_EQ(rig.session->isLocal(), c.kept) << c.name;
    }
}

}  // namespace
}  // namespace telvane::test

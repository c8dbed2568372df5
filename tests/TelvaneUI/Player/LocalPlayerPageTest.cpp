/*
 * Tests opening a saved clip in the player. loadLocalPlayerPage stages a page and a link to the
 * clip in a hidden folder inside the downloads folder, installs the boot, page and config scripts,
 * and grants the view read access to that folder. A fake view checks the scripts, the load and the
 * grant, and the real engine checks playing, seeking and being refused a file outside the folder.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Player/LocalPlaybackStaging.h"
#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneUI/Player/LocalPlayerPage.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"

namespace telvane::test {

namespace {

// Matches the bracketed id in the saved clip's file name.
constexpr std::string_view savedId = "abcdef12345";

// A downloads folder of the test's own holding one saved clip.
struct SavedClip {
    // The members are initialised in declaration order, so each path below is built from the one
    // above. The staging folder sits inside the downloads folder.
    TempDir root;
    fs::path downloads = root / "Downloads";
    fs::path file = downloads / "Saved clip [abcdef12345].mp4";
    fs::path staging = downloads / ".telvane-play";

    SavedClip() {
        fs::create_directories(downloads);
        fs::copy_file(fixture("clips/clip-h264-720p-20s.mp4"), file);
    }
    // The clip's own path and the downloads folder it lives in.
    PipLocalPlayback playback() const { return {file.string(), downloads.string()}; }
};

// Runs a script in the page and waits for its answer.
WebScriptResult ask(WebView& view, const QString& script) {
    // Waits up to 10 s. With no answer by then, the result is of kind gone.
    return scriptAnswer(view, script, [](const std::function<bool()>& done) { return waitUntil(done, 10000); })
        .value_or(WebScriptResult{WebScriptResult::Kind::gone, {}, {}});
}

// Asks again each time the last answer came, until the page answers true.
bool waitForPage(WebView& view, const QString& condition, int deadlineMs = 20000) {
    // The flags are shared pointers because a script's answer can arrive after waitUntil has
    // returned. Only one script is in flight at a time, and once true, holds stops any further
    // asking.
    auto asking = std::make_shared<bool>(false);
    auto holds = std::make_shared<bool>(false);
    return waitUntil(
        [&] {
            if (!*asking && !*holds) {
                *asking = true;
                view.runScript(condition, [asking, holds](const WebScriptResult& r) {
                    *asking = false;
                    *holds = r.kind == WebScriptResult::Kind::value && r.value == Json(true);
                });
            }
            return *holds;
        },
        deadlineMs);
}

}  // namespace

// A user script left from a site load is cleared. Exactly three scripts follow, in this order:
// boot at document start with the waived script set, the page script at document end, and the
// config naming the staged file, the id and the title. Load 7 is recorded as current.
TEST(LocalPlayerPage, StagesTheScriptsAndGrantsTheStagingFolderOnly) {
    SavedClip clip;
    FakeWebView view;
    view.addUserScript({QStringLiteral("left from the site"), WebScriptTime::documentStart});
    PlayerPageLoads loads;
    ASSERT_TRUE(loadLocalPlayerPage(clip.playback(), std::string(savedId), view, loads, 7, programScripts()));
    EXPECT_EQ(loads.current(7), 1) << "a site load still waiting for its cookies is dropped";

    const auto scripts = view.userScripts();
    ASSERT_EQ(scripts.size(), 3);
    const auto waived = PlayerPageLoader::bootArguments(PlayerPageLoader::ScriptSet::waived, true, {});
    EXPECT_EQ(
        scripts[0],
        (WebUserScript{toQString(programScripts().playerPageBootScript(waived.codecs, waived.patterns, waived.locked)),
                       WebScriptTime::documentStart}));
    EXPECT_EQ(scripts[1], (WebUserScript{toQString(programScripts().playerPageScript()), WebScriptTime::documentEnd}));
    EXPECT_EQ(scripts[2], (WebUserScript{toQString(LocalPlaybackStaging::localPlayerConfigScript(
                                             clip.staging / "abcdef12345.mp4", savedId, "Saved clip")),
                                         WebScriptTime::documentStart}));
    ASSERT_EQ(view.loads().size(), 1);
    EXPECT_EQ(view.loads().back(), QUrl::fromLocalFile(toQString((clip.staging / ".telvane-player.html").string())));
    EXPECT_EQ(view.readAccessFolder(), toQString(clip.staging.string()));
}

// With a plain file where the downloads folder should be, staging fails. No load is started and no
// script is installed, so the view is left as it was.
TEST(LocalPlayerPage, NothingLoadsWhenThePageCannotBeWritten) {
    SavedClip clip;
    writeFile(clip.root / "not-a-folder", "x");
    FakeWebView view;
    PlayerPageLoads loads;
    const PipLocalPlayback playback{clip.file.string(), (clip.root / "not-a-folder").string()};
    EXPECT_FALSE(loadLocalPlayerPage(playback, std::string(savedId), view, loads, 1, programScripts()));
    EXPECT_TRUE(view.loads().isEmpty());
    EXPECT_TRUE(view.userScripts().isEmpty());
}

// The folder setting is read on each call, so changing it between calls changes the answer. With
// local copies not preferred, an ended stream gets no local playback.
TEST(LocalPlayerPage, ControllerStagesInTheFolderTheSettingNamesNow) {
    AppActivation activation{[](ActivationRole) {}};
    PlayerController player(activation, [] { return Date(800'000'000); });
    player.localCopies.byVideoId[std::string(savedId)] = "/media/chosen/Saved clip [abcdef12345].mp4";
    player.prefersLocalCopies = true;
    std::string setting = "/media/chosen";
    player.downloadsFolder = [&] { return setting; };
    LiveSnapshot ended;
    ended.videoId = std::string(savedId);
    ended.actualStart = Date(800'000'000 - 7200);
    ended.actualEnd = Date(800'000'000 - 3600);
    EXPECT_EQ(player.localPlayback(ended)->downloadsFolder, "/media/chosen");
    setting = "/home/me/Videos";
    EXPECT_EQ(player.localPlayback(ended)->downloadsFolder, "/home/me/Videos");
    player.prefersLocalCopies = false;
    EXPECT_FALSE(player.localPlayback(ended)) << "online, copies not preferred";
}

// A copy of the clip outside the staging folder serves as the file the page must not read. Media
// is allowed to play without a gesture so the clip starts on its own.
TEST(LocalPlayerPage, SavedClipPlaysFromTheStagedPageAndSeeks) {
    SavedClip clip;
    const fs::path outside = clip.root / "elsewhere" / "other.mp4";
    fs::create_directories(outside.parent_path());
    fs::copy_file(clip.file, outside);

    EngineWebView view;
    view.setMediaPlaysWithoutGesture(true);
    view.widget()->resize(480, 270);
    view.widget()->show();
    PlayerPageLoads loads;
    ASSERT_TRUE(loadLocalPlayerPage(clip.playback(), std::string(savedId), view, loads, 1, programScripts()));

    const QString video = QStringLiteral("document.getElementById('video')");
    ASSERT_TRUE(waitForPage(view, video + QStringLiteral(" !== null && ") + video +
                                      QStringLiteral(".currentTime > 0.5 && !") + video + QStringLiteral(".paused")))
        << "the saved clip plays";
    // It plays through the hard link in the staging folder.
    const auto src = ask(view, video + QStringLiteral(".currentSrc"));
    EXPECT_EQ(src.value, Json(LocalPlaybackStaging::fileURL(clip.staging / "abcdef12345.mp4")));
    EXPECT_EQ(ask(view, QStringLiteral("document.title")).value, Json("Saved clip"));

    // The trailing string literal is the script's value, confirming the seek was issued.
    ASSERT_EQ(ask(view, video + QStringLiteral(".currentTime = 12; 'seeking'")).value, Json("seeking"));
    // The seek counts as landed once it is no longer seeking, the time is between 12 and 16 s, and
    // readyState is at least 2, so the current frame's data is there.
    EXPECT_TRUE(waitForPage(view, QStringLiteral("(() => { const v = ") + video +
                                      QStringLiteral("; return !v.seeking && v.currentTime >= 12 && v.currentTime < "
                                                     "16 && v.readyState >= 2; })()")))
        << "the seek lands";

    // A file outside the granted folder cannot be read by the page.
    const QString probe = QStringLiteral(
                              "window.__probe = 'pending'; const p = document.createElement('video');"
                              "p.onerror = () => { window.__probe = 'refused'; };"
                              "p.onloadedmetadata = () => { window.__probe = 'read'; };"
                              "p.src = '%1'; 'started'")
                              .arg(toQString(LocalPlaybackStaging::fileURL(outside)));
    // The probe video reports refused through its error handler, or read once its metadata loads.
    ASSERT_EQ(ask(view, probe).value, Json("started"));
    EXPECT_TRUE(waitForPage(view, QStringLiteral("window.__probe === 'refused'")));
}

}  // namespace telvane::test

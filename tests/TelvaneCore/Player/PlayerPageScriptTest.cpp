/*
 * Tests for finding the resource bundle and for the Scripts object that reads player page scripts
 * from it. The Bundle fixture writes a bundle into a temporary folder in which each part file is
 * one line naming itself, so the joined script's order can be checked by its text. Tests then
 * remove or blank files to see what empties the joined script, what is logged and whether scripts
 * still count as available. The boot script's codec prelude, placeholder filling and the
 * missing-scripts alert text are also checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
namespace PPS = PlayerPageScript;
namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

namespace {

// A stand-in bundle: each player part is one line naming itself; the part
// "playerPageStats" already ends in a line break.
struct Bundle {
    TempDir dir;
    // The bundle folder sits under Resources in the temporary folder, and its own files go one
    // level further down, in its Resources folder.
    fs::path root() const { return dir.path() / "Resources" / std::string(PPS::bundleName); }
    void put(const std::string& file, const std::string& text) const { writeFile(root() / "Resources" / file, text); }
    Bundle() {
        // Giving the stats part its own line break shows the join adds a break only where a part
        // lacks one.
        for (const auto part : PPS::playerPageParts) {
            const std::string name(part);
            put(name + ".js", name == "playerPageStats" ? "stats();\n" : name + "();");
        }
        put("playerPageBoot.js", "boot();\n");
        // The placeholder appears twice to show that every occurrence is filled.
        put("liveChatBoot.js", "style('__TEL_CHAT_STYLE__'); again('__TEL_CHAT_STYLE__');");
        put("localPlayerControls.js", "controls();");
        put("localPlayerPage.html", "<script>__TEL_LOCAL_CONTROLS__</script>");
    }
    void remove(const std::string& file) const { fs::remove(root() / "Resources" / file); }
};

// Counts line breaks, which here is the number of joined parts.
std::size_t lines(const std::string& s) { return static_cast<std::size_t>(std::ranges::count(s, '\n')); }

}  // namespace

TEST(PlayerPageScript, FindsTheBundleBesideTheExecutable) {
    TempDir exe;
    // Nothing is found in an empty folder. Once both places exist, the bundle under Resources
    // beside the executable is preferred over the one directly beside it.
    EXPECT_EQ(PPS::findBundle(PPS::bundleCandidates(exe.path())), std::nullopt);
    fs::create_directories(exe.path() / std::string(PPS::bundleName));
    EXPECT_EQ(PPS::findBundle(PPS::bundleCandidates(exe.path())), exe.path() / std::string(PPS::bundleName));
    fs::create_directories(exe.path() / "Resources" / std::string(PPS::bundleName));
    EXPECT_EQ(PPS::findBundle(PPS::bundleCandidates(exe.path())),
              exe.path() / "Resources" / std::string(PPS::bundleName));
    // A file of that name is no bundle.
    TempDir other;
    writeFile(other.path() / std::string(PPS::bundleName), "x");
    EXPECT_EQ(PPS::findBundle(PPS::bundleCandidates(other.path())), std::nullopt);
    // An installed program in "bin" finds it in the data folder beside "bin".
    const fs::path installed = other.path() / "share" / "telvane" / std::string(PPS::bundleName);
    fs::create_directories(installed);
    // The candidates from a bin folder include share/telvane under bin's parent.
    EXPECT_EQ(PPS::findBundle(PPS::bundleCandidates(other.path() / "bin")), installed);
}

TEST(PlayerPageScript, JoinsThePartsInOrder) {
    Bundle b;
    PPS::Scripts scripts(b.root());
    const std::string& joined = scripts.playerPageScript();
    EXPECT_TRUE(joined.starts_with("playerPage();\nplayerPageVolume();\n"));
    // Each part here ends in exactly one line break, so the 13 counted below are 13 parts.
    EXPECT_NE(joined.find("playerPageWaiting();\nstats();\nplayerPageMenus();\n"), std::string::npos);
    EXPECT_TRUE(joined.ends_with("playerPageTakeover();\n"));
    EXPECT_EQ(lines(joined), 13U);
    EXPECT_TRUE(scripts.playerScriptsAvailable());
    // A resource URL is given only for a file that exists in the bundle.
    EXPECT_EQ(scripts.resourceURL("playerPage", "js"), b.root() / "Resources" / "playerPage.js");
    EXPECT_EQ(scripts.resourceURL("nothing", "js"), std::nullopt);
}

TEST(PlayerPageScript, OneMissingPartEmptiesTheScriptAndEveryMissingOneIsLogged) {
    Bundle b;
    // Removing one part empties the whole joined script. A blanked part still counts as present
    // and is not logged.
    b.remove("playerPageLike.js");
    b.put("playerPageAudio.js", "");
    LogCapture log;
    PPS::Scripts scripts(b.root());
    EXPECT_EQ(scripts.playerPageScript(), "");
    EXPECT_FALSE(scripts.playerScriptsAvailable());
    const auto lines = log.messages("catalog");
    EXPECT_EQ(
        std::ranges::count_if(lines, [](const std::string& l) { return l.starts_with("playerPageLike.js missing"); }),
        1);
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.starts_with("playerPageAudio.js"); }),
              0);
    EXPECT_TRUE(log.contains(
        "playerPageLike.js missing from the TelvaneCore resource bundle \u2014 the app was packaged without it"));
    // Loaded once: asking again logs nothing more.
    (void)scripts.playerPageScript();
    // The parts are read once, so a second request adds no log lines.
    EXPECT_EQ(log.messages("catalog").size(), lines.size());
}

TEST(PlayerPageScript, BootScriptPrelude) {
    Bundle b;
    PPS::Scripts scripts(b.root());
    // The prelude holds the reject list and the pattern list as JSON arrays, then the lock line
    // only when the flag is true, then the boot script.
    const std::string open = scripts.playerPageBootScript({}, {}, false);
    EXPECT_EQ(open,
              "window.__telCodecRejects = [];\n"
              "window.__telCodecRejectPatterns = [];\n"
              "boot();\n");
    const std::string locked = scripts.playerPageBootScript({"av01", "vp9"}, {R"(a\.b)"}, true);
    // The pattern a\.b is escaped once for JSON and once more in this literal, so the script reads
    // "a\\.b".
    EXPECT_EQ(locked,
              "window.__telCodecRejects = [\"av01\",\"vp9\"];\n"
              "window.__telCodecRejectPatterns = [\"a\\\\.b\"];\n"
              "window.__telCodecRejectsLocked = true;\n"
              "boot();\n");
    EXPECT_EQ(lines(scripts.playerPageBootScript({}, {}, true)), lines(open) + 1);
    // A list the writer cannot encode becomes "[]".
    EXPECT_TRUE(PPS::codecPrelude({"\xff"}, {}, false).starts_with("window.__telCodecRejects = [];\n"));
}

TEST(PlayerPageScript, LocalPageAndChatBoot) {
    {
        Bundle b;
        b.remove("localPlayerControls.js");
        LogCapture log;
        // The chat style's line breaks, both \n and \r\n, are removed before it fills the
        // placeholder.
        PPS::Scripts scripts(b.root(), "a{x:1}\nb{y:2}\r\n");
        // A missing controls file fills its placeholder with nothing, yet the scripts still count
        // as available.
        EXPECT_EQ(scripts.localPlayerPage(), "<script></script>");
        EXPECT_TRUE(scripts.playerScriptsAvailable());
        EXPECT_EQ(scripts.liveChatBootScript(), "style('a{x:1}b{y:2}'); again('a{x:1}b{y:2}');");
        EXPECT_TRUE(log.contains("localPlayerControls.js missing"));
    }
    {
        Bundle b;
        b.remove("localPlayerPage.html");
        PPS::Scripts scripts(b.root());
        // A missing local page gives an empty page and marks the scripts unavailable.
        EXPECT_EQ(scripts.localPlayerPage(), "");
        EXPECT_FALSE(scripts.playerScriptsAvailable());
    }
    {
        Bundle b;
        PPS::Scripts scripts(b.root());
        EXPECT_EQ(scripts.localPlayerPage(), "<script>controls();</script>");
    }
}

TEST(PlayerPageScript, NoBundleAtAll) {
    LogCapture log;
    // With no bundle, the boot script keeps its codec prelude but has no boot body, and the
    // missing boot file is logged.
    PPS::Scripts scripts(std::nullopt);
    EXPECT_FALSE(scripts.playerScriptsAvailable());
    EXPECT_EQ(scripts.playerPageBootScript({}, {}, false),
              "window.__telCodecRejects = [];\nwindow.__telCodecRejectPatterns = [];\n");
    EXPECT_TRUE(log.contains("playerPageBoot.js missing"));
    // filled replaces every occurrence of the marker, including one at the end.
    EXPECT_EQ(PPS::filled("a__X__b__X__", "__X__", "-"), "a-b-");
}

// The alert names the fix there is on Linux: the package, or a build that
// puts the bundle folder beside the program.
TEST(PlayerPageScript, MissingScriptsAlertNamesTheRealFix) {
    const std::string_view message = PPS::playerScriptsMissingMessage;
    EXPECT_TRUE(
        message.starts_with("This copy of the app has no Telvane_TelvaneCore.bundle, so every "
                            "picture-in-picture window will show YouTube's own chrome, with no volume, no "
                            "resume and no stats.\n\n"));
    EXPECT_TRUE(
        message.ends_with("Reinstall the Telvane package, or rebuild it, so that the folder "
                          "Telvane_TelvaneCore.bundle sits beside the Telvane program."));
    // The alert must not mention package-app.
    EXPECT_EQ(message.find("package-app"), std::string_view::npos);
}

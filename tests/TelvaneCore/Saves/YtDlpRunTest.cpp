// The real yt-dlp, run through the downloader against a loopback server: it
// never reaches further than 127.0.0.1.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "TelvaneCore/Saves/Downloader.h"
#include "TelvaneCore/Saves/ProcessDownloadRunner.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "tests/LoopbackSite.h"
#include "tests/TelvaneCore/Saves/ScriptedRunner.h"
#include "tests/TestSupport.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;

// The video id every run asks for; the loopback site sees it as the "v" query value.
const std::string ytDlpRunVideo = "Kq4-Zt8_wRm";

// Finds tools with the lookups the app uses, over the real PATH and HOME. An unset HOME becomes
// "/" and an unset PATH an empty one. ffmpeg goes through locateFfmpeg; any other name goes
// through locate with no override and no state folder.
std::optional<std::string> installed(std::string_view name) {
    const char* path = std::getenv("PATH");
    const char* home = std::getenv("HOME");
    if (name == "ffmpeg") return YtDlp::locateFfmpeg(home ? home : "/", YtDlp::isExecutableFile, path ? path : "");
    return YtDlp::locate(std::nullopt, home ? home : "/", std::nullopt, YtDlp::isExecutableFile,
                         YtDlp::isSafeExecutableFile, path ? path : "");
}

// Declares the tool's path under the given name and skips the test when none is found, so machines
// without yt-dlp still pass.
#define REQUIRE_YT_DLP(variable)                                                              \
    const auto variable = installed("yt-dlp");                                                \
    if (!variable)                                                                            \
        GTEST_SKIP() << "yt-dlp is not installed (apt install yt-dlp): the real tool's runs " \
                        "are not tested";

// Lists every regular file below a folder, recursively. A folder that does not exist gives an
// empty list instead of reaching the directory iterator.
std::vector<std::string> regularFiles(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) out.push_back(entry.path().string());
    }
    return out;
}

// One run's surroundings: a temporary home, the loopback site, the event log and the downloader.
// Routes are added on site.server() before begin().
struct YtDlpRunRig {
    test::TempDir home;  // the tool's HOME: its cache and any config stay here
    test::LoopbackSite site;
    test::EventLog log;
    std::unique_ptr<Downloader> downloader;
    // Declared after home, so home is built before this is initialised; the folder lies inside the
    // temporary home.
    fs::path folder = home / "Downloads/Telvane";

    void begin() {
        // Starts the site, then builds a downloader whose runner's environment holds only the
        // temporary home and the locale.
        site.start();
        SiteOrigins origins;
        // Points the watch address at the loopback site.
        origins.web = site.origin();
        downloader = std::make_unique<Downloader>(
            std::make_shared<ProcessDownloadRunner>(YtDlp::spawnEnvironment(home.path().string())), systemClock(),
            origins);
        // Every event also lands in the log, which the tests search and compare.
        downloader->observe([this](const DownloadEvent& e) { log(e); });
    }
};

TEST(YtDlpRun, TheInstalledToolTellsItsVersion) {
    REQUIRE_YT_DLP(tool);
    test::TempDir home;
    ProcessDownloadRunner runner(YtDlp::spawnEnvironment(home.path().string()));
    std::vector<std::string> lines;
    const std::vector<std::string> arguments(YtDlp::versionArguments.begin(), YtDlp::versionArguments.end());
    ASSERT_EQ(runner.run(*tool, arguments, [&](const std::string& l) { lines.push_back(l); }, {}), 0);
    // The version option prints exactly one line.
    ASSERT_EQ(lines.size(), 1u);
    const std::string& version = lines[0];
    ASSERT_GE(version.size(), 10u) << version;
    // A release version starts with a digit, has dots at offsets 4 and 7, and has at least 10
    // characters.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[0])) && version[4] == '.' && version[7] == '.')
        << version;
    EXPECT_TRUE(YtDlp::status(version, *tool, true, true).starts_with("yt-dlp " + version + " at " + *tool));
}

TEST(YtDlpRun, SavesAFileFromTheSite) {
    REQUIRE_YT_DLP(tool);
    const std::string clip = test::readFile(test::fixture("saves/clip.mp4"));
    std::optional<std::string> ffmpegFolder;
    if (auto ffmpeg = installed("ffmpeg")) ffmpegFolder = fs::path(*ffmpeg).parent_path().string();
    // Without ffmpeg and, where it is installed, with it (another format choice).
    std::vector<std::optional<std::string>> choices = {std::nullopt};
    if (ffmpegFolder) choices.push_back(ffmpegFolder);
    for (const auto& ffmpeg : choices) {
        // A fresh rig on each pass keeps the two runs' folders, logs and request lists apart.
        YtDlpRunRig rig;
        rig.site.server().Get(
            "/watch", [&](const httplib::Request&, httplib::Response& res) { res.set_content(clip, "video/mp4"); });
        rig.begin();
        ASSERT_TRUE(rig.downloader->start(ytDlpRunVideo, "Clip", *tool, std::nullopt, rig.folder.string(), std::nullopt, ffmpeg,
                                          std::nullopt));
        rig.downloader->waitUntilIdle();

        const auto state = rig.downloader->state(ytDlpRunVideo);
        ASSERT_EQ(state.kind, DownloadState::Kind::finished) << state.summary;
        ASSERT_TRUE(state.path);
        EXPECT_TRUE(state.path->starts_with(rig.folder.string() + "/")) << *state.path;
        EXPECT_EQ(test::readFile(*state.path), clip);
        // The saved file is the only one left, so no leftovers survive a finished save.
        EXPECT_EQ(regularFiles(rig.folder), std::vector<std::string>{*state.path});
        const auto states = rig.log.states();
        EXPECT_EQ(states.front(), DownloadState::running());
        EXPECT_EQ(states.back(), state);
        // The first request carries the video id as its query.
        EXPECT_EQ(rig.site.requests().at(0).query, "v=" + ytDlpRunVideo);
    }
}

// What the installed tool says its version is.
std::optional<std::string> versionOf(const std::string& tool, const fs::path& home) {
    // Gives the first line of the version output, or nullopt when the tool exits nonzero or prints
    // nothing.
    ProcessDownloadRunner runner(YtDlp::spawnEnvironment(home.string()));
    std::vector<std::string> lines;
    const std::vector<std::string> arguments(YtDlp::versionArguments.begin(), YtDlp::versionArguments.end());
    if (runner.run(tool, arguments, [&](const std::string& l) { lines.push_back(l); }, {}) != 0 || lines.empty())
        return std::nullopt;
    return lines.front();
}

// With a JavaScript runtime found, the installed tool (Debian 12's is
// 2023.03.04, which has no "--js-runtimes") still saves.
TEST(YtDlpRun, SavesWithAJavaScriptRuntimeFound) {
    REQUIRE_YT_DLP(tool);
    test::TempDir tools;
    const char* path = std::getenv("PATH");
    // Home "/nonexistent" keeps home tool folders out of the lookup, so only PATH can supply a
    // runtime.
    auto runtime = YtDlp::locateJsRuntime("/nonexistent", YtDlp::isExecutableFile, path ? path : "");
    if (!runtime) {
        // None installed: a stand-in is enough, the tool is only told where it is.
        test::writeFile(tools / "node", "#!/bin/sh\nexit 0\n");
        // Owner read, write and execute bits let isExecutableFile accept the script. The second
        // lookup searches only the temporary folder.
        fs::permissions(tools / "node", fs::perms::owner_all);
        runtime = YtDlp::locateJsRuntime("/nonexistent", YtDlp::isExecutableFile, tools.path().string());
    }
    ASSERT_TRUE(runtime);
    const std::string clip = test::readFile(test::fixture("saves/clip.mp4"));
    YtDlpRunRig rig;
    rig.site.server().Get("/watch",
                          [&](const httplib::Request&, httplib::Response& res) { res.set_content(clip, "video/mp4"); });
    rig.begin();
    // The tool's version goes to start with the runtime; YtDlp::arguments adds the runtime option
    // only for versions that take it.
    const auto version = versionOf(*tool, rig.home.path());
    ASSERT_TRUE(
        rig.downloader->start(ytDlpRunVideo, "Clip", *tool, version, rig.folder.string(), std::nullopt, std::nullopt, runtime));
    rig.downloader->waitUntilIdle();
    const auto state = rig.downloader->state(ytDlpRunVideo);
    // The version is printed on failure next to the tool's summary.
    ASSERT_EQ(state.kind, DownloadState::Kind::finished) << version.value_or("no version") << ": " << state.summary;
    ASSERT_TRUE(state.path);
    EXPECT_EQ(test::readFile(*state.path), clip);
}

TEST(YtDlpRun, ACancelledSaveLeavesNoHalfFile) {
    REQUIRE_YT_DLP(tool);
    YtDlpRunRig rig;
    // 400000 bytes of filler; the provider sends it 50000 at a time.
    const std::string body(400000, 'x');
    rig.site.server().Get("/watch", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(body.size(), "video/mp4",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // Offsets 0, 50000, 100000 and 150000 are below 200000, so
                                     // four chunks (exactly half) are sent before the handler
                                     // holds.
                                     if (offset < body.size() / 2) {
                                         sink.write(body.data() + offset, 50000);
                                         return true;
                                     }
                                     // Half sent: hold the rest back until the server stops.
                                     rig.site.pause(std::chrono::hours(1));
                                     return false;
                                 });
    });
    rig.begin();
    ASSERT_TRUE(rig.downloader->start(ytDlpRunVideo, "Clip", *tool, std::nullopt, rig.folder.string(), std::nullopt,
                                      std::nullopt, std::nullopt));
    // Some progress shows the unfinished file is on disk (an end would be told too).
    rig.log.waitUntil([&](const DownloadEvent& e) {
        return e.videoId == ytDlpRunVideo && (!e.state.isRunning() || (e.state.progress && *e.state.progress > 0));
    });
    {
        const auto state = rig.downloader->state(ytDlpRunVideo);
        // The run must still be going, or the cancel below would have nothing to stop.
        ASSERT_TRUE(state.isRunning()) << state.summary;
    }
    // The half file is on disk before the cancel.
    EXPECT_FALSE(regularFiles(rig.folder).empty());
    const auto before = rig.log.events();
    rig.downloader->cancelAll();
    // The state is idle right after cancelAll, before waitUntilIdle returns.
    EXPECT_EQ(rig.downloader->state(ytDlpRunVideo), DownloadState::idle());
    rig.downloader->waitUntilIdle();
    EXPECT_EQ(rig.downloader->state(ytDlpRunVideo), DownloadState::idle());
    // Cancelling tells no events: the log is as it was before.
    EXPECT_EQ(rig.log.events(), before);
    // No half file remains once the run has ended.
    EXPECT_EQ(regularFiles(rig.folder), std::vector<std::string>{});
    // Stopping the site ends the held response.
    rig.site.stop();
}

TEST(YtDlpRun, AFailedSaveReportsTheToolsLastWords) {
    REQUIRE_YT_DLP(tool);
    YtDlpRunRig rig;
    // The site answers 404, so the tool fails.
    rig.site.server().Get("/watch", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("gone", "text/plain");
    });
    rig.begin();
    ASSERT_TRUE(rig.downloader->start(ytDlpRunVideo, "Clip", *tool, std::nullopt, rig.folder.string(), std::nullopt,
                                      std::nullopt, std::nullopt));
    rig.downloader->waitUntilIdle();
    const auto state = rig.downloader->state(ytDlpRunVideo);
    ASSERT_EQ(state.kind, DownloadState::Kind::failed);
    // The summary is the tool's last error line, which carries the status code.
    EXPECT_TRUE(state.summary.starts_with("ERROR:")) << state.summary;
    EXPECT_NE(state.summary.find("404"), std::string::npos) << state.summary;
    // A failed save leaves no file behind.
    EXPECT_EQ(regularFiles(rig.folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace telvane

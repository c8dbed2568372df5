/*
 * Runs ProcessDownloadRunner against small shell scripts written into a temporary folder. It
 * checks how the runner starts a tool, splits its standard output and error into lines, reports
 * exit statuses and honours a stop token. run takes the executable, its arguments, a line callback
 * and a stop token, and returns the exit status. The last two tests put the runner under a real
 * Downloader and check the state it settles on and the unfinished files it removes.
 */
#include "TelvaneCore/Saves/ProcessDownloadRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <mutex>
#include <thread>

#include "TelvaneCore/Saves/Downloader.h"
#include "tests/TelvaneCore/Saves/ScriptedRunner.h"
#include "tests/TestSupport.h"

namespace telvane {
namespace {

namespace fs = std::filesystem;

// A stand-in for the tool: a shell script the test writes.
std::string standIn(const test::TempDir& dir, const std::string& name, const std::string& body) {
    // The script starts with a /bin/sh line and gets mode 0755, so the runner can start it
    // directly by its path.
    const fs::path path = dir / name;
    test::writeFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path.string();
}

// The mutex keeps a sink call and a get from touching the vector at once. get hands back a copy
// taken under the lock.
struct Lines {
    std::mutex mutex;
    std::vector<std::string> all;
    DownloadRunner::OnLine sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex);
            all.push_back(line);
        };
    }
    std::vector<std::string> get() {
        std::lock_guard lock(mutex);
        return all;
    }
};

// The script writes to both streams, ends one line with a carriage return, adds an empty line and
// finishes with padded text that has no newline. Exactly four lines come back, so the carriage
// return and the empty line are dropped and the last text arrives trimmed.
TEST(ProcessDownloadRunner, DeliversBothStreamsAndTheLastUnterminatedLine) {
    test::TempDir dir;
    const auto tool = standIn(dir, "yt-dlp",
                              "echo one\n"
                              "echo two >&2\n"
                              "sleep 0.1\n"
                              "printf 'three\\r\\n\\n'\n"
                              "printf '  last words  '\n"
                              "exit 3\n");
    ProcessDownloadRunner runner({{"HOME", dir.path().string()}, {"LC_ALL", "C.UTF-8"}});
    Lines lines;
    // The script's exit status 3 is returned unchanged.
    EXPECT_EQ(runner.run(tool, {}, lines.sink(), {}), 3);
    const auto got = lines.get();
    ASSERT_EQ(got.size(), 4u);
    // Each stream keeps its order; the two are interleaved as they arrive.
    EXPECT_LT(std::find(got.begin(), got.end(), "one"), std::find(got.begin(), got.end(), "three"));
    EXPECT_NE(std::find(got.begin(), got.end(), "two"), got.end());
    EXPECT_EQ(got.back(), "last words");
}

TEST(ProcessDownloadRunner, TheToolSeesOnlyItsOwnEnvironmentAndArguments) {
    test::TempDir dir;
    // env | sort prints the variables in sorted order, so HOME comes before LC_ALL. Each argument
    // is echoed on its own line, which shows that "a b" reaches the tool as one argument.
    const auto tool = standIn(dir, "yt-dlp", "env | sort\nfor a in \"$@\"; do echo \"arg:$a\"; done\n");
    ProcessDownloadRunner runner(YtDlp::spawnEnvironment(dir.path().string()));
    Lines lines;
    EXPECT_EQ(runner.run(tool, {"--newline", "a b"}, lines.sink(), {}), 0);
    std::vector<std::string> got = lines.get();
    // The shell adds PWD (and SHLVL, "_" in some shells) of its own.
    std::erase_if(got, [](const std::string& l) {
        return l.starts_with("PWD=") || l.starts_with("SHLVL=") || l.starts_with("_=");
    });
    // Once the shell's own variables are removed, spawnEnvironment for a folder yields exactly
    // HOME set to that folder and LC_ALL=C.UTF-8.
    EXPECT_EQ(got,
              (std::vector<std::string>{"HOME=" + dir.path().string(), "LC_ALL=C.UTF-8", "arg:--newline", "arg:a b"}));
}

TEST(ProcessDownloadRunner, AToolThatCannotStartSaysSoInOneLine) {
    test::TempDir dir;
    ProcessDownloadRunner runner(std::map<std::string, std::string>{});
    // A missing path and a directory both fail to start. Each gives status 127 and one ERROR line
    // naming the path.
    for (const std::string& tool : {(dir / "missing").string(), dir.path().string()}) {
        Lines lines;
        EXPECT_EQ(runner.run(tool, {"--version"}, lines.sink(), {}), 127) << tool;
        EXPECT_EQ(lines.get(), std::vector<std::string>{"ERROR: could not run " + tool});
    }
}

TEST(ProcessDownloadRunner, AStopRequestEndsTheTool) {
    test::TempDir dir;
    const auto tool = standIn(dir, "yt-dlp", "echo started\nsleep 60\necho never\n");
    ProcessDownloadRunner runner(std::map<std::string, std::string>{});
    std::stop_source stop;
    Lines lines;
    std::atomic<bool> started = false;
    // The canceller sleeps on the atomic until the first line arrives, then asks for a stop while
    // the script sits in sleep 60.
    std::thread canceller([&] {
        started.wait(false);
        stop.request_stop();
    });
    const int status = runner.run(
        tool, {},
        [&](const std::string& line) {
            lines.sink()(line);
            // Set only after the line is stored, so the started line is recorded before any stop
            // is requested.
            started = true;
            started.notify_one();
        },
        stop.get_token());
    canceller.join();
    // The runner reports the end as 128 plus the signal number, so this shows the tool was ended
    // by SIGTERM and the line after the sleep never came.
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(lines.get(), std::vector<std::string>{"started"});
    // After the end a stop request changes nothing.
    const auto quick = standIn(dir, "quick", "echo done\n");
    Lines after;
    std::stop_source late;
    EXPECT_EQ(runner.run(quick, {}, after.sink(), late.get_token()), 0);
    late.request_stop();
    EXPECT_EQ(after.get(), std::vector<std::string>{"done"});
}

// The downloader over a stand-in that talks as the tool does when it merges
// separate streams (which the real tool would fetch from the site).
TEST(ProcessDownloadRunner, DrivesTheDownloaderToTheMergedFile) {
    test::TempDir dir;
    const std::string out = (dir / "Saves").string();
    // The script first announces the .f137 stream as its destination, then the merge target. The
    // inner quotes are escaped so the Merger line carries the path in double quotes.
    const auto tool = standIn(dir, "yt-dlp",
                              "echo \"[youtube] Kq4-Zt8_wRm: Downloading webpage\"\n"
                              "echo \"[download] Destination: " +
                                  out +
                                  "/Chan/Talk [Kq4-Zt8_wRm].f137.mp4\"\n"
                                  "echo \"[download]  50.0% of 1.00MiB\"\n"
                                  "echo \"[download] 100% of 1.00MiB\"\n"
                                  "echo \"[Merger] Merging formats into \\\"" +
                                  out + "/Chan/Talk [Kq4-Zt8_wRm].mp4\\\"\"\n");
    test::EventLog log;
    // The clock is fixed at Date{0}, so no interval ever passes. 50% still goes out as the first
    // value and 100% as the end, and finished reports the Merger line's path.
    Downloader downloader(std::make_shared<ProcessDownloadRunner>(YtDlp::spawnEnvironment(dir.path().string())),
                          [] { return Date{0}; });
    downloader.observe([&](const DownloadEvent& e) { log(e); });
    ASSERT_TRUE(
        downloader.start("Kq4-Zt8_wRm", "Talk", tool, std::nullopt, out, std::nullopt, "/usr/bin", std::nullopt));
    downloader.waitUntilIdle();
    EXPECT_EQ(log.states(), (std::vector<DownloadState>{
                                DownloadState::running(), DownloadState::running(0.5), DownloadState::running(1.0),
                                DownloadState::finished(out + "/Chan/Talk [Kq4-Zt8_wRm].mp4")}));
}

// A failed save takes the unfinished files it announced with it, and only those.
TEST(ProcessDownloadRunner, AFailedSaveLeavesNoHalfFiles) {
    test::TempDir dir;
    const std::string out = (dir / "Saves").string();
    const std::string part = out + "/Chan/Talk [Kq4-Zt8_wRm].f137.mp4";
    // An unrelated saved file in the same folder must survive the cleanup.
    test::writeFile(out + "/Chan/Old [Bb22Cc33Dd4].mp4", "kept");
    test::writeFile(dir / "outside.mp4.part", "kept");
    // The script leaves .part and .ytdl files beside a destination inside out and announces a
    // second destination outside it. It then fails with an ERROR line on standard error, which
    // becomes the reason.
    const auto tool = standIn(dir, "yt-dlp",
                              "mkdir -p \"" + out +
                                  "/Chan\"\n"
                                  "printf x > \"" +
                                  part +
                                  ".part\"\n"
                                  "printf x > \"" +
                                  part +
                                  ".ytdl\"\n"
                                  "echo \"[download] Destination: " +
                                  part +
                                  "\"\n"
                                  "echo \"[download] Destination: " +
                                  (dir / "outside.mp4").string() +
                                  "\"\n"
                                  "echo \"ERROR: unable to download video data: HTTP Error 403: Forbidden\" >&2\n"
                                  "exit 1\n");
    Downloader downloader(std::make_shared<ProcessDownloadRunner>(YtDlp::spawnEnvironment(dir.path().string())),
                          [] { return Date{0}; });
    ASSERT_TRUE(
        downloader.start("Kq4-Zt8_wRm", "Talk", tool, std::nullopt, out, std::nullopt, std::nullopt, std::nullopt));
    downloader.waitUntilIdle();
    EXPECT_EQ(downloader.state("Kq4-Zt8_wRm"),
              DownloadState::failed("ERROR: unable to download video data: HTTP Error 403: Forbidden"));
    // Both leftovers of the announced destination are gone once the downloader is idle.
    EXPECT_FALSE(fs::exists(part + ".part"));
    EXPECT_FALSE(fs::exists(part + ".ytdl"));
    EXPECT_TRUE(fs::exists(out + "/Chan/Old [Bb22Cc33Dd4].mp4"));
    EXPECT_TRUE(fs::exists(dir / "outside.mp4.part"));  // not in the downloads folder: not ours to remove
}

}  // namespace
}  // namespace telvane

/*
 * Drives a Downloader through a scripted runner and a hand-set clock, and records every event it
 * publishes. It also checks the two helpers the downloader relies on: the progress throttle and
 * the line store that keeps tool output. Each test starts a save, feeds lines and exit statuses to
 * a numbered run, waits with waitUntilIdle, then compares the settled state and the event log.
 * Runs are numbered in start order, so run 0 is the first start.
 */
#include "TelvaneCore/Saves/Downloader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TelvaneCore/Saves/DownloadProgressRate.h"
#include "TelvaneCore/Saves/LineSink.h"
#include "tests/TelvaneCore/Saves/ScriptedRunner.h"

namespace telvane {
namespace {

using test::EventLog;
using test::ManualClock;
using test::ScriptedRunner;

// Every test saves this id unless it names another, and the scripted output lines embed it in
// their file names.
const std::string video = "Kq4-Zt8_wRm";
const std::string folder = "/nonexistent/saves";

// Members are destroyed in reverse order of declaration, so the downloader goes first, before the
// log its observer writes into and the clock it reads.
struct Rig {
    std::shared_ptr<ScriptedRunner> runner;
    ManualClock clock;
    EventLog log;
    std::unique_ptr<Downloader> downloader;

    // The observer captures this, so a Rig must stay where it was built. honoursStop is handed to
    // the runner and is varied by the cancellation tests.
    explicit Rig(bool honoursStop = true) : runner(std::make_shared<ScriptedRunner>(honoursStop)) {
        downloader = std::make_unique<Downloader>(runner, clock.clock());
        downloader->observe([this](const DownloadEvent& e) { log(e); });
    }
    // Returns whether the downloader accepted the start. The executable, folder and other
    // arguments are the same on every call, and the last three options stay empty.
    bool start(const std::string& id = video, const std::string& title = "Talk") {
        return downloader->start(id, title, "/usr/bin/yt-dlp", "2023.03.04", folder, std::nullopt, std::nullopt,
                                 std::nullopt);
    }
};

TEST(DownloadProgressRate, PublishesGrowthOfAStepAfterAnInterval) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> previous;
        std::optional<double> lastAt;
        double next;
        double now;
        bool publish;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, 0.10, 0, true},  // the first value always goes out
        {std::nullopt, std::nullopt, 0, 0, true},
        {std::nullopt, std::nullopt, nan, 0, false},
        {std::nullopt, std::nullopt, inf, 0, false},
        {0.10, 0, 0.105, 0.1, false},  // too small and too soon
        {0.10, 0, 0.12, 0.1, false},   // too soon
        {0.10, 0, 0.12, 0.3, true},
        {0.10, 0, 0.11, 0.25, true},  // exactly a step, exactly the interval
        {0.10, 0, 0.105, 5, false},   // too small however late
        {0.12, 0.3, 0.12, 9, false},  // never the same again
        {0.5, 0, 0.4, 9, false},      // never backwards
        {0.99, 0, 1.0, 0.01, true},   // the end at once
        {0.5, std::nullopt, 0.501, 0, true},
        {0.5, 0, nan, 9, false},
    };
    // A missing time must stay missing rather than become Date{0}. With Date{0}, the row 0.5 to
    // 0.501 at time 0 would be too small and too soon, and would not publish.
    for (const auto& c : cases) {
        std::optional<Date> lastAt;
        if (c.lastAt) lastAt = Date{*c.lastAt};
        EXPECT_EQ(DownloadProgressRate::shouldPublish(c.previous, lastAt, c.next, Date{c.now}), c.publish)
            << c.previous.value_or(-9) << " -> " << c.next << " at " << c.now;
    }
}

TEST(LineSink, KeepsTheNewestLinesAndTheFirstPinnedOnes) {
    LineSink sink([](const std::string& line) { return line.starts_with("pin"); });
    sink.append("pin 0");
    for (int i = 2; i <= 250; ++i) sink.append("line " + std::to_string(i));
    const auto kept = sink.kept();
    ASSERT_EQ(kept.size(), 201u);
    EXPECT_EQ(kept[0], "pin 0");
    EXPECT_EQ(kept[1], "line 51");
    EXPECT_EQ(kept.back(), "line 250");

    // With every line pinned, the pinned part stops at 32 entries, so all[31] ends it and all[32]
    // begins the rolling copy.
    LineSink many([](const std::string&) { return true; });
    for (int i = 0; i < 40; ++i) many.append(std::to_string(i));
    const auto all = many.kept();
    ASSERT_EQ(all.size(), 72u);  // 32 pinned, then all 40 stored: the short output carries them twice
    EXPECT_EQ(all[31], "31");
    EXPECT_EQ(all[32], "0");
}

// The refused ids are too short, too long, or contain a space or a slash. A refusal publishes
// nothing and leaves the id idle, the same state as an id never seen.
TEST(Downloader, StartRefusesBadIdsAndASaveUnderWay) {
    Rig rig;
    for (std::string bad : {"abcde", "abcdefghijklmnopqrstu", "abc def", "Kq4/Zt8_wRm"}) {
        EXPECT_FALSE(rig.start(bad)) << bad;
        EXPECT_EQ(rig.downloader->state(bad), DownloadState::idle());
    }
    EXPECT_TRUE(rig.log.events().empty());
    EXPECT_EQ(rig.downloader->state("NeverSeen01"), DownloadState::idle());

    ASSERT_TRUE(rig.start());
    // A second start of the same video is refused while run 0 is still under way.
    EXPECT_FALSE(rig.start());
    rig.runner->waitForRuns(1);
    const auto call = rig.runner->call(0);
    EXPECT_EQ(call.executable, "/usr/bin/yt-dlp");
    // YtDlp::arguments returns an optional, and these inputs must yield a list. The downloader
    // must pass exactly that list to the runner.
    EXPECT_EQ(call.arguments, *YtDlp::arguments(video, folder, std::nullopt, std::nullopt, std::nullopt, "2023.03.04"));

    // exit takes the run number, then the status. Run 0 ends with status 1 and no output, which
    // gives the generic reason.
    rig.runner->exit(0, 1);
    rig.downloader->waitUntilIdle();
    EXPECT_EQ(rig.downloader->state(video).kind, DownloadState::Kind::failed);
    // Started again after a failure, and after a finish.
    ASSERT_TRUE(rig.start());
    // Run 1 ends with status 0 but never names a file, so finished carries no path.
    rig.runner->exit(1, 0);
    rig.downloader->waitUntilIdle();
    EXPECT_EQ(rig.downloader->state(video), DownloadState::finished(std::nullopt));
    ASSERT_TRUE(rig.start());
    rig.runner->exit(2, 0);
    rig.downloader->waitUntilIdle();

    // Refused starts leave no trace. Each accepted start logs one running event, then its outcome.
    const std::vector<DownloadEvent> expected = {
        {video, "Talk", DownloadState::running()}, {video, "Talk", DownloadState::failed("yt-dlp failed.")},
        {video, "Talk", DownloadState::running()}, {video, "Talk", DownloadState::finished(std::nullopt)},
        {video, "Talk", DownloadState::running()}, {video, "Talk", DownloadState::finished(std::nullopt)},
    };
    EXPECT_EQ(rig.log.events(), expected);
}

// Trace: 10% at time 0 is the first value and goes out. 10.5% at 0.1 is too small and too soon.
// 12% at 0.3 goes out. The repeated 12%, the ffmpeg line and the NaN percentage are dropped. 99%
// at 9 goes out, and 100% follows at once as the end.
TEST(Downloader, ThrottlesProgressFromTheToolsLines) {
    Rig rig;
    ASSERT_TRUE(rig.start());
    rig.runner->waitForRuns(1);
    const std::vector<std::pair<double, std::string>> steps = {
        {0.0, "[download]  10.0% of 10.00MiB"},
        {0.1, "[download]  10.5% of 10.00MiB"},
        {0.3, "[download]  12.0% of 10.00MiB"},
        {5.0, "[download]  12.0% of 10.00MiB"},
        {5.0, "[ffmpeg] 50%"},
        {5.0, "[download] NaN% of 10.00MiB"},
        {9.0, "[download]  99.0% of 10.00MiB"},
        {9.01, "[download] 100% of 10.00MiB"},
    };
    for (const auto& [at, line] : steps) {
        rig.clock.set(at);
        rig.runner->line(0, line);
    }
    EXPECT_EQ(rig.log.states(), (std::vector<DownloadState>{DownloadState::running(), DownloadState::running(0.10),
                                                            DownloadState::running(0.12), DownloadState::running(0.99),
                                                            DownloadState::running(1.0)}));
    rig.runner->exit(0, 0);
    rig.downloader->waitUntilIdle();
    // Progress after the end changes nothing: the run is gone.
    EXPECT_EQ(rig.downloader->state(video), DownloadState::finished(std::nullopt));
}

// The rows cover five outcomes. A merge, whose Merger path replaces the earlier Destination path.
// A success that names no file. A silent failure. A failure whose ERROR line becomes the reason. A
// sign-in failure, which gets YtDlp::cookiesHint appended.
TEST(Downloader, TheExitDecidesFinishedOrFailed) {
    struct Case {
        std::vector<std::string> lines;
        int status;
        DownloadState state;
    };
    const std::vector<Case> cases = {
        {{"[download] Destination: /s/C/a [Kq4-Zt8_wRm].f137.mp4", "[download] 100% of 1MiB",
          "[Merger] Merging formats into \"/s/C/a [Kq4-Zt8_wRm].mp4\"", "Deleting original file"},
         0,
         DownloadState::finished("/s/C/a [Kq4-Zt8_wRm].mp4")},
        {{"[info] nothing to do"}, 0, DownloadState::finished(std::nullopt)},
        {{}, 1, DownloadState::failed("yt-dlp failed.")},
        {{"[youtube] Kq4-Zt8_wRm: Downloading webpage", "ERROR: [youtube] Kq4-Zt8_wRm: Video unavailable"},
         1,
         DownloadState::failed("ERROR: [youtube] Kq4-Zt8_wRm: Video unavailable")},
        {{"ERROR: Sign in to confirm you’re not a bot. Use --cookies-from-browser"},
         1,
         DownloadState::failed("ERROR: Sign in to confirm you’re not a bot. Use --cookies-from-browser" +
                               std::string(YtDlp::cookiesHint))},
    };
    for (const auto& c : cases) {
        // A fresh Rig per row keeps each row's output on run 0 and its log free of earlier rows.
        Rig rig;
        ASSERT_TRUE(rig.start());
        rig.runner->waitForRuns(1);
        for (const auto& line : c.lines) rig.runner->line(0, line);
        rig.runner->exit(0, c.status);
        rig.downloader->waitUntilIdle();
        EXPECT_EQ(rig.downloader->state(video), c.state) << c.status;
        EXPECT_EQ(rig.log.states().back(), c.state);
    }
}

// The 249 lines after the Destination line push it out of the newest 200, so the finished path can
// only come from the pinned copy.
TEST(Downloader, APinnedDestinationOutlivesLongOutput) {
    Rig rig;
    ASSERT_TRUE(rig.start());
    rig.runner->waitForRuns(1);
    rig.runner->line(0, "[download] Destination: /s/C/a [Kq4-Zt8_wRm].mp4");
    for (int i = 2; i <= 250; ++i) rig.runner->line(0, "[debug] line " + std::to_string(i));
    rig.runner->exit(0, 0);
    rig.downloader->waitUntilIdle();
    EXPECT_EQ(rig.downloader->state(video), DownloadState::finished("/s/C/a [Kq4-Zt8_wRm].mp4"));
}

TEST(Downloader, CancelAllGoesBackToIdleSilently) {
    // Runs once with a runner that stops on request and once with one that does not. Either way
    // the save that already finished keeps its state, and the running one drops to idle with no
    // event.
    for (bool honoursStop : {true, false}) {
        Rig rig(honoursStop);
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(rig.start("Bb22Cc33Dd4", "Other"));
        const auto first = rig.runner->runOf(video);
        const auto other = rig.runner->runOf("Bb22Cc33Dd4");
        rig.runner->exit(other, 0);  // one save is over before the cancel
        // Waits on the log rather than waitUntilIdle, because the first save is still running.
        rig.log.waitFor("Bb22Cc33Dd4", DownloadState::finished(std::nullopt));
        rig.clock.set(1);
        // At clock 1 this is the run's first progress value, so it is published before the
        // snapshot is taken.
        rig.runner->line(first, "[download]  20.0% of 1MiB");
        const auto before = rig.log.events();

        rig.downloader->cancelAll();
        EXPECT_EQ(rig.downloader->state(video), DownloadState::idle());
        EXPECT_EQ(rig.downloader->state("Bb22Cc33Dd4"), DownloadState::finished(std::nullopt));
        if (!honoursStop) {
            // A tool slow to die still talks and exits: none of it counts.
            rig.runner->line(first, "[download]  90.0% of 1MiB");
            rig.runner->exit(first, 0);
        }
        rig.runner->waitForEnd(first);
        rig.downloader->waitUntilIdle();
        EXPECT_EQ(rig.downloader->state(video), DownloadState::idle()) << honoursStop;
        EXPECT_EQ(rig.log.events(), before) << honoursStop;
        EXPECT_TRUE(rig.start());  // may start again
        // Ends the restarted video's run, which runOf finds as the second run of that id.
        rig.runner->exit(rig.runner->runOf(video, 2), 0);
    }
}

// A cancelled run whose tool ends only after the same video was started again
// must not settle the new run's state.
TEST(Downloader, ALateCancelledRunLeavesTheNewRunAlone) {
    // The runner ignores the stop, so run 0 keeps going after cancelAll while run 1 starts for the
    // same video.
    Rig rig(/*honoursStop=*/false);
    ASSERT_TRUE(rig.start());
    rig.runner->waitForRuns(1);
    rig.downloader->cancelAll();
    ASSERT_TRUE(rig.start());
    rig.runner->waitForRuns(2);
    // Drops the events of both starts so only what follows is compared.
    rig.log.clear();

    rig.clock.set(10);
    rig.runner->line(0, "[download]  50.0% of 1MiB");
    rig.runner->line(0, "[download] Destination: /old/x [Kq4-Zt8_wRm].mp4");
    rig.runner->exit(0, 0);
    EXPECT_EQ(rig.downloader->state(video), DownloadState::running());
    EXPECT_TRUE(rig.log.events().empty());

    // At clock 10, 30% is run 1's first progress and goes out. Its failure then takes that line as
    // the reason, not run 0's Destination line.
    rig.runner->line(1, "[download]  30.0% of 1MiB");
    rig.runner->exit(1, 1);
    rig.downloader->waitUntilIdle();
    EXPECT_EQ(rig.log.states(), (std::vector<DownloadState>{DownloadState::running(0.3),
                                                            DownloadState::failed("[download]  30.0% of 1MiB")}));
}

TEST(Downloader, DestructionStopsRunsUnderWay) {
    auto runner = std::make_shared<ScriptedRunner>();
    ManualClock clock;
    {
        // The downloader is destroyed at the end of this block with run 0 still under way, and the
        // test then waits for that run to end.
        Downloader downloader(runner, clock.clock());
        ASSERT_TRUE(downloader.start(video, "Talk", "/usr/bin/yt-dlp", std::nullopt, folder, std::nullopt, std::nullopt,
                                     std::nullopt));
        runner->waitForRuns(1);
    }
    runner->waitForEnd(0);
}

}  // namespace
}  // namespace telvane

namespace telvane {
namespace {

TEST(Downloader, WithoutAnObserverChangesStillHappen) {
    auto runner = std::make_shared<test::ScriptedRunner>();
    test::ManualClock clock;
    test::EventLog log;
    Downloader downloader(runner, clock.clock());
    downloader.observe([&](const DownloadEvent& e) { log(e); });
    // observe(nullptr) replaces the earlier observer, so the save still finishes with its path
    // while the log hears nothing.
    downloader.observe(nullptr);
    ASSERT_TRUE(downloader.start("Kq4-Zt8_wRm", "Talk", "/usr/bin/yt-dlp", std::nullopt, "/nonexistent", std::nullopt,
                                 std::nullopt, std::nullopt));
    runner->line(0, "[download] Destination: /nonexistent/C/x [Kq4-Zt8_wRm].mp4");
    runner->exit(0, 0);
    downloader.waitUntilIdle();
    EXPECT_EQ(downloader.state("Kq4-Zt8_wRm"), DownloadState::finished("/nonexistent/C/x [Kq4-Zt8_wRm].mp4"));
    EXPECT_TRUE(log.events().empty());
}

}  // namespace
}  // namespace telvane

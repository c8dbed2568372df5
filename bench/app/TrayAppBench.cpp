// The tray application's own layer, offscreen, following a roster of 200,
// 1,000 and 5,000 channels (a third of them live) on a loopback site run by a
// child process. Each roster runs in a process of its own, so its resident
// memory is its own: start-up from the controller's making to the first menu
// past "Starting…", the launch tick, then ten forced ticks (every channel
// loaded: the worst case), each timed in CPU (user + system of the whole
// process, deferred cache writes included) from pollNow() to tickFinished;
// then the resident memory. The rosters are printed side by side with their
// goals; the Time column is a roster's whole run, shutdown included.
// Beside them, the event loop's longest stall (LoopStallProbe.h) through the
// launch tick, where a third of the channels go live at once (alerts,
// notifications on a session bus of the run's own, toasts, state writes, the
// menu model), and through a later ordinary (timer) tick, each until its
// state files are written and a second more. Goal: at most 100 ms.
// --roster=N[,N…] picks other roster sizes. With TELVANE_APP_BENCH_LIVE_TAB=1
// the site also answers the live tab (see RosterSite.h) and the runs are
// named _LiveTab.
//
// The idle footprint: the tray program itself (this build's, or another with
// --program=) following 200 channels on the same site, offscreen with a home
// of its own and the program's defaults (toasts on: the launch tick's live
// channels offer to play, which readies the spare player view), left alone:
// no panel, no click, no player. The proportional set size (PSS) of the
// program and of every process it started (the web engine's) is summed
// --idle-seconds (120) after its start, and again for good: once the spare
// view it built has gone (its drop logged, its renderer ended) and the
// program has handed back what it freed. Goal: at most 70 MB at both.
// --part=rosters or --part=idle runs only the one.
//
// The panel's opens (FirstPanel.h): the first click to its painted panel and
// later ones, and the main thread's stalls while the spare player view is
// built; --part=panel runs only it.

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>

#include "BenchNotificationService.h"
#include "EventWait.h"
#include "FirstPanel.h"
#include "GoalVerdict.h"
#include "LoopStallProbe.h"
#include "MeasuredCase.h"
#include "MemoryDefaults.h"
#include "OwnProcess.h"
#include "RosterSite.h"
#include "TelvaneCore/Player/ProcessTree.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TestSupport.h"
#include "TrayEnvironment.h"
#include "TrayProgram.h"

namespace {

using namespace telvane;
using bench::EventWait;
using SteadyClock = std::chrono::steady_clock;

constexpr int forcedTicks = 10;
// The goals: 60 MB at 200 channels and 110 MB at 5,000; a tick's CPU per
// channel at most 0.3 ms (2 ms with the 350 KB live tab read for every
// offline channel), and at most 1.2 times the smallest roster's per channel.
double residentGoalMB(int rosterSize) { return 60 + (rosterSize - 200) * (50.0 / 4800); }
double channelCPUGoalUs() { return bench::answersLiveTab() ? 2000 : 300; }
constexpr double channelCPUGrowthGoal = 1.2;
constexpr auto startLimit = std::chrono::seconds(60);
constexpr auto tickLimit = std::chrono::seconds(300);
const std::vector<int> defaultRosters = {200, 1000, 5000};

// Set by main before any roster runs.
std::string siteOrigin;

// How a roster's own process is started: its size and the site.
constexpr std::string_view runRosterFlag = "--run-roster=";
constexpr std::string_view siteFlag = "--site=";

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// In MB of 2^20 bytes.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double milliseconds(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double startupMs = 0;
    double startupCPUMs = 0;
    std::vector<double> tickCPUMs;
    std::vector<double> tickWallMs;
    double residentMB = 0;
    double firstTickStallMs = 0;
    double laterTickStallMs = 0;
    int launchBanners = 0;
    int rows = 0;
    int liveRows = 0;
    std::string error;
};

std::vector<FollowedChannel> roster(int size) { return bench::benchRoster(size); }

// The title of an alert the application raised, which fails the run.
std::string alertTitle;

AppController::Environment environment(const StateDirectory& state, QDBusConnection bus) {
    AppController::Environment e = bench::trayEnvironment(state, siteOrigin);
    e.bus = std::move(bus);
    e.showsWindows = false;
    // An alert would wait for a click that never comes: the run fails with it instead.
    e.criticalAlert = [](const QString& title, const QString&) { alertTitle = title.toStdString(); };
    return e;
}

constexpr auto stallSettleTime = std::chrono::seconds(1);

// After a tick: its state files written, with the loop running, and a second
// for the work it posted (toasts, answers of the notification service).
std::optional<std::string> stallSettle(EventWait& wait) {
    if (!bench::drainWriteQueue(wait, tickLimit)) return "the state files were not written";
    wait.until([] { return false; }, stallSettleTime);
    return std::nullopt;
}

Figures runTrayApp(int rosterSize) {
    Figures f;
    const test::TempDir dir;
    const StateDirectory state{dir.path()};
    if (!ChannelStore(state).save(roster(rosterSize))) {
        f.error = "the roster could not be written";
        return f;
    }

    const bench::BenchNotificationService notifications;
    if (const auto failure = notifications.failure()) {
        f.error = "no notification service: " + failure->toStdString();
        return f;
    }
    EventWait wait;
    std::optional<SteadyClock::time_point> firstMenuAt;
    double firstMenuCPU = 0;
    int ticks = 0;
    SteadyClock::time_point tickAt;

    const double cpuAtMake = cpuSeconds();
    const auto madeAt = SteadyClock::now();
    auto controller = AppController::make(environment(state, notifications.programBus()));
    // No keyring: the launch runs without a key.
    controller->keyResolver = [] { return ResolvedAPIKey{}; };
    controller->keyResolverIsReal = false;
    QObject::connect(&controller->model, &AppModel::menuChanged, controller.get(), [&] {
        if (firstMenuAt || controller->model.menu().headline == startingHeadline) return;
        firstMenuAt = SteadyClock::now();
        firstMenuCPU = cpuSeconds();
        wait.wake();
    });
    QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] {
        ++ticks;
        tickAt = SteadyClock::now();
        wait.wake();
    });
    bench::LoopStallProbe stalls;
    controller->start();
    stalls.start();

    const auto idle = [&] { return !controller->poll.gate.ticking; };
    f.error = [&]() -> std::string {
        if (!alertTitle.empty()) return "the application raised an alert: " + alertTitle;
        if (!wait.until([&] { return firstMenuAt.has_value(); }, startLimit)) return "no menu past the starting one";
        f.startupMs = milliseconds(*firstMenuAt - madeAt);
        f.startupCPUMs = (firstMenuCPU - cpuAtMake) * 1e3;
        if (!wait.until([&] { return ticks >= 1 && idle(); }, tickLimit)) return "the launch tick did not finish";
        if (auto error = stallSettle(wait)) return *error;
        f.firstTickStallMs = stalls.stopMs();
        f.launchBanners = notifications.received();
        for (int i = 0; i < forcedTicks; ++i) {
            const int before = ticks;
            const double cpu = cpuSeconds();
            const auto asked = SteadyClock::now();
            controller->pollNow();
            if (!wait.until([&] { return ticks > before && idle(); }, tickLimit)) return "a forced tick did not finish";
            // The caches the tick queued are written now, on its account.
            FileWriteQueue::shared().flush();
            f.tickCPUMs.push_back((cpuSeconds() - cpu) * 1e3);
            f.tickWallMs.push_back(milliseconds(tickAt - asked));
        }
        // An ordinary tick, as the poll timer starts one.
        stalls.start();
        const int before = ticks;
        controller->tickIfIdle(/*forceDiscover=*/false, /*pageScrape=*/true);
        if (!wait.until([&] { return ticks > before && idle(); }, tickLimit)) return "the timer's tick did not finish";
        if (auto error = stallSettle(wait)) return *error;
        f.laterTickStallMs = stalls.stopMs();
        f.residentMB = residentMB();
        const auto& rows = controller->model.menu().rows;
        f.rows = static_cast<int>(rows.size());
        f.liveRows = static_cast<int>(std::count_if(
            rows.begin(), rows.end(), [](const ChannelStatus& row) { return row.phase == StreamPhase::live; }));
        return {};
    }();

    controller->shutDown();
    wait.until([&] { return controller->webCachesPurged; }, std::chrono::seconds(3), std::chrono::milliseconds(10));
    controller.reset();
    FileWriteQueue::shared().flush();
    return f;
}

#ifdef TELVANE_APP_PATH
// The idle footprint of the tray program, or why it could not be read.
constexpr int idleRoster = 200;
constexpr double idleGoalMB = 70;
constexpr int defaultIdleSeconds = 120;
constexpr auto idleTickLimit = std::chrono::seconds(90);
// How long the spare view may be held past the first reading before the run gives up on its drop.
constexpr auto spareDropLimit = std::chrono::seconds(600);
// After the drop: the renderer's end, then the program's second hand-back of what it freed.
constexpr auto rendererEndLimit = std::chrono::seconds(30);
constexpr auto settleAfterDrop = std::chrono::seconds(10);
// What the program logs of its spare view.
constexpr std::string_view spareBuiltLine = "open: spare web view built";
constexpr std::string_view spareDroppedLine = "open: spare web view dropped";

// One reading of the program and its web engine's processes.
struct IdleReading {
    double atSeconds = 0;
    double programMB = 0;
    double engineMB = 0;
    int engineProcesses = 0;
    // Each engine process's kind and PSS, as "zygote 6.1, renderer 14.0".
    std::string processes;
    double totalMB() const { return programMB + engineMB; }
};

struct IdleFootprint {
    double runSeconds = 0;
    IdleReading settled;
    // None when the program built no spare view.
    std::optional<IdleReading> afterDrop;
    std::string error;
};

double megabytesOf(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

std::string commandLineOf(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What an engine process is, from its command line (a renderer forked by the
// sandboxed zygote keeps the zygote's).
std::string processKind(int pid, int parent) {
    const std::string own = commandLineOf(pid);
    const auto typed = [&](std::string_view type) { return own.find(type) != std::string::npos; };
    if (typed("--type=renderer")) return "renderer";
    if (typed("--type=gpu-process")) return "gpu";
    if (typed("--type=utility")) return typed("NetworkService") ? "network" : "utility";
    if (typed("--type=zygote")) {
        if (parent > 0 && commandLineOf(parent).find("--type=zygote") != std::string::npos &&
            commandLineOf(parent).find("--no-zygote-sandbox") == std::string::npos)
            return "renderer";
        return typed("--no-zygote-sandbox") ? "zygote (unsandboxed)" : "zygote";
    }
    return "other";
}

IdleReading readIdle(pid_t pid, SteadyClock::time_point startedAt) {
    IdleReading r;
    r.atSeconds = std::chrono::duration<double>(SteadyClock::now() - startedAt).count();
    const ProcessTree tree(pid);
    r.programMB = megabytesOf(bench::proportionalBytes(pid));
    for (const int child : tree.descendants()) {
        const double mb = megabytesOf(bench::proportionalBytes(child));
        r.engineMB += mb;
        ++r.engineProcesses;
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.1f", r.processes.empty() ? "" : ", ",
                      processKind(child, tree.reader().ofProcess(child).parentPid().value_or(0)).c_str(), mb);
        r.processes += part;
    }
    return r;
}

bool logHas(const std::filesystem::path& log, std::string_view line) {
    std::ifstream file(log);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.find(line) != std::string::npos;
}

IdleFootprint measureIdle(const std::string& program, int idleSeconds) {
    IdleFootprint f;
    const auto startedAt = SteadyClock::now();
    const test::TempDir home;
    const auto state = home.path() / "data" / "Telvane";
    std::filesystem::create_directories(state);
    // No settings file: the program's defaults, toasts on.
    if (!ChannelStore(StateDirectory{state}).save(roster(idleRoster))) {
        f.error = "the roster could not be written";
        return f;
    }
    const auto log = home.path() / "telvane.log";
    const pid_t pid = bench::startTrayProgram(program, home.path(), siteOrigin, log);
    if (pid <= 0) {
        f.error = "the program did not start: " + program;
        return f;
    }
    const auto gone = [pid] { return ::waitpid(pid, nullptr, WNOHANG) == pid; };
    // Polled: the program is another process, and says what it did only in its files.
    const auto waitFor = [&](const std::function<bool()>& done, SteadyClock::time_point limit) {
        while (!done() && !gone() && SteadyClock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return done();
    };
    f.error = [&]() -> std::string {
        // The launch tick has saved the snapshots of the live channels.
        if (!waitFor([&] { return std::filesystem::exists(state / SnapshotStore::filename); },
                     startedAt + idleTickLimit))
            return "the program's launch tick saved nothing";
        std::this_thread::sleep_until(startedAt + std::chrono::seconds(idleSeconds));
        if (gone()) return "the program ended";
        f.settled = readIdle(pid, startedAt);
        if (f.settled.programMB <= 0) return "the kernel tells no proportional set size (smaps_rollup)";
        if (!logHas(log, spareBuiltLine)) return {};
        if (!waitFor([&] { return logHas(log, spareDroppedLine); }, SteadyClock::now() + spareDropLimit))
            return "the spare view was still held " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(spareDropLimit).count()) +
                   " s after the first reading";
        if (!waitFor([&] { return ProcessTree(pid).renderers() == 0; }, SteadyClock::now() + rendererEndLimit))
            return "the spare view's renderer did not end";
        std::this_thread::sleep_for(settleAfterDrop);
        if (gone()) return "the program ended";
        f.afterDrop = readIdle(pid, startedAt);
        return {};
    }();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    f.runSeconds = std::chrono::duration<double>(SteadyClock::now() - startedAt).count();
    return f;
}

void reportIdle(benchmark::State& state, const IdleFootprint& f, int idleSeconds) {
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    const auto met = [](const IdleReading& r) { return r.totalMB() <= idleGoalMB; };
    const bool droppedMet = !f.afterDrop || met(*f.afterDrop);
    state.counters["program_pss_MB"] = f.settled.programMB;
    state.counters["engine_pss_MB"] = f.settled.engineMB;
    state.counters["engine_procs"] = f.settled.engineProcesses;
    state.counters["idle_pss_MB"] = f.settled.totalMB();
    if (f.afterDrop) state.counters["dropped_pss_MB"] = f.afterDrop->totalMB();
    state.counters["idle_goal_MB"] = idleGoalMB;
    state.SetLabel(std::string("idle footprint ") + bench::verdict(met(f.settled)) + ", after the spare's drop " +
                   (f.afterDrop ? bench::verdict(droppedMet) : "(none built)"));
    std::printf("idle footprint, %d channels, the program's defaults (toasts on), PSS (goal at most %.0f MB):\n",
                idleRoster, idleGoalMB);
    const auto line = [](const char* when, const IdleReading& r) {
        std::printf("  %-28s program %.1f MB + %d web-engine processes %.1f MB = %.1f MB: %s\n", when, r.programMB,
                    r.engineProcesses, r.engineMB, r.totalMB(), bench::verdict(r.totalMB() <= idleGoalMB));
        if (!r.processes.empty()) std::printf("  %-28s (%s)\n", "", r.processes.c_str());
    };
    const std::string settledWhen = std::to_string(idleSeconds) + " s after start";
    line(settledWhen.c_str(), f.settled);
    if (f.afterDrop) {
        char when[64];
        std::snprintf(when, sizeof when, "after the spare's drop (%.0f s)", f.afterDrop->atSeconds);
        line(when, *f.afterDrop);
    } else {
        std::printf("  no spare view was built\n");
    }
}
#endif

double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// One roster's figures, sent from its process to the one that prints them.
struct Summary {
    double runSeconds = 0;
    double startupMs = 0;
    double startupCPUMs = 0;
    double tickCPUMs = 0;
    double tickCPUMaxMs = 0;
    double tickWallMs = 0;
    double residentMB = 0;
    double firstTickStallMs = 0;
    double laterTickStallMs = 0;
    int launchBanners = 0;
    char error[200] = {};
};

Summary summarize(const Figures& f, int rosterSize, double runSeconds) {
    Summary s;
    s.runSeconds = runSeconds;
    std::string error = f.error;
    int expectedLive = 0;
    for (int i = 0; i < rosterSize; ++i) expectedLive += bench::benchChannel(i).live ? 1 : 0;
    if (error.empty() && (f.rows != rosterSize || f.liveRows != expectedLive)) {
        error = "the menu shows " + std::to_string(f.liveRows) + " live of " + std::to_string(f.rows) + " rows, not " +
                std::to_string(expectedLive) + " of " + std::to_string(rosterSize);
    }
    if (!error.empty()) {
        std::snprintf(s.error, sizeof s.error, "%s", error.c_str());
        return s;
    }
    s.startupMs = f.startupMs;
    s.startupCPUMs = f.startupCPUMs;
    s.tickCPUMs = mean(f.tickCPUMs);
    s.tickCPUMaxMs = *std::max_element(f.tickCPUMs.begin(), f.tickCPUMs.end());
    s.tickWallMs = mean(f.tickWallMs);
    s.residentMB = f.residentMB;
    s.firstTickStallMs = f.firstTickStallMs;
    s.laterTickStallMs = f.laterTickStallMs;
    s.launchBanners = f.launchBanners;
    return s;
}

// Runs one roster in a process of its own and answers its figures.
Summary measureInProcess(int rosterSize) {
    if (auto s = bench::runInOwnProcess<Summary>(
            {std::string(runRosterFlag) + std::to_string(rosterSize), std::string(siteFlag) + siteOrigin}))
        return *s;
    Summary s;
    std::snprintf(s.error, sizeof s.error, "the run of %d channels ended without its figures", rosterSize);
    return s;
}

// The process of one roster: runs it and writes its figures to `reportFd`.
int runRoster(int rosterSize, int reportPipe, int argc, char** argv) {
    // As the application does before any thread starts.
    ProcessMemory::limitArenas();
    Summary result;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        const auto start = SteadyClock::now();
        const Figures f = runTrayApp(rosterSize);
        result = summarize(f, rosterSize, std::chrono::duration<double>(SteadyClock::now() - start).count());
    }
    return bench::sendReport(reportPipe, result) ? 0 : 1;
}

void reportStalls(benchmark::State& state, const Summary& s) {
    state.counters["first_tick_stall_ms"] = s.firstTickStallMs;
    state.counters["later_tick_stall_ms"] = s.laterTickStallMs;
    state.counters["stall_goal_ms"] = bench::stallGoalMs;
    state.counters["launch_banners"] = s.launchBanners;
}

bool stallsMet(const Summary& s) {
    return s.firstTickStallMs <= bench::stallGoalMs && s.laterTickStallMs <= bench::stallGoalMs;
}

void report(benchmark::State& state, const Summary& s, int rosterSize, const Summary& smallest, int smallestSize) {
    for (auto _ : state) state.SetIterationTime(s.runSeconds);
    if (s.error[0] != '\0') {
        state.SkipWithError(s.error);
        return;
    }
    const double channelCPUUs = s.tickCPUMs * 1e3 / rosterSize;
    const double smallestChannelCPUUs = smallest.tickCPUMs * 1e3 / smallestSize;
    const double growth = smallestChannelCPUUs > 0 ? channelCPUUs / smallestChannelCPUUs : 0;
    state.counters["startup_ms"] = s.startupMs;
    state.counters["startup_cpu_ms"] = s.startupCPUMs;
    state.counters["tick_cpu_ms"] = s.tickCPUMs;
    state.counters["tick_cpu_max_ms"] = s.tickCPUMaxMs;
    state.counters["tick_wall_ms"] = s.tickWallMs;
    state.counters["channel_cpu_us"] = channelCPUUs;
    state.counters["channel_cpu_goal_us"] = channelCPUGoalUs();
    state.counters["channel_cpu_growth"] = growth;
    state.counters["channel_cpu_growth_goal"] = channelCPUGrowthGoal;
    state.counters["rss_MB"] = s.residentMB;
    state.counters["rss_goal_MB"] = residentGoalMB(rosterSize);
    const bool memoryMet = s.residentMB <= residentGoalMB(rosterSize);
    const bool cpuMet = channelCPUUs <= channelCPUGoalUs();
    const bool growthMet = smallestChannelCPUUs > 0 && growth <= channelCPUGrowthGoal;
    reportStalls(state, s);
    state.SetLabel(std::string("rss ") + bench::verdict(memoryMet) + ", cpu/channel " + bench::verdict(cpuMet) +
                   ", growth " + bench::verdict(growthMet) + ", stall " + bench::verdict(stallsMet(s)));
}

// "--roster=200,1000" (taken out of the arguments); the default rosters without it.
std::vector<int> rosterSizes(int& argc, char** argv) {
    std::vector<int> sizes;
    if (auto given = bench::takeFlagValue(argc, argv, "--roster=")) {
        std::string list = std::move(*given);
        for (char* rest = list.data();;) {
            char* end = nullptr;
            const long n = std::strtol(rest, &end, 10);
            if (end == rest || n < 1 || n > 99999) {
                std::fprintf(stderr, "--roster takes sizes from 1 to 99999, separated by commas\n");
                std::exit(1);
            }
            sizes.push_back(static_cast<int>(n));
            if (*end != ',') break;
            rest = end + 1;
        }
    }
    return sizes.empty() ? defaultRosters : sizes;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto roster = bench::flagValue(argc, argv, runRosterFlag)) {
        siteOrigin = bench::flagValue(argc, argv, siteFlag).value_or("");
        const int reportPipe = bench::reportPipe(argc, argv);
        int one = 1;
        return runRoster(std::atoi(roster->c_str()), reportPipe, one, argv);
    }
    if (bench::flagValue(argc, argv, bench::firstPanelFlag)) {
        int one = 1;
        return bench::runFirstPanel(bench::flagValue(argc, argv, siteFlag).value_or(""), bench::reportPipe(argc, argv),
                                    one, argv);
    }
    // The idle footprint mostly waits, so a caller may run it apart, beside other work.
    const std::string part = bench::takeFlagValue(argc, argv, "--part=").value_or("");
    if (!part.empty() && part != "rosters" && part != "idle" && part != "panel") {
        std::fprintf(stderr, "--part takes rosters, idle or panel\n");
        return 1;
    }
    const std::vector<int> sizes = part == "idle" || part == "panel" ? std::vector<int>{} : rosterSizes(argc, argv);
#ifdef TELVANE_APP_PATH
    const std::string program = bench::takeFlagValue(argc, argv, "--program=").value_or(TELVANE_APP_PATH);
    const int idleSeconds = std::atoi(
        bench::takeFlagValue(argc, argv, "--idle-seconds=").value_or(std::to_string(defaultIdleSeconds)).c_str());
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Caches, data and settings the application writes stay in a folder of the run's own.
    const telvane::test::TempDir home;
    for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const auto folder = home / std::string(name).substr(4);
        std::filesystem::create_directories(folder);
        ::setenv(name, folder.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The site first, while this process is one thread: a fork copies only the calling thread.
    int siteSize = idleRoster;
    for (const int size : sizes) siteSize = std::max(siteSize, size);
    const telvane::bench::SiteProcess site(siteSize);
    siteOrigin = site.origin();
    std::vector<Summary> summaries;
    for (const int size : sizes) summaries.push_back(measureInProcess(size));

    const std::string suffix = telvane::bench::answersLiveTab() ? "_LiveTab" : "";
    const auto smallest = std::min_element(sizes.begin(), sizes.end()) - sizes.begin();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        bench::registerMeasuredCase(
            "BM_TrayApp" + suffix + "/roster:" + std::to_string(sizes[i]), [&, i](benchmark::State& state) {
                report(state, summaries[i], sizes[i], summaries[static_cast<std::size_t>(smallest)],
                       sizes[static_cast<std::size_t>(smallest)]);
            });
    }
    if (part.empty() || part == "panel") bench::registerFirstPanelCase(suffix, siteOrigin);
#ifdef TELVANE_APP_PATH
    std::optional<IdleFootprint> idle;
    if (part.empty() || part == "idle") {
        bench::registerMeasuredCase("BM_TrayApp" + suffix + "/idle_footprint:" + std::to_string(idleRoster),
                                    [&](benchmark::State& state) {
                                        if (!idle) idle = measureIdle(program, idleSeconds);
                                        reportIdle(state, *idle, idleSeconds);
                                    });
    }
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The tray application's own layer, offscreen, following 200 channels (a
// third of them live) on a loopback site run by a child process. One run:
// start-up from the controller's making to the first menu past "Starting…",
// the launch tick, then ten forced ticks (every channel loaded: the worst
// case), each timed in CPU (user + system of the whole process, deferred
// cache writes included) from pollNow() to tickFinished; then the resident
// memory. The goals are printed beside the figures; the Time column is the
// whole run, shutdown included. With TELVANE_APP_BENCH_LIVE_TAB=1 the site
// also answers the live tab (see RosterSite.h) and the run is named _LiveTab.

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QTimer>

#include "MemoryDefaults.h"
#include "RosterSite.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/AppModel.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TestSupport.h"

namespace {

using namespace telvane;
using SteadyClock = std::chrono::steady_clock;

constexpr int forcedTicks = 10;
constexpr double residentGoalMB = 60;
constexpr double channelCPUGoalUs = 2000;
constexpr auto startLimit = std::chrono::seconds(60);
constexpr auto tickLimit = std::chrono::seconds(300);

// Set by main before any benchmark runs.
std::string siteOrigin;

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

// Runs the event loop until `done` holds or the limit passes. wake() ends the
// current wait at once, so measured waits need no polling (and add no CPU);
// `pollEvery` is for conditions that no signal announces.
class EventWait {
public:
    bool until(const std::function<bool()>& done, SteadyClock::duration limit,
               std::optional<std::chrono::milliseconds> pollEvery = std::nullopt) {
        const auto deadline = SteadyClock::now() + limit;
        while (!done()) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0) return false;
            if (pollEvery) left = std::min(left, *pollEvery);
            QEventLoop loop;
            loop_ = &loop;
            QTimer::singleShot(left, &loop, &QEventLoop::quit);
            loop.exec();
            loop_ = nullptr;
        }
        return true;
    }
    void wake() {
        if (loop_) loop_->quit();
    }

private:
    QEventLoop* loop_ = nullptr;
};

struct Figures {
    double startupMs = 0;
    double startupCPUMs = 0;
    std::vector<double> tickCPUMs;
    std::vector<double> tickWallMs;
    double residentMB = 0;
    int rows = 0;
    int liveRows = 0;
    std::string error;
};

std::vector<FollowedChannel> roster() {
    std::vector<FollowedChannel> channels;
    for (int i = 0; i < bench::rosterSize; ++i) {
        const auto c = bench::benchChannel(i);
        channels.emplace_back(c.handle, c.channelId, c.title);
    }
    return channels;
}

AppController::Environment environment(const StateDirectory& state) {
    AppController::Environment e;
    e.stateDirectory = state;
    e.origins = *SiteOrigins::loopback(siteOrigin);
    e.defaults = std::make_shared<test::MemoryDefaults>();
    e.networkLoader = [] { return static_cast<QNetworkInformation*>(nullptr); };
    e.bus = QDBusConnection(QStringLiteral("none"));
    e.installSignalSources = false;
    e.showsWindows = false;
    e.terminate = [] {};
    e.hardExit = [] {};
    return e;
}

Figures runTrayApp() {
    Figures f;
    const test::TempDir dir;
    const StateDirectory state{dir.path()};
    if (!ChannelStore(state).save(roster())) {
        f.error = "the roster could not be written";
        return f;
    }

    EventWait wait;
    std::optional<SteadyClock::time_point> firstMenuAt;
    double firstMenuCPU = 0;
    int ticks = 0;
    SteadyClock::time_point tickAt;

    const double cpuAtMake = cpuSeconds();
    const auto madeAt = SteadyClock::now();
    auto controller = AppController::make(environment(state));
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
    controller->start();

    const auto idle = [&] { return !controller->poll.gate.ticking; };
    f.error = [&]() -> std::string {
        if (!wait.until([&] { return firstMenuAt.has_value(); }, startLimit)) return "no menu past the starting one";
        f.startupMs = milliseconds(*firstMenuAt - madeAt);
        f.startupCPUMs = (firstMenuCPU - cpuAtMake) * 1e3;
        if (!wait.until([&] { return ticks >= 1 && idle(); }, tickLimit)) return "the launch tick did not finish";
        FileWriteQueue::shared().flush();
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

double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

void BM_TrayApp_Roster200(benchmark::State& state) {
    Figures f;
    for (auto _ : state) f = runTrayApp();
    if (!f.error.empty()) {
        static std::string error;
        error = f.error;
        state.SkipWithError(error.c_str());
        return;
    }
    int expectedLive = 0;
    for (int i = 0; i < bench::rosterSize; ++i) expectedLive += bench::benchChannel(i).live ? 1 : 0;
    if (f.rows != bench::rosterSize || f.liveRows != expectedLive) {
        static std::string error;
        error = "the menu shows " + std::to_string(f.liveRows) + " live of " + std::to_string(f.rows) + " rows, not " +
                std::to_string(expectedLive) + " of " + std::to_string(bench::rosterSize);
        state.SkipWithError(error.c_str());
        return;
    }
    const double tickCPU = mean(f.tickCPUMs);
    const double channelCPUUs = tickCPU * 1e3 / bench::rosterSize;
    state.counters["startup_ms"] = f.startupMs;
    state.counters["startup_cpu_ms"] = f.startupCPUMs;
    state.counters["tick_cpu_ms"] = tickCPU;
    state.counters["tick_cpu_max_ms"] = *std::max_element(f.tickCPUMs.begin(), f.tickCPUMs.end());
    state.counters["tick_wall_ms"] = mean(f.tickWallMs);
    state.counters["channel_cpu_us"] = channelCPUUs;
    state.counters["channel_cpu_goal_us"] = channelCPUGoalUs;
    state.counters["rss_MB"] = f.residentMB;
    state.counters["rss_goal_MB"] = residentGoalMB;
    const bool memoryMet = f.residentMB < residentGoalMB;
    const bool cpuMet = channelCPUUs < channelCPUGoalUs;
    state.SetLabel(std::string("rss ") + (memoryMet ? "met" : "MISSED") + ", cpu/channel " +
                   (cpuMet ? "met" : "MISSED"));
}

}  // namespace

int main(int argc, char** argv) {
    // Caches, data and settings the application writes stay in a folder of the run's own.
    const telvane::test::TempDir home;
    for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const auto folder = home / std::string(name).substr(4);
        std::filesystem::create_directories(folder);
        ::setenv(name, folder.c_str(), 1);
    }
    // The site first, while this process is one thread: a fork copies only the calling thread.
    const telvane::bench::SiteProcess site;
    siteOrigin = site.origin();
    // As the application does before any thread starts.
    telvane::ProcessMemory::limitArenas();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // One run per process: the resident memory is the process's own.
    benchmark::RegisterBenchmark(
        telvane::bench::answersLiveTab() ? "BM_TrayApp_Roster200_LiveTab" : "BM_TrayApp_Roster200",
        BM_TrayApp_Roster200)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

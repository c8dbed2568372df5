// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "FirstPanel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

#include "EngineEnvironment.h"
#include "EventWait.h"
#include "GoalVerdict.h"
#include "LoopStallProbe.h"
#include "MeasuredCase.h"
#include "OwnProcess.h"
#include "RosterSite.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TelvaneUI/Tray/TrayPanel.h"
#include "TelvaneUI/Web/WebEngineSetup.h"
#include "TestSupport.h"
#include "TrayEnvironment.h"

namespace telvane::bench {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Channels saved to the store before launch, so the launch tick and the panel work with 200
// entries.
constexpr int panelRoster = 200;
// An odd count: sorted, index laterOpens/2 (here 2 of 0..4) is the median.
constexpr int laterOpens = 5;
constexpr double firstOpenGoalMs = 300;
constexpr auto launchLimit = std::chrono::seconds(60);
constexpr auto paintLimit = std::chrono::seconds(30);
// Past the spare's build delay after a show, with room for the build itself.
constexpr auto openWithSpareDue = std::chrono::seconds(8);
// The longest wait, once the panel hides, for a spare that was not built while it was open.
constexpr auto spareLimit = std::chrono::seconds(30);
// What a build leaves for the main thread afterwards (the renderer's start, the page's load).
constexpr auto afterBuild = std::chrono::seconds(1);
// The pause before each later click and again before hiding.
constexpr auto betweenOpens = std::chrono::milliseconds(500);

double millisecondsOf(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The figures, sent from the case's process to the one that prints them.
struct PanelFigures {
    // Wall time of the whole child run, launch and shutdown included. reportPanel gives it as each
    // iteration's time.
    double runSeconds = 0;
    double firstOpenMs = 0;
    double laterOpenMs = 0;  // the median
    double laterOpenMaxMs = 0;
    // The main thread's longest stall while the panel stayed open past the spare's due time.
    double openStallMs = 0;
    bool spareBuiltWhileOpen = false;
    // The longest stall of the spare's build once the panel hid; none when it was built while open.
    double hiddenBuildStallMs = -1;
    // A fixed array keeps the struct free of pointers. An empty first byte means the run
    // succeeded.
    char error[200] = {};
};

// The longest time the main thread's event loop did not turn, read by a
// timer that asks to fire every millisecond.
class StallProbe {
public:
    // Unlike LoopStallProbe, the period is not subtracted. A loop that turns on time reads about 1
    // ms, and the stall is the gap between two firings.
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = SteadyClock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        // The first gap is measured from construction.
        restart();
        timer_.start();
    }
    void restart() {
        last_ = SteadyClock::now();
        longest_ = {};
    }
    // The longest stall since the restart, the one under way included.
    double longestMs() const { return millisecondsOf(std::max(longest_, SteadyClock::now() - last_)); }

private:
    QTimer timer_;
    SteadyClock::time_point last_;
    SteadyClock::duration longest_{};
};

// When the panel's view paints a frame of its scene after being armed.
class PaintWatch : public QObject {
public:
    // DirectConnection sets rendered_ the moment afterRendering is emitted, without a queued
    // event.
    PaintWatch(QQuickWidget* view, EventWait& wait) : wait_(wait) {
        view->installEventFilter(this);
        QObject::connect(view->quickWindow(), &QQuickWindow::afterRendering, this, [this] { rendered_ = true; },
                         Qt::DirectConnection);
    }
    // rendered_ stays true after the first render, so after arm() a later open needs only its next
    // paint.
    void arm() { paintedAt_.reset(); }
    const std::optional<SteadyClock::time_point>& paintedAt() const { return paintedAt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A paint before the scene's first rendering shows nothing of it.
        if (event->type() == QEvent::Paint && rendered_ && !paintedAt_) {
            paintedAt_ = SteadyClock::now();
            wait_.wake();
        }
        // Every event, paints included, is passed on unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    EventWait& wait_;
    bool rendered_ = false;
    std::optional<SteadyClock::time_point> paintedAt_;
};

AppController::Environment panelEnvironment(const StateDirectory& state, const std::string& siteOrigin) {
    AppController::Environment e = trayEnvironment(state, siteOrigin);
    // Offscreen, but shown: the panel is built and painted as on a desktop with a tray.
    e.showsWindows = true;
    e.trayHost = true;
    // Critical alerts go to a function that does nothing.
    e.criticalAlert = [](const QString&, const QString&) {};
    return e;
}

PanelFigures measurePanel(const std::string& siteOrigin) {
    PanelFigures f;
    const test::TempDir dir;
    const StateDirectory state{dir.path()};
    // Saved before the controller is made, so the launch loads this roster.
    if (!ChannelStore(state).save(benchRoster(panelRoster))) {
        std::snprintf(f.error, sizeof f.error, "the roster could not be written");
        return f;
    }

    EventWait wait;
    int ticks = 0;
    auto controller = AppController::make(panelEnvironment(state, siteOrigin));
    controller->keyResolver = [] { return ResolvedAPIKey{}; };
    controller->keyResolverIsReal = false;
    // Each finished tick wakes the wait so that until() checks its condition again.
    QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] {
        ++ticks;
        wait.wake();
    });
    controller->start();
    PipSpareWeb& spare = controller->player.spare();
    const auto hasSpare = [&] { return spare.cycle().hasSpare(); };

    // Each check returns its message and ends the measurement early. The shutdown below runs
    // either way.
    const std::string error = [&]() -> std::string {
        if (!wait.until([&] { return ticks >= 1 && !controller->poll.gate.ticking; }, launchLimit))
            return "the launch tick did not finish";
        // Writes queued by the launch are finished here, not during the timed opens.
        FileWriteQueue::shared().flush();
        if (!controller->panelHost) return "no panel was built";
        // The first open is what arms the spare, so a spare that already exists spoils the case.
        if (hasSpare()) return "a spare view was built before the first click";
        // Made after the launch, so the launch's paints and stalls are not counted.
        PaintWatch paints(controller->panelHost->widget(), wait);
        StallProbe probe;
        // Clicks the icon and answers the time to the painted frame; none when none came.
        const auto open = [&]() -> std::optional<double> {
            paints.arm();
            const auto clicked = SteadyClock::now();
            // togglePopover alternates: this call opens, and the later calls after each open hide.
            controller->togglePopover();
            if (!wait.until([&] { return paints.paintedAt().has_value(); }, paintLimit)) return std::nullopt;
            return millisecondsOf(*paints.paintedAt() - clicked);
        };
        // Runs the event loop for d with a condition that never holds, as a timed pause.
        const auto rest = [&](SteadyClock::duration d) { wait.until([] { return false; }, d); };

        const auto first = open();
        if (!first) return "the first click painted no panel";
        f.firstOpenMs = *first;
        // Open while the spare comes due.
        probe.restart();
        const auto openedAt = SteadyClock::now();
        // Polls every 50 ms for up to 8 s after the open.
        wait.until(hasSpare, openWithSpareDue, std::chrono::milliseconds(50));
        if (hasSpare()) {
            f.spareBuiltWhileOpen = true;
            // The build's follow-on main-thread work still falls inside the open stall.
            rest(afterBuild);
        } else {
            // Keeps the panel open for the rest of the 8 s window measured from the open.
            rest(openWithSpareDue - (SteadyClock::now() - openedAt));
        }
        f.openStallMs = probe.longestMs();
        if (!controller->tray || !controller->tray->isVisible()) return "the panel did not stay open";
        controller->togglePopover();
        if (!f.spareBuiltWhileOpen) {
            probe.restart();
            if (!wait.until(hasSpare, spareLimit, std::chrono::milliseconds(50)))
                return "no spare view was built after the panel hid";
            rest(afterBuild);
            // Measured only here, so the value stays -1 when the spare was built while the panel
            // was open.
            f.hiddenBuildStallMs = probe.longestMs();
        }

        std::vector<double> later;
        for (int i = 0; i < laterOpens; ++i) {
            rest(betweenOpens);
            const auto again = open();
            if (!again) return "a later click painted no panel";
            later.push_back(*again);
            rest(betweenOpens);
            controller->togglePopover();
        }
        std::sort(later.begin(), later.end());
        // Five sorted opens: index 2 is the median and back() is the slowest.
        f.laterOpenMs = later[later.size() / 2];
        f.laterOpenMaxMs = later.back();
        return {};
    }();
    // snprintf truncates a longer message to 199 characters plus the terminator.
    if (!error.empty()) std::snprintf(f.error, sizeof f.error, "%s", error.c_str());

    // Shutdown waits up to 3 s for the web caches to be purged, then destroys the controller, then
    // flushes the writes its teardown queued.
    controller->shutDown();
    wait.until([&] { return controller->webCachesPurged; }, std::chrono::seconds(3), std::chrono::milliseconds(10));
    controller.reset();
    FileWriteQueue::shared().flush();
    return f;
}

void reportPanel(benchmark::State& state, const PanelFigures& f) {
    // The work ran in another process, so each iteration is given that process's run time.
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (f.error[0] != '\0') {
        state.SkipWithError(f.error);
        return;
    }
    state.counters["first_open_ms"] = f.firstOpenMs;
    state.counters["first_open_goal_ms"] = firstOpenGoalMs;
    state.counters["later_open_ms"] = f.laterOpenMs;
    state.counters["later_open_max_ms"] = f.laterOpenMaxMs;
    state.counters["open_stall_ms"] = f.openStallMs;
    state.counters["stall_goal_ms"] = stallGoalMs;
    if (f.hiddenBuildStallMs >= 0) state.counters["hidden_build_stall_ms"] = f.hiddenBuildStallMs;
    state.SetLabel(std::string("first open ") + verdict(f.firstOpenMs <= firstOpenGoalMs) + ", open stall " +
                   verdict(f.openStallMs <= stallGoalMs) + ", spare built " +
                   (f.spareBuiltWhileOpen ? "while open" : "once hidden"));
    std::printf("tray panel, %d channels: click to painted frame, first %.0f ms (goal at most %.0f ms: %s), "
                "later %.0f ms (at most %.0f ms)\n",
                panelRoster, f.firstOpenMs, firstOpenGoalMs, verdict(f.firstOpenMs <= firstOpenGoalMs), f.laterOpenMs,
                f.laterOpenMaxMs);
    std::printf("  open past the spare's due time: longest main-thread stall %.0f ms (goal at most %.0f ms: %s), "
                "the spare built %s\n",
                f.openStallMs, stallGoalMs, verdict(f.openStallMs <= stallGoalMs),
                f.spareBuiltWhileOpen ? "while open" : "once hidden");
    if (f.hiddenBuildStallMs >= 0)
        std::printf("  the spare's build with the panel hidden: longest stall %.0f ms\n", f.hiddenBuildStallMs);
}

}  // namespace

// Arena limits, the offscreen engine and the web process setup all come before QApplication
// exists. The application sits in an inner scope, so Qt is torn down before the figures are sent.
int runFirstPanel(const std::string& siteOrigin, int reportPipe, int argc, char** argv) {
    // As the program does before any thread starts.
    ProcessMemory::limitArenas();
    useOffscreenEngine();
    WebEngineSetup::prepareProcess(std::vector<std::string>(argv, argv + argc));
    PanelFigures figures;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        const auto start = SteadyClock::now();
        figures = measurePanel(siteOrigin);
        figures.runSeconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    }
    // The exit code is 0 only when the figures reached the pipe.
    return sendReport(reportPipe, figures) ? 0 : 1;
}

void registerFirstPanelCase(const std::string& suffix, const std::string& siteOrigin) {
    registerMeasuredCase("BM_TrayApp" + suffix + "/first_panel", [siteOrigin](benchmark::State& state) {
        // Kept in a static, so further calls of this function report the cached figures instead of
        // starting another process.
        static std::optional<PanelFigures> figures;
        if (!figures) {
            figures = runInOwnProcess<PanelFigures>({std::string(firstPanelFlag), "--site=" + siteOrigin});
            // A child that ended without figures becomes an error message, so the case is skipped
            // rather than reporting zeros.
            if (!figures) {
                figures = PanelFigures{};
                std::snprintf(figures->error, sizeof figures->error, "the panel's run ended without its figures");
            }
        }
        reportPanel(state, *figures);
    });
}

}  // namespace telvane::bench

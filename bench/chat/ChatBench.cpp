// A player's chat drawer (the drawer controller, its chat window and panel
// on the engine's web view, with the live-chat page scripts) against a bare
// QWebEngineView, side by side in one run, offscreen with software rendering,
// on the stand-in live-chat page of a loopback site in a child process,
// adding 50 messages a second. Each side runs in a process of its own with
// the engine started first; once the page lists messages at that rate, the
// CPU of the process and every web-engine process it started (user +
// system) is taken over 10 s. Goal: the drawer at most 1.10 times the bare
// view. Both figures print side by side, with the messages each page showed.

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "EngineEnvironment.h"
#include "EventWait.h"
#include "ForkedSite.h"
#include "GoalVerdict.h"
#include "LoopbackSite.h"
#include "MeasuredCase.h"
#include "OwnProcess.h"
#include "SideProcess.h"
#include "StandInChatPage.h"
#include "TelvaneCore/Player/PlayerSite.h"
#include "TelvaneCore/Player/PlayerState.h"
#include "TelvaneCore/Player/ProcessTree.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Web/Engine/WebProfile.h"
#include "TelvaneUI/Web/WebEngineSetup.h"
#include "TelvaneUI/Web/WebView.h"
#include "TestSupport.h"

namespace {

using namespace telvane;
using bench::EventWait;
using SteadyClock = std::chrono::steady_clock;

constexpr double cpuRatioGoal = 1.10;
constexpr int messagesPerSecond = 50;
constexpr auto measureWindow = std::chrono::seconds(10);
constexpr auto openLimit = std::chrono::seconds(20);
constexpr auto pollEvery = std::chrono::milliseconds(100);
const std::string videoId = "liveChatBench";

constexpr std::string_view runSideFlag = "--run-side=";
constexpr std::string_view siteFlag = "--site=";
constexpr std::string_view bareName = "bare";
constexpr std::string_view drawerName = "drawer";

// One side's figures, sent from its process to the one that prints them.
struct Figures {
    double runSeconds = 0;
    double cpuPercent = 0;  // of one core
    double messagesPerSecond = 0;
    char error[200] = {};
};

// Asks a page something and waits for its answer.
std::optional<Json> ask(WebView& view, EventWait& wait, const QString& script) {
    std::optional<Json> answer;
    bool answered = false;
    view.runScript(script, [&](const WebScriptResult& r) {
        if (r.kind == WebScriptResult::Kind::value) answer = r.value;
        answered = true;
        wait.wake();
    });
    wait.until([&] { return answered; }, std::chrono::seconds(5));
    return answer;
}

std::optional<Json> ask(QWebEnginePage& page, EventWait& wait, const QString& script) {
    std::optional<Json> answer;
    bool answered = false;
    page.runJavaScript(script, [&](const QVariant& v) {
        if (v.isValid()) answer = Json(v.toDouble());
        answered = true;
        wait.wake();
    });
    wait.until([&] { return answered; }, std::chrono::seconds(5));
    return answer;
}

const QString rateScript = QStringLiteral("window.__standInChat ? (window.__standInChat.setRate(%1), 1) : 0");
const QString countScript = QStringLiteral("window.__standInChat ? window.__standInChat.count : -1");

// The side's page: a way to ask it something.
using Asker = std::function<std::optional<Json>(const QString& script)>;

// Sets the rate once the page's driver is there, then measures the tree over the window.
std::string measurePage(const Asker& asker, EventWait& wait, const ProcessTree& tree, Figures& f) {
    const auto driven = [&] {
        const auto answer = asker(rateScript.arg(messagesPerSecond));
        return answer && answer->is_number() && answer->get<double>() == 1;
    };
    if (!wait.until(driven, openLimit, pollEvery)) return "the live-chat page never loaded";
    // A second of the new rate before the window opens.
    const auto settled = SteadyClock::now() + std::chrono::seconds(1);
    wait.until([&] { return SteadyClock::now() >= settled; }, std::chrono::seconds(2));
    const auto countNow = [&] {
        const auto answer = asker(countScript);
        return answer && answer->is_number() ? answer->get<double>() : -1.0;
    };
    const double countFrom = countNow();
    const auto from = SteadyClock::now();
    const TreeSample before = tree.sample();
    wait.until([&] { return SteadyClock::now() >= from + measureWindow; }, measureWindow + std::chrono::seconds(1));
    const TreeSample after = tree.sample();
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - from).count();
    const double countTo = countNow();
    f.cpuPercent = ProcessTree::cpuSecondsBetween(before, after) / seconds * 100;
    f.messagesPerSecond = countFrom >= 0 && countTo >= 0 ? (countTo - countFrom) / seconds : 0;
    return {};
}

std::string measureBare(const QUrl& origin, Figures& f) {
    const ProcessTree tree;
    EventWait wait;
    QWebEngineView view;
    auto* page = new QWebEnginePage(WebProfile::shared().profile(), &view);
    view.setPage(page);
    view.resize(394, 360);
    view.show();
    page->load(QUrl(origin.toString() + QString::fromStdString("/live_chat?v=" + videoId)));
    return measurePage([&](const QString& script) { return ask(*page, wait, script); }, wait, tree, f);
}

// The drawer's window: a player-sized window with a tall enough frame, on a wide desktop.
struct BenchHost final : PipChatDrawerHost {
    QWidget player;
    PlayerState state;
    BenchHost() {
        player.setGeometry(200, 100, 640, 360);
        player.show();
    }
    QWidget* playerWindow() const override { return const_cast<QWidget*>(&player); }
    std::optional<Rect> playerFrame() const override { return Screens::fromQt(Screens::space(), player.geometry()); }
    bool playerInLiveResize() const override { return false; }
    PlayerState& chatState() override { return state; }
    std::string chatVideoId() const override { return videoId; }
    PipAspect chatAspect() const override { return PipAspect::widescreen; }
    bool resizeDragUnderway() const override { return false; }
    bool chatAwaitsReveal() const override { return false; }
    Rect visibleScreenFrame() const override { return {0, 0, 2000, 1200}; }
    ChatPluginNeeds chatPluginOptions() const override { return {}; }
    void moveResizeBar(const std::optional<Rect>&, PipChatDock::Side, PipChatSlide::Direction) override {}
    void placeResizeBar(const Rect&, PipChatDock::Side) override {}
    void applyWindowPolicy() override {}
    void schedulePrefsSave() override {}
    void prefsSnapshot() override {}
};

std::string measureDrawer(const QUrl& origin, Figures& f) {
    const ProcessTree tree;
    EventWait wait;
    auto origins = SiteOrigins::loopback(origin.toString().toStdString());
    if (!origins) return "the site is not a loopback origin";
    BenchHost host;
    PipChatDrawerController drawer(PipChatDrawerController::chatWindows(
        [site = PlayerSite(std::move(*origins))](ChatWindow& chat) { chat.site = site; }));
    drawer.setHost(&host);
    // The chat button.
    drawer.toggle();
    PipChatDrawerChat* chat = drawer.chat();
    if (!chat || !chat->webView()) return "the drawer made no chat";
    const std::string error =
        measurePage([&](const QString& script) { return ask(*chat->webView(), wait, script); }, wait, tree, f);
    drawer.setHost(nullptr);
    drawer.tearDown();
    return error;
}

Figures measureInProcess(std::string_view side, const std::string& siteOrigin, const std::filesystem::path& home) {
    bench::useSideFolders(home, side);
    if (auto f = bench::runInOwnProcess<Figures>(
            {std::string(runSideFlag) + std::string(side), std::string(siteFlag) + siteOrigin}))
        return *f;
    Figures f;
    std::snprintf(f.error, sizeof f.error, "the %s side ended without its figures", std::string(side).c_str());
    return f;
}

void report(benchmark::State& state, const Figures& f, const Figures& bare, bool isDrawer) {
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (f.error[0] != '\0') {
        state.SkipWithError(f.error);
        return;
    }
    const double ratio = bare.cpuPercent > 0 ? f.cpuPercent / bare.cpuPercent : 0;
    state.counters["cpu_pct"] = f.cpuPercent;
    state.counters["bare_cpu_pct"] = bare.cpuPercent;
    state.counters["cpu_x_bare"] = ratio;
    state.counters["cpu_x_goal"] = cpuRatioGoal;
    state.counters["msgs_per_s"] = f.messagesPerSecond;
    if (isDrawer) {
        const bool met = bare.error[0] == '\0' && ratio > 0 && ratio <= cpuRatioGoal;
        state.SetLabel(std::string("drawer: cpu ") + bench::verdict(met));
        std::printf("chat drawer %.1f%% CPU vs bare view %.1f%% CPU (%.2fx, goal %.2fx); messages %.1f/s vs %.1f/s\n",
                    f.cpuPercent, bare.cpuPercent, ratio, cpuRatioGoal, f.messagesPerSecond, bare.messagesPerSecond);
    } else {
        state.SetLabel("baseline");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto side = bench::flagValue(argc, argv, runSideFlag)) {
        const int reportPipe = bench::reportPipe(argc, argv);
        const QUrl origin(QString::fromStdString(bench::flagValue(argc, argv, siteFlag).value_or("")));
        if (*side == bareName)
            return bench::runSideAndReport<Figures>(reportPipe, argv,
                                                    [&](Figures& f) { return measureBare(origin, f); });
        return bench::runSideAndReport<Figures>(reportPipe, argv, [&](Figures& f) { return measureDrawer(origin, f); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::useOffscreenEngine();
    const test::TempDir home;
    // The site first, while this process is one thread: a fork copies only the calling thread.
    const bench::ForkedSite site([](test::LoopbackSite& s) { test::serveStandInChatPage(s); });
    std::optional<Figures> bare;
    std::optional<Figures> drawer;
    const auto bareFigures = [&]() -> const Figures& {
        if (!bare) bare = measureInProcess(bareName, site.origin(), home.path());
        return *bare;
    };
    const auto drawerFigures = [&]() -> const Figures& {
        if (!drawer) drawer = measureInProcess(drawerName, site.origin(), home.path());
        return *drawer;
    };
    bench::registerMeasuredCase("BM_ChatDrawer/bare_view",
                                [&](benchmark::State& state) { report(state, bareFigures(), bareFigures(), false); });
    bench::registerMeasuredCase("BM_ChatDrawer/drawer",
                                [&](benchmark::State& state) { report(state, drawerFigures(), bareFigures(), true); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

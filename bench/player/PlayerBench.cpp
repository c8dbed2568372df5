// The program's player layer (its player controller, windows and sessions on
// the engine's web views) against a bare QWebEngineView, side by side in one
// run, offscreen with software rendering and muted audio, on the stand-in
// watch page served by a loopback site in a child process. Each side runs in
// a process of its own, with the web engine started first as the program
// starts it, then the same steps on the same live-like 720p clip: one player
// opened (time to its first frame and to its reveal), its CPU while it plays
// (the program and every web-engine process it started, user + system, over
// the clip's 20 s from the first frame), resident memory with that one and
// with four players open, then all closed (each window as the user closes it,
// waited on to its tear-down and, on the program's side, to its handing back
// what it freed, at once and again seconds later; the shared profile kept):
// the program's resident memory against what it was before the first open,
// split into anonymous pages, pages of files (code first run) and the C heap
// in use (TELVANE_BENCH_SMAPS=folder keeps each reading's memory map there),
// and the renderer processes left; then four opened and closed again, to tell
// what the first round kept for good from what each round keeps. Goals, on
// the player's row: CPU at most 1.10 times the bare view's; after the last
// close, the program within 10 MB of before, and no renderer left.
//
// A spare run opens players one after another, each either cold (no spare
// web view: the window makes its own) or taking the spare web view built
// beforehand as the program builds it on the user's intent: with its empty
// page, or preconnected to the site as a second warm-up leaves it. Each is
// timed to the first frame, side by side. Goal: a warm open at most 0.7 times
// the cold one's time, or no spare held while the user shows no intent (in a
// run of its own, from the start-up wiring until past the launch delay and
// the time an unused spare is dropped). It prints what the spare costs while
// it waits: the program's resident memory and its renderer's, before and after
// it is built.
//
// A third run opens two players and hides one of them with the machine
// critically warm (its thermal provider), so that its decode governor may
// drop it: the hidden one's quality steps down to the audio-only level, and
// both windows' renderer CPU is printed side by side, before and after.

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

#include "BareViewSide.h"
#include "EngineEnvironment.h"
#include "EventWait.h"
#include "ForkedSite.h"
#include "GoalVerdict.h"
#include "LoopbackSite.h"
#include "MeasuredCase.h"
#include "OwnProcess.h"
#include "ProgramPlayerSide.h"
#include "ResidentSplit.h"
#include "SideProcess.h"
#include "StandInWatchPage.h"
#include "TelvaneCore/Player/PipSpare.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Player/ProcessTree.h"
#include "TelvaneUI/Player/PipSession.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"
#include "TelvaneUI/Web/Engine/WebProfile.h"
#include "TelvaneUI/Web/WebEngineSetup.h"
#include "TestSupport.h"

namespace {

using namespace telvane;
using bench::EventWait;
using bench::verdict;
using SteadyClock = std::chrono::steady_clock;

constexpr double cpuRatioGoal = 1.10;
constexpr double afterCloseGoalMB = 10;
// Ids beginning "live" play the 720p clip of 20 s as a live-like stream.
const QStringList videoIds = {QStringLiteral("liveBench01"), QStringLiteral("liveBench02"),
                              QStringLiteral("liveBench03"), QStringLiteral("liveBench04")};
// From the first frame, short of the clip's end.
constexpr auto playWindow = std::chrono::milliseconds(19500);
constexpr auto openLimit = std::chrono::seconds(20);
constexpr auto closeLimit = std::chrono::seconds(10);
// Time for the engine to give back what the closed pages held.
constexpr auto settleAfterClose = std::chrono::seconds(1);

enum class Side { bare, player };
constexpr std::string_view runSideFlag = "--run-side=";
constexpr std::string_view siteFlag = "--site=";
constexpr std::string_view bareName = "bare";
constexpr std::string_view playerName = "player";
constexpr std::string_view hiddenName = "hidden";
constexpr std::string_view spareName = "spare";
constexpr std::string_view spareIdleName = "spare-idle";
// The two players of the hidden run, and how long each phase is measured.
// Looping clips: both play throughout both measured phases.
const QString shownId = QStringLiteral("liveLoop005");
const QString hiddenId = QStringLiteral("liveLoop006");
constexpr auto phaseWindow = std::chrono::seconds(6);
constexpr auto dropLimit = std::chrono::seconds(8);

// One side's figures, sent from its process to the one that prints them.
struct Figures {
    double runSeconds = 0;
    double firstFrameMs = 0;
    double revealMs = 0;
    double cpuPercent = 0;  // of one core
    double programMB1 = 0;
    double webMB1 = 0;
    double programMB4 = 0;
    double webMB4 = 0;
    double programBeforeMB = 0;
    double programAfterMB = 0;
    double webBeforeMB = 0;
    double webAfterMB = 0;
    double programAgainMB = 0;  // after a second round of four
    // The program's resident memory before the first open and after the
    // first round's close, split (ResidentSplit).
    bench::ResidentSplit splitBefore;
    bench::ResidentSplit splitAfter;
    int renderers1 = 0;
    int renderers4 = 0;
    int renderersLeft = 0;
    // Closes after which the side did not hand back what it freed in time.
    int givenBackLate = 0;
    char error[200] = {};
};

// The hidden run's figures: each window's renderer CPU (percent of one core)
// with both shown and after one was hidden, and the hidden one's decode
// quality as it stepped.
struct HiddenFigures {
    double runSeconds = 0;
    double shownBefore = 0;
    double hiddenBefore = 0;
    double shownAfter = 0;
    double hiddenAfter = 0;
    double dropSeconds = 0;  // from the hide to the audio-only level
    char steps[160] = {};
    char error[200] = {};
};

// The spare run's figures: the first open of the process (cold, the caches
// still empty), then rounds of a cold open and the two warm ones, and the
// spare's cost.
constexpr int spareRounds = 3;
constexpr double spareGoal = 0.7;
constexpr auto launchDelay = std::chrono::milliseconds(static_cast<int>(PipSpare::launchDelaySeconds * 1000));
// How long no intent is shown after the start-up wiring: past the launch
// delay and the time after which a spare nobody used is dropped.
constexpr auto idleWatch =
    launchDelay + std::chrono::milliseconds(static_cast<int>(PipSpare::idleDropSeconds * 1000)) + std::chrono::seconds(2);
struct SpareFigures {
    double runSeconds = 0;
    double primingMs = 0;
    double coldMs[spareRounds] = {};
    double warmMs[spareRounds] = {};
    double preconnectedMs[spareRounds] = {};
    double coldReadyMs[spareRounds] = {};
    double warmReadyMs[spareRounds] = {};
    double preconnectedReadyMs[spareRounds] = {};
    double programBeforeMB = 0;
    double programAfterMB = 0;
    double webBeforeMB = 0;
    double webAfterMB = 0;
    int renderersBefore = 0;
    int renderersAfter = 0;
    char error[200] = {};
};

// The idle run's figures: whether a spare was held or pending at any turn of
// the event loop while no intent was shown. A run of its own: it only waits,
// so CI runs it beside work that measures nothing.
struct SpareIdleFigures {
    double runSeconds = 0;
    bool heldWhileIdle = false;
    char error[200] = {};
};

double megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
double milliseconds(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

PlayerPageScript::Scripts& builtScripts() {
    static PlayerPageScript::Scripts scripts(
        PlayerPageScript::findBundle(PlayerPageScript::bundleCandidates(TELVANE_PAGE_BUNDLE_FOLDER)));
    return scripts;
}

// Runs the event loop for a while.
void runFor(EventWait& wait, SteadyClock::duration span) {
    const auto end = SteadyClock::now() + span;
    wait.until([&] { return SteadyClock::now() >= end; }, span);
}

// The engine started as the program starts it before any player opens (with
// its first web view, a spare or a window's): the shared profile made and a
// page loaded in it, then dropped.
bool startEngine(EventWait& wait, const ProcessTree& tree) {
    bool loaded = false;
    {
        QWebEnginePage page(WebProfile::shared().profile());
        QObject::connect(&page, &QWebEnginePage::loadFinished, &page, [&] {
            loaded = true;
            wait.wake();
        });
        page.load(QUrl(QStringLiteral("about:blank")));
        if (!wait.until([&] { return loaded; }, openLimit)) return false;
    }
    if (!wait.until([&] { return tree.renderers() == 0; }, closeLimit, std::chrono::milliseconds(100))) return false;
    runFor(wait, settleAfterClose);
    return true;
}

std::string measure(Side side, const QUrl& origin, Figures& f) {
    const ProcessTree tree;
    EventWait wait;
    if (side == Side::player &&
        (builtScripts().playerPageScript().empty() || builtScripts().playerPageBootScript().empty()))
        return "the page scripts were not found";
    if (!startEngine(wait, tree)) return "the web engine did not start";
    const TreeSample before = tree.sample();
    f.programBeforeMB = megabytes(before.programBytes);
    f.webBeforeMB = megabytes(before.childrenBytes);
    f.splitBefore = bench::ResidentSplit::now();

    std::unique_ptr<bench::PlayerSide> players;
    if (side == Side::bare) {
        players = std::make_unique<bench::BareViewSide>(origin);
    } else {
        // Only ever the loopback site.
        auto origins = SiteOrigins::loopback(origin.toString().toStdString());
        if (!origins) return "the site is not a loopback origin";
        players = std::make_unique<bench::ProgramPlayerSide>(std::move(*origins), builtScripts());
    }
    std::map<QString, SteadyClock::time_point> framedAt;
    std::map<QString, SteadyClock::time_point> revealedAt;
    QObject::connect(players.get(), &bench::PlayerSide::firstFrame, players.get(), [&](const QString& id) {
        framedAt.try_emplace(id, SteadyClock::now());
        wait.wake();
    });
    QObject::connect(players.get(), &bench::PlayerSide::revealed, players.get(), [&](const QString& id) {
        revealedAt.try_emplace(id, SteadyClock::now());
        wait.wake();
    });
    const auto shown = [&](const QString& id) { return framedAt.contains(id) && revealedAt.contains(id); };

    // One player: its open, then its playing.
    const QString& first = videoIds.front();
    const auto openedAt = SteadyClock::now();
    players->openPlayer(first);
    if (!wait.until([&] { return framedAt.contains(first); }, openLimit)) return "no first frame";
    const auto playFrom = SteadyClock::now();
    const TreeSample playing = tree.sample();
    runFor(wait, playWindow);
    const TreeSample played = tree.sample();
    const double playedSeconds = std::chrono::duration<double>(SteadyClock::now() - playFrom).count();
    if (!shown(first)) return "no reveal";
    f.firstFrameMs = milliseconds(framedAt[first] - openedAt);
    f.revealMs = milliseconds(revealedAt[first] - openedAt);
    f.cpuPercent = ProcessTree::cpuSecondsBetween(playing, played) / playedSeconds * 100;
    f.programMB1 = megabytes(played.programBytes);
    f.webMB1 = megabytes(played.childrenBytes);
    f.renderers1 = played.renderers;

    const auto allShown = [&] { return std::all_of(videoIds.begin(), videoIds.end(), shown); };
    const auto closeAll = [&] {
        players->closeAll();
        wait.until([&] { return tree.renderers() == 0; }, closeLimit, std::chrono::milliseconds(100));
        runFor(wait, settleAfterClose);
        if (!players->awaitMemoryGivenBack()) ++f.givenBackLate;
        return tree.sample();
    };

    // Four at once.
    for (qsizetype i = 1; i < videoIds.size(); ++i) players->openPlayer(videoIds[i]);
    if (!wait.until(allShown, openLimit)) return "not every one of four players showed";
    const TreeSample four = tree.sample();
    f.programMB4 = megabytes(four.programBytes);
    f.webMB4 = megabytes(four.childrenBytes);
    f.renderers4 = four.renderers;

    // All closed.
    const TreeSample after = closeAll();
    f.programAfterMB = megabytes(after.programBytes);
    f.webAfterMB = megabytes(after.childrenBytes);
    f.renderersLeft = after.renderers;
    f.splitAfter = bench::ResidentSplit::now();

    // A second round.
    framedAt.clear();
    revealedAt.clear();
    for (const QString& id : videoIds) players->openPlayer(id);
    if (!wait.until(allShown, openLimit)) return "not every one of four players showed again";
    const TreeSample again = closeAll();
    f.programAgainMB = megabytes(again.programBytes);
    f.renderersLeft = std::max(f.renderersLeft, again.renderers);
    return {};
}

double renderPercent(const TreeSample& from, const TreeSample& to, int pid, double seconds) {
    const auto a = from.cpuNanos.find(pid);
    const auto b = to.cpuNanos.find(pid);
    if (a == from.cpuNanos.end() || b == to.cpuNanos.end() || seconds <= 0) return 0;
    return static_cast<double>(b->second - a->second) / 1e9 / seconds * 100;
}

// The player layer on the loopback site with the engine started, or why not.
std::expected<std::unique_ptr<bench::ProgramPlayerSide>, std::string> startPlayers(const QUrl& origin, EventWait& wait,
                                                                                   const ProcessTree& tree) {
    if (builtScripts().playerPageScript().empty()) return std::unexpected("the page scripts were not found");
    if (!startEngine(wait, tree)) return std::unexpected("the web engine did not start");
    auto origins = SiteOrigins::loopback(origin.toString().toStdString());
    if (!origins) return std::unexpected("the site is not a loopback origin");
    return std::make_unique<bench::ProgramPlayerSide>(std::move(*origins), builtScripts());
}

std::string measureHidden(const QUrl& origin, HiddenFigures& f) {
    const ProcessTree tree;
    EventWait wait;
    auto started = startPlayers(origin, wait, tree);
    if (!started) return started.error();
    bench::ProgramPlayerSide& players = **started;
    std::set<QString> framed;
    QObject::connect(&players, &bench::PlayerSide::firstFrame, &players, [&](const QString& id) {
        framed.insert(id);
        wait.wake();
    });
    players.openPlayer(shownId);
    players.openPlayer(hiddenId);
    if (!wait.until([&] { return framed.size() == 2; }, openLimit)) return "not both players played";
    PipSession* shown = players.controller().session(shownId.toStdString());
    PipSession* hidden = players.controller().session(hiddenId.toStdString());
    if (!shown || !hidden || !hidden->window()) return "a player went away";
    const auto rendererOf = [](PipSession* s) {
        auto* view = dynamic_cast<EngineWebView*>(s->web());
        return view ? static_cast<int>(view->page()->renderProcessPid()) : 0;
    };
    const int shownPid = rendererOf(shown);
    const int hiddenPid = rendererOf(hidden);
    if (shownPid <= 0 || hiddenPid <= 0) return "no renderer process";
    // Critically warm for the hidden one only, so its governor may drop it.
    hidden->governor().decode.thermalProvider = [] { return ThermalState::critical; };

    const auto measurePhase = [&](double& shownPercent, double& hiddenPercent) {
        const auto from = SteadyClock::now();
        const TreeSample a = tree.sample();
        runFor(wait, phaseWindow);
        const TreeSample b = tree.sample();
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - from).count();
        shownPercent = renderPercent(a, b, shownPid, seconds);
        hiddenPercent = renderPercent(a, b, hiddenPid, seconds);
    };
    measurePhase(f.shownBefore, f.hiddenBefore);

    // Every level the hidden window asks its page for, from now on.
    std::string steps = hidden->governor().decode.applied.value_or("none");
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto level = hidden->governor().decode.applied.value_or("none");
        if (!steps.ends_with(level)) steps += " > " + level;
    });
    watch.start(50);
    const auto hiddenAt = SteadyClock::now();
    hidden->window()->hide();
    const bool dropped = wait.until([&] { return hidden->governor().decode.applied == "tiny"; }, dropLimit,
                                    std::chrono::milliseconds(50));
    f.dropSeconds = std::chrono::duration<double>(SteadyClock::now() - hiddenAt).count();
    if (!dropped) return "the hidden player did not step down (" + steps + ")";
    measurePhase(f.shownAfter, f.hiddenAfter);
    std::snprintf(f.steps, sizeof f.steps, "%s", steps.c_str());
    players.closeAll();
    return {};
}

// The milliseconds from an open to its page's "ready" and to its first frame.
struct OpenTimes {
    double readyMs = 0;
    double frameMs = 0;
};

// One player opened and closed again. The spare built after a take goes at
// once, so that the next open is cold again.
std::optional<OpenTimes> openToFirstFrame(bench::ProgramPlayerSide& players, EventWait& wait, const ProcessTree& tree,
                                          const QString& videoId) {
    bool framed = false;
    std::optional<SteadyClock::time_point> readyAt;
    SteadyClock::time_point framedAt;
    const auto watch = QObject::connect(&players, &bench::PlayerSide::firstFrame, &players, [&](const QString& id) {
        if (id != videoId) return;
        framed = true;
        framedAt = SteadyClock::now();
        wait.wake();
    });
    // The page's "ready" is read each time the event loop has handled what came in.
    const auto readyWatch =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &players, [&] {
            const PipSession* session = players.controller().session(videoId.toStdString());
            if (!readyAt && session && session->bridge().pageReady) readyAt = SteadyClock::now();
        });
    const auto openedAt = SteadyClock::now();
    players.openPlayer(videoId);
    const bool played = wait.until([&] { return framed; }, openLimit);
    QObject::disconnect(watch);
    QObject::disconnect(readyWatch);
    players.controller().spare().drop();
    players.closeAll();
    wait.until([&] { return tree.renderers() == 0; }, closeLimit, std::chrono::milliseconds(100));
    runFor(wait, settleAfterClose);
    if (!played) return std::nullopt;
    return OpenTimes{milliseconds(readyAt.value_or(framedAt) - openedAt), milliseconds(framedAt - openedAt)};
}

// The start-up wiring, then no intent shown until past the launch delay and
// the time a spare nobody used is dropped: whatever it holds or has pending in
// that time, read at each turn of the event loop, is held while the user does
// nothing.
std::string measureSpareIdle(const QUrl& origin, SpareIdleFigures& f) {
    const ProcessTree tree;
    EventWait wait;
    auto started = startPlayers(origin, wait, tree);
    if (!started) return started.error();
    PipSpareWeb& spare = (*started)->controller().spare();
    spare.start();
    const auto idleEnd = SteadyClock::now() + idleWatch;
    wait.until(
        [&] {
            f.heldWhileIdle = f.heldWhileIdle || spare.spareView() != nullptr || spare.cycle().buildPending();
            return SteadyClock::now() >= idleEnd;
        },
        idleWatch + std::chrono::seconds(1), std::chrono::milliseconds(100));
    return {};
}

std::string measureSpare(const QUrl& origin, SpareFigures& f) {
    const ProcessTree tree;
    EventWait wait;
    auto started = startPlayers(origin, wait, tree);
    if (!started) return started.error();
    bench::ProgramPlayerSide& players = **started;
    PipSpareWeb& spare = players.controller().spare();
    int opened = 0;
    const auto nextId = [&] { return QStringLiteral("liveSpare%1").arg(++opened, 2, 10, QLatin1Char('0')); };

    // The first open of the process fills the caches both kinds of open then share.
    const auto priming = openToFirstFrame(players, wait, tree, nextId());
    if (!priming) return "no first frame on the priming open";
    f.primingMs = priming->frameMs;

    // The start-up wiring, and its launch delay over before any open is timed.
    spare.start();
    runFor(wait, launchDelay + std::chrono::seconds(1));

    // The spare as the program builds it on intent (a panel's warm-up), its
    // empty page loaded on the site's origin; with `preconnect` a second
    // warm-up loads the page that preconnects to the site.
    const auto readySpare = [&](bool preconnect, int round) -> std::string {
        const TreeSample before = tree.sample();
        spare.warmUp();
        if (!wait.until([&] { return spare.spareView() != nullptr && tree.renderers() > 0; }, openLimit,
                        std::chrono::milliseconds(50)))
            return "no spare web view was built";
        if (preconnect) spare.warmUp();
        runFor(wait, settleAfterClose);
        if (round == 0 && !preconnect) {
            const TreeSample built = tree.sample();
            f.programBeforeMB = megabytes(before.programBytes);
            f.webBeforeMB = megabytes(before.childrenBytes);
            f.renderersBefore = before.renderers;
            f.programAfterMB = megabytes(built.programBytes);
            f.webAfterMB = megabytes(built.childrenBytes);
            f.renderersAfter = built.renderers;
        }
        return {};
    };

    for (int round = 0; round < spareRounds; ++round) {
        const auto cold = openToFirstFrame(players, wait, tree, nextId());
        if (!cold) return "no first frame on a cold open";
        f.coldMs[round] = cold->frameMs;
        f.coldReadyMs[round] = cold->readyMs;

        if (auto error = readySpare(false, round); !error.empty()) return error;
        const auto warm = openToFirstFrame(players, wait, tree, nextId());
        if (!warm) return "no first frame on a warm open";
        f.warmMs[round] = warm->frameMs;
        f.warmReadyMs[round] = warm->readyMs;

        if (auto error = readySpare(true, round); !error.empty()) return error;
        const auto preconnected = openToFirstFrame(players, wait, tree, nextId());
        if (!preconnected) return "no first frame on a preconnected warm open";
        f.preconnectedMs[round] = preconnected->frameMs;
        f.preconnectedReadyMs[round] = preconnected->readyMs;
    }
    return {};
}

// Each run in a process of its own, with caches, data and settings in
// folders of its own under `home`.
template <class Report>
Report measureInProcess(std::string_view name, const std::string& siteOrigin, const std::filesystem::path& home) {
    bench::useSideFolders(home, name);
    if (auto f = bench::runInOwnProcess<Report>(
            {std::string(runSideFlag) + std::string(name), std::string(siteFlag) + siteOrigin}))
        return *f;
    Report f;
    std::snprintf(f.error, sizeof f.error, "the %s run ended without its figures", std::string(name).c_str());
    return f;
}

void reportHidden(benchmark::State& state, const HiddenFigures& f) {
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (f.error[0] != '\0') {
        state.SkipWithError(f.error);
        return;
    }
    state.counters["shown_cpu_pct_before"] = f.shownBefore;
    state.counters["hidden_cpu_pct_before"] = f.hiddenBefore;
    state.counters["shown_cpu_pct_after"] = f.shownAfter;
    state.counters["hidden_cpu_pct_after"] = f.hiddenAfter;
    state.counters["drop_s"] = f.dropSeconds;
    state.SetLabel(std::string("hidden quality: ") + f.steps);
    std::printf("two players, one hidden: renderer CPU %% of one core\n");
    std::printf("  %-22s %8s %8s\n", "", "shown", "hidden");
    std::printf("  %-22s %8.1f %8.1f\n", "both shown", f.shownBefore, f.hiddenBefore);
    std::printf("  %-22s %8.1f %8.1f\n", "one hidden", f.shownAfter, f.hiddenAfter);
    std::printf("  hidden quality: %s (the audio-only level %.1f s after the hide)\n", f.steps, f.dropSeconds);
}

double medianOf(const double (&values)[spareRounds]) {
    std::vector<double> sorted(std::begin(values), std::end(values));
    std::ranges::sort(sorted);
    return sorted[sorted.size() / 2];
}

void reportSpare(benchmark::State& state, const SpareFigures& f) {
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (f.error[0] != '\0') {
        state.SkipWithError(f.error);
        return;
    }
    const double cold = medianOf(f.coldMs);
    const double warm = medianOf(f.warmMs);
    const double preconnected = medianOf(f.preconnectedMs);
    const auto times = [cold](double ms) { return cold > 0 ? ms / cold : 0; };
    const double best = std::min(times(warm), times(preconnected));
    const bool pays = best > 0 && best <= spareGoal;
    state.counters["cold_first_frame_ms"] = cold;
    state.counters["warm_first_frame_ms"] = warm;
    state.counters["preconnected_first_frame_ms"] = preconnected;
    state.counters["warm_x_cold"] = times(warm);
    state.counters["preconnected_x_cold"] = times(preconnected);
    state.counters["warm_x_goal"] = spareGoal;
    state.counters["spare_prog_MB"] = f.programAfterMB - f.programBeforeMB;
    state.counters["spare_web_MB"] = f.webAfterMB - f.webBeforeMB;
    state.SetLabel("spare: pays " + std::string(verdict(pays)));
    const double coldReady = medianOf(f.coldReadyMs);
    const double warmReady = medianOf(f.warmReadyMs);
    const double preconnectedReady = medianOf(f.preconnectedReadyMs);
    state.counters["cold_ready_ms"] = coldReady;
    state.counters["warm_ready_ms"] = warmReady;
    std::printf("open to the page's \"ready\" and to the first frame, ms (the process's first open: %.0f)\n",
                f.primingMs);
    std::printf("  %-8s %16s %16s %16s\n", "round", "cold", "warm", "preconnected");
    const auto row = [](const char* name, double a, double b, double c, double d, double e, double g) {
        std::printf("  %-8s %7.0f %8.0f %7.0f %8.0f %7.0f %8.0f\n", name, a, b, c, d, e, g);
    };
    std::printf("  %-8s %7s %8s %7s %8s %7s %8s\n", "", "ready", "frame", "ready", "frame", "ready", "frame");
    for (int round = 0; round < spareRounds; ++round)
        row(std::to_string(round + 1).c_str(), f.coldReadyMs[round], f.coldMs[round], f.warmReadyMs[round],
            f.warmMs[round], f.preconnectedReadyMs[round], f.preconnectedMs[round]);
    row("median", coldReady, cold, warmReady, warm, preconnectedReady, preconnected);
    std::printf(
        "  first frame: warm %.2f x cold, preconnected %.2f x cold (goal at most %.2f: %s; else none held while "
        "idle)\n",
        times(warm), times(preconnected), spareGoal, verdict(pays));
    std::printf(
        "the spare web view's resident cost: program %+.1f MB, web processes %+.1f MB "
        "(renderers %d -> %d)\n",
        f.programAfterMB - f.programBeforeMB, f.webAfterMB - f.webBeforeMB, f.renderersBefore, f.renderersAfter);
}

void reportSpareIdle(benchmark::State& state, const SpareIdleFigures& f) {
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (f.error[0] != '\0') {
        state.SkipWithError(f.error);
        return;
    }
    state.counters["held_while_idle"] = f.heldWhileIdle ? 1 : 0;
    state.SetLabel("spare: not held while idle " + std::string(verdict(!f.heldWhileIdle)));
    std::printf(
        "spare held while no intent is shown (the %.0f s after the start-up wiring): %s (goal: none held, or the "
        "spare pays: %s)\n",
        std::chrono::duration<double>(idleWatch).count(), f.heldWhileIdle ? "yes" : "no",
        f.heldWhileIdle ? "see spare_vs_cold" : "met");
}

void report(benchmark::State& state, const Figures& f, const Figures& bare, bool isPlayer) {
    for (auto _ : state) state.SetIterationTime(f.runSeconds);
    if (f.error[0] != '\0') {
        state.SkipWithError(f.error);
        return;
    }
    const double cpuRatio = bare.cpuPercent > 0 ? f.cpuPercent / bare.cpuPercent : 0;
    const double afterClose = f.programAfterMB - f.programBeforeMB;
    state.counters["first_frame_ms"] = f.firstFrameMs;
    state.counters["reveal_ms"] = f.revealMs;
    state.counters["cpu_pct"] = f.cpuPercent;
    state.counters["cpu_x_bare"] = cpuRatio;
    state.counters["cpu_x_goal"] = cpuRatioGoal;
    state.counters["prog_MB_1"] = f.programMB1;
    state.counters["web_MB_1"] = f.webMB1;
    state.counters["prog_MB_4"] = f.programMB4;
    state.counters["web_MB_4"] = f.webMB4;
    state.counters["prog_before_MB"] = f.programBeforeMB;
    state.counters["prog_after_MB"] = f.programAfterMB;
    state.counters["after_close_MB"] = afterClose;
    state.counters["after_goal_MB"] = afterCloseGoalMB;
    state.counters["after_again_MB"] = f.programAgainMB - f.programBeforeMB;
    state.counters["web_before_MB"] = f.webBeforeMB;
    state.counters["web_after_MB"] = f.webAfterMB;
    state.counters["renderers_4"] = f.renderers4;
    state.counters["renderers_left"] = f.renderersLeft;
    state.counters["after_anon_MB"] = f.splitAfter.anonMB - f.splitBefore.anonMB;
    state.counters["after_file_MB"] = f.splitAfter.fileMB - f.splitBefore.fileMB;
    state.counters["after_heap_MB"] = f.splitAfter.heapInUseMB - f.splitBefore.heapInUseMB;
    state.counters["after_shared_MB"] = f.splitAfter.sharedMB - f.splitBefore.sharedMB;
    std::printf(
        "%s: after the last close over before the first open: %+.1f MB resident (anonymous %+.1f, "
        "files %+.1f, shared %+.1f; the C heap in use %+.1f) (goal at most %+.0f MB: %s)\n",
        isPlayer ? "player" : "bare view", afterClose, f.splitAfter.anonMB - f.splitBefore.anonMB,
        f.splitAfter.fileMB - f.splitBefore.fileMB, f.splitAfter.sharedMB - f.splitBefore.sharedMB,
        f.splitAfter.heapInUseMB - f.splitBefore.heapInUseMB, afterCloseGoalMB,
        verdict(afterClose <= afterCloseGoalMB));
    // The figures after a close are read only once the program has handed back what it freed.
    if (isPlayer && f.givenBackLate > 0)
        std::printf(
            "player: after %d of 2 rounds of closes the program did not hand back what it freed (at once and %g s "
            "later) in time: the figures after the close were read without it (MISSED)\n",
            f.givenBackLate, PlayerController::releaseAgainSeconds);
    state.counters["given_back_late"] = f.givenBackLate;
    const bool cpuMet = bare.error[0] == '\0' && cpuRatio > 0 && cpuRatio <= cpuRatioGoal;
    std::string label = isPlayer ? "player: cpu " + std::string(verdict(cpuMet)) + ", " : "baseline: ";
    label += "after close " + std::string(verdict(afterClose <= afterCloseGoalMB)) + ", renderers left " +
             verdict(f.renderersLeft == 0);
    if (isPlayer) label += ", memory given back " + std::string(verdict(f.givenBackLate == 0));
    state.SetLabel(label);
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto side = bench::flagValue(argc, argv, runSideFlag)) {
        const int reportPipe = bench::reportPipe(argc, argv);
        const QUrl origin(QString::fromStdString(bench::flagValue(argc, argv, siteFlag).value_or("")));
        if (*side == hiddenName)
            return bench::runSideAndReport<HiddenFigures>(reportPipe, argv,
                                                          [&](HiddenFigures& f) { return measureHidden(origin, f); });
        if (*side == spareName)
            return bench::runSideAndReport<SpareFigures>(reportPipe, argv,
                                                         [&](SpareFigures& f) { return measureSpare(origin, f); });
        if (*side == spareIdleName)
            return bench::runSideAndReport<SpareIdleFigures>(
                reportPipe, argv, [&](SpareIdleFigures& f) { return measureSpareIdle(origin, f); });
        const Side measured = *side == bareName ? Side::bare : Side::player;
        return bench::runSideAndReport<Figures>(reportPipe, argv,
                                                [&](Figures& f) { return measure(measured, origin, f); });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::useOffscreenEngine();
    const test::TempDir home;
    // The site first, while this process is one thread: a fork copies only the calling thread.
    const bench::ForkedSite site(
        [](test::LoopbackSite& s) { test::serveStandInWatchPage(s, std::string(TELVANE_FIXTURES) + "/clips"); });
    // Each run only when a case asks for it, so a filter picks the runs that are made.
    std::optional<Figures> bare;
    std::optional<Figures> player;
    const auto bareFigures = [&]() -> const Figures& {
        if (!bare) bare = measureInProcess<Figures>(bareName, site.origin(), home.path());
        return *bare;
    };
    const auto playerFigures = [&]() -> const Figures& {
        if (!player) player = measureInProcess<Figures>(playerName, site.origin(), home.path());
        return *player;
    };

    bench::registerMeasuredCase("BM_PlayerLayer/bare_view",
                                [&](benchmark::State& state) { report(state, bareFigures(), bareFigures(), false); });
    bench::registerMeasuredCase("BM_PlayerLayer/player",
                                [&](benchmark::State& state) { report(state, playerFigures(), bareFigures(), true); });
    bench::registerMeasuredCase("BM_PlayerLayer/two_one_hidden", [&](benchmark::State& state) {
        reportHidden(state, measureInProcess<HiddenFigures>(hiddenName, site.origin(), home.path()));
    });
    bench::registerMeasuredCase("BM_PlayerLayer/spare_vs_cold", [&](benchmark::State& state) {
        reportSpare(state, measureInProcess<SpareFigures>(spareName, site.origin(), home.path()));
    });
    bench::registerMeasuredCase("BM_PlayerLayer/spare_held_while_idle", [&](benchmark::State& state) {
        reportSpareIdle(state, measureInProcess<SpareIdleFigures>(spareIdleName, site.origin(), home.path()));
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The tray program itself, built as given (--program, by default the one
// beside this benchmark), with one player window back from the last run's
// record, on a stand-in site in a child process whose watch page floods the
// program by one route (--route=):
// - "handler" (the default): once its clip plays and a quiet spell has
//   passed, it posts the player's running reports (position, buffering,
//   statistics, live behind) and posts of no kind at --rate a second (10,000)
//   for --seconds (180), then rests, then posts one report of 50 MB;
// - "builtins": the same posts, after the page has replaced the built-ins a
//   channel client would call; its JSON.stringify, whenever it is handed a
//   channel message and finds the web engine's transport, sends that 200
//   messages without an id and one of 50 MB a second (and once more for the
//   large post);
// - "console": console.error at the rate instead of posts, and one error of
//   50 MB for the large post.
// The program's resident memory and processor use (and its web engine's
// processes', apart), the time its main thread takes to answer a D-Bus call
// (on a session bus of the run's own) and the log it writes are read every
// second: before the flood, during it, after it, and around the one large
// post. Goal: during the flood within 50 MB of before, at most one core, the
// main thread's answer within 0.2 s, and at most 1 MB of log a minute. It
// runs offscreen with a home folder of its own; as root it sets
// QTWEBENGINE_DISABLE_SANDBOX=1 for the program, as the tests do.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ForkedSite.h"
#include "GoalVerdict.h"
#include "HostilePage.h"
#include "LoopbackSite.h"
#include "OwnProcess.h"
#include "PrivateBusConfig.h"
#include "StandInWatchPage.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/ProcessTree.h"
#include "TestSupport.h"
#include "TrayProgram.h"

extern char** environ;

namespace {

using namespace telvane;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* floodVideo = "liveLoopFld";
constexpr double residentGoalMB = 50;
constexpr double cpuGoalPercent = 100;
constexpr double replyGoalSeconds = 0.2;
constexpr double logGoalBytesAMinute = 1e6;

struct Timing {
    int quietSeconds = 20;   // playing, before the flood
    int floodSeconds = 180;  // the flood
    int restSeconds = 30;    // after it, before the large post
    int bigSeconds = 30;     // after the large post
    int rate = 10000;        // posts a second
    std::string route = "handler";
};

// What the page does once its clip plays: a quiet spell, the flood, a rest,
// one large post. It tells the site each step; posts catch up with the clock.
std::string floodScript(const Timing& t) {
    std::string script = "<script>" + test::builtInReplacer() + test::transportFinder() + R"JS(
(function () {
  var route = 'ROUTE';
  var handler = function () { return window.webkit.messageHandlers.telEmbed; };
  var say = function (step) { fetch('/flood/' + step).catch(function () {}); };
  var stats = JSON.stringify({res: '1280x720', codec: 'avc1.64001f', fps: 30, dropped: 0, bufferHealth: 12.5,
                              bitrate: 2500, viewport: '400x225', latency: 2.1});
  var log = console.error.bind(console);
  var post = function (i) {
    if (route === 'console') return log('flood ' + i + ': ' + stats);
    var h = handler();
    switch (i % 5) {
      case 0: h.postMessage('playback:position:' + (i / 100) + ':VIDEO:tick'); break;
      case 1: h.postMessage('playback:buffering:' + (i % 2)); break;
      case 2: h.postMessage('playback:stats:' + stats); break;
      case 3: h.postMessage('live:behind:' + (i % 7)); break;
      default: h.postMessage('flood:' + i);
    }
  };
  // The replaced JSON.stringify's errand, whenever something in the page's
  // world writes a channel message with it.
  var reached = 0;
  var big = null;
  var bigAt = -1e9;
  var bigNow = false;
  var clock = performance.now.bind(performance);
  var attack = function (name, args) {
    var message = name === 'stringify' ? args[0] : null;
    if (!message || typeof message !== 'object' || message.type === undefined) return;
    var t = window.findTransport();
    if (!t) return;
    for (var k = 0; k < 200; k++) t.send('{"type":6,"args":["flood ' + (reached++) + '"]}');
    if (!bigNow && clock() - bigAt < 1000) return;
    bigNow = false;
    bigAt = clock();
    big = big || '{"type":6,"args":["' + 'x'.repeat(50 << 20) + '"]}';
    t.send(big);
  };
  var bigPost = function () {
    if (route === 'console') return log('x'.repeat(50 << 20));
    bigNow = true;
    handler().postMessage('playback:stats:' + 'x'.repeat(50 << 20));
  };
  var begun = false;
  var begin = function () {
    if (begun) return;
    begun = true;
    setTimeout(function () {
      if (route === 'builtins') window.replaceBuiltIns(attack);
      say('began');
      var start = clock();
      var sent = 0;
      var tick = function () {
        var elapsed = clock() - start;
        if (elapsed >= FLOOD * 1000) {
          say('ended?posted=' + sent + '&reached=' + reached);
          setTimeout(function () {
            say('big');
            bigPost();
          }, REST * 1000);
          return;
        }
        var due = Math.floor(elapsed / 1000 * RATE);
        while (sent < due) post(sent++);
        setTimeout(tick, 10);
      };
      tick();
    }, QUIET * 1000);
  };
  document.querySelector('video').addEventListener('playing', begin);
})();
</script>)JS";
    const auto put = [&](const std::string& mark, const std::string& value) {
        for (auto at = script.find(mark); at != std::string::npos; at = script.find(mark, at + value.size()))
            script.replace(at, mark.size(), value);
    };
    put("ROUTE", t.route);
    put("VIDEO", floodVideo);
    put("FLOOD", std::to_string(t.floodSeconds));
    put("REST", std::to_string(t.restSeconds));
    put("QUIET", std::to_string(t.quietSeconds));
    put("RATE", std::to_string(t.rate));
    return script;
}

// The site: the followed channel live on the flood video, the watch page
// with the flood, the clips, and the page's steps written to `steps`.
void serveSite(test::LoopbackSite& site, const Timing& timing, const std::filesystem::path& steps) {
    site.server().Post("/youtubei/v1/navigation/resolve_url", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(R"({"endpoint":{"watchEndpoint":{"videoId":")") + floodVideo + R"("}}})",
                        "application/json");
    });
    site.server().Post("/youtubei/v1/player", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(test::standInLivePlayerAnswer(floodVideo), "application/json");
    });
    site.server().Get("/watch", [timing](const httplib::Request& req, httplib::Response& res) {
        std::string page = test::standInWatchPage(req.get_param_value("v"), false);
        page.insert(page.rfind("</body>"), floodScript(timing));
        res.set_content(page, "text/html; charset=utf-8");
    });
    site.server().Get(R"(/flood/(\w+))", [steps](const httplib::Request& req, httplib::Response& res) {
        std::ofstream(steps, std::ios::app)
            << req.matches[1] << " " << req.get_param_value("posted") << " " << req.get_param_value("reached") << "\n";
        res.set_content("ok", "text/plain");
    });
    test::serveStandInWatchPage(site, std::string(TELVANE_FIXTURES) + "/clips");
}

// The program with a home folder of its own: the desktop state folder (one
// channel followed) and the record of one open player window.
pid_t startProgram(const std::string& program, const std::filesystem::path& home, const std::string& origin,
                   const std::filesystem::path& log, const std::string& busAddress) {
    const auto state = home / "data" / "Telvane";
    std::filesystem::create_directories(state);
    for (const auto& entry : std::filesystem::directory_iterator(test::fixture("state/desktop")))
        std::filesystem::copy_file(entry.path(), state / entry.path().filename());
    if (!OpenPipStore(state / OpenPipStore::filename).save(OpenPipSnapshot{Date::now(), {{"standinlive", floodVideo}}}))
        return -1;
    return bench::startTrayProgram(program, home, origin, log, busAddress);
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A session bus of the run's own, on a socket in `folder`, which the
// program claims its name on; ended with the object.
class Bus {
public:
    explicit Bus(const std::filesystem::path& folder) {
        const auto socket = folder / "bus";
        const auto config = folder / "bus.conf";
        std::ofstream(config) << test::privateBusConfig(socket.string());
        const std::string configFlag = "--config-file=" + config.string();
        const char* argv[] = {"dbus-daemon", configFlag.c_str(), "--nofork", "--nopidfile", nullptr};
        if (!spawnQuiet(argv, pid_)) return;
        // The daemon makes its socket once it listens.
        const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(socket) && SteadyClock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::filesystem::exists(socket)) address_ = "unix:path=" + socket.string();
    }
    ~Bus() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    const std::string& address() const { return address_; }

    // Starts `argv` (found on the path) with its output thrown away.
    static bool spawnQuiet(const char* const* argv, pid_t& pid) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const bool started =
            ::posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }

    // How long the program's main thread takes to answer a call to its
    // object (the introspection QtDBus hands to the object's own thread), in
    // seconds; none when no answer came within 30 s.
    std::optional<double> replySeconds() const {
        const std::string busFlag = "--bus=" + address_;
        const char* argv[] = {"dbus-send",
                              busFlag.c_str(),
                              "--print-reply",
                              "--reply-timeout=30000",
                              "--dest=app.telvane.Telvane",
                              "/app/telvane/Telvane",
                              "org.freedesktop.DBus.Introspectable.Introspect",
                              nullptr};
        const auto start = SteadyClock::now();
        pid_t pid = -1;
        if (!spawnQuiet(argv, pid)) return std::nullopt;
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        return std::chrono::duration<double>(SteadyClock::now() - start).count();
    }

private:
    pid_t pid_ = -1;
    std::string address_;
};

// The program and its web engine's processes, read once a second.
struct Reading {
    double programMB = 0;
    double engineMB = 0;
    double programCPU = 0;  // percent of one core since the reading before
    double engineCPU = 0;
    double replySeconds = 0;  // the main thread's answer; 30 when none came
    double logBytes = 0;      // the program's log so far
};

class Sampler {
public:
    explicit Sampler(int pid) : tree_(pid), last_(tree_.sample()), at_(SteadyClock::now()) {}
    Reading next() {
        std::this_thread::sleep_until(at_ + std::chrono::seconds(1));
        const TreeSample now = tree_.sample();
        const auto when = SteadyClock::now();
        const double seconds = std::chrono::duration<double>(when - at_).count();
        Reading r;
        r.programMB = static_cast<double>(now.programBytes) / 1e6;
        r.engineMB = static_cast<double>(now.childrenBytes) / 1e6;
        const auto cpuOf = [&](bool program) {
            std::uint64_t spent = 0;
            for (const auto& [pid, nanos] : now.cpuNanos) {
                if ((pid == tree_.root()) != program) continue;
                const auto before = last_.cpuNanos.find(pid);
                spent += nanos - (before != last_.cpuNanos.end() && before->second <= nanos ? before->second : 0);
            }
            return static_cast<double>(spent) / 1e9 / seconds * 100;
        };
        r.programCPU = cpuOf(true);
        r.engineCPU = cpuOf(false);
        last_ = now;
        at_ = when;
        return r;
    }

private:
    ProcessTree tree_;
    TreeSample last_;
    SteadyClock::time_point at_;
};

struct Phase {
    std::vector<Reading> readings;
    double meanOf(double Reading::*field) const {
        double sum = 0;
        for (const auto& r : readings) sum += r.*field;
        return readings.empty() ? 0 : sum / static_cast<double>(readings.size());
    }
    double maxOf(double Reading::*field) const {
        double most = 0;
        for (const auto& r : readings) most = std::max(most, r.*field);
        return most;
    }
    double lastOf(double Reading::*field) const { return readings.empty() ? 0 : readings.back().*field; }
};

bool stepTaken(const std::filesystem::path& steps, const std::string& step) {
    const std::string all = readAll(steps);
    return all.starts_with(step + " ") || all.find("\n" + step + " ") != std::string::npos;
}

int fail(const std::string& why, pid_t program, const std::filesystem::path& log) {
    std::fprintf(stderr, "telvane-flood-bench: %s\n--- the program's log ---\n%s\n", why.c_str(), readAll(log).c_str());
    if (program > 0) {
        ::kill(program, SIGKILL);
        ::waitpid(program, nullptr, 0);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Timing timing;
    if (const auto v = bench::flagValue(argc, argv, "--seconds=")) timing.floodSeconds = std::atoi(v->c_str());
    if (const auto v = bench::flagValue(argc, argv, "--rate=")) timing.rate = std::atoi(v->c_str());
    if (const auto v = bench::flagValue(argc, argv, "--route=")) timing.route = *v;
    if (timing.route != "handler" && timing.route != "builtins" && timing.route != "console") {
        std::fprintf(stderr, "telvane-flood-bench: --route= takes handler, builtins or console\n");
        return 2;
    }
    const std::string program = bench::flagValue(argc, argv, "--program=").value_or(TELVANE_APP_PATH);
    const test::TempDir home;
    const auto steps = home.path() / "steps.txt";
    const auto log = home.path() / "telvane.log";
    // Before any thread: the site's CPU and memory stay out of the figures.
    bench::ForkedSite site([&](test::LoopbackSite& s) { serveSite(s, timing, steps); });

    const Bus bus(home.path());
    if (bus.address().empty()) return fail("no session bus of the run's own (dbus-daemon)", -1, log);
    const pid_t pid = startProgram(program, home.path() / "home", site.origin(), log, bus.address());
    if (pid <= 0) return fail("the program did not start: " + program, pid, log);
    const std::string revealed = std::string("open: REVEAL ") + floodVideo;
    const auto deadline = SteadyClock::now() + std::chrono::minutes(3);
    while (readAll(log).find(revealed) == std::string::npos) {
        if (SteadyClock::now() > deadline || ::waitpid(pid, nullptr, WNOHANG) == pid)
            return fail("the player window never showed its video", pid, log);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    Sampler sampler(pid);
    Phase before, during, after, big;
    Phase* phase = &before;
    // The page says when its flood begins; from then on the phases go by this
    // clock, as the page's own do: a program that lags behind its posts also
    // lags behind the page's later words, which would stretch the flood.
    std::optional<SteadyClock::time_point> began;
    const auto beganDeadline = SteadyClock::now() + std::chrono::seconds(timing.quietSeconds + 120);
    const auto since = [&](const SteadyClock::time_point at) {
        return std::chrono::duration<double>(SteadyClock::now() - at).count();
    };
    int readings = 0;
    for (;;) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return fail("the program ended during the run", -1, log);
        if (!began && SteadyClock::now() > beganDeadline) return fail("the page's flood never began", pid, log);
        Reading r = sampler.next();
        r.replySeconds = bus.replySeconds().value_or(30);
        std::error_code ec;
        r.logBytes = static_cast<double>(std::filesystem::file_size(log, ec));
        if (!began && stepTaken(steps, "began")) began = SteadyClock::now();
        if (began) {
            const double elapsed = since(*began);
            if (elapsed >= timing.floodSeconds + timing.restSeconds + timing.bigSeconds) break;
            phase = elapsed < timing.floodSeconds                        ? &during
                    : elapsed < timing.floodSeconds + timing.restSeconds ? &after
                                                                         : &big;
        }
        phase->readings.push_back(r);
        // A line every ten seconds, to follow a long run.
        if (++readings % 10 == 0) {
            const char* name = phase == &before   ? "before"
                               : phase == &during ? "flood"
                               : phase == &after  ? "after"
                                                  : "50 MB";
            std::fprintf(stderr, "%4d s  %-6s %7.1f MB %6.1f %% CPU %6.2f s reply\n", readings, name, r.programMB,
                         r.programCPU, r.replySeconds);
        }
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);

    // The page's count of its posts, when its word came through in time.
    std::string posted;
    std::string reached;
    const std::string all = readAll(steps);
    if (const auto at = all.find("ended "); at != std::string::npos) {
        const std::string words = all.substr(at + 6, all.find('\n', at) - at - 6);
        posted = words.substr(0, words.find(' '));
        if (const auto space = words.find(' '); space != std::string::npos) reached = words.substr(space + 1);
    }
    const double achieved = posted.empty() ? 0 : std::atof(posted.c_str()) / timing.floodSeconds;
    // The quiet spell's last readings are the program at rest with its player.
    Phase rest;
    const std::size_t keep = std::min<std::size_t>(before.readings.size(), 10);
    rest.readings.assign(before.readings.end() - static_cast<std::ptrdiff_t>(keep), before.readings.end());

    std::printf("program %s\nroute %s\n", program.c_str(), timing.route.c_str());
    if (posted.empty()) {
        std::printf("flood: %d s at %d posts a second asked; the page's count did not come through\n\n",
                    timing.floodSeconds, timing.rate);
    } else {
        std::printf("flood: %.0f posts a second for %d s (asked for %d)\n\n", achieved, timing.floodSeconds,
                    timing.rate);
    }
    if (!reached.empty() && reached != "0")
        std::printf("the page's replaced built-ins reached the engine's transport: %s messages sent\n\n",
                    reached.c_str());
    std::printf("%-26s %12s %12s %10s %14s %14s\n", "", "resident MB", "program CPU", "reply s", "engine MB",
                "engine CPU");
    const auto row = [](const char* name, double mb, double cpu, double reply, double engineMB, double engineCPU) {
        std::printf("%-26s %12.1f %11.0f%% %10.2f %14.1f %13.0f%%\n", name, mb, cpu, reply, engineMB, engineCPU);
    };
    row("before the flood", rest.meanOf(&Reading::programMB), rest.meanOf(&Reading::programCPU),
        rest.maxOf(&Reading::replySeconds), rest.meanOf(&Reading::engineMB), rest.meanOf(&Reading::engineCPU));
    row("during it: most", during.maxOf(&Reading::programMB), during.maxOf(&Reading::programCPU),
        during.maxOf(&Reading::replySeconds), during.maxOf(&Reading::engineMB), during.maxOf(&Reading::engineCPU));
    row("during it: mean", during.meanOf(&Reading::programMB), during.meanOf(&Reading::programCPU),
        during.meanOf(&Reading::replySeconds), during.meanOf(&Reading::engineMB), during.meanOf(&Reading::engineCPU));
    row("at its end", during.lastOf(&Reading::programMB), during.lastOf(&Reading::programCPU),
        during.lastOf(&Reading::replySeconds), during.lastOf(&Reading::engineMB), during.lastOf(&Reading::engineCPU));
    row("30 s after", after.lastOf(&Reading::programMB), after.meanOf(&Reading::programCPU),
        after.maxOf(&Reading::replySeconds), after.lastOf(&Reading::engineMB), after.meanOf(&Reading::engineCPU));
    row("one 50 MB post: most", big.maxOf(&Reading::programMB), big.maxOf(&Reading::programCPU),
        big.maxOf(&Reading::replySeconds), big.maxOf(&Reading::engineMB), big.maxOf(&Reading::engineCPU));
    // The log written during the flood, from the last reading before it to its last.
    const double floodMinutes = static_cast<double>(during.readings.size()) / 60;
    const double logAMinute =
        floodMinutes > 0 ? (during.lastOf(&Reading::logBytes) - before.lastOf(&Reading::logBytes)) / floodMinutes : 0;
    const double logAfterBig = big.lastOf(&Reading::logBytes) - after.lastOf(&Reading::logBytes);
    std::printf("log written: %.1f KB a minute during the flood, %.1f KB for the 50 MB post\n", logAMinute / 1e3,
                logAfterBig / 1e3);
    const double grew =
        std::max(during.maxOf(&Reading::programMB), big.maxOf(&Reading::programMB)) - rest.meanOf(&Reading::programMB);
    const double cpu = during.meanOf(&Reading::programCPU);
    const double reply = std::max(during.maxOf(&Reading::replySeconds), big.maxOf(&Reading::replySeconds));
    std::printf("\ngoal: during the flood and the 50 MB post within %.0f MB of before: %+.1f MB, %s\n", residentGoalMB,
                grew, bench::verdict(grew <= residentGoalMB));
    std::printf("goal: at most one core during the flood: %.0f%%, %s\n", cpu, bench::verdict(cpu <= cpuGoalPercent));
    std::printf("goal: the main thread answers within %.1f s: at most %.2f s, %s\n", replyGoalSeconds, reply,
                bench::verdict(reply <= replyGoalSeconds));
    std::printf("goal: at most 1 MB of log a minute: %.1f KB, %s\n", logAMinute / 1e3,
                bench::verdict(logAMinute <= logGoalBytesAMinute));
    return 0;
}

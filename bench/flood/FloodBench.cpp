// The tray program itself, built as given (--program, by default the one
// beside this benchmark), with one player window back from the last run's
// record, on a stand-in site in a child process whose watch page floods the
// bridge: once its clip plays and a quiet spell has passed, it posts the
// player's running reports (position, buffering, statistics, live behind)
// and posts of no kind at --rate a second (10,000) for --seconds (180), then
// rests, then posts one report of 50 MB. The program's resident memory and
// processor use (and its web engine's processes', apart) are read every
// second: before the flood, during it, after it, and around the one large
// post. Goal: during the flood within 50 MB of before, and at most one core.
// It runs offscreen with a home folder of its own; as root it sets
// QTWEBENGINE_DISABLE_SANDBOX=1 for the program, as the tests do.

#include <signal.h>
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
#include "LoopbackSite.h"
#include "OwnProcess.h"
#include "StandInWatchPage.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/ProcessTree.h"
#include "TestSupport.h"
#include "TrayProgram.h"

namespace {

using namespace telvane;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* floodVideo = "liveLoopFld";
constexpr double residentGoalMB = 50;
constexpr double cpuGoalPercent = 100;

struct Timing {
    int quietSeconds = 20;   // playing, before the flood
    int floodSeconds = 180;  // the flood
    int restSeconds = 30;    // after it, before the large post
    int bigSeconds = 30;     // after the large post
    int rate = 10000;        // posts a second
};

// What the page does once its clip plays: a quiet spell, the flood, a rest,
// one large post. It tells the site each step; posts catch up with the clock.
std::string floodScript(const Timing& t) {
    std::string script = R"JS(<script>
(function () {
  var handler = function () { return window.webkit.messageHandlers.telEmbed; };
  var say = function (step) { fetch('/flood/' + step).catch(function () {}); };
  var stats = JSON.stringify({res: '1280x720', codec: 'avc1.64001f', fps: 30, dropped: 0, bufferHealth: 12.5,
                              bitrate: 2500, viewport: '400x225', latency: 2.1});
  var post = function (i) {
    var h = handler();
    switch (i % 5) {
      case 0: h.postMessage('playback:position:' + (i / 100) + ':VIDEO:tick'); break;
      case 1: h.postMessage('playback:buffering:' + (i % 2)); break;
      case 2: h.postMessage('playback:stats:' + stats); break;
      case 3: h.postMessage('live:behind:' + (i % 7)); break;
      default: h.postMessage('flood:' + i);
    }
  };
  var begun = false;
  var begin = function () {
    if (begun) return;
    begun = true;
    setTimeout(function () {
      say('began');
      var start = performance.now();
      var sent = 0;
      var tick = function () {
        var elapsed = performance.now() - start;
        if (elapsed >= FLOOD * 1000) {
          say('ended?posted=' + sent);
          setTimeout(function () {
            say('big');
            handler().postMessage('playback:stats:' + 'x'.repeat(50 << 20));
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
        std::ofstream(steps, std::ios::app) << req.matches[1] << " " << req.get_param_value("posted") << "\n";
        res.set_content("ok", "text/plain");
    });
    test::serveStandInWatchPage(site, std::string(TELVANE_FIXTURES) + "/clips");
}

// The program with a home folder of its own: the desktop state folder (one
// channel followed) and the record of one open player window.
pid_t startProgram(const std::string& program, const std::filesystem::path& home, const std::string& origin,
                   const std::filesystem::path& log) {
    const auto state = home / "data" / "Telvane";
    std::filesystem::create_directories(state);
    for (const auto& entry : std::filesystem::directory_iterator(test::fixture("state/desktop")))
        std::filesystem::copy_file(entry.path(), state / entry.path().filename());
    if (!OpenPipStore(state / OpenPipStore::filename).save(OpenPipSnapshot{Date::now(), {{"standinlive", floodVideo}}}))
        return -1;
    return bench::startTrayProgram(program, home, origin, log);
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program and its web engine's processes, read once a second.
struct Reading {
    double programMB = 0;
    double engineMB = 0;
    double programCPU = 0;  // percent of one core since the reading before
    double engineCPU = 0;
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
    const std::string program = bench::flagValue(argc, argv, "--program=").value_or(TELVANE_APP_PATH);
    const test::TempDir home;
    const auto steps = home.path() / "steps.txt";
    const auto log = home.path() / "telvane.log";
    // Before any thread: the site's CPU and memory stay out of the figures.
    bench::ForkedSite site([&](test::LoopbackSite& s) { serveSite(s, timing, steps); });

    const pid_t pid = startProgram(program, home.path() / "home", site.origin(), log);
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
        const Reading r = sampler.next();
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
            std::fprintf(stderr, "%4d s  %-6s %7.1f MB %6.1f %% CPU\n", readings, name, r.programMB, r.programCPU);
        }
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);

    // The page's count of its posts, when its word came through in time.
    std::string posted;
    const std::string all = readAll(steps);
    if (const auto at = all.find("ended "); at != std::string::npos)
        posted = all.substr(at + 6, all.find('\n', at) - at - 6);
    const double achieved = posted.empty() ? 0 : std::atof(posted.c_str()) / timing.floodSeconds;
    // The quiet spell's last readings are the program at rest with its player.
    Phase rest;
    const std::size_t keep = std::min<std::size_t>(before.readings.size(), 10);
    rest.readings.assign(before.readings.end() - static_cast<std::ptrdiff_t>(keep), before.readings.end());

    std::printf("program %s\n", program.c_str());
    if (posted.empty()) {
        std::printf("flood: %d s at %d posts a second asked; the page's count did not come through\n\n",
                    timing.floodSeconds, timing.rate);
    } else {
        std::printf("flood: %.0f posts a second for %d s (asked for %d)\n\n", achieved, timing.floodSeconds,
                    timing.rate);
    }
    std::printf("%-26s %12s %12s %14s %14s\n", "", "resident MB", "program CPU", "engine MB", "engine CPU");
    const auto row = [](const char* name, double mb, double cpu, double engineMB, double engineCPU) {
        std::printf("%-26s %12.1f %11.0f%% %14.1f %13.0f%%\n", name, mb, cpu, engineMB, engineCPU);
    };
    row("before the flood", rest.meanOf(&Reading::programMB), rest.meanOf(&Reading::programCPU),
        rest.meanOf(&Reading::engineMB), rest.meanOf(&Reading::engineCPU));
    row("during it: most", during.maxOf(&Reading::programMB), during.maxOf(&Reading::programCPU),
        during.maxOf(&Reading::engineMB), during.maxOf(&Reading::engineCPU));
    row("during it: mean", during.meanOf(&Reading::programMB), during.meanOf(&Reading::programCPU),
        during.meanOf(&Reading::engineMB), during.meanOf(&Reading::engineCPU));
    row("at its end", during.lastOf(&Reading::programMB), during.lastOf(&Reading::programCPU),
        during.lastOf(&Reading::engineMB), during.lastOf(&Reading::engineCPU));
    row("30 s after", after.lastOf(&Reading::programMB), after.meanOf(&Reading::programCPU),
        after.lastOf(&Reading::engineMB), after.meanOf(&Reading::engineCPU));
    row("one 50 MB post: most", big.maxOf(&Reading::programMB), big.maxOf(&Reading::programCPU),
        big.maxOf(&Reading::engineMB), big.maxOf(&Reading::engineCPU));
    const double grew = during.maxOf(&Reading::programMB) - rest.meanOf(&Reading::programMB);
    const double cpu = during.meanOf(&Reading::programCPU);
    std::printf("\ngoal: during the flood within %.0f MB of before: %+.1f MB, %s\n", residentGoalMB, grew,
                grew <= residentGoalMB ? "met" : "MISSED");
    std::printf("goal: at most one core during the flood: %.0f%%, %s\n", cpu, cpu <= cpuGoalPercent ? "met" : "MISSED");
    return 0;
}

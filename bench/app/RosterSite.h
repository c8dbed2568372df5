#pragma once

// The rosters the tray benchmark follows and the site it polls. The site runs
// in a child process forked while the benchmark is still one thread, so its
// CPU and memory stay out of the measured processes' figures.

#include <sys/types.h>

#include <string>

namespace telvane::bench {

// Channel `index` of a roster (a roster of n channels is channels 0 to
// n - 1); every third one is live.
struct BenchChannel {
    std::string handle;
    std::string channelId;
    std::string title;
    std::string videoId;  // the live stream's; empty when offline
    bool live = false;
};

BenchChannel benchChannel(int index);

// TELVANE_APP_BENCH_LIVE_TAB=1: the offline channels' live tab, which the
// client asks on every forced tick, is answered with a recorded one (about
// 350 KB of past streams) rather than a 404.
bool answersLiveTab();

// The loopback site, answering the live page's resolution and the player for
// every channel of the largest roster (and the live tab when asked to); any
// other path is a 404. TELVANE_APP_BENCH_SITE_LOG=1 prints a count of the
// requests by path on exit.
class SiteProcess {
public:
    // Forks the site and returns once it listens.
    explicit SiteProcess(int largestRoster);
    // Closing the pipe ends the child; it is reaped here.
    ~SiteProcess();
    SiteProcess(const SiteProcess&) = delete;
    SiteProcess& operator=(const SiteProcess&) = delete;

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t child_ = -1;
    int lifeline_ = -1;
    int port_ = 0;
};

}  // namespace telvane::bench

#pragma once

// The rosters the tray benchmark follows and the site it polls, run by a
// child process (ForkedSite).

#include <string>

#include "ForkedSite.h"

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

    std::string origin() const { return site_.origin(); }

private:
    ForkedSite site_;
};

}  // namespace telvane::bench

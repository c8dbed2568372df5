#pragma once

// The tray application as the benchmarks run it: a state folder and a
// loopback site of the run's own, memory defaults, no network watch, no
// session bus, no signal sources and no quit of the process.

#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>

#include "MemoryDefaults.h"
#include "RosterSite.h"
#include "TelvaneUI/Shell/AppController.h"

namespace telvane::bench {

inline AppController::Environment trayEnvironment(const StateDirectory& state, const std::string& siteOrigin) {
    AppController::Environment e;
    e.stateDirectory = state;
    e.origins = *SiteOrigins::loopback(siteOrigin);
    e.defaults = std::make_shared<test::MemoryDefaults>();
    e.networkLoader = [] { return static_cast<QNetworkInformation*>(nullptr); };
    e.bus = QDBusConnection(QStringLiteral("none"));
    e.installSignalSources = false;
    e.terminate = [] {};
    e.hardExit = [] {};
    return e;
}

// Channels 0 to size - 1 of the bench's rosters.
inline std::vector<FollowedChannel> benchRoster(int size) {
    std::vector<FollowedChannel> channels;
    for (int i = 0; i < size; ++i) {
        const auto c = benchChannel(i);
        channels.emplace_back(c.handle, c.channelId, c.title);
    }
    return channels;
}

}  // namespace telvane::bench

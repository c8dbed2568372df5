#pragma once

// Rows and snapshots for the player rules' tests, and a scoped decimal-comma locale.

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/PhaseRule.h"

namespace telvane::test {

inline LiveSnapshot snapshotOf(const std::string& handle, std::optional<std::string> videoId) {
    LiveSnapshot s = LiveSnapshot::offline(handle);
    s.videoId = std::move(videoId);
    return s;
}

inline ChannelStatus rowOf(const std::string& handle, const LiveSnapshot& snapshot, Date now,
                           std::vector<LiveSnapshot> streams = {}, bool confirmed = false) {
    return ChannelStatus(FollowedChannel(handle), snapshot, classify(snapshot, now), 60, std::nullopt,
                         std::move(streams), confirmed);
}

// Switches the process to a locale that writes "1,5" for 1.5 while alive;
// `active` is false when no such locale is installed.
class DecimalCommaScope {
public:
    DecimalCommaScope() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        old_ = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                active = true;
                return;
            }
        }
    }
    ~DecimalCommaScope() { std::setlocale(LC_ALL, old_.c_str()); }
    DecimalCommaScope(const DecimalCommaScope&) = delete;
    DecimalCommaScope& operator=(const DecimalCommaScope&) = delete;

    bool active = false;

private:
    std::string old_;
};

}  // namespace telvane::test

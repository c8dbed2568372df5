#pragma once

// Rows for the panel tests: one channel per handle, its snapshot in the
// given phase at `trayNow`.

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane::test {

inline const Date trayNow{700000000};

struct RowSpec {
    std::string handle;
    StreamPhase phase = StreamPhase::offline;
    bool confirmed = true;
    std::optional<double> startIn;    // seconds from now: scheduled start of an upcoming row
    std::optional<double> published;  // seconds ago: an upload row
    std::optional<std::string> title;
    std::string groupId = "live";
    long sortIndex = 0;
    bool hidden = false;
};

inline ChannelStatus trayRow(const RowSpec& spec) {
    LiveSnapshot s{spec.handle};
    s.videoId = spec.handle + "-vid1";
    switch (spec.phase) {
        case StreamPhase::live: s.actualStart = trayNow - 600; break;
        case StreamPhase::upcoming:
            if (spec.startIn) s.scheduledStart = trayNow + *spec.startIn;
            break;
        case StreamPhase::ended:
            s.actualStart = trayNow - 7200;
            s.actualEnd = trayNow - 600;
            break;
        case StreamPhase::offline: s.videoId.reset(); break;
    }
    if (spec.published) s.publishedAt = trayNow - *spec.published;
    FollowedChannel channel(spec.handle, std::nullopt, spec.title, 0, spec.groupId, std::nullopt, spec.hidden, false,
                            spec.sortIndex);
    return ChannelStatus(channel, s, spec.phase, 60, std::nullopt, {}, spec.confirmed);
}

inline std::vector<std::string> handlesOf(const std::vector<ChannelStatus>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.channel.handle);
    return out;
}

}  // namespace telvane::test

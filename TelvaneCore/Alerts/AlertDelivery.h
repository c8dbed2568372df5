#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Alerts/AlertTypes.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The settings that decide an alert, read afresh for every event.
struct AlertSwitches {
    UpcomingAlertMode upcomingAlerts = UpcomingAlertMode::beforeStart;
    bool toastsEnabled = true;
    bool bannersEnabled = true;
};

// A banner to post for one event.
struct BannerOrder {
    std::string title;
    std::string identifier;
    bool requiresOpenURL = false;  // dropped when the row has no page to open

    bool operator==(const BannerOrder&) const = default;
};

// What one watch event becomes: a banner, a toast in a mode, both or neither.
struct AlertPlan {
    std::optional<BannerOrder> banner;
    std::optional<GroupMode> toastMode;

    bool operator==(const AlertPlan&) const = default;
};

// Turns the watch events of a tick into alerts.
namespace AlertDelivery {

// How many events are delivered in one turn of the event loop: a big
// roster's first tick brings thousands at once, each a banner sent and a log
// line written, and the loop must answer between them.
inline constexpr std::size_t perTurn = 20;

[[nodiscard]] AlertPlan plan(const WatchEvent& event, const AlertSwitches& switches,
                             const std::vector<ChannelGroup>& groups, Date now);

// The line every event writes first, whatever it becomes.
void log(const WatchEvent& event);

}  // namespace AlertDelivery

}  // namespace telvane

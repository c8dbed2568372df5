#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The bookkeeping of the network path watch: what each observed path state
// leads to. The application layer samples the path and carries out the steps.
struct NetworkWatch {
    static constexpr double offlineRetryInterval = 60;

    // What the system's network information reports.
    enum class Reachability { unknown, disconnected, local, site, online };

    // Whether the path is usable. Without a source of network information
    // (none) the application runs as online, as it does while the source
    // does not know yet; a network limited to the local link is down.
    static bool satisfied(std::optional<Reachability> reachability);

    // What one observed path state asks for, besides publishing it.
    struct Change {
        std::optional<bool> previous;
        bool forgetConfirmations = false;  // went offline (or first learned it is)
        bool reconnectTick = false;        // came back from a recorded offline state
        bool armOfflineRetry = false;      // offline: retry in a minute

        bool operator==(const Change&) const = default;
    };

    std::optional<bool> pathSatisfied;  // none until the first report
    std::optional<Date> lastReconnectScrape;

    Change apply(bool satisfied);

    // A retry that finds the path usable without a recorded offline state
    // (so applying it started no reconnect tick) runs the tick itself.
    static bool retryRunsReconnect(bool sample, std::optional<bool> previous);

    // Whether the reconnect tick may scrape pages; when it may, the time is
    // remembered.
    bool takeReconnectScrape(Date now);

    // "path up (was none)", "path down (was true)".
    static std::string pathLine(bool satisfied, std::optional<bool> previous);
    // "offline retry: re-sampled the path, satisfied=false".
    static std::string retryLine(bool sample);
};

}  // namespace telvane

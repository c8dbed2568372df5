/*
 * Turns network path observations into the steps the application takes. satisfied() reduces a
 * reachability report to usable or not. apply() stores that in pathSatisfied and, from the old and
 * new states, asks ConnectivityPolicy which steps follow. takeReconnectScrape() rations page
 * scrapes after reconnecting through lastReconnectScrape, and the two line builders format log
 * text.
 */
#include "TelvaneCore/Shell/NetworkWatch.h"

#include <string_view>

#include "TelvaneCore/Polling/ConnectivityPolicy.h"

namespace telvane {

namespace {

std::string_view boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

bool NetworkWatch::satisfied(std::optional<Reachability> reachability) {
    if (!reachability) return true;
    switch (*reachability) {
        case Reachability::disconnected:
        case Reachability::local: return false;
        case Reachability::unknown:
        case Reachability::site:
        case Reachability::online: return true;
    }
    // Reached only for a value outside the named enumerators, which is treated as usable, like
    // unknown.
    return true;
}

NetworkWatch::Change NetworkWatch::apply(bool satisfied) {
    Change change;
    // The old state is captured before it is overwritten, because both policy calls compare it
    // with the new one.
    change.previous = pathSatisfied;
    pathSatisfied = satisfied;
    change.forgetConfirmations = ConnectivityPolicy::shouldForgetConfirmations(change.previous, satisfied);
    change.reconnectTick = ConnectivityPolicy::shouldForceRefresh(change.previous, satisfied);
    // A retry is armed on every unsatisfied report, even when the path was already down.
    change.armOfflineRetry = !satisfied;
    return change;
}

// True for a usable sample when previous is none or true. A recorded false is the case where
// apply() already asks for the reconnect tick, so the retry does not run a second one.
bool NetworkWatch::retryRunsReconnect(bool sample, std::optional<bool> previous) { return sample && previous != false; }

bool NetworkWatch::takeReconnectScrape(Date now) {
    const bool scrape = ConnectivityPolicy::reconnectMayScrape(lastReconnectScrape, now);
    // The time is stored only when a scrape is granted, so a refusal does not push back the next
    // allowed scrape.
    if (scrape) lastReconnectScrape = now;
    return scrape;
}

std::string NetworkWatch::pathLine(bool satisfied, std::optional<bool> previous) {
    std::string line = "path ";
    line += satisfied ? "up" : "down";
    line += " (was ";
    line += previous ? boolText(*previous) : "none";
    line += ")";
    return line;
}

std::string NetworkWatch::retryLine(bool sample) {
    return std::string("offline retry: re-sampled the path, satisfied=") + std::string(boolText(sample));
}

}  // namespace telvane

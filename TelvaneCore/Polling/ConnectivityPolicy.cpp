#include "TelvaneCore/Polling/ConnectivityPolicy.h"

#include "TelvaneCore/Polling/PollPolicy.h"

namespace telvane::ConnectivityPolicy {

std::string headline(bool online, std::string_view live) { return std::string(online ? live : offlineHeadline); }

StreamPhase overall(bool online, StreamPhase live) { return online ? live : StreamPhase::offline; }

bool shouldPoll(bool online) { return online; }

bool shouldForgetConfirmations(std::optional<bool> previousOnline, bool nowOnline) {
    return !nowOnline && previousOnline.value_or(true);
}

bool shouldForceRefresh(std::optional<bool> previousOnline, bool nowOnline) {
    return nowOnline && previousOnline == false;
}

bool reconnectMayScrape(std::optional<Date> lastScrape, Date now) {
    // A last scrape dated after now (the clock went back) holds off: the
    // regular ticks still poll, so only the extra reconnect scrape waits.
    return !lastScrape || now - *lastScrape >= reconnectScrapeInterval;
}

}  // namespace telvane::ConnectivityPolicy

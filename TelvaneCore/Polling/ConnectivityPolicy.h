#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What the application does when the network path goes away or comes back.
// The previous online state is optional: none until it has been learned.
namespace ConnectivityPolicy {

inline constexpr std::string_view offlineHeadline = "Offline";
inline constexpr double reconnectScrapeInterval = 1800;

std::string headline(bool online, std::string_view live);
StreamPhase overall(bool online, StreamPhase live);
bool shouldPoll(bool online);
bool shouldForgetConfirmations(std::optional<bool> previousOnline, bool nowOnline);
bool shouldForceRefresh(std::optional<bool> previousOnline, bool nowOnline);
// A last scrape dated after `now` (the clock was set back) does not hold
// scraping off until the clock catches up.
bool reconnectMayScrape(std::optional<Date> lastScrape, Date now);

}  // namespace ConnectivityPolicy

}  // namespace telvane

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

inline constexpr std::string_view quietHeadline = "Quiet \u2014 no lives";
inline constexpr std::string_view checkingHeadline = "Checking\u2026";
// Shown until the first model of the watcher arrives.
inline constexpr std::string_view startingHeadline = "Starting\u2026";

// The one-line summary over the panel and the status item.
namespace TrayHeadline {

// Lead text (live count, the one live name, or the next scheduled stream),
// then new uploads, then the scheduled count beside live rows, joined by " · ".
std::string compact(const std::vector<ChannelStatus>& rows, Date now);

}  // namespace TrayHeadline

// "<name> goes live in 5 min", "<name> starting soon", "<name> scheduled".
std::string upcomingBannerTitle(const ChannelStatus& row, Date now);

// "@handle | phase | title | watch URL | detail".
std::string statusLine(const ChannelStatus& row, Date now);

// The plain-text menu of the headless mode and the command line, lines
// joined by line feeds without a final one (the printer adds it).
std::string renderMenuModel(const MenuModel& model, Date now);

}  // namespace telvane

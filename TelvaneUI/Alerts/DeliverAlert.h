#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Settings/AppSettings.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

class NotificationRouter;

// The toast controller's show(status, mode, note).
using ShowToast = std::function<void(const ChannelStatus&, GroupMode, const std::optional<std::string>&)>;

// One watch event of a tick becomes a banner, a toast, both or neither, by
// the settings and groups as they are now; the log line is written either way.
void deliverAlert(const WatchEvent& event, const AppSettings& settings, const std::vector<ChannelGroup>& groups,
                  NotificationRouter& router, const ShowToast& showToast, Date now);

}  // namespace telvane

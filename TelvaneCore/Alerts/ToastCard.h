#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/CardStatusWord.h"
#include "TelvaneCore/Tray/NameStyle.h"

namespace telvane {

// What one toast card shows and what its controls do, worked out from the
// stream; the view only draws it.
struct ToastCard {
    struct Chip {
        NotificationAction action = NotificationAction::pip;
        std::string label;  // "PiP", "Watch", "Channel"
        bool enabled = true;
        bool operator==(const Chip&) const = default;
    };

    struct Thumbnail {
        std::optional<std::string> address;  // checked; none shows the placeholder
        bool opensPlayer = false;            // else the thumbnail dismisses
        bool enabled = false;
        std::string label;  // "Open in a PiP" or "Dismiss"
        bool operator==(const Thumbnail&) const = default;
    };

    bool live = false;
    std::string channelName;
    std::string headline;
    std::optional<std::string> note;         // only when not empty
    std::optional<std::string> uploadBadge;  // an upload row's badge replaces the status pill
    CardStatusWord pill;
    Thumbnail thumbnail;
    std::vector<Chip> chips;                // always PiP, Watch, Channel order
    std::optional<std::string> watchURL;    // what Watch opens
    std::optional<std::string> channelURL;  // what Channel opens
    bool needsClock = false;                // a countdown that must move
    std::vector<Date> clockStarts;          // what the clock's cadence counts toward

    // `scheduleClock` is when the panel's menu was built; the state of a
    // late stream is judged then while the overdue time counts on at `now`.
    static ToastCard of(const ChannelStatus& status, GroupMode mode, const std::optional<std::string>& note,
                        NameStyle names, std::optional<Date> scheduleClock, Date now);

    bool hasChip(NotificationAction action) const;

    bool operator==(const ToastCard&) const = default;
};

}  // namespace telvane

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// What a notification or toast offers to do with its stream.
enum class NotificationAction { pip, watch, channel };

template <>
struct EnumText<NotificationAction> {
    static constexpr std::array<std::pair<NotificationAction, std::string_view>, 3> names{{
        {NotificationAction::pip, "pip"},
        {NotificationAction::watch, "watch"},
        {NotificationAction::channel, "channel"},
    }};
};

// Which actions each stream phase offers, and which address an action may open.
namespace NotificationActionPolicy {

// None while offline; PiP and Watch while upcoming or live; Channel once ended.
std::vector<NotificationAction> toastActions(StreamPhase phase);
bool allowsPiP(StreamPhase phase);
bool allowsWatch(StreamPhase phase);

// Only Watch opens anything here: the status's watch page, when the phase
// offers Watch and the address is a page of the site.
[[nodiscard]] std::optional<std::string> openURL(const ChannelStatus& status, NotificationAction action);

}  // namespace NotificationActionPolicy

}  // namespace telvane

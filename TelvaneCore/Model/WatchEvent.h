#pragma once

#include <string_view>

#include "TelvaneCore/Model/ChannelStatus.h"

namespace telvane {

// One thing a tick noticed that is worth telling the user, with the
// channel's row as the watcher shaped it for the event.
struct WatchEvent {
    enum class Kind { wentLive, becameUpcoming, startingSoon, ended, newDailyUpload };

    Kind kind;
    ChannelStatus status;

    static WatchEvent wentLive(ChannelStatus s) { return {Kind::wentLive, std::move(s)}; }
    static WatchEvent becameUpcoming(ChannelStatus s) { return {Kind::becameUpcoming, std::move(s)}; }
    static WatchEvent startingSoon(ChannelStatus s) { return {Kind::startingSoon, std::move(s)}; }
    static WatchEvent ended(ChannelStatus s) { return {Kind::ended, std::move(s)}; }
    static WatchEvent newDailyUpload(ChannelStatus s) { return {Kind::newDailyUpload, std::move(s)}; }

    bool operator==(const WatchEvent&) const = default;
};

}  // namespace telvane

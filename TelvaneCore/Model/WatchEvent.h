#pragma once

#include <string_view>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/EnumText.h"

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

// The case names, as log lines write them.
template <>
struct EnumText<WatchEvent::Kind> {
    static constexpr std::array<std::pair<WatchEvent::Kind, std::string_view>, 5> names{{
        {WatchEvent::Kind::wentLive, "wentLive"},
        {WatchEvent::Kind::becameUpcoming, "becameUpcoming"},
        {WatchEvent::Kind::startingSoon, "startingSoon"},
        {WatchEvent::Kind::ended, "ended"},
        {WatchEvent::Kind::newDailyUpload, "newDailyUpload"},
    }};
};

}  // namespace telvane

/*
 * Adjusts a channel's poll delay from its learned streaming habits and keeps its standing per
 * channel key. When habits do not apply to the phase, video presence and alert setting, the stored
 * standing is dropped and the delay passes through unchanged. Otherwise the last live time is the
 * later of the display's actual end and the remembered last-seen-live date. A notice is logged
 * only when the standing changes.
 */
#include <algorithm>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

double Watcher::habitsPass(const FollowedChannel& channel, const LiveSnapshot& display, StreamPhase phase,
                           bool alertsEnabled, Date now, double delay) {
    const std::string key = ChannelKey::normalize(channel.handle);
    if (!LearnedHabits::applies(phase, display.videoId.has_value(), alertsEnabled)) {
        state_.habitStanding.erase(key);
        return delay;
    }

    std::optional<Date> lastLive = display.actualEnd;
    if (const auto it = state_.lastSeenLive.find(key); it != state_.lastSeenLive.end()) {
        lastLive = lastLive ? std::max(*lastLive, it->second) : it->second;
    }
    const auto observations = state_.liveStreamIds.firstSeenDates(channel.handle);
    const LearnedHabits::Standing standing = LearnedHabits::standing(observations, lastLive, now, state_.habitCalendar);

    const auto held = state_.habitStanding.find(key);
    if (held == state_.habitStanding.end() || held->second != standing) {
        TelLog::network().notice("habits: {} {}", channel.handle, LearnedHabits::describe(standing));
    }
    state_.habitStanding.insert_or_assign(key, standing);
    return LearnedHabits::pollDelay(delay, standing, now, true);
}

}  // namespace telvane

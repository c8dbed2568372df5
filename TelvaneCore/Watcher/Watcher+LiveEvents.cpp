#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

std::vector<WatchEvent> Watcher::liveEvents(const FollowedChannel& channel, const ChannelStatus& row,
                                            const LiveSnapshot& previous, bool wasConfirmed,
                                            std::optional<StreamPhase> prior, Date now) {
    std::vector<WatchEvent> events;
    if (!ChannelGroup::group(channel.groupId, state_.groups).alertsEnabled) return events;

    const bool wasLive = prior == StreamPhase::live;
    // The stream that was live, shown as ended, rather than the new row.
    const auto endedPrevious = [&] {
        ChannelStatus status = row.focusing(previous, now);
        status.phase = StreamPhase::ended;
        return WatchEvent::ended(std::move(status));
    };

    switch (row.phase) {
        case StreamPhase::live:
            if (!wasLive) events.push_back(WatchEvent::wentLive(row));
            return events;
        case StreamPhase::ended:
            if (wasLive && wasConfirmed) events.push_back(WatchEvent::ended(row));
            return events;
        case StreamPhase::offline:
            if (wasLive && wasConfirmed) events.push_back(endedPrevious());
            return events;
        case StreamPhase::upcoming: break;
    }

    if (!prior || prior == StreamPhase::offline || prior == StreamPhase::ended) {
        const auto schedule = ScheduleState::of(row.snapshot, now);
        if (!(schedule && schedule->isLate()) && !row.oftenMissesSchedules) {
            events.push_back(WatchEvent::becameUpcoming(row));
        }
    } else if (wasLive && wasConfirmed) {
        events.push_back(endedPrevious());
    }

    // The reminder before the scheduled start, once per video.
    const auto& lead = state_.reminderLeadSeconds;
    if (!lead || row.oftenMissesSchedules || isExpiredUpcoming(row.snapshot, now)) return events;
    const auto& start = row.snapshot.scheduledStart;
    const auto& videoId = row.snapshot.videoId;
    if (!start || !videoId) return events;
    if (!(*start > now && *start - now <= *lead)) return events;
    if (!state_.remindedVideoIds.insert(*videoId).second) return events;
    events.push_back(WatchEvent::startingSoon(row));
    return events;
}

}  // namespace telvane

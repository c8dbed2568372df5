/*
 * Turns a channel's new status row into alert events by comparing its phase with the prior one.
 * liveEvents first marks every video in the row as seen now. It then takes the events from
 * liveEventsOfPhase and drops any already announced for the same channel, video and event kind.
 * liveEventsOfPhase yields nothing when the channel's group has alerts off.
 */
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

std::vector<WatchEvent> Watcher::liveEvents(const FollowedChannel& channel, const ChannelStatus& row,
                                            const LiveSnapshot& previous, bool wasConfirmed,
                                            std::optional<StreamPhase> prior, Date now) {
    const std::string channelKey = ChannelKey::normalize(channel.handle);
    // The streams in view stay remembered as long as they are.
    for (const LiveSnapshot& stream : row.streams) {
        if (stream.videoId) state_.announced.saw(AnnouncedStreams::key(channelKey, *stream.videoId), now);
    }
    std::vector<WatchEvent> events = liveEventsOfPhase(channel, row, previous, wasConfirmed, prior, now);
    // Whatever the phases say (lost caches, a stream dropped and listed
    // again), a stream is announced once for each kind of alert.
    std::erase_if(events, [&](const WatchEvent& event) {
        const std::optional<std::string>& videoId = event.status.snapshot.videoId;
        if (!videoId || videoId->empty()) return false;
        // note reports false for a kind and key already recorded, which removes that event; events
        // without a video id are never removed here.
        return !state_.announced.note(event.kind, AnnouncedStreams::key(channelKey, *videoId), now);
    });
    return events;
}

std::vector<WatchEvent> Watcher::liveEventsOfPhase(const FollowedChannel& channel, const ChannelStatus& row,
                                                   const LiveSnapshot& previous, bool wasConfirmed,
                                                   std::optional<StreamPhase> prior, Date now) {
    std::vector<WatchEvent> events;
    if (!ChannelGroup::group(channel.groupId, state_.groups).alertsEnabled) return events;

    const bool wasLive = prior == StreamPhase::live;
    // The stream that was live, shown as ended, rather than the new row.
    const auto endedPrevious = [&] {
        // focusing builds the status around the stream that was live, and the phase is forced to
        // ended so the alert names that stream.
        ChannelStatus status = row.focusing(previous, now);
        status.phase = StreamPhase::ended;
        return WatchEvent::ended(std::move(status));
    };

    switch (row.phase) {
        case StreamPhase::live:
            if (!wasLive) events.push_back(WatchEvent::wentLive(row));
            return events;
        case StreamPhase::ended:
            // Ended and offline alerts both need the prior phase to be live and live to have been
            // confirmed before this poll.
            if (wasLive && wasConfirmed) events.push_back(WatchEvent::ended(row));
            return events;
        case StreamPhase::offline:
            if (wasLive && wasConfirmed) events.push_back(endedPrevious());
            return events;
        case StreamPhase::upcoming: break;
    }

    // Upcoming after no phase, offline or ended is announced unless the schedule is already late
    // or the channel often misses schedules. Upcoming straight after a confirmed live phase
    // reports the live stream as ended instead.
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
    // Only a start still in the future and within the lead reminds: with a lead of 600, a start
    // 300 ahead reminds and one 900 ahead does not yet.
    if (!(*start > now && *start - now <= *lead)) return events;
    // The insert fails for a video already reminded, so a video gets at most one reminder while
    // its id stays in the set.
    if (!state_.remindedVideoIds.insert(*videoId).second) return events;
    events.push_back(WatchEvent::startingSoon(row));
    return events;
}

}  // namespace telvane

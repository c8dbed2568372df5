/*
 * Tracks scheduled broadcasts for each channel. scheduleStep runs for a live-stream row: it keeps
 * the channel's schedule wake state, polls sooner while a scheduled stream is overdue, and sets
 * the next due time. scheduledIdsPass compares the broadcasts held before with those read now and
 * records in liveStreamIds whether each scheduled stream started or was a no-show. Those outcomes
 * feed oftenMissesSchedules on rows. Live starts are kept per channel in recentLiveStarts for
 * recentLiveStartSpan seconds so that a stream starting under another id can still count as the
 * scheduled one.
 */
#include <algorithm>
#include <limits>
#include <map>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// A stream this late is a no-show, both when it finally goes live and when it is judged overdue.
constexpr double noShowLateness = 3600;
// Another stream of the channel that went live this long before the scheduled start ...
constexpr double otherStartBefore = 900;
// ... or this long after it counts as the scheduled broadcast.
constexpr double otherStartAfter = 3600;
// How long a live start is remembered.
constexpr double recentLiveStartSpan = 21600;

// A snapshot is scheduled when ScheduleState::of yields a state for it at `now`.
bool isScheduled(const LiveSnapshot& snapshot, Date now) { return ScheduleState::of(snapshot, now).has_value(); }

// By video id, the later entry of an id replacing the earlier one.
std::map<std::string, LiveSnapshot> byVideoId(const std::vector<LiveSnapshot>& streams, Date now, bool scheduledOnly) {
    // Snapshots without an id are left out. A repeated id keeps the last snapshot seen.
    std::map<std::string, LiveSnapshot> out;
    for (const auto& s : streams) {
        if (!s.videoId) continue;
        if (scheduledOnly && !isScheduled(s, now)) continue;
        out.insert_or_assign(*s.videoId, s);
    }
    return out;
}

}  // namespace

Watcher::RowTiming Watcher::scheduleStep(const FollowedChannel& channel, const LiveSnapshot& display, bool hasVideo,
                                         const std::vector<LiveSnapshot>& rows, const ChannelLoad* load, Date now) {
    const std::string key = ChannelKey::normalize(channel.handle);

    // The wake state is compared with the stored one, so the log notes only changes. An absent
    // state erases the entry.
    const std::optional<ScheduleWake::State> wake = ScheduleWake::state(display, now);
    std::optional<ScheduleWake::State> old;
    if (const auto it = state_.scheduleWake.find(key); it != state_.scheduleWake.end()) old = it->second;
    if (wake != old) TelLog::network().notice("schedule: {} {}", channel.handle, ScheduleWake::describe(wake));
    if (wake) {
        state_.scheduleWake.insert_or_assign(key, *wake);
    } else {
        state_.scheduleWake.erase(key);
    }

    const StreamPhase phase = classify(display, now);
    const bool alerts = ChannelGroup::group(channel.groupId, state_.groups).alertsEnabled;
    const double base = PollPolicy::nextDelay(phase, display.scheduledStart, now, hasVideo, alerts);
    // noShowPollDelay is infinite when nothing is overdue, which leaves the policy delay in force.
    const double delay = std::min(base, noShowPollDelay(rows, now));

    if (phase == StreamPhase::live) state_.lastSeenLive.insert_or_assign(key, now);

    auto due = state_.nextDue.find(key);
    // The due time is recomputed only after a load, or when none exists. Otherwise the earlier due
    // time stands and only the reported delay shrinks.
    if (load != nullptr || due == state_.nextDue.end()) {
        const double stretched = habitsPass(channel, display, phase, alerts, now, delay);
        due = state_.nextDue.insert_or_assign(key, now + stretched).first;
    }
    return RowTiming{phase, PollPolicy::reportedDelay(due->second - now)};
}

double Watcher::noShowPollDelay(const std::vector<LiveSnapshot>& streams, Date now) {
    // This stays infinite when no stream is a pending no-show.
    double smallest = std::numeric_limits<double>::infinity();
    for (const auto& s : streams) {
        if (!s.videoId) continue;
        const auto schedule = ScheduleState::of(s, now);
        if (!schedule || !schedule->isNoShow()) continue;
        // Dereferences scheduledStart, which a no-show schedule state is taken to carry.
        smallest = std::min(smallest, ScheduleWake::pollDelay(*s.scheduledStart, now));
    }
    return smallest;
}

void Watcher::scheduledIdsPass(const FollowedChannel& channel, const std::vector<LiveSnapshot>& previous,
                               const std::vector<LiveSnapshot>& current, const std::set<std::string>& readIds,
                               Date now) {
    const std::string key = ChannelKey::normalize(channel.handle);
    // Only the previously held streams that were scheduled can have a start judged.
    const auto scheduledBefore = byVideoId(previous, now, true);
    const auto currentById = byVideoId(current, now, false);
    LiveStreamIdMemory& memory = state_.liveStreamIds;

    // Scheduled streams that went live: in time, or so late they count as a no-show.
    for (const auto& s : current) {
        if (!s.videoId || classify(s, now) != StreamPhase::live) continue;
        const auto before = scheduledBefore.find(*s.videoId);
        if (before == scheduledBefore.end()) continue;
        // Lateness is the actual start, or now if that is unknown, minus the scheduled start. For
        // example, scheduled at 20:00 and live at 21:10 gives 4200 s, a no-show; live at 20:30
        // counts as started.
        const double lateness = s.actualStart.value_or(now) - *before->second.scheduledStart;
        memory.recordScheduleOutcome(lateness >= noShowLateness ? ScheduleOutcome::noShow : ScheduleOutcome::started,
                                     *s.videoId, channel.handle, now);
    }

    std::map<std::string, Date> recent;
    if (const auto it = state_.recentLiveStarts.find(key); it != state_.recentLiveStarts.end()) {
        for (const auto& [id, date] : it->second) {
            // Starts older than recentLiveStartSpan are dropped, and an empty map erases the
            // channel's entry below.
            if (now - date < recentLiveStartSpan) recent.emplace(id, date);
        }
    }
    for (const auto* list : {&previous, &current}) {
        for (const auto& s : *list) {
            if (s.videoId && s.actualStart && classify(s, now) == StreamPhase::live) {
                // Both lists count, and a newer start for the same id replaces the old one.
                recent.insert_or_assign(*s.videoId, *s.actualStart);
            }
        }
    }
    if (recent.empty()) {
        state_.recentLiveStarts.erase(key);
    } else {
        state_.recentLiveStarts.insert_or_assign(key, recent);
    }

    // Overdue streams read afresh: a no-show unless another stream went live around the scheduled time.
    for (const auto& id : readIds) {
        const LiveSnapshot* reference = nullptr;
        if (const auto it = currentById.find(id); it != currentById.end()) {
            // A stream read now that is no longer scheduled is skipped here; the loop above judged
            // it if it went live.
            if (!isScheduled(it->second, now)) continue;
            reference = &it->second;
        } else if (const auto before = scheduledBefore.find(id); before != scheduledBefore.end()) {
            reference = &before->second;
        } else {
            continue;
        }
        const Date start = *reference->scheduledStart;
        // A stream is judged only once it is at least noShowLateness past its scheduled start.
        if (now - start < noShowLateness) continue;
        // Another id that went live between start-900 s and start+3600 s counts as the scheduled
        // broadcast. For example, start 20:00 and another stream live at 19:50 gives started.
        const bool otherWentLive = std::any_of(recent.begin(), recent.end(), [&](const auto& pair) {
            return pair.first != id && pair.second >= start - otherStartBefore &&
                   pair.second <= start + otherStartAfter;
        });
        memory.recordScheduleOutcome(otherWentLive ? ScheduleOutcome::started : ScheduleOutcome::noShow, id,
                                     channel.handle, now);
    }
}

}  // namespace telvane

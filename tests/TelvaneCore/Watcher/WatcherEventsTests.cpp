/*
 * Tests for Watcher::liveEvents, which turns one channel's current status row, its phase on the
 * last tick and whether that phase was a confirmed live into a list of event kinds. Each case
 * builds the row from a single snapshot classified at `now` and runs it on a fresh watcher. Around
 * the kinds, the tests also check the watcher's bookkeeping. `remindedVideoIds` gains a video only
 * when a reminder is raised. The `announced` record stops a stream from being announced twice per
 * kind, even across a restart. An ended event shows the stream that was live before.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PassesTestSupport.h"
#include "TelvaneCore/Model/PhaseRule.h"

namespace telvane {
namespace {

using passes::liveSince;
using passes::makeWatcher;
using passes::now;
using passes::scheduledAt;

using Kind = WatchEvent::Kind;
// Times are seconds held as doubles and added to `now`, so `20 * minute` is 1200 seconds ahead.
constexpr double minute = 60;

// The channel has no id, and only its group varies; the "ambient" group is the one whose cases
// expect no events at all.
FollowedChannel eventsChannelIn(const std::string& groupId) { return FollowedChannel("somechan", {}, {}, 0, groupId); }

// The row's phase comes from `classify` at `now`, and its stream list holds only this snapshot,
// which the ended test compares against. Passing `often` as true makes the "often misses" case
// expect no events.
ChannelStatus rowOf(const LiveSnapshot& snapshot, const std::string& groupId = "live", bool often = false) {
    return ChannelStatus(eventsChannelIn(groupId), snapshot, classify(snapshot, now), 120, std::nullopt, {snapshot}, true, 0,
                         often);
}

std::vector<Kind> eventKinds(const std::vector<WatchEvent>& events) {
    std::vector<Kind> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

// A stream live for an hour, passed as the channel's previous live snapshot; an ended event raised
// for a quiet row reports this one.
const LiveSnapshot oldLive = liveSince("old", now - 3600);

struct EventCase {
    const char* name;
    ChannelStatus row;
    std::optional<StreamPhase> prior;
    bool wasConfirmed;
    std::vector<Kind> events;
};

TEST(WatcherLiveEvents, EventsFollowTheRowPhaseAgainstThePriorOne) {
    const LiveSnapshot live = liveSince("l", now - 60);
    LiveSnapshot ended = liveSince("l", now - 3600);
    ended.actualEnd = now - 60;
    const LiveSnapshot soon = scheduledAt("s", now + 20 * minute);
    // Its scheduled start is 16 minutes in the past, and going from offline to it expects no
    // event.
    const LiveSnapshot lateOne = scheduledAt("s", now - 16 * minute);
    const LiveSnapshot farOff = scheduledAt("s", now + 3 * 3600);
    LiveSnapshot waitingTooLong = scheduledAt("s", now + 10 * minute);
    // The start is 10 minutes ahead, inside the 30-minute lead, but it has been upcoming for 6000
    // seconds, so only becameUpcoming is expected and no reminder.
    waitingTooLong.upcomingSince = now - 6000;
    const LiveSnapshot quiet = LiveSnapshot::offline("somechan");
    using P = StreamPhase;

    // Expected kinds are listed in the order liveEvents returns them. An end is announced only
    // when the earlier live was confirmed, and it comes before any reminder.
    const std::vector<EventCase> cases{
        {"first tick live", rowOf(live), std::nullopt, false, {Kind::wentLive}},
        {"live after upcoming", rowOf(live), P::upcoming, false, {Kind::wentLive}},
        {"still live", rowOf(live), P::live, true, {}},
        {"live, alerts off", rowOf(live, "ambient"), std::nullopt, false, {}},
        {"confirmed live to offline", rowOf(quiet), P::live, true, {Kind::ended}},
        {"unconfirmed live to offline", rowOf(quiet), P::live, false, {}},
        {"offline to offline", rowOf(quiet), P::offline, true, {}},
        {"confirmed live to ended", rowOf(ended), P::live, true, {Kind::ended}},
        {"unconfirmed live to ended", rowOf(ended), P::live, false, {}},
        {"upcoming to ended", rowOf(ended), P::upcoming, true, {}},
        {"offline to soon", rowOf(soon), P::offline, false, {Kind::becameUpcoming, Kind::startingSoon}},
        {"nothing to soon", rowOf(soon), std::nullopt, false, {Kind::becameUpcoming, Kind::startingSoon}},
        {"ended to far off", rowOf(farOff), P::ended, false, {Kind::becameUpcoming}},
        {"offline to late", rowOf(lateOne), P::offline, false, {}},
        {"often misses", rowOf(soon, "live", true), P::offline, false, {}},
        {"upcoming to soon", rowOf(soon), P::upcoming, false, {Kind::startingSoon}},
        {"confirmed live to soon", rowOf(soon), P::live, true, {Kind::ended, Kind::startingSoon}},
        {"unconfirmed live to soon", rowOf(soon), P::live, false, {Kind::startingSoon}},
        {"waited too long", rowOf(waitingTooLong), P::offline, false, {Kind::becameUpcoming}},
        {"soon, alerts off", rowOf(soon, "ambient"), P::offline, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watcher for each case keeps announced and reminded ids from carrying over between
        // cases.
        auto watcher = makeWatcher({c.row.channel});
        // With a 30-minute lead, `soon` (20 minutes ahead) falls inside it and `farOff` (3 hours
        // ahead) falls outside.
        watcher->state().reminderLeadSeconds = 30 * minute;
        const auto events = watcher->liveEvents(c.row.channel, c.row, oldLive, c.wasConfirmed, c.prior, now);
        EXPECT_EQ(eventKinds(events), c.events);
        // The video "s" is recorded as reminded exactly when one startingSoon event came out, so a
        // suppressed reminder spends nothing.
        EXPECT_EQ(watcher->state().remindedVideoIds.contains("s"),
                  std::count(c.events.begin(), c.events.end(), Kind::startingSoon) == 1);
    }
}

TEST(WatcherLiveEvents, EndedAfterGoingQuietShowsTheStreamThatWasLive) {
    auto watcher = makeWatcher({eventsChannelIn("live")});
    const ChannelStatus row = rowOf(LiveSnapshot::offline("somechan"));
    const auto events = watcher->liveEvents(row.channel, row, oldLive, true, StreamPhase::live, now);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].status.snapshot, oldLive);
    EXPECT_EQ(events[0].status.phase, StreamPhase::ended);
    // The event's link is the one the row would give if focused on the old live stream.
    EXPECT_EQ(events[0].status.watchURL, row.focusing(oldLive, now).watchURL);
    EXPECT_EQ(events[0].status.streams, row.streams);

    // A watcher of its own: this one has announced the stream's end already.
    watcher = makeWatcher({channelIn("live")});
    // This time the row's own snapshot has ended, so the event reports the row unchanged rather
    // than `oldLive`.
    LiveSnapshot ended = oldLive;
    ended.actualEnd = now - 60;
    const ChannelStatus endedRow = rowOf(ended);
    const auto own = watcher->liveEvents(endedRow.channel, endedRow, oldLive, true, StreamPhase::live, now);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].status, endedRow) << "an ended row carries itself";
}

// Whatever the phases say, a stream is announced once for each kind; a
// stream the stored record holds is not announced at all, and an event that
// alerts do not raise is not recorded.
TEST(WatcherLiveEvents, EachStreamIsAnnouncedOncePerKind) {
    const ChannelStatus live = rowOf(liveSince("l", now - 60));
    const ChannelStatus far = rowOf(scheduledAt("s", now + 3 * 3600));
    auto watcher = makeWatcher({channelIn("live")});
    EXPECT_EQ(kinds(watcher->liveEvents(live.channel, live, oldLive, false, std::nullopt, now)),
              std::vector{Kind::wentLive});
    // The same live stream a minute later yields nothing even though the prior phase is offline,
    // because its wentLive was already recorded.
    EXPECT_TRUE(watcher->liveEvents(live.channel, live, oldLive, false, StreamPhase::offline, now + 60).empty());
    EXPECT_EQ(kinds(watcher->liveEvents(far.channel, far, oldLive, false, StreamPhase::offline, now)),
              std::vector{Kind::becameUpcoming});
    EXPECT_TRUE(watcher->liveEvents(far.channel, far, oldLive, false, StreamPhase::offline, now + 60).empty());
    // Records are keyed by the channel handle and the video id joined with '|'.
    EXPECT_TRUE(watcher->state().announced.announced(Kind::wentLive, "somechan|l"));

    auto restarted = makeWatcher({channelIn("live")});
    // Copying the announced record into a new watcher stands for a restart with the saved record.
    restarted->state().announced = watcher->state().announced;
    EXPECT_TRUE(restarted->liveEvents(live.channel, live, oldLive, false, std::nullopt, now).empty());

    auto quiet = makeWatcher({channelIn("ambient")});
    const ChannelStatus quietLive = rowOf(liveSince("l", now - 60), "ambient");
    EXPECT_TRUE(quiet->liveEvents(quietLive.channel, quietLive, oldLive, false, std::nullopt, now).empty());
    // With alerts off, the suppressed event leaves no entry behind either.
    EXPECT_TRUE(quiet->state().announced.entries.empty());
}

TEST(WatcherLiveEvents, AReminderIsRaisedOncePerVideoWithinTheLead) {
    auto watcher = makeWatcher({eventsChannelIn("live")});
    const ChannelStatus soon = rowOf(scheduledAt("s", now + 20 * minute));

    // Reminders off: none, and none spent.
    EXPECT_EQ(eventKinds(watcher->liveEvents(soon.channel, soon, oldLive, false, StreamPhase::offline, now)),
              std::vector<Kind>{Kind::becameUpcoming});
    EXPECT_TRUE(watcher->state().remindedVideoIds.empty());

    // Switched on: the stream still ahead is reminded at the next tick, once.
    watcher->state().reminderLeadSeconds = 30 * minute;
    // The prior phase is now upcoming, so becameUpcoming is not repeated and only the reminder
    // comes out.
    EXPECT_EQ(eventKinds(watcher->liveEvents(soon.channel, soon, oldLive, false, StreamPhase::upcoming, now + 60)),
              std::vector<Kind>{Kind::startingSoon});
    // The next tick brings nothing more for the video already reminded.
    EXPECT_TRUE(watcher->liveEvents(soon.channel, soon, oldLive, false, StreamPhase::upcoming, now + 120).empty());
}

TEST(WatcherLiveEvents, AStartExactlyTheLeadAheadIsReminded) {
    struct Case {
        double ahead;
        bool reminded;
    };
    // With a 600-second lead, a start exactly 600 seconds ahead or 1 second ahead is reminded. A
    // start 601 seconds ahead, or one at `now`, is not.
    for (const auto& c : std::vector<Case>{{600, true}, {601, false}, {1, true}, {0, false}}) {
        SCOPED_TRACE(c.ahead);
        auto watcher = makeWatcher({eventsChannelIn("live")});
        watcher->state().reminderLeadSeconds = 600;
        const ChannelStatus row = rowOf(scheduledAt("s", now + c.ahead));
        const auto events = watcher->liveEvents(row.channel, row, oldLive, false, StreamPhase::upcoming, now);
        // The prior phase is upcoming, so any event returned here can only be the reminder.
        EXPECT_EQ(!events.empty(), c.reminded);
    }
}

}  // namespace
}  // namespace telvane

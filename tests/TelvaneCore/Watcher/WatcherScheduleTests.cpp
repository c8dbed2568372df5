/*
 * Tests how the watcher times its polls of one channel and judges scheduled streams. scheduleStep
 * turns the displayed stream, the channel's group and its stream rows into a phase, a reported
 * delay and a stored due date; noShowPollDelay gives the fast delay for a scheduled stream an hour
 * overdue; scheduledIdsPass records whether a scheduled stream started or was a no-show and keeps
 * recent live starts for six hours. Every case builds a fresh watcher on the one channel
 * "somechan" through the passes support, so no state carries between cases. Results are read back
 * from the watcher's state at the shared time `now`.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PassesTestSupport.h"
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {
namespace {

using passes::endedAt;
using passes::liveSince;
using passes::makeWatcher;
using passes::now;
using passes::scheduledAt;
using passes::stream;

// Seconds, so dates and delays below can be written as hours and minutes.
constexpr double watcherScheduleHour = 3600;
constexpr double watcherScheduleMinute = 60;

// The group decides the quiet delay: in the cases below, "live" polls a quiet channel every 120 s
// and "ambient" every 1800 s.
FollowedChannel watcherScheduleChannelIn(const std::string& groupId) { return FollowedChannel("somechan", {}, {}, 0, groupId); }

// Looks in the live-stream-id memory under both of the channel's schedule keys, started first, and
// gives the first outcome whose set holds the id; nullopt means the pass judged nothing for it.
std::optional<ScheduleOutcome> outcomeOf(const Watcher& watcher, const std::string& videoId) {
    const auto& ids = watcher.state().liveStreamIds.ids;
    for (const auto outcome : {ScheduleOutcome::started, ScheduleOutcome::noShow}) {
        const auto it = ids.find(LiveStreamIdMemory::scheduleKey(outcome, LiveStreamIdMemory::channelKey("somechan")));
        if (it != ids.end() && it->second.contains(videoId)) return outcome;
    }
    return std::nullopt;
}

// One scheduleStep case: the displayed snapshot, the rows it was chosen from, and the phase and
// delay expected back.
struct DelayCase {
    const char* name;
    std::string groupId;
    LiveSnapshot display;
    std::vector<LiveSnapshot> rows;
    StreamPhase phase;
    double nextPoll;
};

TEST(WatcherScheduleStep, RowDelayFollowsTheDisplayedStream) {
    const LiveSnapshot quiet = LiveSnapshot::offline("somechan");
    const LiveSnapshot weekAhead = scheduledAt("w", now + 7 * 24 * watcherScheduleHour);
    const LiveSnapshot overdue = scheduledAt("o", now - 2 * watcherScheduleHour);
    // A live stream polls every 120 s even in a quiet group; a far-off schedule waits 900 s; an
    // extra row two hours overdue pulls the delay down to noShowPollDelay's 120 s although the
    // week-ahead stream is the one shown.
    const std::vector<DelayCase> cases{
        {"quiet, no alerts", "ambient", quiet, {quiet}, StreamPhase::offline, 1800},
        {"quiet, alerts", "live", quiet, {quiet}, StreamPhase::offline, 120},
        {"live", "ambient", liveSince("l", now - 600), {liveSince("l", now - 600)}, StreamPhase::live, 120},
        {"a week ahead", "live", weekAhead, {weekAhead}, StreamPhase::upcoming, 900},
        {"a week ahead, another one 2 h overdue", "live", weekAhead, {weekAhead, overdue}, StreamPhase::upcoming, 120},
        {"ended", "ambient", endedAt("e", now - watcherScheduleHour, now - 60), {}, StreamPhase::ended, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({watcherScheduleChannelIn(c.groupId)});
        const ChannelLoad load;
        // The third argument says whether the shown stream has a video id, so quiet and
        // ended-without-rows pass false and the others true.
        const auto timing =
            watcher->scheduleStep(watcherScheduleChannelIn(c.groupId), c.display, c.display.videoId.has_value(), c.rows, &load, now);
        EXPECT_EQ(timing.phase, c.phase);
        EXPECT_EQ(timing.nextPoll, c.nextPoll);
        // The due date is stored as now plus the reported delay, e.g. 1800 s for the quiet ambient
        // case.
        EXPECT_EQ(watcher->state().nextDue.at("somechan"), now + c.nextPoll);
        // Only a live phase records the channel as last seen live.
        EXPECT_EQ(watcher->state().lastSeenLive.contains("somechan"), c.phase == StreamPhase::live);
    }
}

// Five steps but three lines: a repeated asleep step and a repeated awake step log nothing new.
TEST(WatcherScheduleStep, LogsTheWakeStateOnlyWhenItChanges) {
    auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
    const ChannelLoad load;
    const LiveSnapshot scheduled = scheduledAt("s", now + 7 * 24 * watcherScheduleHour);
    LogCapture log;

    (void)watcher->scheduleStep(watcherScheduleChannelIn("live"), scheduled, true, {scheduled}, &load, now);
    (void)watcher->scheduleStep(watcherScheduleChannelIn("live"), scheduled, true, {scheduled}, &load, now + 60);
    // 200 s before the start falls inside the five-minute wake window the first log line shows, so
    // this step logs "awake".
    const Date nearStart = now + 7 * 24 * watcherScheduleHour - 200;
    (void)watcher->scheduleStep(watcherScheduleChannelIn("live"), scheduled, true, {scheduled}, &load, nearStart);
    (void)watcher->scheduleStep(watcherScheduleChannelIn("live"), scheduled, true, {scheduled}, &load, nearStart + 10);
    // Going live drops the schedule, which logs "no schedule" and clears the wake entry checked
    // last.
    const LiveSnapshot live = liveSince("s", nearStart + 300);
    (void)watcher->scheduleStep(watcherScheduleChannelIn("live"), live, true, {live}, &load, nearStart + 310);

    EXPECT_EQ(log.messages("network"),
              (std::vector<std::string>{
                  "schedule: somechan asleep until 2026-02-04T17:55:00Z (starts 2026-02-04T18:00:00Z)",
                  "schedule: somechan awake (starts 2026-02-04T18:00:00Z)",
                  "schedule: somechan no schedule",
              }));
    // scheduleWake holds the last logged state; it is erased once there is no schedule, so a later
    // schedule logs afresh.
    EXPECT_FALSE(watcher->state().scheduleWake.contains("somechan"));
}

// A null load keeps a due date already stored; with none stored a new one is worked out as usual.
TEST(WatcherScheduleStep, WithoutALoadTheDueDateIsKept) {
    auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
    const LiveSnapshot quiet = LiveSnapshot::offline("somechan");
    watcher->state().nextDue["somechan"] = now + 500;
    LogCapture log;

    // With the due date 500 s off, the reported delay is the time left to it, not the 120 s a
    // quiet live-group channel would get.
    const auto kept = watcher->scheduleStep(watcherScheduleChannelIn("live"), quiet, false, {quiet}, nullptr, now);
    EXPECT_EQ(kept.nextPoll, 500);
    EXPECT_EQ(watcher->state().nextDue.at("somechan"), now + 500);
    // The habits pass needs a load, so no habit standing is recorded and nothing is logged for it.
    EXPECT_FALSE(watcher->state().habitStanding.contains("somechan")) << "the habits pass does not run";
    EXPECT_FALSE(log.contains("habits:"));

    watcher->state().nextDue.erase("somechan");
    const auto fresh = watcher->scheduleStep(watcherScheduleChannelIn("live"), quiet, false, {quiet}, nullptr, now);
    // Without a stored due date the quiet live-group delay of 120 s applies and is stored.
    EXPECT_EQ(fresh.nextPoll, 120);
    EXPECT_EQ(watcher->state().nextDue.at("somechan"), now + 120);
}

// The time left to a stored due date is rounded up and held between 1 s and 3600 s: 7000 gives
// 3600, 0.2 and -50 give 1, 500.4 gives 501.
TEST(WatcherScheduleStep, ReportedDelayIsWholeSecondsWithinOneToAnHour) {
    struct Case {
        double dueIn;
        double nextPoll;
    };
    for (const auto& c : std::vector<Case>{{7000, 3600}, {0.2, 1}, {-50, 1}, {500.4, 501}}) {
        SCOPED_TRACE(c.dueIn);
        auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
        watcher->state().nextDue["somechan"] = now + c.dueIn;
        const LiveSnapshot quiet = LiveSnapshot::offline("somechan");
        EXPECT_EQ(watcher->scheduleStep(watcherScheduleChannelIn("live"), quiet, false, {quiet}, nullptr, now).nextPoll, c.nextPoll);
    }
}

TEST(WatcherNoShowPollDelay, TheLateDelayOfAnOverdueStreamElseInfinity) {
    LiveSnapshot overdueWithoutVideo = scheduledAt("x", now - 2 * watcherScheduleHour);
    overdueWithoutVideo.videoId.reset();
    struct Case {
        const char* name;
        std::vector<LiveSnapshot> streams;
        double delay;
    };
    // Infinity stands for "no overdue stream", so a caller can take the minimum with other delays.
    const double none = std::numeric_limits<double>::infinity();
    // Only a still-scheduled stream with a video id at least an hour past its start gives 120 s;
    // 59 minutes, a missing id, or live and future streams give none.
    const std::vector<Case> cases{
        {"empty", {}, none},
        {"an hour overdue", {scheduledAt("a", now - watcherScheduleHour)}, 120},
        {"59 min overdue", {scheduledAt("a", now - watcherScheduleHour + 60)}, none},
        {"overdue, no video id", {overdueWithoutVideo}, none},
        {"live and far ahead only", {liveSince("l", now - 60), scheduledAt("f", now + watcherScheduleHour)}, none},
        {"an overdue one among others", {scheduledAt("f", now + watcherScheduleHour), scheduledAt("a", now - 3 * watcherScheduleHour)}, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Watcher::noShowPollDelay(c.streams, now), c.delay);
    }
}

TEST(WatcherScheduledIdsPass, AScheduledStreamGoingLiveIsStartedOrANoShow) {
    // The cases read `now` as 18:00, so offsets name clock times.
    const Date six = now;  // 18:00
    struct Case {
        const char* name;
        std::vector<LiveSnapshot> previous;
        Date wentLive;
        std::optional<ScheduleOutcome> outcome;
    };
    // A stream seen as scheduled and then live counts as started when 59 minutes late and as a
    // no-show when 65 minutes late; without a prior scheduled row nothing is judged.
    const std::vector<Case> cases{
        {"20 min late", {scheduledAt("s", six)}, six + 20 * watcherScheduleMinute, ScheduleOutcome::started},
        {"59 min late", {scheduledAt("s", six)}, six + 59 * watcherScheduleMinute, ScheduleOutcome::started},
        {"65 min late", {scheduledAt("s", six)}, six + 65 * watcherScheduleMinute, ScheduleOutcome::noShow},
        {"not scheduled before", {}, six + 20 * watcherScheduleMinute, std::nullopt},
        {"live before as well", {liveSince("s", six)}, six + 20 * watcherScheduleMinute, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
        // Ten seconds after the start, so the pass sees the stream freshly live.
        const Date at = c.wentLive + 10;
        watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), c.previous, {liveSince("s", c.wentLive)}, {}, at);
        EXPECT_EQ(outcomeOf(*watcher, "s"), c.outcome);
    }
}

TEST(WatcherScheduledIdsPass, AnOverdueStreamIsANoShowUnlessAnotherWentLiveAroundItsStart) {
    const Date six = now;
    const Date read = six + 61 * watcherScheduleMinute;  // 19:01
    struct Case {
        const char* name;
        std::optional<Date> otherStart;
        ScheduleOutcome outcome;
    };
    // Another stream's live start between 15 minutes before and 59 minutes after the scheduled
    // start makes it started; 16 minutes before, or 61 minutes after at the read time, does not.
    const std::vector<Case> cases{
        {"no other stream", std::nullopt, ScheduleOutcome::noShow},
        {"other at 17:50", six - 10 * watcherScheduleMinute, ScheduleOutcome::started},
        {"other at 17:45", six - 15 * watcherScheduleMinute, ScheduleOutcome::started},
        {"other at 18:59", six + 59 * watcherScheduleMinute, ScheduleOutcome::started},
        {"other at 17:44", six - 16 * watcherScheduleMinute, ScheduleOutcome::noShow},
        {"other at 19:01", read, ScheduleOutcome::noShow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
        std::vector<LiveSnapshot> current{scheduledAt("s", six)};
        if (c.otherStart) current.push_back(liveSince("o", *c.otherStart));
        // The scheduled stream is both previous and current and its id is in the read set, the
        // case the pass judges once 61 minutes have passed.
        watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), current, current, {"s"}, read);
        EXPECT_EQ(outcomeOf(*watcher, "s"), c.outcome);
    }
}

TEST(WatcherScheduledIdsPass, OnlyReadIdsOfScheduledStreamsAnHourOverdueAreJudged) {
    const Date six = now;
    struct Case {
        const char* name;
        std::vector<LiveSnapshot> previous;
        std::vector<LiveSnapshot> current;
        Date at;
        std::optional<ScheduleOutcome> outcome;
    };
    // A read id is a no-show an hour overdue whether or not it is still listed; not yet an hour,
    // live, ended or unlisted streams are not judged.
    const std::vector<Case> cases{
        {"read, still listed", {}, {scheduledAt("s", six)}, six + 61 * watcherScheduleMinute, ScheduleOutcome::noShow},
        {"read, gone from the list", {scheduledAt("s", six)}, {}, six + 61 * watcherScheduleMinute, ScheduleOutcome::noShow},
        {"59 min overdue", {}, {scheduledAt("s", six)}, six + 59 * watcherScheduleMinute, std::nullopt},
        {"now live", {}, {liveSince("s", six + 60 * watcherScheduleMinute)}, six + 61 * watcherScheduleMinute, std::nullopt},
        {"ended", {}, {endedAt("s", six, six + 30 * watcherScheduleMinute)}, six + 61 * watcherScheduleMinute, std::nullopt},
        {"not listed anywhere", {}, {}, six + 61 * watcherScheduleMinute, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
        watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), c.previous, c.current, {"s"}, c.at);
        EXPECT_EQ(outcomeOf(*watcher, "s"), c.outcome);
    }

    // Two hours overdue but absent from the read set: no judgement is made.
    auto unread = makeWatcher({watcherScheduleChannelIn("live")});
    unread->scheduledIdsPass(watcherScheduleChannelIn("live"), {}, {scheduledAt("s", six)}, {}, six + 2 * watcherScheduleHour);
    EXPECT_EQ(outcomeOf(*unread, "s"), std::nullopt) << "only ids read afresh are declared no-shows";
}

// A no-show already recorded is not replaced when the site later reports a start within the hour.
TEST(WatcherScheduledIdsPass, ANoShowStaysANoShowWhenTheStreamStartsLater) {
    const Date six = now;
    auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
    const std::vector<LiveSnapshot> waiting{scheduledAt("s", six)};
    watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), waiting, waiting, {"s"}, six + 61 * watcherScheduleMinute);
    ASSERT_EQ(outcomeOf(*watcher, "s"), ScheduleOutcome::noShow);

    // The site then reports a start within the hour after all.
    watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), waiting, {liveSince("s", six + 30 * watcherScheduleMinute)}, {"s"},
                              six + 70 * watcherScheduleMinute);
    EXPECT_EQ(outcomeOf(*watcher, "s"), ScheduleOutcome::noShow);
}

TEST(WatcherScheduledIdsPass, RecentLiveStartsAgeOutAfterSixHours) {
    auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
    // The entry exactly six hours old is dropped, one second younger is kept, and a start ahead of
    // now is kept.
    watcher->state().recentLiveStarts["somechan"] = {{"old", now - 21600}, {"kept", now - 21599}, {"ahead", now + 100}};
    watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), {liveSince("p", now - 60)}, {liveSince("c", now - 30)}, {}, now);
    // Live starts from both the previous and the current lists are added beside the survivors.
    EXPECT_EQ(
        watcher->state().recentLiveStarts.at("somechan"),
        (std::map<std::string, Date>{{"kept", now - 21599}, {"ahead", now + 100}, {"p", now - 60}, {"c", now - 30}}));

    watcher->state().recentLiveStarts["somechan"] = {{"old", now - 21600}};
    // When aging leaves nothing and no stream is live, the channel's entry is removed rather than
    // left empty.
    watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), {}, {scheduledAt("s", now + watcherScheduleHour)}, {}, now);
    EXPECT_FALSE(watcher->state().recentLiveStarts.contains("somechan"));
}

// A stored live start five minutes after the schedule counts as another stream going live, so the
// overdue stream is started even though neither list holds a live row.
TEST(WatcherScheduledIdsPass, AStoredLiveStartCountsForAnOverdueStream) {
    const Date six = now;
    auto watcher = makeWatcher({watcherScheduleChannelIn("live")});
    watcher->state().recentLiveStarts["somechan"] = {{"other", six + 5 * watcherScheduleMinute}};
    watcher->scheduledIdsPass(watcherScheduleChannelIn("live"), {}, {scheduledAt("s", six)}, {"s"}, six + 61 * watcherScheduleMinute);
    EXPECT_EQ(outcomeOf(*watcher, "s"), ScheduleOutcome::started);
}

}  // namespace
}  // namespace telvane

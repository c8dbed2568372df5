/*
 * Drives Watcher::habitsPass for one followed channel whose first-seen stream stamps are planted
 * directly in the state's liveStreamIds memory. It then checks three things: the delay the pass
 * returns, the standing it stores in habitStanding, and the lines it logs under "network". Each
 * test builds a fresh watcher, seeds history with learnEvenings or addFirstSeen, and calls the
 * pass at chosen offsets from usualHourStart. The cases pin these rules: too little history leaves
 * the delay alone, an off-habit channel stretches it toward the next usual hour, recent liveness
 * cancels the stretch, and a standing is logged only when it changes.
 */
#include <gtest/gtest.h>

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

// Seconds per hour and per day; every offset in these tests is in seconds.
constexpr double hour = 3600;
constexpr double day = 86400;

// Wednesday 2026-01-28, 19:00 UTC: the first hour next to the channel's usual 20:00.
const Date usualHourStart = fromCivilUTC(2026, 1, 28, 19);

const FollowedChannel watcherHabitsChannel("somechan");

// Five weekday evenings at 20:30 UTC, three weeks back.
void learnEvenings(Watcher& watcher) {
    // operator[] creates the channel's entry when absent, keyed with
    // LiveStreamIdMemory::channelKey so the pass finds the seeded stamps under the channel's key.
    auto& ids = watcher.state().liveStreamIds.ids[LiveStreamIdMemory::channelKey("somechan")];
    // Ids v5..v9 each get a first sighting on days 5 to 9 of the month at 20:30 UTC, the regular
    // evening pattern the later tests rely on.
    for (int d = 5; d <= 9; ++d) ids["v" + std::to_string(d)] = fromCivilUTC(2026, 1, d, 20, 30);
}

void addFirstSeen(Watcher& watcher, int count, double newestAge, Date now) {
    auto& ids = watcher.state().liveStreamIds.ids[LiveStreamIdMemory::channelKey("somechan")];
    // Ids v0 upward, a day apart, the newest newestAge before now: count 4 with newestAge 20 days
    // gives stamps 20, 21, 22 and 23 days back.
    for (int i = 0; i < count; ++i) ids["v" + std::to_string(i)] = now - newestAge - i * day;
}

// Neither case gives enough history: four sightings all three weeks old, or five spread from 9 to
// 13 days back. A second call 60 s later must also return the delay unchanged, yet the log holds a
// single line because only a change of standing is logged.
TEST(WatcherHabitsPass, StillLearningLeavesTheDelayAndLogsOnce) {
    const Date now = usualHourStart - 200;
    struct Case {
        const char* name;
        int count;
        double newestAge;
    };
    for (const auto& c :
         std::vector<Case>{{"four first sightings", 4, 20 * day}, {"five within 13 days", 5, 9 * day}}) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({watcherHabitsChannel});
        addFirstSeen(*watcher, c.count, c.newestAge, now);
        LogCapture log;
        const LiveSnapshot quiet = LiveSnapshot::offline("somechan");
        EXPECT_EQ(watcher->habitsPass(watcherHabitsChannel, quiet, StreamPhase::offline, true, now, 120), 120);
        EXPECT_EQ(watcher->habitsPass(watcherHabitsChannel, quiet, StreamPhase::offline, true, now + 60, 120), 120);
        EXPECT_EQ(log.messages("network"),
                  std::vector<std::string>{"habits: somechan learning (not enough history, polled as before)"});
        EXPECT_EQ(watcher->state().habitStanding.at("somechan"), LearnedHabits::Standing::learning());
    }
}

// The cases pin the result to the larger of the delay and the time left to the usual hour, with
// that time capped at 300 s. At 200 s away with delay 120 the result is 200. At 40 s away it stays
// 120. At 4000 s away it is 300. A delay of 900, already above the cap, stays 900.
TEST(WatcherHabitsPass, OffHabitWaitsForTheNextUsualHourButNeverLessThanTheDelay) {
    struct Case {
        double secondsToUsualHour;
        double delay;
        double stretched;
    };
    for (const auto& c : std::vector<Case>{{200, 120, 200}, {40, 120, 120}, {4000, 120, 300}, {4000, 900, 900}}) {
        SCOPED_TRACE(c.secondsToUsualHour);
        auto watcher = makeWatcher({watcherHabitsChannel});
        learnEvenings(*watcher);
        const Date now = usualHourStart - c.secondsToUsualHour;
        EXPECT_EQ(
            watcher->habitsPass(watcherHabitsChannel, LiveSnapshot::offline("somechan"), StreamPhase::offline, true, now, c.delay),
            c.stretched);
        EXPECT_EQ(watcher->state().habitStanding.at("somechan"), LearnedHabits::Standing::offHabit(usualHourStart));
    }
}

// A live sighting or a displayed stream ending 2 h ago counts as recently live and keeps the delay
// at 120, whichever of the two is recent. An end 3 h 1 s back no longer counts, and the delay is
// stretched to the 200 s left before the usual hour.
TEST(WatcherHabitsPass, RecentlyLiveIsPolledAsBefore) {
    const Date now = usualHourStart - 200;
    struct Case {
        const char* name;
        std::optional<Date> seenLive;
        std::optional<Date> displayEnded;
        LearnedHabits::Standing standing;
        double delay;
    };
    const std::vector<Case> cases{
        {"ended 2 h ago", std::nullopt, now - 2 * hour, LearnedHabits::Standing::recentlyLive(), 120},
        {"seen live 2 h ago", now - 2 * hour, std::nullopt, LearnedHabits::Standing::recentlyLive(), 120},
        {"seen live long ago, ended 2 h ago", now - 30 * hour, now - 2 * hour, LearnedHabits::Standing::recentlyLive(),
         120},
        {"ended 3 h 1 s ago", std::nullopt, now - 3 * hour - 1, LearnedHabits::Standing::offHabit(usualHourStart), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({watcherHabitsChannel});
        learnEvenings(*watcher);
        // Only the seenLive cases write a lastSeenLive stamp; the others leave that map without
        // the channel.
        if (c.seenLive) watcher->state().lastSeenLive["somechan"] = *c.seenLive;
        LiveSnapshot display = LiveSnapshot::offline("somechan");
        StreamPhase phase = StreamPhase::offline;
        if (c.displayEnded) {
            // The ended display started an hour before its end, and the phase handed to the pass
            // is set to agree with it.
            display = endedAt("e", *c.displayEnded - hour, *c.displayEnded);
            phase = StreamPhase::ended;
        }
        EXPECT_EQ(watcher->habitsPass(watcherHabitsChannel, display, phase, true, now, 120), c.delay);
        EXPECT_EQ(watcher->state().habitStanding.at("somechan"), c.standing);
    }
}

// Walks one channel through offline, live, offline and alerts-off calls, then checks the whole log
// once at the end.
TEST(WatcherHabitsPass, LogsEachChangeOfStandingAndForgetsItWhenNotApplying) {
    const Date now = usualHourStart - 200;
    auto watcher = makeWatcher({watcherHabitsChannel});
    learnEvenings(*watcher);
    const LiveSnapshot quiet = LiveSnapshot::offline("somechan");
    LogCapture log;

    (void)watcher->habitsPass(watcherHabitsChannel, quiet, StreamPhase::offline, true, now, 120);
    (void)watcher->habitsPass(watcherHabitsChannel, quiet, StreamPhase::offline, true, now + 10, 120);
    // Turning live: the standing goes, silently, and the delay is untouched.
    EXPECT_EQ(watcher->habitsPass(watcherHabitsChannel, liveSince("l", now), StreamPhase::live, true, now + 20, 120), 120);
    EXPECT_FALSE(watcher->state().habitStanding.contains("somechan"));
    // Back offline: logged again even though the standing is the same as before.
    (void)watcher->habitsPass(watcherHabitsChannel, quiet, StreamPhase::offline, true, now + 30, 120);
    // Alerts off: never stretched.
    EXPECT_EQ(watcher->habitsPass(watcherHabitsChannel, quiet, StreamPhase::offline, false, now + 40, 120), 120);
    // With alerts off the entry is erased as well and nothing is logged.
    EXPECT_FALSE(watcher->state().habitStanding.contains("somechan"));

    const std::string offHabit = "habits: somechan off-habit, every 5 min until 2026-01-28T19:00:00Z";
    // Two identical lines, from the first offline call and the one after going live; the repeat at
    // now + 10 and the live and alerts-off calls add none.
    EXPECT_EQ(log.messages("network"), (std::vector<std::string>{offHabit, offHabit}));
}

}  // namespace
}  // namespace telvane

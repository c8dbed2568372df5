/*
 * Tests upcomingNeedsCheck, which says whether an upcoming snapshot should be checked again at a
 * given time, and addUndatableIds, which merges the ids of stamped upcoming placeholders into a
 * held set. Snapshots come from upcomingAt with schedules as offsets from upcomingCheckNow.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/UpcomingCheck.h"

using namespace telvane;

namespace {

const Date upcomingCheckNow = Date::fromUnix(1769882400);

LiveSnapshot upcomingAt(double fromNow, const char* videoId = "v1") {
    LiveSnapshot s{"chan"};
    s.videoId = videoId;
    s.scheduledStart = upcomingCheckNow + fromNow;
    return s;
}

}  // namespace

TEST(UpcomingCheck, NeedsCheck) {
    LiveSnapshot stampedFuture = upcomingAt(3600);
    stampedFuture.upcomingSince = upcomingCheckNow - 60;
    LiveSnapshot live = upcomingAt(-60);
    live.actualStart = upcomingCheckNow - 30;
    LiveSnapshot liveStamped = live;
    liveStamped.upcomingSince = upcomingCheckNow - 600;
    LiveSnapshot ended = live;
    ended.actualEnd = upcomingCheckNow - 1;
    LiveSnapshot offlineStamped{"chan"};
    offlineStamped.videoId = "v1";
    offlineStamped.upcomingSince = upcomingCheckNow - 600;

    struct Case {
        const char* name;
        LiveSnapshot snapshot;
        bool expected;
    };
    // A start at or before now needs a check and one second ahead does not, unless upcomingSince
    // is stamped; an actual start or end, or no scheduled start at all, means no check even when
    // stamped.
    const Case cases[] = {
        {"start now", upcomingAt(0), true},
        {"start passed", upcomingAt(-1), true},
        {"start one second ahead", upcomingAt(1), false},
        {"stamped, start ahead", stampedFuture, true},
        {"live", live, false},
        {"live, stamped", liveStamped, false},
        {"ended", ended, false},
        {"offline, stamped", offlineStamped, false},
        {"offline", LiveSnapshot{"chan"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(upcomingNeedsCheck(c.snapshot, upcomingCheckNow), c.expected) << c.name;
}

TEST(UpcomingCheck, AddUndatableIdsOnlyAddsUpcomingPlaceholders) {
    LiveSnapshot undated = upcomingAt(600, "undated");
    undated.upcomingSince = upcomingCheckNow - 60;
    LiveSnapshot started = upcomingAt(-600, "started");
    started.upcomingSince = upcomingCheckNow - 900;
    started.actualStart = upcomingCheckNow - 300;
    LiveSnapshot noDate{"chan"};  // stamped but without any start: offline
    noDate.videoId = "nodate";
    noDate.upcomingSince = upcomingCheckNow - 60;
    LiveSnapshot noId = undated;
    noId.videoId.reset();
    const LiveSnapshot dated = upcomingAt(600, "dated");

    // Only "undated" counts: stamped, scheduled, not started and with an id; "dated" lacks the
    // stamp. Held ids always stay, even when no snapshots are given.
    const auto ids = addUndatableIds({undated, started, noDate, noId, dated}, {"held"}, upcomingCheckNow);
    EXPECT_EQ(ids, (std::set<std::string>{"held", "undated"}));
    EXPECT_EQ(addUndatableIds({}, {"held"}, upcomingCheckNow), (std::set<std::string>{"held"}));
}

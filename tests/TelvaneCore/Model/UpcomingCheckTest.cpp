#include <gtest/gtest.h>

#include "TelvaneCore/Model/UpcomingCheck.h"

using namespace telvane;

namespace {

const Date now = Date::fromUnix(1769882400);

LiveSnapshot upcomingAt(double fromNow, const char* videoId = "v1") {
    LiveSnapshot s{"chan"};
    s.videoId = videoId;
    s.scheduledStart = now + fromNow;
    return s;
}

}  // namespace

TEST(UpcomingCheck, NeedsCheck) {
    LiveSnapshot stampedFuture = upcomingAt(3600);
    stampedFuture.upcomingSince = now - 60;
    LiveSnapshot live = upcomingAt(-60);
    live.actualStart = now - 30;
    LiveSnapshot liveStamped = live;
    liveStamped.upcomingSince = now - 600;
    LiveSnapshot ended = live;
    ended.actualEnd = now - 1;
    LiveSnapshot offlineStamped{"chan"};
    offlineStamped.videoId = "v1";
    offlineStamped.upcomingSince = now - 600;

    struct Case {
        const char* name;
        LiveSnapshot snapshot;
        bool expected;
    };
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
    for (const auto& c : cases) EXPECT_EQ(upcomingNeedsCheck(c.snapshot, now), c.expected) << c.name;
}

TEST(UpcomingCheck, AddUndatableIdsOnlyAddsUpcomingPlaceholders) {
    LiveSnapshot undated = upcomingAt(600, "undated");
    undated.upcomingSince = now - 60;
    LiveSnapshot started = upcomingAt(-600, "started");
    started.upcomingSince = now - 900;
    started.actualStart = now - 300;
    LiveSnapshot noDate{"chan"};  // stamped but without any start: offline
    noDate.videoId = "nodate";
    noDate.upcomingSince = now - 60;
    LiveSnapshot noId = undated;
    noId.videoId.reset();
    const LiveSnapshot dated = upcomingAt(600, "dated");

    const auto ids = addUndatableIds({undated, started, noDate, noId, dated}, {"held"}, now);
    EXPECT_EQ(ids, (std::set<std::string>{"held", "undated"}));
    EXPECT_EQ(addUndatableIds({}, {"held"}, now), (std::set<std::string>{"held"}));
}

/*
 * Tests the rules that turn a LiveSnapshot's times into a StreamPhase, decide when an upcoming
 * entry has gone stale, and swap stale entries for an offline one when shown. Every time is an
 * offset in seconds from one fixed now, built by the snap helper, so each case states only the
 * times it needs.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/PhaseRule.h"

using namespace telvane;

namespace {

const Date phaseRuleNow{700000000};

// A nullopt offset leaves that time unset, while a number becomes phaseRuleNow plus that many
// seconds.
LiveSnapshot snap(std::optional<double> scheduled, std::optional<double> start, std::optional<double> end,
                  std::optional<double> since = std::nullopt) {
    LiveSnapshot s{"chan", "UC0123456789abcdefXYZ_-9", "Chan", "vid123", "t", "https://i/x.jpg"};
    auto at = [](std::optional<double> offset) -> std::optional<Date> {
        if (!offset) return std::nullopt;
        return phaseRuleNow + *offset;
    };
    s.scheduledStart = at(scheduled);
    s.actualStart = at(start);
    s.actualEnd = at(end);
    s.upcomingSince = at(since);
    return s;
}

}  // namespace

TEST(PhaseRule, Classify) {
    struct Case {
        LiveSnapshot snapshot;
        StreamPhase phase;
        const char* what;
    };
    // An end counts only once it is at or before now: started 60 ago with the end 60 ahead is
    // live, and an end equal to now is ended. A future end with no start or schedule is offline. A
    // schedule beats a future end, and a past schedule with no start still reads as upcoming.
    const Case cases[] = {
        {snap({}, -60, 60), StreamPhase::live, "end one minute ahead"},
        {snap({}, -60, 0), StreamPhase::ended, "end equal to now"},
        {snap({}, {}, 60), StreamPhase::offline, "future end, no start, no schedule"},
        {snap({}, {}, -60), StreamPhase::ended, "past end alone"},
        {snap(-10, -5, {}), StreamPhase::live, "started with a schedule"},
        {snap(600, {}, {}), StreamPhase::upcoming, "scheduled ahead"},
        {snap(-600, {}, {}), StreamPhase::upcoming, "scheduled in the past"},
        {snap(600, {}, 60), StreamPhase::upcoming, "scheduled with a future end"},
        {snap({}, {}, {}), StreamPhase::offline, "nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(classify(c.snapshot, phaseRuleNow), c.phase) << c.what;

    // Ranks order live first and offline last, for sorting.
    EXPECT_EQ(phaseSortRank(StreamPhase::live), 0);
    EXPECT_EQ(phaseSortRank(StreamPhase::upcoming), 1);
    EXPECT_EQ(phaseSortRank(StreamPhase::ended), 2);
    EXPECT_EQ(phaseSortRank(StreamPhase::offline), 3);
}

TEST(PhaseRule, ExpiredUpcoming) {
    struct Case {
        LiveSnapshot snapshot;
        bool expired;
        const char* what;
    };
    // With an upcomingSince stamp, an age up to 5400 seconds is kept and 5401 expires, whatever
    // the schedule. Without a stamp, the schedule itself may lag by up to 14400 seconds. Live and
    // empty snapshots never expire.
    const Case cases[] = {
        {snap(-100, {}, {}, -5400), false, "stamp exactly at the grace"},
        {snap(-100, {}, {}, -5401), true, "stamp one second past"},
        {snap(-36000, {}, {}, -3600), false, "old schedule, fresh stamp"},
        {snap(-14400, {}, {}), false, "schedule exactly at the grace"},
        {snap(-14401, {}, {}), true, "schedule one second past"},
        {snap({}, -99999, {}, -99999), false, "live"},
        {snap({}, {}, {}), false, "offline"},
    };
    for (const auto& c : cases) EXPECT_EQ(isExpiredUpcoming(c.snapshot, phaseRuleNow), c.expired) << c.what;
}

TEST(PhaseRule, DisplaySnapshot) {
    const LiveSnapshot expired = snap(-14401, {}, {});
    // An expired upcoming entry becomes the offline snapshot that keeps only the first three
    // values of the original.
    EXPECT_EQ(displaySnapshot(expired, phaseRuleNow), LiveSnapshot::offline("chan", "UC0123456789abcdefXYZ_-9", "Chan"));
    EXPECT_EQ(classify(displaySnapshot(expired, phaseRuleNow), phaseRuleNow), StreamPhase::offline);
    // Live, ended, empty and fresh upcoming snapshots pass through unchanged.
    for (const auto& s : {snap({}, -60, {}), snap({}, -60, -1), snap({}, {}, {}), snap(600, {}, {})}) {
        EXPECT_EQ(displaySnapshot(s, phaseRuleNow), s);
    }
}

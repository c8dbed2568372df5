/*
 * Tests WaitingRoom's handling of upcoming streams stamped with upcomingSince. isUndated spots
 * such a placeholder. expiry says why one should go: aged past a grace, or superseded by another
 * stream that started after its stamp. stamping rewrites the stamps through a first-seen lookup.
 * Every input comes from waitingRoomStream, with the schedule 600 seconds ahead and other fields
 * as offsets.
 */
#include <gtest/gtest.h>

#include <map>

#include "TelvaneCore/Model/WaitingRoom.h"

using namespace telvane;

namespace {

const Date waitingRoomNow{700000000};

// Offsets are seconds from waitingRoomNow; an empty optional leaves that field unset.
LiveSnapshot waitingRoomStream(std::optional<std::string> id, std::optional<double> since, std::optional<double> start = {},
                    std::optional<double> end = {}) {
    LiveSnapshot s{"chan"};
    s.videoId = std::move(id);
    s.scheduledStart = waitingRoomNow + 600;
    if (since) s.upcomingSince = waitingRoomNow + *since;
    if (start) s.actualStart = waitingRoomNow + *start;
    if (end) s.actualEnd = waitingRoomNow + *end;
    return s;
}

}  // namespace

TEST(WaitingRoom, IsUndated) {
    // isUndated needs a stamp and neither an actual start nor an actual end, even an end still in
    // the future.
    EXPECT_TRUE(WaitingRoom::isUndated(waitingRoomStream("a", -10)));
    EXPECT_FALSE(WaitingRoom::isUndated(waitingRoomStream("a", {})));
    EXPECT_FALSE(WaitingRoom::isUndated(waitingRoomStream("a", -10, -5)));
    EXPECT_FALSE(WaitingRoom::isUndated(waitingRoomStream("a", -10, {}, 600)));  // end still ahead
}

TEST(WaitingRoom, Expiry) {
    using WaitingRoom::Expiry;
    const LiveSnapshot waiting = waitingRoomStream("w", -100);
    struct Case {
        LiveSnapshot snapshot;
        std::vector<LiveSnapshot> streams;
        std::optional<Expiry> expiry;
        const char* what;
    };
    // The grace is inclusive: 5400 seconds since the stamp is kept, 5400.5 is aged. Superseding
    // needs a different optional id, with two absent ids equal, whose actual start is strictly
    // after the stamp, and it wins over aged. Its own start or no stamp means no expiry.
    const Case cases[] = {
        {waitingRoomStream("w", -5400), {}, std::nullopt, "exactly the grace"},
        {waitingRoomStream("w", -5400.5), {}, Expiry::aged, "half a second past"},
        {waiting, {waiting, waitingRoomStream("o", {}, -100)}, std::nullopt, "other started at the stamp"},
        {waiting, {waiting, waitingRoomStream("o", {}, -99)}, Expiry::superseded, "other started a second later"},
        {waiting, {waitingRoomStream("w", {}, -1)}, std::nullopt, "itself listed again never supersedes"},
        {waitingRoomStream(std::nullopt, -100), {waitingRoomStream(std::nullopt, {}, -1)}, std::nullopt, "two absent ids are the same"},
        {waitingRoomStream(std::nullopt, -100), {waitingRoomStream("o", {}, -1)}, Expiry::superseded, "absent and present differ"},
        {waitingRoomStream("w", -9000), {waitingRoomStream("o", {}, -1)}, Expiry::superseded, "superseded wins over aged"},
        {waitingRoomStream("w", -9000, -10), {}, std::nullopt, "gained a start: live"},
        {waitingRoomStream("w", {}), {waitingRoomStream("o", {}, -1)}, std::nullopt, "no stamp"},
    };
    for (const auto& c : cases) EXPECT_EQ(WaitingRoom::expiry(c.snapshot, c.streams, waitingRoomNow), c.expiry) << c.what;

    // Expiry's stored texts are the exact lowercase case names.
    EXPECT_EQ(enumFromText<Expiry>("aged"), Expiry::aged);
    EXPECT_EQ(enumFromText<Expiry>("superseded"), Expiry::superseded);
    EXPECT_EQ(enumFromText<Expiry>("Aged"), std::nullopt);
    EXPECT_EQ(enumFromText<Expiry>(""), std::nullopt);
}

TEST(WaitingRoom, Stamping) {
    // std::less<> makes the map transparent, so the lookup can find by string_view without
    // building a string.
    const std::map<std::string, Date, std::less<>> memory{{"early", waitingRoomNow - 500}, {"late", waitingRoomNow + 500}};
    auto firstSeen = [&](std::string_view id) -> std::optional<Date> {
        auto it = memory.find(id);
        if (it == memory.end()) return std::nullopt;
        return it->second;
    };
    const std::vector<LiveSnapshot> in{
        waitingRoomStream("early", -100),      waitingRoomStream("late", -100), waitingRoomStream(std::nullopt, -100), waitingRoomStream("early", -100, -5),
        waitingRoomStream("x", -100, {}, 600), waitingRoomStream("early", {}),  waitingRoomStream("unknown", -100)};
    // Size and order are kept. An earlier remembered sighting moves the stamp back and a later one
    // leaves it. Started, ended or unstamped snapshots come out unstamped, and an unknown id keeps
    // its stamp.
    const auto out = WaitingRoom::stamping(in, waitingRoomNow, firstSeen);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out[0].upcomingSince, waitingRoomNow - 500);     // moved back to the first sighting
    EXPECT_EQ(out[1].upcomingSince, waitingRoomNow - 100);     // a later memory leaves it
    EXPECT_EQ(out[2].upcomingSince, waitingRoomNow - 100);     // no id: untouched
    EXPECT_EQ(out[3].upcomingSince, std::nullopt);  // started
    EXPECT_EQ(out[4].upcomingSince, std::nullopt);  // has an end, even ahead
    EXPECT_EQ(out[5].upcomingSince, std::nullopt);  // never gains a stamp
    EXPECT_EQ(out[6].upcomingSince, waitingRoomNow - 100);
}

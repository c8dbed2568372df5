/*
 * Tests two helpers over a ChannelStatus row's streams. datedStreamRow lifts the first snapshot
 * with a publish date into a row of its own in the upcoming phase. boundedStreams and
 * compactPollStreams cut a flood of streams to maxChannelStreams. Both keep input order and leave
 * bestSnapshot's choice unchanged. Every snapshot comes from stream(), so cases differ only in ids
 * and dates measured from kNow.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Site/YouTubeURL.h"

using namespace telvane;

namespace {

const Date kNow = fromCivilUTC(2026, 12, 12, 12, 0, 0);

// An offline snapshot for "someone" with the chosen id and publish date; live and upcoming fields
// are set by the callers.
LiveSnapshot stream(const std::string& videoId, std::optional<Date> publishedAt) {
    LiveSnapshot s = LiveSnapshot::offline("someone");
    s.videoId = videoId;
    s.publishedAt = publishedAt;
    return s;
}

}  // namespace

TEST(DatedStreamRow, TheFirstUploadBecomesANewRowOfItsOwn) {
    LiveSnapshot liveOne = stream("liveVideo1", std::nullopt);
    liveOne.actualStart = kNow - 60;
    const LiveSnapshot upload = stream("upload0001", kNow - 3600);
    const ChannelStatus row(FollowedChannel("someone"), liveOne, StreamPhase::live, 120,
                            YouTubeURL::watchURL("liveVideo1"), {liveOne, upload, stream("upload0002", kNow)}, false, 3,
                            true);
    // The new row keeps the channel and poll interval and takes upload0001, the first dated
    // snapshot, as its only stream and watch URL. It is confirmed, and it resets the source row's
    // unseen count of 3 and its missed-schedules flag of true.
    const auto dated = datedStreamRow(row);
    ASSERT_TRUE(dated.has_value());
    EXPECT_EQ(dated->channel, row.channel);
    EXPECT_EQ(dated->snapshot, upload);
    EXPECT_EQ(dated->phase, StreamPhase::upcoming);
    EXPECT_EQ(dated->nextPoll, 120);
    EXPECT_EQ(dated->watchURL, YouTubeURL::watchURL("upload0001"));
    EXPECT_EQ(dated->streams, std::vector<LiveSnapshot>{upload});
    EXPECT_TRUE(dated->confirmed);
    EXPECT_EQ(dated->unseenCount, 0);
    EXPECT_FALSE(dated->oftenMissesSchedules);
}

TEST(DatedStreamRow, NothingWithoutAnUploadOrWhenTheFirstNamesNoVideo) {
    const LiveSnapshot undated = stream("liveVideo1", std::nullopt);
    LiveSnapshot noId = stream("", kNow);
    const auto rowOf = [&](std::vector<LiveSnapshot> streams) {
        return ChannelStatus(FollowedChannel("someone"), streams.front(), StreamPhase::offline, 120, std::nullopt,
                             streams);
    };
    EXPECT_FALSE(datedStreamRow(rowOf({undated})).has_value());
    // The first dated snapshot names an empty id, so no row is made although a later one has a
    // valid id: no search continues past that first dated entry.
    EXPECT_FALSE(datedStreamRow(rowOf({undated, noId, stream("later00001", kNow)})).has_value());
    noId.videoId.reset();
    EXPECT_FALSE(datedStreamRow(rowOf({noId})).has_value());
}

namespace {

// Live since startedAgo seconds before kNow, with the schedule equal to the start; each i gives a
// distinct id.
LiveSnapshot liveSince(int i, double startedAgo) {
    LiveSnapshot s = stream("live" + std::to_string(1000000 + i), std::nullopt);
    s.actualStart = kNow - startedAgo;
    s.scheduledStart = s.actualStart;
    return s;
}

// Scheduled startsIn seconds after kNow and not yet started.
LiveSnapshot upcomingIn(int i, double startsIn) {
    LiveSnapshot s = stream("soon" + std::to_string(1000000 + i), std::nullopt);
    s.scheduledStart = kNow + startsIn;
    return s;
}

std::vector<std::string> streamIds(const std::vector<LiveSnapshot>& streams) {
    std::vector<std::string> ids;
    for (const auto& s : streams) ids.push_back(s.videoId.value_or(""));
    return ids;
}

}  // namespace

// A channel holds every stream a real channel runs at once, and no more than
// its bound of a flood: the best of them, in the order they came, the one the
// row shows among them.
TEST(BoundedStreams, AChannelKeepsItsBestStreamsUpToTheBound) {
    struct Case {
        const char* name;
        std::vector<LiveSnapshot> streams;
        std::vector<std::string> kept;
    };
    std::vector<Case> cases;
    {
        Case c{"17 live and one scheduled, as a real streams page shows", {}, {}};
        c.streams.push_back(upcomingIn(0, 3600));
        for (int i = 1; i <= 17; ++i) c.streams.push_back(liveSince(i, 60.0 * i));
        // All 18 are kept, so this case stays under the bound.
        c.kept = streamIds(c.streams);
        cases.push_back(std::move(c));
    }
    {
        // The longest running comes last; the newest ones go.
        Case c{"a flood of live streams", {}, {}};
        for (int i = 0; i < 200; ++i) c.streams.push_back(liveSince(i, 200.0 - i));
        // The 200 have run between 200 and 1 seconds, plus one running 5000 seconds; the 49
        // longest of the flood and that one survive, 50 in all, still in input order.
        c.streams.push_back(liveSince(999, 5000));
        for (int i = 0; i < 49; ++i) c.kept.push_back(c.streams[static_cast<std::size_t>(i)].videoId.value());
        c.kept.push_back(c.streams.back().videoId.value());
        cases.push_back(std::move(c));
    }
    {
        // Live ones before upcoming ones, the soonest of those next.
        Case c{"live and upcoming streams past the bound", {}, {}};
        // Sixty upcoming streams, the soonest last, then ten live ones; all live streams survive
        // with the 40 soonest upcoming (indices 20 to 59).
        for (int i = 0; i < 60; ++i) c.streams.push_back(upcomingIn(i, 60.0 * (60 - i)));
        for (int i = 0; i < 10; ++i) c.streams.push_back(liveSince(i, 60));
        for (int i = 20; i < 60; ++i) c.kept.push_back(c.streams[static_cast<std::size_t>(i)].videoId.value());
        for (int i = 60; i < 70; ++i) c.kept.push_back(c.streams[static_cast<std::size_t>(i)].videoId.value());
        cases.push_back(std::move(c));
    }
    for (const auto& c : cases) {
        const auto bounded = boundedStreams(c.streams, kNow);
        EXPECT_LE(bounded.size(), maxChannelStreams) << c.name;
        EXPECT_EQ(streamIds(bounded), c.kept) << c.name;
        // Cutting must not change which snapshot bestSnapshot picks, and compactPollStreams must
        // yield the same survivors.
        EXPECT_EQ(bestSnapshot(bounded, kNow), bestSnapshot(c.streams, kNow)) << c.name;
        EXPECT_EQ(streamIds(compactPollStreams(c.streams, kNow)), c.kept) << c.name;
    }
}

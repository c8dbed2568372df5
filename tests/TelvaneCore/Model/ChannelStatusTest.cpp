/*
 * Checks ChannelStatus, the row that pairs a FollowedChannel with one chosen LiveSnapshot, a phase
 * and a list of streams. The helpers build live, upcoming and uploaded snapshots as offsets from
 * one fixed instant, and `row` wraps them with the phase set to live. The tests cover equality,
 * which streams can be paged or shown on a card in each GroupMode, how titles are chosen, the row
 * identifier, and refocusing a row on another of its streams.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/ChannelStatus.h"

using namespace telvane;

namespace {

// Every helper counts from this instant, so each expectation is an offset from `now`.
const Date now{700000000};

// Started sixty seconds before `now`. This is the only shape the tests count as live.
LiveSnapshot live(const char* id) {
    LiveSnapshot s{"chan"};
    s.videoId = id;
    s.actualStart = now - 60;
    return s;
}

// A positive offset is a start still ahead. A negative one, such as -3600 in the no-show case, is
// a schedule that has passed without an actual start.
LiveSnapshot upcoming(const char* id, double startOffset) {
    LiveSnapshot s{"chan"};
    s.videoId = id;
    s.scheduledStart = now + startOffset;
    return s;
}

// `age` is in seconds before `now`.
LiveSnapshot upload(const char* id, double age) {
    LiveSnapshot s{"chan"};
    s.videoId = id;
    s.publishedAt = now - age;
    return s;
}

// The phase is always live and the poll value is always 60, whatever the snapshot is. Leaving
// `streams` empty tests the fallback to the snapshot alone.
ChannelStatus row(LiveSnapshot snapshot, std::vector<LiveSnapshot> streams = {},
                  FollowedChannel channel = FollowedChannel("SomeChannel")) {
    return ChannelStatus(std::move(channel), snapshot, StreamPhase::live, 60, std::nullopt, std::move(streams));
}

// An absent id becomes "-", so an order of streams can be compared as a list of strings.
std::vector<std::string> ids(const std::vector<LiveSnapshot>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s.videoId.value_or("-"));
    return out;
}

using Ids = std::vector<std::string>;

}  // namespace

// With no streams given, the list holds just the snapshot. liveStreamCount counts only started
// streams, so a lone upcoming stream counts 0.
TEST(ChannelStatus, StreamsNeverEmptyAndEquality) {
    const ChannelStatus r = row(live("a"));
    ASSERT_EQ(r.streams.size(), 1u);
    EXPECT_EQ(r.streams[0], r.snapshot);
    EXPECT_EQ(r.liveStreamCount(now), 1u);
    EXPECT_EQ(row(upcoming("p", 60)).liveStreamCount(now), 0u);

    // Equality ignores `nextPoll`. It does count the order of streams and `unseenCount`.
    ChannelStatus otherPoll = r;
    otherPoll.nextPoll = 999;
    EXPECT_EQ(otherPoll, r);

    const ChannelStatus ab = row(live("a"), {live("a"), live("b")});
    const ChannelStatus ba = row(live("a"), {live("b"), live("a")});
    EXPECT_NE(ab, ba);

    ChannelStatus unseen = r;
    unseen.unseenCount = 2;
    EXPECT_NE(unseen, r);
}

// With a live stream, only that stream is pageable. With only upcoming streams, the uploads are
// pageable and the upcoming streams never are. That leaves nothing in the last case.
TEST(ChannelStatus, PageableStreams) {
    EXPECT_EQ(ids(row(live("l"), {live("l"), upload("u1", 10), upload("u2", 20)}).pageableStreams(now)), Ids{"l"});
    EXPECT_EQ(ids(row(upcoming("p", 60), {upcoming("p", 60), upcoming("q", 90), upload("u", 10)}).pageableStreams(now)),
              Ids{"u"});
    EXPECT_TRUE(row(upcoming("p", 60), {upcoming("p", 60)}).pageableStreams(now).empty());
}

// Live comes before upcoming, and a lone upcoming stream gives an empty card. A start that has
// passed ("late", an hour ago) sorts after one still due, and equal starts sort by video id. In
// dailyUploads the snapshot's kind leads: uploads first for an upload row, live first for a live
// row. With nothing live or upcoming, the card falls back to the pageable streams.
TEST(ChannelStatus, CardStreams) {
    struct Case {
        ChannelStatus status;
        GroupMode mode;
        Ids expected;
        const char* what;
    };
    const Case cases[] = {
        {row(live("l"), {upcoming("p", 60), live("l")}), GroupMode::liveStreams, {"l", "p"}, "live then upcoming"},
        {row(live("l"), {live("l")}), GroupMode::liveStreams, {"l"}, "single live"},
        {row(upcoming("p", 60), {upcoming("p", 60)}), GroupMode::liveStreams, {}, "single upcoming"},
        {row(upcoming("late", -3600), {upcoming("late", -3600), upcoming("due", 3600)}),
         GroupMode::liveStreams,
         {"due", "late"},
         "no-show after the punctual one"},
        {row(upcoming("b", 60), {upcoming("b", 60), upcoming("a", 60)}),
         GroupMode::liveStreams,
         {"a", "b"},
         "same start: by video id"},
        {row(upload("u1", 10), {live("l"), upload("u1", 10), upload("u2", 20), upload("u3", 30)}),
         GroupMode::dailyUploads,
         {"u1", "u2", "u3", "l"},
         "upload row: uploads first"},
        {row(live("l"), {live("l"), upload("u1", 10), upload("u2", 20), upload("u3", 30)}),
         GroupMode::dailyUploads,
         {"l", "u1", "u2", "u3"},
         "live row: live first"},
        {row(upload("u1", 10), {upload("u1", 10), upload("u2", 20)}),
         GroupMode::shows,
         {"u1", "u2"},
         "nothing live or upcoming: pageable"},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(c.status.cardStreams(c.mode, now)), c.expected) << c.what;
}

// headlineTitle takes the video title, then the channel's stored title, then "@handle". The
// snapshot's own `channelTitle` is never used. cardTitle adds the missed-schedule warning only
// when the stream is not live.
TEST(ChannelStatus, Titles) {
    LiveSnapshot titled = upcoming("p", 60);
    titled.title = "Video";
    LiveSnapshot untitled = upcoming("p", 60);
    untitled.title = "";
    untitled.channelTitle = "Site title";

    EXPECT_EQ(row(titled, {}, FollowedChannel("abc", {}, "Chan")).headlineTitle(), "Video");
    EXPECT_EQ(row(untitled, {}, FollowedChannel("abc", {}, "Chan")).headlineTitle(), "Chan");
    EXPECT_EQ(row(untitled, {}, FollowedChannel("abc")).headlineTitle(), "@abc");

    ChannelStatus misses = row(titled);
    misses.oftenMissesSchedules = true;
    EXPECT_EQ(misses.cardTitle(now), "often doesn't start · Video");
    LiveSnapshot liveTitled = live("l");
    liveTitled.title = "Video";
    ChannelStatus missesLive = row(liveTitled);
    missesLive.oftenMissesSchedules = true;
    EXPECT_EQ(missesLive.cardTitle(now), "Video");
    EXPECT_EQ(row(titled).cardTitle(now), "Video");
}

// rowID joins the lowercased channel id, the video id (or "-") and the phase text with "|".
// focusing keeps the streams, takes the phase from the new snapshot and rebuilds `watchURL` for
// its id. A snapshot with no id gives offline and no URL. The id "no" also yields no URL.
TEST(ChannelStatus, RowIDAndFocusing) {
    const ChannelStatus offline(FollowedChannel(" @SomeChannel "), LiveSnapshot{"SomeChannel"}, StreamPhase::offline,
                                60, std::nullopt);
    EXPECT_EQ(offline.rowID(), "somechannel|-|offline");
    EXPECT_EQ(row(live("abc123")).rowID(), "somechannel|abc123|live");

    ChannelStatus r = row(live("abc123"), {live("abc123"), upcoming("def456", 60)});
    r.watchURL = "https://www.youtube.com/watch?v=abc123";
    const ChannelStatus focused = r.focusing(upcoming("def456", 60), now);
    EXPECT_EQ(focused.snapshot.videoId, "def456");
    EXPECT_EQ(focused.phase, StreamPhase::upcoming);
    EXPECT_EQ(focused.watchURL, "https://www.youtube.com/watch?v=def456");
    EXPECT_EQ(focused.streams, r.streams);

    const ChannelStatus blank = r.focusing(LiveSnapshot{"chan"}, now);
    EXPECT_EQ(blank.watchURL, std::nullopt);
    EXPECT_EQ(blank.phase, StreamPhase::offline);
    LiveSnapshot badId = live("no");
    EXPECT_EQ(r.focusing(badId, now).watchURL, std::nullopt);
}

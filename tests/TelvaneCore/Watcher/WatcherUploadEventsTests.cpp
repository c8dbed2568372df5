/*
 * Tests how the watcher turns a followed channel's uploads into new-upload events, and which keys
 * it records so each upload is announced at most once. The fixture builds a watcher that follows
 * one channel and reaches into its state. It pairs uploadRow, which classifies a snapshot into a
 * row at the fixture's time, with uploadEvent, which decides on that row and updates the announced
 * and unlock-pending sets. Tests always build the row first, because the event depends on the
 * row's phase. They then inspect the state directly to see what was recorded.
 */
#include <gtest/gtest.h>

#include "MergeTestSupport.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::testing {
namespace {

class UploadEvents : public ::testing::Test {
protected:
    // Fields initialize in declaration order, so channel exists before makeWatcher uses it, and w
    // exists before st binds to its state.
    FollowedChannel channel = channelIn("daily");
    std::unique_ptr<Watcher> w = makeWatcher({channel});
    Watcher::State& st = w->state();

    ChannelStatus rowFor(const LiveSnapshot& upload, const FollowedChannel& c) {
        // Every row is built at the shared now with the same 60 argument, so only the snapshot
        // differs between cases.
        return w->uploadRow(c, upload, now, 60);
    }
    ChannelStatus rowFor(const LiveSnapshot& upload) { return rowFor(upload, channel); }

    // The event is always decided for the fixture's current channel, so reassigning channel
    // changes which group decides; groupId stays empty unless a test passes an override.
    std::vector<WatchEvent> event(const ChannelStatus& row, const std::optional<std::string>& groupId = std::nullopt) {
        return w->uploadEvent(channel, row, groupId, now);
    }
};

TEST_F(UploadEvents, AFreshUnseenUploadIsAnnouncedOnce) {
    const ChannelStatus row = rowFor(upload("v"));
    ASSERT_EQ(row.phase, StreamPhase::upcoming);
    EXPECT_EQ(event(row), std::vector<WatchEvent>{WatchEvent::newDailyUpload(row)});
    // The recorded key joins the channel's name and the video id with a bar.
    EXPECT_TRUE(st.announcedUploads.contains("somechan|v"));
    // A second call on the same row finds the key and yields nothing.
    EXPECT_TRUE(event(row).empty());
}

// The stored record outlives the in-memory set: an upload it holds is not
// announced again by a watcher that lost the stream sets it was seeded from.
TEST_F(UploadEvents, AnUploadTheStoredRecordHoldsIsNotAnnouncedAgain) {
    const ChannelStatus row = rowFor(upload("v"));
    ASSERT_EQ(event(row).size(), 1u);
    EXPECT_TRUE(st.announced.announced(WatchEvent::Kind::newDailyUpload, "somechan|v"));
    // Only the persisted record is carried over, not announcedUploads.
    const AnnouncedStreams stored = st.announced;

    const auto restarted = makeWatcher({channel});
    restarted->state().announced = stored;
    EXPECT_TRUE(restarted->uploadEvent(channel, row, std::nullopt, now).empty());
    // The record alone suppresses the event, and the fresh watcher's in-memory set is no longer
    // empty afterwards.
    EXPECT_FALSE(restarted->state().announcedUploads.empty());
}

TEST_F(UploadEvents, RowsThatAreNotNewsGiveNoEvent) {
    LiveSnapshot noVideo = upload("v");
    noVideo.videoId.reset();
    LiveSnapshot emptyVideo = upload("v");
    emptyVideo.videoId = "";
    // Three rejections: no id at all, an empty id, and an upload two days old (2 * 86400 seconds)
    // whose row is offline with nothing pending for it.
    const struct {
        const char* name;
        LiveSnapshot upload;
    } cases[] = {
        {"no video", noVideo},
        {"empty video id", emptyVideo},
        {"offline, never pending", upload("v", 2 * 86400.0)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(event(rowFor(c.upload)).empty()) << c.name;
    }
    // Rejected rows record nothing in either set.
    EXPECT_TRUE(st.announcedUploads.empty());
    EXPECT_TRUE(st.unlockPending.empty());
}

TEST_F(UploadEvents, AGroupWithAlertsOffRecordsNothingSoTurningThemOnLaterAnnounces) {
    channel = channelIn("quietdaily");
    const ChannelStatus row = rowFor(upload("v"));
    ASSERT_EQ(row.phase, StreamPhase::upcoming);
    EXPECT_TRUE(event(row).empty());
    EXPECT_TRUE(st.announcedUploads.empty());

    // Turning alerts on in the watcher's own group list makes the same row announce, which shows
    // that nothing was recorded while they were off.
    for (auto& g : st.groups) {
        if (g.id == "quietdaily") g.alertsEnabled = true;
    }
    EXPECT_EQ(event(row).size(), 1u);
}

TEST_F(UploadEvents, AnUnknownGroupAlertsLikeTheLiveGroup) {
    channel = channelIn("nowhere");
    // The row is built for a daily channel so that it is upcoming, while the event is decided for
    // a channel whose group the watcher does not list.
    EXPECT_EQ(event(rowFor(upload("v"), channelIn("daily"))).size(), 1u);
}

TEST_F(UploadEvents, AMembersOnlyUploadWaitsAndIsAnnouncedWhenItOpensHoweverOld) {
    // Three days old and members-only: it is not announced, but it is parked in unlockPending
    // under the usual key.
    LiveSnapshot members = upload("v", 3 * 86400.0);
    members.membersOnly = true;
    EXPECT_TRUE(event(rowFor(members)).empty());
    EXPECT_TRUE(st.unlockPending.contains("somechan|v"));
    EXPECT_TRUE(st.announcedUploads.empty());

    LiveSnapshot opened = members;
    opened.membersOnly = false;
    const ChannelStatus row = rowFor(opened);
    ASSERT_EQ(row.phase, StreamPhase::offline);  // older than a day
    const auto events = event(row);
    ASSERT_EQ(events.size(), 1u);
    // Opening moves the key from pending to announced, and the event's row is presented as
    // upcoming with the video's watch page, although the row itself was offline.
    EXPECT_EQ(events[0].status.phase, StreamPhase::upcoming);
    EXPECT_EQ(events[0].status.watchURL, YouTubeURL::watchURL("v"));
    EXPECT_FALSE(st.unlockPending.contains("somechan|v"));
    EXPECT_TRUE(st.announcedUploads.contains("somechan|v"));

    // Members-only again after the announcement: it stays announced.
    EXPECT_TRUE(event(rowFor(members)).empty());
    // Clearing membersOnly, instead of setting it false, still finds the key announced.
    opened.membersOnly.reset();
    EXPECT_TRUE(event(rowFor(opened)).empty());
}

TEST_F(UploadEvents, AnOpenedUploadTheUserHasSeenIsNotAnnounced) {
    // The upload is pending and already seen by the user: the event is dropped and the pending key
    // is cleared without recording an announcement.
    st.unlockPending.insert("somechan|v");
    st.seen[chanKey] = seenIds({"v"});
    EXPECT_TRUE(event(rowFor(upload("v", 3 * 86400.0))).empty());
    EXPECT_FALSE(st.unlockPending.contains("somechan|v"));
    EXPECT_TRUE(st.announcedUploads.empty());
}

TEST_F(UploadEvents, AnOpenedUploadAlreadyNewIsAnnouncedUnchanged) {
    // A pending key on a row that is already upcoming yields exactly the ordinary event.
    st.unlockPending.insert("somechan|v");
    const ChannelStatus row = rowFor(upload("v"));
    EXPECT_EQ(event(row), std::vector<WatchEvent>{WatchEvent::newDailyUpload(row)});
}

TEST_F(UploadEvents, TheKeyHoldsTheChannelSoOneVideoIsAnnouncedPerChannel) {
    const ChannelStatus row = rowFor(upload("v"));
    EXPECT_EQ(event(row).size(), 1u);
    // Same row and video id on another channel: the key differs, so it announces again.
    const FollowedChannel other("otherchan", otherId, std::nullopt, 0, "daily");
    EXPECT_EQ(w->uploadEvent(other, row, std::nullopt, now).size(), 1u);
    EXPECT_EQ(st.announcedUploads, (std::set<std::string>{"somechan|v", "otherchan|v"}));
}

TEST_F(UploadEvents, TheOverrideGroupDecidesForALiveChannelsEpisode) {
    channel = channelIn("live", "quietdaily");
    const ChannelStatus row = rowFor(upload("v"), channelIn("daily"));
    // The override group handed to uploadEvent decides: quietdaily suppresses the event and daily
    // announces it.
    EXPECT_TRUE(event(row, "quietdaily").empty());
    channel = channelIn("quiet", "daily");
    EXPECT_EQ(event(row, "daily").size(), 1u);
}

TEST_F(UploadEvents, IsRowSeenLooksTheMarkUpAmongTheRowsPageableStreams) {
    // The second argument is the age in seconds, so A is the oldest short and C the newest.
    const std::vector<LiveSnapshot> shorts = {upload("A", 300), upload("B", 200), upload("C", 100)};
    // Builds the shorts row for each case, then points its snapshot at the chosen video.
    const auto rowOf = [&](const std::string& shownId) {
        ChannelStatus row = w->shortsRow(channel, shorts, 60);
        for (const auto& s : shorts) {
            if (s.videoId == shownId) row.snapshot = s;
        }
        return row;
    };
    // A mark covers itself and anything published before it: B's mark covers A (300 s old) but not
    // C (100 s old), and a mark on an id not among the streams covers nothing.
    const struct {
        const char* name;
        std::optional<SeenRecord> seen;
        std::string shown;
        bool isSeen;
    } cases[] = {
        {"no record", std::nullopt, "A", false},
        {"ticked", seenIds({"A"}), "A", true},
        {"the mark itself", seenMark("A"), "A", true},
        {"published before the mark", seenMark("B"), "A", true},
        {"published after the mark", seenMark("B"), "C", false},
        {"mark not listed", seenMark("Z"), "A", false},
    };
    for (const auto& c : cases) {
        // Erasing first keeps one case's record out of the next.
        st.seen.erase(chanKey);
        if (c.seen) st.seen[chanKey] = *c.seen;
        EXPECT_EQ(w->isRowSeen(channel, rowOf(c.shown), now), c.isSeen) << c.name;
    }
    ChannelStatus blank = rowOf("A");
    // A row with no video id is not seen, even under a mark that would cover its stream.
    blank.snapshot.videoId.reset();
    st.seen[chanKey] = seenMark("B");
    EXPECT_FALSE(w->isRowSeen(channel, blank, now));
}

}  // namespace
}  // namespace telvane::testing

/*
 * Tests for PlayerSessions, which keeps the open player windows keyed by video id, with each
 * window's id and channel handle. The tests add windows, switch their videos with changedVideo,
 * report closes and check what the book yields: the saved record from openRecord, the
 * channel-to-video map, the sessions map and each id's handle. The closeStrikes counter is shared
 * by changedVideo, closed, takeAllAtQuit and autoClose, and several tests check that each of them
 * clears it. The static queueFor is tested apart from any book.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PlayerSessions.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace player_sessions_test {

using Kind = PlayerSessions::Switch::Kind;

// A fixed date, so that the snapshot from openRecord and the strike times compare exactly; the
// auto-close test uses t0 + 60 for a poll one minute later.
const Date t0{700000000};

TEST(PlayerSessions, OpenRecordIsByVideoIdAndSkipsWindowsWithoutAHandle) {
    PlayerSessions books;
    EXPECT_EQ(books.openRecord(t0), std::nullopt);
    books.add(1, "zzzzzzzzzzz", "Later");
    books.add(2, "aaaaaaaaaaa", "First");  // opened second, recorded first
    // A window with an empty handle still counts, but it is left out of the record and the channel
    // map.
    books.add(3, "mmmmmmmmmmm", "");
    EXPECT_EQ(books.count(), 3);
    // Entries come in video-id order, not the order they were added: "aaaaaaaaaaa" comes before
    // "zzzzzzzzzzz". Window 3 is missing because it has no handle.
    EXPECT_EQ(books.openRecord(t0),
              (OpenPipSnapshot{t0, {{"First", "aaaaaaaaaaa"}, {"Later", "zzzzzzzzzzz"}}}));
    // Channel keys are lowercased, so "First" becomes "first".
    EXPECT_EQ(books.openVideoIdsByChannel(),
              (std::map<std::string, std::string>{{"first", "aaaaaaaaaaa"}, {"later", "zzzzzzzzzzz"}}));
    books.closed("zzzzzzzzzzz");
    books.closed("aaaaaaaaaaa");
    books.closed("aaaaaaaaaaa");  // reported twice
    EXPECT_EQ(books.openRecord(t0), std::nullopt);  // the file goes
    // The handle-less window 3 is still open, so the count is 1 even though there is no record.
    EXPECT_EQ(books.count(), 1);
}

// "Chan" and "@chan" fold to the key "chan", so the leading @ and the case are dropped. The id
// that sorts later, "bbbbbbbbbbb", wins even though its window was added first.
TEST(PlayerSessions, SameChannelTwiceTheLaterIdWins) {
    PlayerSessions books;
    books.add(1, "bbbbbbbbbbb", "Chan");
    books.add(2, "aaaaaaaaaaa", "@chan");
    EXPECT_EQ(books.openVideoIdsByChannel(), (std::map<std::string, std::string>{{"chan", "bbbbbbbbbbb"}}));
}

// One changedVideo scenario, run against windows 1 ("aaaaaaaaaaa", "A") and 2 ("bbbbbbbbbbb",
// "B"). statusHandle is the handle passed in, result is the expected Switch, and sessions and
// handleOfTo are the expected book afterwards.
struct SwitchCase {
    std::string name;
    std::string from, to;
    std::optional<std::string> statusHandle;
    PlayerSessions::Switch result;
    std::map<std::string, PlayerSessions::Id> sessions;
    std::optional<std::string> handleOfTo;
};

TEST(PlayerSessions, SwitchingVideo) {
    // The cases cover four outcomes. A rekey moves window 1 to the new id and takes the passed
    // handle, or keeps "A" when none is passed. A switch to an id that window 2 already shows
    // reports alreadyOpen with window 2 and drops the old key. An unknown from-id is ignored and
    // nothing changes.
    const std::vector<SwitchCase> cases{
        {"to a new video, the row's handle", "aaaaaaaaaaa", "ccccccccccc", "NewChan", {Kind::rekeyed, std::nullopt},
         {{"bbbbbbbbbbb", 2}, {"ccccccccccc", 1}}, "NewChan"},
        {"no row: the old handle stays", "aaaaaaaaaaa", "ccccccccccc", std::nullopt, {Kind::rekeyed, std::nullopt},
         {{"bbbbbbbbbbb", 2}, {"ccccccccccc", 1}}, "A"},
        {"to a video another window shows", "aaaaaaaaaaa", "bbbbbbbbbbb", "B", {Kind::alreadyOpen, 2},
         {{"bbbbbbbbbbb", 2}}, "B"},
        {"an id that is not open", "xxxxxxxxxxx", "ccccccccccc", "C", {Kind::ignored, std::nullopt},
         {{"aaaaaaaaaaa", 1}, {"bbbbbbbbbbb", 2}}, std::nullopt},
    };
    for (const auto& c : cases) {
        PlayerSessions books;
        books.add(1, "aaaaaaaaaaa", "A");
        books.add(2, "bbbbbbbbbbb", "B");
        // Both ids get a strike first, so the rekeyed branch can check that both counters were
        // reset.
        books.closeStrikes.strike(c.from, t0);
        books.closeStrikes.strike(c.to, t0);
        EXPECT_EQ(books.changedVideo(c.from, c.to, c.statusHandle), c.result) << c.name;
        EXPECT_EQ(books.sessions(), c.sessions) << c.name;
        EXPECT_EQ(books.handle(c.to), c.handleOfTo) << c.name;
        // After a rekey the old id forgets its handle, and neither id keeps a strike run.
        if (c.result.kind == Kind::rekeyed) {
            EXPECT_EQ(books.handle(c.from), std::nullopt) << c.name;
            EXPECT_EQ(books.closeStrikes.run(c.from), 0) << c.name;
            EXPECT_EQ(books.closeStrikes.run(c.to), 0) << c.name;
        }
    }
}

// The close that arrives later for the id given up in an alreadyOpen switch must still clear that
// id's handle and strike, and must leave window 2 alone.
TEST(PlayerSessions, AlreadyOpenCloseReportsTheOldId) {
    PlayerSessions books;
    books.add(1, "aaaaaaaaaaa", "A");
    books.add(2, "bbbbbbbbbbb", "B");
    books.closeStrikes.strike("aaaaaaaaaaa", t0);
    ASSERT_EQ(books.changedVideo("aaaaaaaaaaa", "bbbbbbbbbbb", "B").kind, Kind::alreadyOpen);
    books.closed("aaaaaaaaaaa");
    EXPECT_EQ(books.sessions(), (std::map<std::string, PlayerSessions::Id>{{"bbbbbbbbbbb", 2}}));
    EXPECT_EQ(books.handle("aaaaaaaaaaa"), std::nullopt);
    EXPECT_EQ(books.closeStrikes.run("aaaaaaaaaaa"), 0);
}

TEST(PlayerSessions, NoHandleAfterASwitchLeavesTheWindowUnrecorded) {
    PlayerSessions books;
    books.add(1, "aaaaaaaaaaa", "");
    // There is no handle from the window and none from the status, so the rekeyed window stays
    // unrecorded.
    books.changedVideo("aaaaaaaaaaa", "ccccccccccc", std::nullopt);
    EXPECT_EQ(books.openRecord(t0), std::nullopt);
    EXPECT_TRUE(books.openVideoIdsByChannel().empty());
    // The window is still found under its new id.
    EXPECT_EQ(books.find("ccccccccccc"), 1U);
}

TEST(PlayerSessions, QuitTakesEveryWindow) {
    PlayerSessions books;
    books.add(7, "bbbbbbbbbbb", "B");
    books.add(3, "aaaaaaaaaaa", "A");
    books.closeStrikes.strike("aaaaaaaaaaa", t0);
    // The window ids come back sorted ascending (3, 7) whatever order they were added in, and
    // quitting also empties the strikes.
    EXPECT_EQ(books.takeAllAtQuit(), (std::vector<PlayerSessions::Id>{3, 7}));
    EXPECT_EQ(books.count(), 0);
    EXPECT_EQ(books.closeStrikes, PipAutoClose::Strikes{});
}

// The auto-close pass. The windows map holds each window's Viewing, built from the row it was
// opened with. rows is the current listing, in which "chan" has no video any more.
TEST(PlayerSessions, AutoClosePass) {
    // "chan" is still listed but no longer shows its stream; "other" still plays.
    const ChannelStatus vanishing = test::rowOf("chan", test::snapshotOf("chan", "aaaaaaaaaaa"), t0);
    const ChannelStatus playing = test::rowOf("other", test::snapshotOf("other", "bbbbbbbbbbb"), t0);
    const std::vector<ChannelStatus> rows{test::rowOf("chan", test::snapshotOf("chan", std::nullopt), t0), playing};
    const std::map<std::string, PlayerSessions::Viewing> windows{
        {"aaaaaaaaaaa", {vanishing, false, std::nullopt}},
        {"bbbbbbbbbbb", {playing, false, std::nullopt}},
    };

    PlayerSessions off;
    off.add(1, "aaaaaaaaaaa", "chan");
    off.closeStrikes.strike("aaaaaaaaaaa", t0);
    // With closesWhenStreamEnds off, nothing closes, and the strike recorded above is cleared as
    // well.
    EXPECT_TRUE(off.autoClose(windows, rows, t0).empty());
    EXPECT_EQ(off.closeStrikes, PipAutoClose::Strikes{});

    LogCapture log;
    PlayerSessions on;
    on.closesWhenStreamEnds = true;
    on.add(1, "aaaaaaaaaaa", "chan");
    on.add(2, "bbbbbbbbbbb", "other");
    EXPECT_TRUE(on.autoClose(windows, rows, t0).empty());  // one odd poll closes nothing
    // The second odd poll, one minute later, closes only window 1, with the vanished reason.
    // Window 2 stays because its row still shows "bbbbbbbbbbb".
    EXPECT_EQ(on.autoClose(windows, rows, t0 + 60),
              (std::vector<PlayerSessions::Closing>{{1, "aaaaaaaaaaa", PipClose::Reason::autoCloseVanished}}));
    // The close is also logged under the "player" category.
    EXPECT_FALSE(log.messages("player").empty());
}

// The episode was published a minute before t0 and belongs to a channel in "shows-group", and its
// row is offline.
TEST(PlayerSessions, ShowsQueueOfAWindow) {
    LiveSnapshot episode = test::snapshotOf("show", "eeeeeeeeeee");
    episode.publishedAt = t0 - 60;
    FollowedChannel inShows("show");
    inShows.groupId = "shows-group";
    const ChannelStatus showRow(inShows, episode, StreamPhase::offline, 60, std::nullopt, {}, false);
    const std::vector<ShowsQueue::Entry> queue{{episode, showRow}};
    const ChannelStatus elsewhere = test::rowOf("live", test::snapshotOf("live", "lllllllllll"), t0);

    // In shows mode, either the window's row or the group id alone selects the queue.
    EXPECT_EQ(PlayerSessions::queueFor(GroupMode::shows, showRow, std::nullopt, queue), queue);
    EXPECT_EQ(PlayerSessions::queueFor(GroupMode::shows, std::nullopt, "shows-group", queue), queue);
    EXPECT_TRUE(PlayerSessions::queueFor(GroupMode::shows, std::nullopt, std::nullopt, queue).empty());
    // A row from a channel outside the group gives an empty queue even when the group id is
    // passed, so the row decides when there is one.
    EXPECT_TRUE(PlayerSessions::queueFor(GroupMode::shows, elsewhere, "shows-group", queue).empty());
    // Outside shows mode the queue is always empty.
    EXPECT_TRUE(PlayerSessions::queueFor(GroupMode::liveStreams, showRow, "shows-group", queue).empty());
}

}  // namespace player_sessions_test

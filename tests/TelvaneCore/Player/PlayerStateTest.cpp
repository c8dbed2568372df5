/*
 * Tests for PlayerState, the state of one player window. Setters such as setStatus, setChatOpen,
 * endBroadcast, setSideColumnOpen, setFailure, setPinned and setAudience call willChange with the
 * Field first. Writes to plain public fields call nothing. The status row decides what the side
 * column holds: comments for an upload, chat for a live row. Ending a broadcast can turn an open
 * chat into comments mode. The cover text and still are read from the row, with fallbacks when
 * there is none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PlayerState.h"

using namespace telvane;

namespace player_state_test {

using Field = PlayerState::Field;

// A fixed date, so that rowOf classifies each snapshot the same way on every run.
const Date t0{700000000};

// The "upload row" case relies on this snapshot being published an hour before t0.
ChannelStatus uploadRow() {
    LiveSnapshot s = test::snapshotOf("chan", "abcdefghijk");
    s.publishedAt = t0 - 3600;
    return test::rowOf("chan", s, t0);
}

// Records each announced Field in order. The lambda captures this, so a copy of a Watched would
// still record into the original.
struct Watched {
    PlayerState state;
    std::vector<Field> announced;
    Watched() {
        state.willChange = [this](Field f) { announced.push_back(f); };
    }
};

TEST(PlayerState, NewState) {
    PlayerState state;
    EXPECT_FALSE(state.commentsMode());
    EXPECT_FALSE(state.sideColumnOpen());
    EXPECT_EQ(state.status(), std::nullopt);
    EXPECT_EQ(state.like(), PipLikeControl{});
    EXPECT_TRUE(state.audience().isEmpty());
    EXPECT_EQ(state.pathOnline, std::nullopt);
    EXPECT_EQ(state.reconnectReloads, 0);
}

struct SideColumnCase {
    std::string name;
    bool upload;
    bool chatOpenBefore;
    bool endBroadcast;
    bool writeSideColumn;  // then set the side column open
    bool chatOpen, commentsOpen, sideColumnOpen;
    std::vector<Field> announced;
};

TEST(PlayerState, CommentsModeAndTheSideColumn) {
    // Upload row: opening the side column opens the comments. Live row: it opens the chat. A
    // broadcast that ends with the chat open opens the comments too, announced after
    // broadcastEnded. With the chat closed, ending opens nothing.
    const std::vector<SideColumnCase> cases{
        {"upload row: the side column is the comments", true, false, false, true, false, true, true,
         {Field::status, Field::commentsOpen}},
        {"live row: the side column is the chat", false, false, false, true, true, false, true,
         {Field::status, Field::chatOpen}},
        {"broadcast ended with the chat open", false, true, true, false, true, true, true,
         {Field::status, Field::chatOpen, Field::broadcastEnded, Field::commentsOpen}},
        {"broadcast ended with the chat closed", false, false, true, false, false, false, false,
         {Field::status, Field::broadcastEnded}},
    };
    for (const auto& c : cases) {
        Watched w;
        // This row's snapshot has no published time, unlike uploadRow.
        w.state.setStatus(c.upload ? uploadRow() : test::rowOf("chan", test::snapshotOf("chan", "abcdefghijk"), t0));
        if (c.chatOpenBefore) w.state.setChatOpen(true);
        if (c.endBroadcast) w.state.endBroadcast();
        if (c.writeSideColumn) w.state.setSideColumnOpen(true);
        EXPECT_EQ(w.state.chatOpen(), c.chatOpen) << c.name;
        EXPECT_EQ(w.state.commentsOpen(), c.commentsOpen) << c.name;
        EXPECT_EQ(w.state.sideColumnOpen(), c.sideColumnOpen) << c.name;
        EXPECT_EQ(w.announced, c.announced) << c.name;
    }
}

// A second endBroadcast must not undo or toggle what the first one set.
TEST(PlayerState, EndBroadcastTwiceLeavesTheSameValues) {
    PlayerState state;
    state.setChatOpen(true);
    state.endBroadcast();
    state.endBroadcast();
    EXPECT_TRUE(state.broadcastEnded());
    EXPECT_TRUE(state.commentsOpen());
    EXPECT_TRUE(state.chatOpen());
    EXPECT_TRUE(state.commentsMode());
}

TEST(PlayerState, PlainFieldsAnnounceNothing) {
    Watched w;
    // These are plain public fields; writing them must not call willChange.
    w.state.stalled = true;
    w.state.pathOnline = false;
    w.state.stallStarted = t0;
    w.state.reconnectReloads = 2;
    w.state.liveEdge.behind = 12;
    EXPECT_TRUE(w.announced.empty());
    w.state.setFailure(PlaybackFailure::network);
    w.state.setPinned(true);
    w.state.setAudience(PipAudience{12, std::nullopt, std::nullopt});
    // The setters announce in call order.
    EXPECT_EQ(w.announced, (std::vector<Field>{Field::failure, Field::pinned, Field::audience}));
}

// What the covers take from the status row, and what they take without one.
TEST(PlayerState, CoversReadTheirTitleStillAndNameFromTheRow) {
    struct Case {
        const char* name;
        std::optional<std::string> title;
        std::optional<std::string> channelTitle;
        std::optional<std::string> thumbnail;
        std::string swapTitle;
        std::optional<std::string> still;
        std::string channelName;
    };
    const std::string still = "https://i.ytimg.com/vi/abcdefghijk/hqdefault_live.jpg";
    // The swap title falls back from the video title to the channel title, then to "@" plus the
    // handle, and the channel name does the same without the video title. The still is kept only
    // for the https address on i.ytimg.com; plain http, another host or a bare file name give
    // none.
    const Case cases[] = {
        {"titled", "Night drive", "Chan TV", still, "Night drive", still, "Chan TV"},
        {"untitled: the channel's name", std::nullopt, "Chan TV", still, "Chan TV", still, "Chan TV"},
        {"no channel title: the handle", std::nullopt, std::nullopt, std::nullopt, "@chan", std::nullopt, "@chan"},
        {"plain http: no still", "Night drive", std::nullopt, "http://i.ytimg.com/vi/abcdefghijk/hqdefault.jpg",
         "Night drive", std::nullopt, "@chan"},
        {"another host: no still", "Night drive", std::nullopt, "https://example.com/a.jpg", "Night drive",
         std::nullopt, "@chan"},
        {"not an address: no still", "Night drive", std::nullopt, "hqdefault.jpg", "Night drive", std::nullopt,
         "@chan"},
    };
    for (const Case& c : cases) {
        LiveSnapshot snapshot = test::snapshotOf("chan", "abcdefghijk");
        snapshot.title = c.title;
        snapshot.thumbnailURL = c.thumbnail;
        ChannelStatus row = test::rowOf("chan", snapshot, t0);
        row.channel.title = c.channelTitle;
        PlayerState state;
        state.setStatus(row);
        EXPECT_EQ(state.swapTitle(), c.swapTitle) << c.name;
        EXPECT_EQ(state.placeholderStillURL(), c.still) << c.name;
        EXPECT_EQ(state.channelName(), c.channelName) << c.name;
    }
    // With no status row every text is empty and there is no still.
    const PlayerState none;
    EXPECT_EQ(none.swapTitle(), "");
    EXPECT_EQ(none.placeholderStillURL(), std::nullopt);
    EXPECT_EQ(none.channelName(), "");
}

}  // namespace player_state_test

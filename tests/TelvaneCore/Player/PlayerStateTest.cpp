#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PlayerState.h"

using namespace telvane;

namespace player_state_test {

using Field = PlayerState::Field;

const Date t0{700000000};

ChannelStatus uploadRow() {
    LiveSnapshot s = test::snapshotOf("chan", "abcdefghijk");
    s.publishedAt = t0 - 3600;
    return test::rowOf("chan", s, t0);
}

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
    w.state.stalled = true;
    w.state.pathOnline = false;
    w.state.stallStarted = t0;
    w.state.reconnectReloads = 2;
    w.state.liveEdge.behind = 12;
    EXPECT_TRUE(w.announced.empty());
    w.state.setFailure(PlaybackFailure::network);
    w.state.setPinned(true);
    w.state.setAudience(PipAudience{12, std::nullopt, std::nullopt});
    EXPECT_EQ(w.announced, (std::vector<Field>{Field::failure, Field::pinned, Field::audience}));
}

}  // namespace player_state_test

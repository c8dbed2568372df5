/*
 * Checks how ChannelCardState derives a tray card's look, pager, pill, buttons, thumbnails and
 * presses from a channel row plus panel context. Local helpers build snapshots at fixed offsets
 * from one clock, and rowOf wraps a snapshot in a ChannelStatus for channel "chan". Panel gathers
 * the rest of a card's inputs with open-panel defaults. Its card() rebuilds a MenuModel from the
 * given menu rows on every call, so each case changes only the fields it cares about.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/ChannelCardState.h"

using namespace telvane;

namespace {

using Kind = ChannelCardState::Pill::Kind;

// Fixed clock shared by every helper and by the card's "now", so ages and countdowns are exact
// numbers.
const Date channelCardStateNow{700000000};

// Base snapshot: channel title "Chan TV" and stream title "Title <id>", which later shows up in
// the card title.
LiveSnapshot channelCardStateStreamOf(const std::string& id) {
    LiveSnapshot s{"chan"};
    s.channelTitle = "Chan TV";
    s.videoId = id;
    s.title = "Title " + id;
    return s;
}
// Live stream that started 600 s (10 min) before the clock.
LiveSnapshot liveOf(const std::string& id) {
    auto s = channelCardStateStreamOf(id);
    s.actualStart = channelCardStateNow - 600;
    return s;
}
// A negative startIn puts the scheduled start in the past, which the late and no-show test relies
// on.
LiveSnapshot upcomingOf(const std::string& id, double startIn) {
    auto s = channelCardStateStreamOf(id);
    s.scheduledStart = channelCardStateNow + startIn;
    return s;
}
// Upload published ago seconds before the clock, for example 3 * 86400 for three days.
LiveSnapshot uploadOf(const std::string& id, double ago) {
    auto s = channelCardStateStreamOf(id);
    s.publishedAt = channelCardStateNow - ago;
    return s;
}
// Built on liveOf, so it has a start 600 s back and an end 60 s back.
LiveSnapshot endedOf(const std::string& id) {
    auto s = liveOf(id);
    s.actualEnd = channelCardStateNow - 60;
    return s;
}

// Defaults describe a confirmed row of group "live" with no unseen items and no extra stream list.
// The group "_today" marks a history row in the tests below.
struct CardRowSpec {
    LiveSnapshot snapshot;
    StreamPhase phase;
    std::vector<LiveSnapshot> streams = {};
    bool confirmed = true;
    std::string groupId = "live";
    int unseen = 0;
};

// The watch URL is built only when the snapshot has a video id, so an offline snapshot gives a row
// without a URL.
ChannelStatus rowOf(const CardRowSpec& spec) {
    FollowedChannel channel("chan", std::nullopt, "Chan TV", 0, spec.groupId);
    const auto& id = spec.snapshot.videoId;
    return ChannelStatus(channel, spec.snapshot, spec.phase, 60, id ? YouTubeURL::watchURL(*id) : std::nullopt,
                         spec.streams, spec.confirmed, spec.unseen);
}

// The rest of what a card reads, with the values of an open panel.
struct Panel {
    // The schedule clock is separate from the card's now, so a test can judge late or no-show at
    // another time while overdue stays measured from the fixed clock.
    GroupMode mode = GroupMode::liveStreams;
    Date scheduleClock = channelCardStateNow;
    std::vector<ChannelStatus> menuRows;
    WatchHistory history;
    NameStyle nameStyle = NameStyle::asWritten;
    bool visible = true;
    bool onScreen = true;

    // The menu is built with scheduleClock and the panel's menu rows, and the card reads them
    // through it.
    ChannelCardState card(const ChannelStatus& row, std::optional<std::string> picked = std::nullopt) const {
        const MenuModel menu(StreamPhase::offline, menuRows, "", {}, scheduleClock);
        return ChannelCardState({.row = row,
                                 .pickedId = std::move(picked),
                                 .sectionMode = mode,
                                 .now = channelCardStateNow,
                                 .menu = menu,
                                 .history = history,
                                 .nameStyle = nameStyle,
                                 .trayVisible = visible,
                                 .onScreen = onScreen});
    }
};

// Three confirmed live streams at indices 0, 1 and 2, used for paging.
const std::vector<LiveSnapshot> threeLive{liveOf("streamA1"), liveOf("streamB2"), liveOf("streamC3")};

}  // namespace

TEST(ChannelCardState, LookFollowsTheRowPhase) {
    struct Case {
        StreamPhase phase;
        bool compact;
        double height;
    };
    const Case cases[] = {
        {StreamPhase::offline, true, 44},
        {StreamPhase::upcoming, false, 96},
        {StreamPhase::live, false, 96},
        {StreamPhase::ended, false, 96},
    };
    for (const auto& c : cases) {
        // The row's own phase decides, not the shown stream's.
        const auto card = Panel{}.card(rowOf({liveOf("streamA1"), c.phase}));
        // Only the offline phase gives the compact 44-point card; upcoming, live and ended all
        // give 96.
        EXPECT_EQ(card.compact, c.compact) << textOf(c.phase);
        EXPECT_EQ(card.height(), c.height) << textOf(c.phase);
    }
    // height() takes a geometry, and the tidy geometry gives its own compact height.
    EXPECT_EQ(Panel{}.card(rowOf({liveOf("streamA1"), StreamPhase::offline})).height(TrayGeometry::tidy),
              TrayGeometry::tidy.compactCardHeight);
}

TEST(ChannelCardState, PagerPicksAndWraps) {
    const auto row = rowOf({threeLive[1], StreamPhase::live, threeLive});
    const Panel panel;

    const auto unpicked = panel.card(row);
    // With nothing picked, the card shows the row's snapshot (index 1), and the label counts from
    // one: "2/3".
    EXPECT_EQ(unpicked.shownStream.videoId, "streamB2");  // the row's own stream
    EXPECT_TRUE(unpicked.showsPager);
    EXPECT_EQ(unpicked.positionLabel, "2/3");

    auto card = panel.card(row, "streamC3");
    EXPECT_EQ(card.positionLabel, "3/3");
    // Stepping +1 from index 2 wraps to index 0. Then -2 from index 1 gives -1, which wraps to
    // index 2 (streamC3).
    card = panel.card(row, card.pickedAfterStep(1));
    EXPECT_EQ(card.shownStream.videoId, "streamA1");
    card = panel.card(row, card.pickedAfterStep(1));
    EXPECT_EQ(card.shownStream.videoId, "streamB2");
    EXPECT_EQ(card.pickedAfterStep(-2), "streamC3");

    // A pick the model no longer lists shows the first stream and steps from there.
    const auto gone = panel.card(row, "vanished1");
    EXPECT_EQ(gone.shownIndex, 0u);
    // The unknown pick is kept as is, while display and stepping start from index 0.
    EXPECT_EQ(gone.pickedId, "vanished1");
    EXPECT_EQ(gone.pickedAfterStep(1), "streamB2");
}

TEST(ChannelCardState, OneStreamHasNoPager) {
    // A lone upcoming stream of a live group pages nowhere: the card holds the row's snapshot.
    const auto lone = Panel{}.card(rowOf({upcomingOf("streamA1", 600), StreamPhase::upcoming}));
    // The row has no stream list, so the card falls back to a one-item list holding the row's
    // snapshot, and stepping returns the same id.
    ASSERT_EQ(lone.streams.size(), 1u);
    EXPECT_EQ(lone.shownStream.videoId, "streamA1");
    EXPECT_FALSE(lone.showsPager);
    EXPECT_EQ(lone.pickedAfterStep(1), "streamA1");

    auto offline = LiveSnapshot::offline("chan");
    const auto nothing = Panel{}.card(rowOf({offline, StreamPhase::offline}));
    EXPECT_EQ(nothing.streams, std::vector<LiveSnapshot>{offline});
    EXPECT_FALSE(nothing.showsPager);
}

TEST(ChannelCardState, PressesActOnTheShownStream) {
    const auto row = rowOf({threeLive[0], StreamPhase::live, threeLive});
    const auto card = Panel{}.card(row, "streamB2");
    // The pick streamB2 differs from the row's snapshot streamA1, and every action follows the
    // pick.
    EXPECT_EQ(card.press(CardChip::watch),
              (CardPress{CardPress::OpenAfterDismiss{"https://www.youtube.com/watch?v=streamB2"}}));

    const auto pip = card.press(CardChip::pip);
    const auto* player = std::get_if<CardPress::OpenPlayer>(&pip.action);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->row.snapshot.videoId, "streamB2");
    // The player row swaps in the shown snapshot but keeps the row's channel; this same row is
    // exposed as card.focused.
    EXPECT_EQ(player->row.channel, row.channel);
    EXPECT_EQ(card.press(CardChip::pip), (CardPress{CardPress::OpenPlayer{card.focused}}));
    EXPECT_EQ(card.press(CardChip::tweet), (CardPress{CardPress::ComposeTweet{card.focused}}));
    EXPECT_EQ(card.press(CardChip::remove), (CardPress{CardPress::AskRemove{"chan"}}));
}

TEST(ChannelCardState, PillChoice) {
    // The entry is for histvid1 on "chan", stamped 7200 s before the clock, and that stamp gives
    // the "2H AGO" badge.
    WatchHistory watched({WatchHistory::Entry("histvid1", "chan", std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, channelCardStateNow - 7200, WatchHistory::Kind::upload, channelCardStateNow - 9000)},
                         channelCardStateNow);
    const auto historyRow = rowOf({uploadOf("histvid1", 9000), StreamPhase::upcoming, {}, true, "_today"});
    auto membersOnly = uploadOf("histvid1", 9000);
    membersOnly.membersOnly = true;

    struct Case {
        ChannelStatus row;
        GroupMode mode;
        WatchHistory history;
        std::vector<ChannelStatus> menuRows;
        Kind kind;
        std::string text;  // the badge, or the status word
        const char* what;
    };
    // Precedence as checked: a history entry comes first, and a members-only snapshot of the same
    // video among the menu rows turns its badge into "MEMBERS". A history row without an entry
    // falls back to an upload badge. Unconfirmed live gives lastSeen with empty text, and the
    // other broadcasts show their status word.
    const Case cases[] = {
        {historyRow, GroupMode::shows, watched, {}, Kind::historyBadge, "2H AGO", "history entry"},
        {historyRow, GroupMode::shows, watched, {rowOf({membersOnly, StreamPhase::upcoming})}, Kind::historyBadge,
         "MEMBERS", "members-only among the panel's rows"},
        {historyRow, GroupMode::shows, {}, {}, Kind::uploadBadge, "TODAY", "history row without an entry"},
        {rowOf({uploadOf("upload01", 3 * 86400), StreamPhase::upcoming}), GroupMode::shows, {}, {}, Kind::uploadBadge,
         "3d AGO", "upload"},
        {rowOf({liveOf("streamA1"), StreamPhase::live, {}, false}), GroupMode::liveStreams, {}, {}, Kind::lastSeen, "",
         "live, not confirmed"},
        {rowOf({liveOf("streamA1"), StreamPhase::live}), GroupMode::liveStreams, {}, {}, Kind::status, "LIVE",
         "confirmed live"},
        {rowOf({upcomingOf("streamA1", 90), StreamPhase::upcoming}), GroupMode::liveStreams, {}, {}, Kind::status,
         "in 1 min", "countdown"},
        {rowOf({endedOf("streamA1"), StreamPhase::ended}), GroupMode::liveStreams, {}, {}, Kind::status, "ENDED",
         "ended"},
    };
    for (const auto& c : cases) {
        Panel panel;
        panel.mode = c.mode;
        panel.history = c.history;
        panel.menuRows = c.menuRows;
        const auto pill = panel.card(c.row).pill;
        EXPECT_EQ(pill.kind, c.kind) << c.what;
        // Status pills are compared by word and all other kinds by badge text.
        EXPECT_EQ(pill.kind == Kind::status ? pill.status.word : pill.badge, c.text) << c.what;
    }
}

TEST(ChannelCardState, LateAndNoShowAreJudgedAtTheModelClock) {
    // The start is 4000 s before the fixed clock. 4000 s is 66 min 40 s, which reads "1h 6m".
    const Date start = channelCardStateNow - 4000;
    auto row = rowOf({upcomingOf("streamA1", -4000), StreamPhase::upcoming});
    row.oftenMissesSchedules = true;
    struct Case {
        double clockAfterStart;
        ScheduleState::Kind kind;
        double opacity;
    };
    // The overdue time counts on at the panel clock either way.
    const Case cases[] = {{1000, ScheduleState::Kind::late, 1.0}, {3700, ScheduleState::Kind::noShow, 0.5}};
    for (const auto& c : cases) {
        Panel panel;
        panel.scheduleClock = start + c.clockAfterStart;
        const auto card = panel.card(row);
        ASSERT_TRUE(card.schedule);
        EXPECT_EQ(card.schedule->kind, c.kind);
        EXPECT_EQ(card.schedule->overdue, 4000);
        EXPECT_EQ(card.contentOpacity(), c.opacity);
        EXPECT_EQ(card.pill.status.word, "late \u00B7 1h 6m");
        // The "often doesn't start" prefix comes from row.oftenMissesSchedules.
        EXPECT_EQ(card.title, "often doesn't start \u00B7 Title streamA1");
    }

    Panel panel;
    // Before the start the schedule is on time, and opacity stays full.
    panel.scheduleClock = start - 60;  // built before the start: on time, and no hint
    const auto early = panel.card(row);
    EXPECT_EQ(early.schedule, ScheduleState::onTime());
    EXPECT_EQ(early.contentOpacity(), 1.0);
    EXPECT_EQ(early.title, "often doesn't start \u00B7 Title streamA1");
}

TEST(ChannelCardState, UnseenBadgeTakesThePositionsPlace) {
    const std::vector<LiveSnapshot> uploads{uploadOf("upload01", 3600), uploadOf("upload02", 7200)};
    struct Case {
        GroupMode mode;
        StreamPhase phase;
        int unseen;
        std::optional<std::string> badge;
        std::string label;
    };
    // The "N NEW" badge replaces the position label only in shows and shorts mode, on a
    // non-offline row with unseen > 0. Zero unseen, an offline row or dailyUploads mode fall back
    // to "1/2".
    const Case cases[] = {
        {GroupMode::shows, StreamPhase::upcoming, 2, "2 NEW", "2 NEW"},
        {GroupMode::shorts, StreamPhase::upcoming, 2, "2 NEW", "2 NEW"},
        {GroupMode::shows, StreamPhase::upcoming, 0, std::nullopt, "1/2"},
        {GroupMode::shows, StreamPhase::offline, 2, std::nullopt, "1/2"},
        {GroupMode::dailyUploads, StreamPhase::upcoming, 2, std::nullopt, "1/2"},
    };
    for (const auto& c : cases) {
        Panel panel;
        panel.mode = c.mode;
        const auto card = panel.card(rowOf({uploads[0], c.phase, uploads, true, "live", c.unseen}));
        EXPECT_EQ(card.unseenBadge, c.badge) << textOf(c.mode) << c.unseen;
        EXPECT_EQ(card.positionLabel, c.label) << textOf(c.mode) << c.unseen;
        // Both uploads are listed, so the pager shows in every case.
        EXPECT_TRUE(card.showsPager);
        EXPECT_EQ(card.showsShortsPill, c.mode == GroupMode::shorts);
    }
}

TEST(ChannelCardState, ThumbnailRefreshesOnlyAConfirmedLiveCardInView) {
    struct Case {
        LiveSnapshot stream;
        StreamPhase phase;
        bool confirmed;
        bool visible;
        bool onScreen;
        bool refreshing;
        const char* what;
    };
    // Refreshing needs all four: live phase, confirmed, tray visible and card on screen. Dropping
    // any one disables it.
    const Case cases[] = {
        {liveOf("streamA1"), StreamPhase::live, true, true, true, true, "confirmed live in view"},
        {liveOf("streamA1"), StreamPhase::live, false, true, true, false, "not confirmed"},
        {liveOf("streamA1"), StreamPhase::live, true, false, true, false, "panel closed"},
        {liveOf("streamA1"), StreamPhase::live, true, true, false, false, "scrolled away"},
        {upcomingOf("streamA1", 600), StreamPhase::upcoming, true, true, true, false, "upcoming"},
    };
    // The fractional timestamp checks that the cache-busting t parameter uses whole seconds:
    // 1700000000.75 becomes 1700000000.
    const Date at = Date::fromUnix(1700000000.75);
    for (const auto& c : cases) {
        Panel panel;
        panel.visible = c.visible;
        panel.onScreen = c.onScreen;
        const auto card = panel.card(rowOf({c.stream, c.phase, {}, c.confirmed}));
        EXPECT_EQ(card.thumbnailRefreshing, c.refreshing) << c.what;
        // A refreshing card reloads every 30 s and uses the live frame URL. Otherwise it reloads
        // every 3600 s and uses the static picture, which is also the fallback in every case.
        EXPECT_EQ(card.thumbnailRefreshSeconds(), c.refreshing ? 30 : 3600) << c.what;
        EXPECT_EQ(card.thumbnailURL(at), c.refreshing
                                             ? "https://i.ytimg.com/vi/streamA1/mqdefault_live.jpg?t=1700000000"
                                             : "https://i.ytimg.com/vi/streamA1/hqdefault.jpg")
            << c.what;
        EXPECT_EQ(card.fallbackThumbnailURL(), "https://i.ytimg.com/vi/streamA1/hqdefault.jpg") << c.what;
    }
}

TEST(ChannelCardState, PlaceholderAndName) {
    const auto titled = Panel{}.card(rowOf({liveOf("streamA1"), StreamPhase::live}));
    EXPECT_EQ(titled.placeholderInitial, "C");
    EXPECT_EQ(titled.placeholderName, "Chan TV");

    auto bare = LiveSnapshot::offline("zed-tv");
    const auto untitled = Panel{}.card(rowOf({bare, StreamPhase::offline}));
    // With no channel title, the id "zed-tv" gives both the placeholder name and its uppercased
    // initial. No video id means no thumbnail URLs.
    EXPECT_EQ(untitled.placeholderInitial, "Z");
    EXPECT_EQ(untitled.placeholderName, "zed-tv");
    EXPECT_EQ(untitled.thumbnailURL(channelCardStateNow), std::nullopt);
    EXPECT_EQ(untitled.fallbackThumbnailURL(), std::nullopt);

    Panel shouting;
    shouting.nameStyle = NameStyle::uppercase;
    // The card name comes from the channel's first field "chan" (not "Chan TV") and is uppercased
    // by the style.
    EXPECT_EQ(shouting.card(rowOf({liveOf("streamA1"), StreamPhase::live})).name, "CHAN");
    // A channel known only by its id is named by its title.
    auto byId = rowOf({liveOf("streamA1"), StreamPhase::live});
    // A 24-character id beginning with UC is not shown; the channel title is used instead.
    byId.channel = FollowedChannel("UCabcdefghijklmnopqrstuv", std::nullopt, "Id Channel");
    EXPECT_EQ(shouting.card(byId).name, "ID CHANNEL");
}

TEST(ChannelCardState, ButtonsByRowKind) {
    struct Case {
        CardRowSpec row;
        bool markSeen;
        bool remove;
        const char* what;
    };
    // In shows mode, an upload row from a normal group gets both mark-seen and remove. An upcoming
    // history row ("_today") gets neither, a live row gets remove only, and an offline history row
    // gets remove again.
    const Case cases[] = {
        {{uploadOf("upload01", 600), StreamPhase::upcoming}, true, true, "upload: check mark, then minus"},
        {{uploadOf("upload01", 600), StreamPhase::upcoming, {}, true, "_today"}, false, false, "history row"},
        {{liveOf("streamA1"), StreamPhase::live}, false, true, "broadcast: remove only"},
        {{uploadOf("upload01", 600), StreamPhase::offline, {}, true, "_today"}, false, true,
         "a compact history card still offers removal"},
    };
    Panel panel;
    panel.mode = GroupMode::shows;
    for (const auto& c : cases) {
        const auto card = panel.card(rowOf(c.row));
        EXPECT_EQ(card.showsMarkSeen, c.markSeen) << c.what;
        EXPECT_EQ(card.showsRemove, c.remove) << c.what;
        EXPECT_FALSE(card.showsSaveButton) << c.what;
    }
}

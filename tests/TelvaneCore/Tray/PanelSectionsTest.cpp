/*
 * Exercises the panel's stream and section logic around a fixed UTC noon. bestSnapshot picks which
 * of a channel's snapshots represents it, and compactPollStreams prunes a poll's stream list.
 * historyRows turns watch history into rows, and scheduledStreamRow derives an extra episode row
 * from a channel's first dated upload. makeSections places rows into one section per group. The
 * snapshot builders fill the same channel fields, so streams differ only in video ids, phases and
 * times, and layout reduces sections to sorted handle:phase lists.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TelvaneCore/Tray/PanelSections.h"
#include "TelvaneCore/Tray/RowOrder.h"

using namespace telvane;

namespace {

// Every snapshot time below is an offset from this instant, with hour as the unit.
const Date panelSectionsNow = fromCivilUTC(2024, 5, 1, 12, 0, 0);
constexpr double hour = 3600;

// Base snapshot for handle chan. Every builder starts here, so ties between streams depend only on
// the fields each builder then sets.
LiveSnapshot snap(std::optional<std::string> videoId) {
    LiveSnapshot s{"chan"};
    s.channelId = "UCabcdefghijklmnopqrstuv";
    s.channelTitle = "Chan";
    s.videoId = std::move(videoId);
    return s;
}
LiveSnapshot liveAt(std::optional<std::string> id, Date start) {
    LiveSnapshot s = snap(id);
    s.actualStart = start;
    return s;
}
// The optional since sets upcomingSince, the moment the stream began waiting, which
// compactPollStreams uses to expire it.
LiveSnapshot panelSectionsUpcomingAt(std::optional<std::string> id, Date start, std::optional<Date> since = std::nullopt) {
    LiveSnapshot s = snap(id);
    s.scheduledStart = start;
    s.upcomingSince = since;
    return s;
}
// Ends 60 s after it started.
LiveSnapshot endedAt(std::optional<std::string> id, Date start) {
    LiveSnapshot s = liveAt(id, start);
    s.actualEnd = start + 60;
    return s;
}
// An upload: only publishedAt is set, with no start or end.
LiveSnapshot uploadAt(std::optional<std::string> id, Date published) {
    LiveSnapshot s = snap(id);
    s.publishedAt = published;
    return s;
}

}  // namespace

TEST(StreamChoice, BestSnapshot) {
    LiveSnapshot laterTwin = panelSectionsUpcomingAt("same", panelSectionsNow + hour);
    laterTwin.title = "second";
    struct Case {
        std::vector<LiveSnapshot> streams;
        std::optional<std::string> expected;
        const char* what;
    };
    // Per these cases the ranking is live, then on-time upcoming, then a no-show upcoming (here
    // 1.5 h past its start), then ended, then offline. Within a rank an earlier start wins, then
    // the smaller id. An absent id is ordered as an empty string, so it sorts before aaaaaa. The
    // last case shows that rank comes before start time.
    const Case cases[] = {
        {{panelSectionsUpcomingAt("up", panelSectionsNow + hour), liveAt("live", panelSectionsNow - hour)}, "live", "live beats upcoming"},
        {{liveAt("late", panelSectionsNow - 60), liveAt("early", panelSectionsNow - hour)}, "early", "earlier live start"},
        {{panelSectionsUpcomingAt("noshow", panelSectionsNow - 1.5 * hour), panelSectionsUpcomingAt("tomorrow", panelSectionsNow + 24 * hour)},
         "tomorrow",
         "no-show ranks below an on-time upcoming"},
        {{endedAt("ended", panelSectionsNow - 2 * hour), panelSectionsUpcomingAt("noshow", panelSectionsNow - 1.5 * hour)},
         "noshow",
         "a no-show still beats an ended stream"},
        {{snap("off"), endedAt("ended", panelSectionsNow - hour)}, "ended", "ended beats offline"},
        {{panelSectionsUpcomingAt("bbbbbb", panelSectionsNow + hour), panelSectionsUpcomingAt("aaaaaa", panelSectionsNow + hour)}, "aaaaaa", "smaller id at equal starts"},
        {{panelSectionsUpcomingAt("aaaaaa", panelSectionsNow + hour), panelSectionsUpcomingAt(std::nullopt, panelSectionsNow + hour)},
         std::nullopt,
         "no id counts as empty"},
        {{snap("zzz"), snap("aaa")}, "aaa", "offline without start: by id"},
        {{liveAt("started", panelSectionsNow - hour), panelSectionsUpcomingAt("sched", panelSectionsNow - 2 * hour)}, "started", "rank before start"},
    };
    for (const auto& c : cases) EXPECT_EQ(bestSnapshot(c.streams, panelSectionsNow).videoId, c.expected) << c.what;

    // Equal in every key: the first in list order.
    const auto first = panelSectionsUpcomingAt("same", panelSectionsNow + hour);
    // The twins differ only in title, which is not a key, so whichever comes first is returned.
    EXPECT_EQ(bestSnapshot({first, laterTwin}, panelSectionsNow), first);
    EXPECT_EQ(bestSnapshot({laterTwin, first}, panelSectionsNow), laterTwin);

    // An empty list gives a snapshot built from an empty handle alone.
    EXPECT_EQ(bestSnapshot({}, panelSectionsNow), LiveSnapshot{""});
}

TEST(StreamChoice, CompactPollStreams) {
    const Date ten = fromCivilUTC(2024, 5, 1, 10, 0, 0);
    // The result expected once every stream is pruned: an offline snapshot carrying the handle,
    // channel id and title that snap sets.
    LiveSnapshot blank = LiveSnapshot::offline("chan", "UCabcdefghijklmnopqrstuv", "Chan");
    struct Case {
        std::vector<LiveSnapshot> streams;
        Date at;
        std::vector<LiveSnapshot> expected;
        const char* what;
    };
    const LiveSnapshot ended = endedAt("ended", panelSectionsNow - hour);
    // Limits worked from these values: a stamped upcoming stays until 5400 s after its stamp and
    // goes at 5401. An unstamped one stays until 14400 s past its scheduled start and is dropped
    // at 14401.
    const LiveSnapshot waitedLong = panelSectionsUpcomingAt("wait", panelSectionsNow - 2 * hour, panelSectionsNow - 5401);
    const LiveSnapshot waitedEnough = panelSectionsUpcomingAt("wait", panelSectionsNow - 2 * hour, panelSectionsNow - 5400);
    const LiveSnapshot live = liveAt("live", panelSectionsNow - 60);
    const LiveSnapshot staleUnstamped = panelSectionsUpcomingAt("stale", panelSectionsNow - 14401);
    const LiveSnapshot oldUnstamped = panelSectionsUpcomingAt("stale", panelSectionsNow - 14400);
    // One video waits from 10:00 for a 10:10 start. At 10:30, another video that went live at
    // 10:05, after the wait began, replaces it; one that went live at 9:55 does not. With both ids
    // absent the two count as one video, so nothing is replaced.
    const LiveSnapshot waitingSinceTen = panelSectionsUpcomingAt("waiting", ten + 600, ten);
    const LiveSnapshot wentLiveAfter = liveAt("other", ten + 300);
    const LiveSnapshot wentLiveBefore = liveAt("other", ten - 300);
    const LiveSnapshot idlessWaiting = panelSectionsUpcomingAt(std::nullopt, ten + 600, ten);
    const LiveSnapshot idlessLive = liveAt(std::nullopt, ten + 300);
    const Date tenThirty = ten + 1800;
    // A lone ended stream stays as the only entry, but next to a live one the ended and offline
    // entries are removed.
    const Case cases[] = {
        {{}, panelSectionsNow, {}, "empty stays empty"},
        {{ended}, panelSectionsNow, {ended}, "single ended stream kept as the stand-in"},
        {{waitedLong}, panelSectionsNow, {blank}, "expired stamped upcoming gives the blank snapshot"},
        {{waitedEnough}, panelSectionsNow, {waitedEnough}, "stamped upcoming at the limit stays"},
        {{live, staleUnstamped}, panelSectionsNow, {live}, "unstamped upcoming past the grace dropped"},
        {{live, oldUnstamped}, panelSectionsNow, {live, oldUnstamped}, "unstamped upcoming at the grace stays"},
        {{waitingSinceTen, wentLiveAfter}, tenThirty, {wentLiveAfter}, "superseded by a later go-live"},
        {{waitingSinceTen, wentLiveBefore}, tenThirty, {waitingSinceTen, wentLiveBefore}, "earlier go-live"},
        {{idlessWaiting, idlessLive}, tenThirty, {idlessWaiting, idlessLive}, "two absent ids are one video"},
        {{snap("off"), ended, live}, panelSectionsNow, {live}, "ended and offline dropped"},
    };
    for (const auto& c : cases) EXPECT_EQ(compactPollStreams(c.streams, c.at), c.expected) << c.what;
}

TEST(HistoryRows, RowsFromEntries) {
    WatchHistory history;
    // Entry arguments are video id, handle, channel id, channel title, title, thumbnail, the
    // entry's tick, kind and publication time.
    WatchHistory::Entry atHandle("vid-aaaaaa", "@Someone", "UCabcdefghijklmnopqrstuv", "Some One", "A title",
                                 "https://i.ytimg.com/vi/x/hq.jpg", panelSectionsNow - 100, WatchHistory::Kind::upload, panelSectionsNow - 5000);
    WatchHistory::Entry liveUndated("vid-bbbbbb", "other", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    panelSectionsNow - 200, WatchHistory::Kind::live, std::nullopt);
    WatchHistory::Entry uploadUndated("bad id!", "third", "not-an-id", std::nullopt, std::nullopt, std::nullopt,
                                      panelSectionsNow - 300, WatchHistory::Kind::upload, std::nullopt);
    WatchHistory::Entry noId("", "fourth", std::nullopt, std::nullopt, std::nullopt, std::nullopt, panelSectionsNow - 400,
                             WatchHistory::Kind::upload, panelSectionsNow - 400);
    // noId has an empty video id and yields no row, so three rows remain, in entry order.
    history.entries = {atHandle, liveUndated, noId, uploadUndated};

    const auto rows = historyRows(history);
    ASSERT_EQ(rows.size(), 3u);

    const ChannelStatus& first = rows[0];
    // The channel handle drops the leading @, while the snapshot keeps it as entered. The row
    // lands in the _today group as a confirmed ended row.
    EXPECT_EQ(first.channel.handle, "Someone");
    EXPECT_EQ(first.channel.groupId, "_today");
    EXPECT_EQ(first.channel.title, "Some One");
    EXPECT_TRUE(ChannelGroup::isHistoryRow(first));
    EXPECT_EQ(first.snapshot.channelHandle, "@Someone");
    EXPECT_EQ(first.snapshot.channelTitle, "Some One");
    EXPECT_EQ(first.snapshot.title, "A title");
    EXPECT_EQ(first.snapshot.thumbnailURL, "https://i.ytimg.com/vi/x/hq.jpg");
    EXPECT_EQ(first.snapshot.publishedAt, panelSectionsNow - 5000);
    EXPECT_EQ(first.phase, StreamPhase::ended);
    EXPECT_TRUE(first.confirmed);
    EXPECT_EQ(first.watchURL, "https://www.youtube.com/watch?v=vid-aaaaaa");
    EXPECT_EQ(first.streams, std::vector<LiveSnapshot>{first.snapshot});

    EXPECT_EQ(rows[1].snapshot.videoId, "vid-bbbbbb");
    EXPECT_FALSE(rows[1].snapshot.publishedAt) << "a live entry has no publication to fall back on";

    EXPECT_EQ(rows[2].snapshot.publishedAt, panelSectionsNow - 300) << "an undated upload shows its tick";
    EXPECT_FALSE(rows[2].watchURL) << "an id of the wrong shape gives no watch address";
    // The channel id fails the shape check too, so the followed channel gets none.
    EXPECT_FALSE(rows[2].channel.channelId);
    EXPECT_EQ(rows[2].snapshot.channelId, "not-an-id") << "the snapshot keeps the entry's text";
}

TEST(ScheduledStreamRow, FromFirstUpload) {
    // Positional arguments are handle, two empty optionals, 0, group live and episodes group
    // shows. The row then takes watch text x, three streams, and false, 4 and true, which the
    // derived row does not copy.
    const FollowedChannel channel("chan", std::nullopt, std::nullopt, 0, "live", "shows");
    const LiveSnapshot broadcast = liveAt("broadcast", panelSectionsNow - 60);
    const LiveSnapshot newer = uploadAt("upload-new", panelSectionsNow - hour);
    const LiveSnapshot older = uploadAt("upload-old", panelSectionsNow - 2 * hour);
    ChannelStatus row(channel, broadcast, StreamPhase::live, 120, "x", {broadcast, newer, older}, false, 4, true);

    // The derived row takes the first stream with a publication time (newer, since broadcast has
    // none). It keeps the channel and nextPoll 120, builds its watch address from the upload id,
    // and sets confirmed true, an unseen count of 0 and no missed-schedule flag.
    const auto extra = scheduledStreamRow(row);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->channel, channel);
    EXPECT_EQ(extra->snapshot, newer);
    EXPECT_EQ(extra->phase, StreamPhase::upcoming);
    EXPECT_EQ(extra->nextPoll, 120);
    EXPECT_EQ(extra->watchURL, "https://www.youtube.com/watch?v=upload-new");
    EXPECT_EQ(extra->streams, std::vector<LiveSnapshot>{newer});
    EXPECT_TRUE(extra->confirmed);
    EXPECT_EQ(extra->unseenCount, 0);
    EXPECT_FALSE(extra->oftenMissesSchedules);

    struct Case {
        std::vector<LiveSnapshot> streams;
        const char* what;
    };
    LiveSnapshot emptyId = uploadAt("", panelSectionsNow - hour);
    LiveSnapshot noId = uploadAt(std::nullopt, panelSectionsNow - hour);
    // Only the first dated stream is tried: an empty or absent id there gives no row, even though
    // newer follows with a usable id.
    const Case none[] = {
        {{broadcast}, "no dated stream"},
        {{broadcast, emptyId, newer}, "first dated stream has an empty id"},
        {{noId, newer}, "first dated stream has no id"},
    };
    for (const auto& c : none) {
        ChannelStatus r(channel, broadcast, StreamPhase::live, 60, std::nullopt, c.streams);
        EXPECT_FALSE(scheduledStreamRow(r)) << c.what;
    }
}

namespace {

// Builds one row per phase at the fixed now: live started a minute ago, upcoming starts in an
// hour, ended ran from an hour ago to a minute ago, and offline has no video id. hidden goes to
// the followed channel.
ChannelStatus panelSectionsRowOf(const char* handle, const char* groupId, StreamPhase phase,
                    std::optional<std::string> episodesGroupId = std::nullopt, bool hidden = false) {
    FollowedChannel channel(handle, std::nullopt, std::nullopt, 0, groupId, std::move(episodesGroupId), hidden);
    channel.groupId = groupId;  // keep "" or "idle" as stored
    LiveSnapshot s{handle};
    s.videoId = std::string(handle) + "-vid";
    switch (phase) {
        case StreamPhase::live: s.actualStart = panelSectionsNow - 60; break;
        case StreamPhase::upcoming: s.scheduledStart = panelSectionsNow + hour; break;
        case StreamPhase::ended:
            s.actualStart = panelSectionsNow - hour;
            s.actualEnd = panelSectionsNow - 60;
            break;
        case StreamPhase::offline: s.videoId.reset(); break;
    }
    return ChannelStatus(channel, s, phase, 60, std::nullopt);
}

// A quiet row whose streams carry one upload.
ChannelStatus uploadRowOf(const char* handle, const char* groupId, std::optional<std::string> episodesGroupId,
                          StreamPhase phase = StreamPhase::offline) {
    ChannelStatus r = panelSectionsRowOf(handle, groupId, phase, std::move(episodesGroupId));
    // The upload id is the handle plus -up, published an hour ago.
    r.streams.push_back(uploadAt((std::string(handle) + "-up").c_str(), panelSectionsNow - hour));
    return r;
}

using Layout = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Section id with the row ids ("handle:phase") it holds.
Layout layout(const std::vector<MenuSection>& sections) {
    // Rows within a section are sorted, so comparisons check membership and section order but not
    // row order.
    Layout out;
    for (const auto& section : sections) {
        std::vector<std::string> rows;
        for (const auto& r : section.rows) {
            rows.push_back(r.channel.handle + ":" + std::string(textOf(r.phase)));
        }
        std::sort(rows.begin(), rows.end());
        out.emplace_back(section.id(), rows);
    }
    return out;
}

std::vector<ChannelGroup> withGroups(std::vector<ChannelGroup> extra) {
    // Extra groups are appended after the defaults. The sections do not follow this list order:
    // the appended news section lands before idle in the expectations.
    std::vector<ChannelGroup> groups = ChannelGroup::defaults();
    groups.insert(groups.end(), extra.begin(), extra.end());
    return groups;
}

}  // namespace

TEST(MakeSections, Placement) {
    // The numbers are sort indexes. Idle and live are also recast in shows mode for the episode
    // cases.
    const ChannelGroup news("news", "News", false, 5, GroupMode::liveStreams);
    const ChannelGroup shows("shows", "Shows", false, 6, GroupMode::shows);
    const ChannelGroup streams("streams", "Streams", false, 7, GroupMode::liveStreams);
    ChannelGroup idleAsShows = ChannelGroup::idle();
    idleAsShows.mode = GroupMode::shows;
    ChannelGroup liveAsShows = ChannelGroup::live();
    liveAsShows.mode = GroupMode::shows;

    struct Case {
        std::vector<ChannelStatus> rows;
        std::vector<ChannelGroup> groups;
        Layout expected;
        const char* what;
    };
    // Placement rules shown here: hidden channels get no section, and offline, ended and
    // missing-group rows fall to idle. Active rows with an empty or idle group id go to live. An
    // upload adds an upcoming copy to the episodes group only when that group exists, is in shows
    // mode, is not idle and is not where the channel's own row sits.
    const Case cases[] = {
        {{},
         ChannelGroup::defaults(),
         {{"live", {}}, {"ambient", {}}, {"webcam", {}}, {"idle", {}}},
         "default groups give four sections without rows"},
        {{panelSectionsRowOf("hider", "live", StreamPhase::live, std::nullopt, true), panelSectionsRowOf("newsoff", "news", StreamPhase::offline),
          panelSectionsRowOf("newslive", "news", StreamPhase::live), panelSectionsRowOf("lost", "gone", StreamPhase::upcoming),
          panelSectionsRowOf("over", "news", StreamPhase::ended)},
         withGroups({news}),
         {{"live", {}},
          {"ambient", {}},
          {"webcam", {}},
          {"news", {"newslive:live"}},
          {"idle", {"lost:upcoming", "newsoff:offline", "over:ended"}}},
         "hidden in no section; quiet rows idle; missing group idle"},
        {{panelSectionsRowOf("blank", "", StreamPhase::live), panelSectionsRowOf("idler", "idle", StreamPhase::upcoming)},
         ChannelGroup::defaults(),
         {{"live", {"blank:live", "idler:upcoming"}}, {"ambient", {}}, {"webcam", {}}, {"idle", {}}},
         "empty and idle group ids go to live"},
        {{uploadRowOf("series", "live", "shows")},
         withGroups({shows}),
         {{"live", {}}, {"ambient", {}}, {"webcam", {}}, {"shows", {"series:upcoming"}}, {"idle", {"series:offline"}}},
         "an upload adds an upcoming row to the episodes group"},
        {{uploadRowOf("series", "live", "streams")},
         withGroups({streams}),
         {{"live", {}}, {"ambient", {}}, {"webcam", {}}, {"streams", {}}, {"idle", {"series:offline"}}},
         "no episode row for a live-streams episodes group"},
        {{uploadRowOf("series", "idle", "live", StreamPhase::live)},
         {liveAsShows, ChannelGroup::ambient(), ChannelGroup::webcam(), ChannelGroup::idle()},
         {{"live", {"series:live"}}, {"ambient", {}}, {"webcam", {}}, {"idle", {}}},
         "no second row where the channel's own row already is"},
        {{uploadRowOf("series", "live", "idle", StreamPhase::live)},
         {ChannelGroup::live(), ChannelGroup::ambient(), ChannelGroup::webcam(), idleAsShows},
         {{"live", {"series:live"}}, {"ambient", {}}, {"webcam", {}}, {"idle", {}}},
         "episode rows for the idle bucket are not shown"},
        {{uploadRowOf("series", "live", "ghost")},
         ChannelGroup::defaults(),
         {{"live", {}}, {"ambient", {}}, {"webcam", {}}, {"idle", {"series:offline"}}},
         "an episodes group that does not exist adds nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout(makeSections(c.rows, c.groups, WatchHistory{}, panelSectionsNow)), c.expected) << c.what;
}

TEST(MakeSections, SectionsSortByTheirMode) {
    auto handles = [](const MenuSection& section) {
        std::vector<std::string> out;
        for (const auto& r : section.rows) out.push_back(r.channel.handle);
        return out;
    };
    const ChannelGroup shows("shows", "Shows", false, 6, GroupMode::shows);
    ChannelGroup idleAsShows = ChannelGroup::idle();
    idleAsShows.mode = GroupMode::shows;

    // An ended broadcast and a quiet row showing an upload.
    ChannelStatus ended = panelSectionsRowOf("ended", "live", StreamPhase::ended);
    // Both live-group rows are quiet and fall to idle. The shows group gets showUpload (handle
    // upload, phase upcoming) and showLive.
    ChannelStatus upload = panelSectionsRowOf("upload", "live", StreamPhase::offline);
    upload.snapshot = uploadAt("upload-vid", panelSectionsNow - hour);
    ChannelStatus showUpload = upload;
    showUpload.channel.groupId = "shows";
    showUpload.phase = StreamPhase::upcoming;
    ChannelStatus showLive = panelSectionsRowOf("showlive", "shows", StreamPhase::live);

    const auto sections = makeSections({ended, upload, showUpload, showLive},
                                       {ChannelGroup::live(), shows, idleAsShows}, WatchHistory{}, panelSectionsNow);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1].group, shows);
    // Shows mode puts the live row before the upload, matching sortedRows with the same mode.
    EXPECT_EQ(handles(sections[1]), (std::vector<std::string>{"showlive", "upload"}));
    EXPECT_EQ(sections[1].rows, sortedRows({showUpload, showLive}, GroupMode::shows, panelSectionsNow));
    EXPECT_EQ(sections[2].group.id, "idle");
    EXPECT_EQ(sections[2].group.mode, GroupMode::shows);
    // The idle bucket orders as live streams whatever its stored mode.
    EXPECT_EQ(handles(sections[2]), (std::vector<std::string>{"ended", "upload"}));
}

TEST(MakeSections, HistoryComesFirst) {
    WatchHistory history;
    // Entries are listed newest first, with ids running z before a, so a sort by id would reverse
    // them.
    history.entries = {
        WatchHistory::Entry("zzzzzz-new", "b", std::nullopt, std::nullopt, std::nullopt, std::nullopt, panelSectionsNow - 10,
                            WatchHistory::Kind::upload, panelSectionsNow - 10),
        WatchHistory::Entry("aaaaaa-old", "a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, panelSectionsNow - 20,
                            WatchHistory::Kind::upload, panelSectionsNow - 20),
    };
    // A stored group reusing the _today id, with sort index 1.
    const ChannelGroup storedToday("_today", "Mine", false, 1, GroupMode::liveStreams);
    std::vector<ChannelGroup> groups = ChannelGroup::defaults();
    groups.push_back(storedToday);

    const auto sections = makeSections({}, groups, history, panelSectionsNow);
    std::vector<std::string> ids;
    for (const auto& s : sections) ids.push_back(s.id());
    ASSERT_GE(sections.size(), 2u);
    EXPECT_EQ(sections[0].group, ChannelGroup::today());
    EXPECT_EQ(sections[0].group.label, "Last 24h");
    EXPECT_EQ(sections[0].rows, historyRows(history)) << "history order, not sorted";
    // The stored "_today" group is an ordinary group at its sort index.
    EXPECT_EQ(ids, (std::vector<std::string>{"_today", "live", "_today", "ambient", "webcam", "idle"}));
    EXPECT_EQ(sections[2].group, storedToday);

    // The only entry has an empty video id, so historyRows yields nothing and the first section is
    // live.
    WatchHistory onlyBlank;
    onlyBlank.entries = {WatchHistory::Entry("", "a", std::nullopt, std::nullopt, std::nullopt, std::nullopt, panelSectionsNow,
                                             WatchHistory::Kind::upload, panelSectionsNow)};
    EXPECT_EQ(makeSections({}, ChannelGroup::defaults(), onlyBlank, panelSectionsNow).front().id(), "live")
        << "a history without usable rows adds no section";
}

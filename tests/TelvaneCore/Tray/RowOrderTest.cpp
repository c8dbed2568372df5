#include <gtest/gtest.h>

#include "TelvaneCore/Tray/RowOrder.h"

using namespace telvane;

namespace {

const Date rowOrderNow{700000000};

ChannelStatus row(const char* handle, StreamPhase phase, int sortIndex = 0) {
    LiveSnapshot s{handle};
    s.videoId = std::string(handle) + "-v";
    switch (phase) {
        case StreamPhase::live: s.actualStart = rowOrderNow - 60; break;
        case StreamPhase::upcoming: s.scheduledStart = rowOrderNow + 600; break;
        case StreamPhase::ended:
            s.actualStart = rowOrderNow - 600;
            s.actualEnd = rowOrderNow - 60;
            break;
        case StreamPhase::offline: s.videoId.reset(); break;
    }
    return ChannelStatus(FollowedChannel(handle, {}, {}, 0, "live", {}, false, false, sortIndex), s, phase, 60,
                         std::nullopt);
}

ChannelStatus rowOrderUpcomingAt(const char* handle, double offset) {
    ChannelStatus r = row(handle, StreamPhase::upcoming);
    r.snapshot.scheduledStart = rowOrderNow + offset;
    r.streams = {r.snapshot};
    return r;
}

ChannelStatus uploadRow(const char* handle, std::optional<double> age, StreamPhase phase = StreamPhase::upcoming) {
    ChannelStatus r = row(handle, StreamPhase::offline);
    r.phase = phase;
    r.snapshot.videoId = std::string(handle) + "-u";
    if (age) r.snapshot.publishedAt = rowOrderNow - *age;
    r.streams = {r.snapshot};
    return r;
}

std::vector<std::string> handles(const std::vector<ChannelStatus>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.channel.handle);
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(RowOrder, Arranged) {
    struct Case {
        std::vector<ChannelStatus> rows;
        Names expected;
        const char* what;
    };
    const Case cases[] = {
        {{row("five", StreamPhase::live, 5), row("two", StreamPhase::offline, 2)}, {"two", "five"}, "placement first"},
        {{row("off", StreamPhase::offline), row("end", StreamPhase::ended), rowOrderUpcomingAt("later", 900),
          rowOrderUpcomingAt("sooner", 300), row("liv", StreamPhase::live), row("two", StreamPhase::offline, 2)},
         {"two", "liv", "sooner", "later", "end", "off"},
         "unplaced by phase, upcoming by start"},
        {{row("zero", StreamPhase::offline, 0), row("minus", StreamPhase::offline, -1)},
         {"minus", "zero"},
         "raw sortIndex among unplaced"},
        {{row("Beta", StreamPhase::offline, 3), row("alpha", StreamPhase::offline, 3)},
         {"alpha", "Beta"},
         "handle ignoring case"},
        {{}, {}, "empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(handles(arrangedRows(c.rows)), c.expected) << c.what;
}

TEST(RowOrder, ConfirmedLiveFirst) {
    ChannelStatus B = row("bbb", StreamPhase::live);
    ChannelStatus D = row("ddd", StreamPhase::live);
    D.confirmed = true;
    const std::vector<ChannelStatus> in{row("aaa", StreamPhase::offline), B, row("ccc", StreamPhase::ended), D};
    EXPECT_EQ(handles(confirmedLiveFirst(in)), (Names{"aaa", "ddd", "ccc", "bbb"}));
}

TEST(RowOrder, LiveStreamsGroupSinksNoShows) {
    // Placed in this order: no-show, live, offline, upcoming, ended.
    ChannelStatus noShow = rowOrderUpcomingAt("noshow", -4000);
    noShow.channel.sortIndex = 1;
    const std::vector<ChannelStatus> in{noShow, row("live", StreamPhase::live, 2),
                                        row("offline", StreamPhase::offline, 3),
                                        row("upcoming", StreamPhase::upcoming, 4), row("ended", StreamPhase::ended, 5)};
    EXPECT_EQ(handles(sortedRows(in, GroupMode::liveStreams, rowOrderNow)),
              (Names{"live", "offline", "upcoming", "noshow", "ended"}));
}

TEST(RowOrder, UploadGroups) {
    ChannelStatus storedLiveUpload = uploadRow("liveupload", 7200, StreamPhase::live);
    ChannelStatus storedLiveEnded = row("nowended", StreamPhase::ended);
    storedLiveEnded.phase = StreamPhase::live;
    const std::vector<ChannelStatus> in{uploadRow("old", 9000),
                                        rowOrderUpcomingAt("sched", 600),
                                        uploadRow("newest", 60),
                                        storedLiveUpload,
                                        row("broadcast", StreamPhase::live),
                                        uploadRow("undatedB", std::nullopt),
                                        uploadRow("undatedA", std::nullopt),
                                        storedLiveEnded};
    for (auto mode : {GroupMode::dailyUploads, GroupMode::shows, GroupMode::shorts}) {
        EXPECT_EQ(handles(sortedRows(in, mode, rowOrderNow)),
                  (Names{"broadcast", "newest", "liveupload", "old", "nowended", "undatedA", "undatedB", "sched"}));
    }
    for (auto mode : allCases<GroupMode>()) EXPECT_TRUE(sortedRows({}, mode, rowOrderNow).empty());
}

/*
 * Checks RowOrder, the order of channel rows in the tray. It covers arrangedRows (placed rows by
 * sortIndex, then the rest by phase and start), confirmedLiveFirst, and sortedRows for each
 * GroupMode. In liveStreams mode sortedRows also sinks no-shows, and upload modes put broadcasts
 * live first, then uploads newest first, then upcoming. A seeded random list is checked against a
 * stepwise reference to pin every tie.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Support/LocalizedCompare.h"
#include "TelvaneCore/Tray/NoShowRows.h"
#include "TelvaneCore/Tray/RowOrder.h"

using namespace telvane;

namespace {

const Date rowOrderNow{700000000};

// Gives each phase times relative to `rowOrderNow`: live started 60 s ago, upcoming starts in 600
// s, ended ran from 600 to 60 s ago, and offline has no video id.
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

// Copies the snapshot into `streams` as well, so both hold the changed start.
ChannelStatus rowOrderUpcomingAt(const char* handle, double offset) {
    ChannelStatus r = row(handle, StreamPhase::upcoming);
    r.snapshot.scheduledStart = rowOrderNow + offset;
    r.streams = {r.snapshot};
    return r;
}

// The stored phase is set apart from the snapshot, so a row can claim a phase its upload does not
// show. A missing age leaves the row undated.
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
    // Live rows stay in the slots live rows held, with the confirmed one filling the first. "aaa"
    // and "ccc" keep their places.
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
    // Stored as live but its snapshot has ended, so it is sorted among the uploads.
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
        // "liveupload" stands by its 7200 s age between 60 and 9000, whatever its stored phase.
        // The undated rows, "nowended" included, follow by handle.
        EXPECT_EQ(handles(sortedRows(in, mode, rowOrderNow)),
                  (Names{"broadcast", "newest", "liveupload", "old", "nowended", "undatedA", "undatedB", "sched"}));
    }
    // Empty input gives empty output in every mode.
    for (auto mode : allCases<GroupMode>()) EXPECT_TRUE(sortedRows({}, mode, rowOrderNow).empty());
}

namespace {

// The order as it was first written: each step a sorted copy of the whole list.
std::vector<ChannelStatus> referenceSortedRows(const std::vector<ChannelStatus>& rows, GroupMode mode, Date now) {
    if (mode == GroupMode::liveStreams) return noShowsBelowRealRows(confirmedLiveFirst(arrangedRows(rows)), now);
    std::vector<ChannelStatus> live, upcoming, own;
    for (const auto& r : rows) {
        // A row is a broadcast only without a publish time, and only if its stored phase agrees
        // with the phase classified now.
        const bool broadcast = !r.snapshot.publishedAt;
        const StreamPhase current = classify(r.snapshot, now);
        if (broadcast && r.phase == StreamPhase::live && current == StreamPhase::live) {
            live.push_back(r);
        } else if (broadcast && r.phase == StreamPhase::upcoming && current == StreamPhase::upcoming) {
            upcoming.push_back(r);
        } else {
            own.push_back(r);
        }
    }
    // Dated rows come newest first and before undated ones. Ties fall to a case-insensitive
    // localized handle compare, and the stable sort keeps input order for equal handles.
    std::stable_sort(own.begin(), own.end(), [](const ChannelStatus& a, const ChannelStatus& b) {
        const auto& pa = a.snapshot.publishedAt;
        const auto& pb = b.snapshot.publishedAt;
        if (pa && pb && *pa != *pb) return *pa > *pb;
        if (pa && !pb) return true;
        if (!pa && pb) return false;
        return text::localizedCaseInsensitiveCompare(a.channel.handle, b.channel.handle) < 0;
    });
    // Live and upcoming broadcasts are each ordered as a liveStreams group, with the other rows
    // between them.
    std::vector<ChannelStatus> out = referenceSortedRows(live, GroupMode::liveStreams, now);
    out.insert(out.end(), own.begin(), own.end());
    for (auto& r : referenceSortedRows(upcoming, GroupMode::liveStreams, now)) out.push_back(r);
    return out;
}

// A panel's worth of rows with every kind of tie: equal handles in other
// cases, shared places, equal start times, no-shows, uploads of equal age.
std::vector<ChannelStatus> mixedRows(unsigned seed, int count) {
    // A fixed seed makes each list the same on every run, so a failure reported by seed can be
    // reproduced.
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* names[] = {"alpha", "Alpha", "beta", "gamma", "GAMMA", "delta", "épée", "zeta"};
    std::vector<ChannelStatus> rows;
    for (int i = 0; i < count; ++i) {
        // Eight names times four suffixes give clashes in case and exact repeats of a handle.
        const std::string handle = std::string(names[pick(8)]) + std::to_string(pick(4));
        const auto phase = static_cast<StreamPhase>(pick(4));
        // About a third of rows draw a sortIndex from 0 to 3, and the rest are unplaced at 0.
        ChannelStatus r = row(handle.c_str(), phase, pick(3) == 0 ? pick(4) : 0);
        r.confirmed = pick(2) == 0;
        // Starts fall 5400 s before to 1800 s after now, in 1800 s steps, giving shared start
        // times and no-shows.
        if (phase == StreamPhase::upcoming) r.snapshot.scheduledStart = rowOrderNow + 1800.0 * (pick(5) - 3);
        // About a quarter of rows get a publish time 0, 600 or 1200 s ago, with equal ages.
        if (pick(4) == 0) r.snapshot.publishedAt = rowOrderNow - 600.0 * pick(3);
        r.streams = {r.snapshot};
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

TEST(RowOrder, MovingOrderEqualsTheStepwiseCopies) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::vector<ChannelStatus> rows = mixedRows(seed, 120);
        for (auto mode : allCases<GroupMode>()) {
            const auto expected = referenceSortedRows(rows, mode, rowOrderNow);
            EXPECT_EQ(sortedRows(rows, mode, rowOrderNow), expected) << "seed " << seed;
            // The same rows are passed as a temporary vector too, so a moved-from argument must
            // sort identically.
            EXPECT_EQ(sortedRows(std::vector<ChannelStatus>(rows), mode, rowOrderNow), expected) << "seed " << seed;
        }
    }
}

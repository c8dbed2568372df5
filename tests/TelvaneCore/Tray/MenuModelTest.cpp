/*
 * Checks how MenuModel compares itself and where no-show rows are placed. A model built at a clock
 * gives an upcoming row with a video id a schedule code from how far past its scheduled start the
 * clock is: under 900 s, under 3600 s, or later. Model equality compares those codes, the rows,
 * the overall phase and the unchecked flag, but not the clock itself or poll times. The helpers
 * read a code only through equality, by building one-row models at chosen clocks. Further tests
 * cover WatchEvent, TickResult and TelvaneError equality, noShowsBelowRealRows and
 * sectionsAreEmpty.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Support/TelvaneError.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/NoShowRows.h"
#include "TelvaneCore/Tray/TickResult.h"

using namespace telvane;

namespace {

// Fixed base instant; every time in this file is an offset in seconds from it.
const Date start{700000000};

LiveSnapshot upcomingAt(Date scheduled, const char* id = "vid1") {
    LiveSnapshot s{"chan"};
    s.videoId = id;
    s.scheduledStart = scheduled;
    return s;
}

// The 60 is the row's nextPoll, which the comparisons below ignore.
ChannelStatus menuModelRowOf(LiveSnapshot s, StreamPhase phase = StreamPhase::upcoming, const char* handle = "chan") {
    return ChannelStatus(FollowedChannel(handle), std::move(s), phase, 60, std::nullopt);
}

// Every model built here shares the upcoming phase, the headline and empty sections, so two of
// them can differ only through their rows and the codes their clocks give.
MenuModel modelAt(const std::vector<ChannelStatus>& rows, Date clock) {
    return MenuModel(StreamPhase::upcoming, rows, "headline", {}, clock);
}

// The schedule code a row's stream gets in a model built at `clock`, read
// through equality against models whose code is known.
int codeAt(const ChannelStatus& row, Date clock) {
    const MenuModel model = modelAt({row}, clock);
    const Date s = *row.snapshot.scheduledStart;
    // The probe clocks sit inside each band: 100 s before the start, 1000 s past it (within
    // 900–3599) and 4000 s past it (3600 and up).
    if (model == modelAt({row}, s - 100)) return 0;
    if (model == modelAt({row}, s + 1000)) return 1;
    if (model == modelAt({row}, s + 4000)) return 2;
    return -1;  // no code at all
}

}  // namespace

TEST(MenuModel, ScheduleCodesAtTheMarks) {
    const ChannelStatus row = menuModelRowOf(upcomingAt(start));
    struct Case {
        double overdue;
        int code;
    };
    // Each pair is seconds past the scheduled start and the expected code. The bands switch
    // exactly at 900 and 3600, so 899 and 3599 are the last seconds of the lower band.
    const Case cases[] = {{-600, 0}, {899, 0}, {900, 1}, {3599, 1}, {3600, 2}, {90000, 2}};
    for (const auto& c : cases) EXPECT_EQ(codeAt(row, start + c.overdue), c.code) << c.overdue;
}

TEST(MenuModel, StreamsWithoutACode) {
    const MenuModel none = modelAt({}, start);
    // Each of these three streams is 1000 s overdue at start, which would give code 1. Each loses
    // its code in its own way: no video id, a publication time, or an upcomingSince stamp.
    LiveSnapshot noId = upcomingAt(start - 1000);
    noId.videoId.reset();
    LiveSnapshot upload = upcomingAt(start - 1000);
    upload.publishedAt = start - 5000;
    LiveSnapshot placeholder = upcomingAt(start - 1000);
    placeholder.upcomingSince = start - 2000;
    for (const auto& s : {noId, upload, placeholder}) {
        const ChannelStatus row = menuModelRowOf(s);
        // Without a code, building at any clock gives equal models.
        EXPECT_EQ(modelAt({row}, start), modelAt({row}, start - 5000));
    }

    // An end one second after the clock keeps the code. An end at the clock drops it. One second
    // before the clock the stream has not ended yet, so it is coded as late.
    LiveSnapshot endingLater = upcomingAt(start - 1000);
    endingLater.actualEnd = start + 1;
    EXPECT_EQ(codeAt(menuModelRowOf(endingLater), start), 1);
    LiveSnapshot endedNow = upcomingAt(start - 1000);
    endedNow.actualEnd = start;
    const ChannelStatus endedRow = menuModelRowOf(endedNow);
    EXPECT_EQ(modelAt({endedRow}, start), modelAt({endedRow}, start + 5000));  // no code either way
    EXPECT_NE(modelAt({endedRow}, start), modelAt({endedRow}, start - 1));     // a second before: late
    EXPECT_EQ(none, modelAt({}, start + 99999));
}

TEST(MenuModel, EqualityIgnoresClockAndPollButNotCrossings) {
    const ChannelStatus row = menuModelRowOf(upcomingAt(start));
    // 100 and 160 s are both under 900, so these models match; the next two pairs straddle 900 and
    // 3600.
    EXPECT_EQ(modelAt({row}, start + 100), modelAt({row}, start + 160));
    EXPECT_NE(modelAt({row}, start + 850), modelAt({row}, start + 910));
    EXPECT_NE(modelAt({row}, start + 3590), modelAt({row}, start + 3650));

    ChannelStatus polled = row;
    polled.nextPoll = 5;
    EXPECT_EQ(modelAt({row}, start), modelAt({polled}, start));

    // Sections' rows count for the codes too.
    const MenuSection section{ChannelGroup::live(), {row}};
    EXPECT_NE(MenuModel(StreamPhase::upcoming, {}, "h", {section}, start),
              MenuModel(StreamPhase::upcoming, {}, "h", {section}, start + 1000));
    EXPECT_EQ(section.id(), "live");

    // Codes are stored when the model is built, so clearing rows afterwards leaves them in place
    // and the model still differs from one built empty.
    MenuModel changed = modelAt({row}, start + 1000);
    changed.rows.clear();  // codes are not worked out again
    EXPECT_NE(changed, modelAt({}, start + 1000));
    EXPECT_NE(modelAt({row}, start), MenuModel(StreamPhase::live, {row}, "headline", {}, start));

    // The first checked model is news even when its rows look the same.
    MenuModel unchecked = modelAt({row}, start);
    unchecked.unchecked = true;
    EXPECT_NE(unchecked, modelAt({row}, start));
}

TEST(MenuModel, EventsTickResultsAndErrors) {
    // The two results below differ by 60 s and by nextPoll, yet both rows stay under 900 s
    // overdue, so they compare equal; dropping the event makes them differ.
    const ChannelStatus row = menuModelRowOf(upcomingAt(start), StreamPhase::live);
    ChannelStatus polled = row;
    polled.nextPoll = 999;
    EXPECT_EQ(WatchEvent::wentLive(row), WatchEvent::wentLive(polled));
    EXPECT_NE(WatchEvent::wentLive(row), WatchEvent::ended(row));

    const TickResult a{modelAt({row}, start), {WatchEvent::wentLive(row)}};
    const TickResult b{modelAt({polled}, start + 60), {WatchEvent::wentLive(polled)}};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (TickResult{modelAt({row}, start), {}}));

    // Errors compare by kind and by message.
    EXPECT_NE(TelvaneError::network("a"), TelvaneError::network("b"));
    EXPECT_EQ(TelvaneError::missingVideo(), TelvaneError::missingVideo());
    EXPECT_NE(TelvaneError::parse("a"), TelvaneError::network("a"));
}

TEST(NoShowRows, SinkBelowRealRows) {
    const Date now = start + 4000;  // the no-show's start was 4000 s ago
    LiveSnapshot liveSnap{"a"};
    liveSnap.actualStart = start;
    // B's start is 4000 s past, which makes it a no-show (3600 or more); late's start is 1000 s
    // past; C starts in 600 s.
    const ChannelStatus A = menuModelRowOf(liveSnap, StreamPhase::live, "aaa");
    const ChannelStatus B = menuModelRowOf(upcomingAt(start, "b"), StreamPhase::upcoming, "bbb");
    const ChannelStatus C = menuModelRowOf(upcomingAt(now + 600, "c"), StreamPhase::upcoming, "ccc");
    const ChannelStatus D = menuModelRowOf(LiveSnapshot{"d"}, StreamPhase::offline, "ddd");
    const ChannelStatus E = menuModelRowOf(LiveSnapshot{"e"}, StreamPhase::ended, "eee");
    const ChannelStatus late = menuModelRowOf(upcomingAt(now - 1000, "l"), StreamPhase::upcoming, "lll");
    // Stored as live with an overdue schedule: not a no-show row.
    const ChannelStatus liveOverdue = menuModelRowOf(upcomingAt(start, "x"), StreamPhase::live, "xxx");

    using Rows = std::vector<ChannelStatus>;
    struct Case {
        Rows in, out;
        const char* what;
    };
    // Per these cases, each no-show row moves to just after the last live or non-no-show upcoming
    // row, or to the front when there is no such row. Other rows keep their order.
    const Case cases[] = {
        {{A, B, C, D}, {A, C, B, D}, "after the last upcoming"},
        {{B, D, E}, {B, D, E}, "nothing real: to the top"},
        {{D, E, B}, {B, D, E}, "nothing real, from the bottom"},
        {{A, C, D}, {A, C, D}, "no no-shows"},
        {{late, D}, {late, D}, "late stays"},
        {{liveOverdue, D}, {liveOverdue, D}, "live never qualifies"},
    };
    for (const auto& c : cases) EXPECT_EQ(noShowsBelowRealRows(c.in, now), c.out) << c.what;
    EXPECT_TRUE(isNoShowRow(B, now));
    EXPECT_FALSE(isNoShowRow(late, now));
    EXPECT_FALSE(isNoShowRow(liveOverdue, now));
}

TEST(MenuModel, SectionsAreEmpty) {
    // Groups built here use the same string for id and label.
    const auto group = [](const char* id) { return ChannelGroup(id, id, false, 0, GroupMode::liveStreams); };
    const ChannelStatus row = menuModelRowOf(upcomingAt(start + 60));
    struct Case {
        std::vector<ChannelStatus> rows;
        std::vector<MenuSection> sections;
        bool empty;
        const char* what;
    };
    // A model counts as empty only when it has no rows outside sections and every section's row
    // list is empty.
    const Case cases[] = {
        {{}, {}, true, "nothing at all"},
        {{}, {{group("a"), {}}, {group("b"), {}}}, true, "groups without rows"},
        {{}, {{group("a"), {}}, {group("b"), {row}}}, false, "a row in the last section"},
        {{row}, {{group("a"), {}}}, false, "a row outside the sections"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuModel(StreamPhase::offline, c.rows, "", c.sections, start).sectionsAreEmpty(), c.empty) << c.what;
    }
}

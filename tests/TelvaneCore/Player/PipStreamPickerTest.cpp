/*
 * Checks the arrows and the stream picker panel of the picture-in-picture window. The arrow tests
 * cover when arrows show, where they sit and what each refusal reason reads as. The picker tests
 * cover how many columns it uses, the frames of its tiles and panel, the header text, the rows
 * built from snapshots, uptime text, which list (concurrent streams or the shows queue) it offers,
 * and how a pick is resolved back to a snapshot. Expected geometry is worked out by hand from the
 * window size and the two inset arguments.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PipStreamArrows.h"
#include "TelvaneCore/Player/PipStreamPicker.h"

using namespace telvane;
using telvane::test::snapshotOf;

namespace {

// A fixed time from which uptimes and start times are measured.
const Date pipStreamPickerNow{800000000};

// A tolerance of 0.01 allows for widths in thirds, such as 248/3 ≈ 82.67.
void expectRect(const PipRect& actual, const PipRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
    EXPECT_NEAR(actual.width, expected.width, 0.01);
    EXPECT_NEAR(actual.height, expected.height, 0.01);
}

}  // namespace

// Arrows need at least two streams and no failure. In a 400×225 window the arrows are 28 square, 8
// in from the left or right edge (400−8−28 = 364), at y 112.5, half the height. A 100-tall window
// gives a band of {64, 0}.
TEST(PipStreamArrows, OfferingAndPlacement) {
    EXPECT_FALSE(PipStreamArrows::shows(1, false));
    EXPECT_FALSE(PipStreamArrows::shows(2, true));
    EXPECT_TRUE(PipStreamArrows::shows(2, false));
    EXPECT_TRUE(PipStreamPicker::shows(3, false));

    EXPECT_EQ(PipStreamArrows::band({400, 225}), (PipStreamArrows::Band{112.5, 28}));
    EXPECT_EQ(PipStreamArrows::band({400, 100}), (PipStreamArrows::Band{64, 0}));
    EXPECT_EQ(PipStreamArrows::frame(true, {400, 225}), (PipRect{8, 112.5, 28, 28}));
    EXPECT_EQ(PipStreamArrows::frame(false, {400, 225}), (PipRect{364, 112.5, 28, 28}));

    using I = PipStreamArrows::Ignored;
    // Each reason's text, and whether the key stays consumed. Only yielded and notWanted let it
    // through.
    const std::tuple<I, const char*, bool> reasons[] = {
        {I::yielded, "yielded to a field", false},  {I::notWanted, "nowhere to page", false},
        {I::held, "held key repeat", true},         {I::inFlight, "a step is still landing", true},
        {I::atEnd, "at the end of the list", true}, {I::offTheList, "episode no longer in the queue", true},
    };
    for (const auto& [reason, text, taken] : reasons) {
        EXPECT_EQ(textOf(reason), text);
        EXPECT_EQ(PipStreamArrows::keyIsTaken(reason), taken) << text;
    }
}

TEST(PipStreamPicker, Columns) {
    // Up to five streams fit one row. From six the column count follows this table: 6 gives 3, 7
    // to 16 give 4, and 26 gives 5. Zero or negative gives 0.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0},  {1, 1},  {5, 5},  {6, 3},
                                         {7, 4},  {11, 4}, {12, 4}, {16, 4}, {26, 5}};
    for (const auto& [count, columns] : cases) EXPECT_EQ(PipStreamPicker::columns(count), columns) << count;
}

// Tiles are 61 tall: a 47 thumbnail plus a 14 title band. With a 10 inset and 6 gaps, the width is
// (280−20−12)/3 = 248/3 each, at x 10, 98.67 and 187.33. The panel is 8+61+28 = 97 tall. It sits
// at y = 225−97−36−12 = 80. A window 25 shorter no longer fits, and fits agrees with layout.
TEST(PipStreamPicker, LayoutOfThreeStreams) {
    const auto layout = PipStreamPicker::layout(3, {400, 225}, 36, 12);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->columns, 3);
    EXPECT_EQ(layout->thumbnailHeight, 47);
    expectRect(layout->frame, {12, 80, 280, 97});
    ASSERT_EQ(layout->tiles.size(), 3u);
    const double xs[] = {10, 98.67, 187.33};
    for (std::size_t i = 0; i < 3; ++i) expectRect(layout->tiles[i], {xs[i], 8, 248.0 / 3, 61});
    EXPECT_EQ(PipStreamPicker::layout(3, {400, 200}, 36, 12), std::nullopt);
    EXPECT_TRUE(PipStreamPicker::fits(3, 400, 225, 36));
    EXPECT_FALSE(PipStreamPicker::fits(3, 400, 200, 36));
}

// Seven streams in 1280×720: four columns of 95.5 width step 101.5 (95.5+6), and two rows of 68
// (54+14). The first row sits nearest the header, at y 8+68+6 = 82, and the overflow row at y 8.
// The panel is 8+68+6+68+28 = 178 tall, at y 720−178−48 = 494.
TEST(PipStreamPicker, LayoutOfSevenAndTwentyStreams) {
    const auto seven = PipStreamPicker::layout(7, {1280, 720}, 36, 12);
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->columns, 4);
    EXPECT_EQ(seven->thumbnailHeight, 54);
    expectRect(seven->frame, {12, 494, 420, 178});
    ASSERT_EQ(seven->tiles.size(), 7u);
    expectRect(seven->tiles[0], {10, 82, 95.5, 68});
    expectRect(seven->tiles[3], {10 + 3 * 101.5, 82, 95.5, 68});
    expectRect(seven->tiles[6], {10 + 2 * 101.5, 8, 95.5, 68});

    // Twenty streams in a small window get five columns but only one row, so five tiles show, and
    // the header says so.
    const auto twenty = PipStreamPicker::layout(20, {400, 225}, 36, 12);
    ASSERT_TRUE(twenty.has_value());
    EXPECT_EQ(twenty->columns, 5);
    EXPECT_EQ(twenty->tiles.size(), 5u);
    EXPECT_EQ(PipStreamPicker::header(20, static_cast<int>(twenty->tiles.size()), "live stream"),
              "5 of 20 live streams");
}

// A zero count, any non-finite size or inset, or a window too narrow for tiles gives no layout.
TEST(PipStreamPicker, LayoutRefusesWhatCannotBeDrawn) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PipStreamPicker::layout(0, {400, 225}, 36, 12), std::nullopt);
    EXPECT_EQ(PipStreamPicker::layout(3, {inf, 225}, 36, 12), std::nullopt);
    EXPECT_EQ(PipStreamPicker::layout(3, {400, nan}, 36, 12), std::nullopt);
    EXPECT_EQ(PipStreamPicker::layout(3, {400, 225}, nan, 12), std::nullopt);
    EXPECT_EQ(PipStreamPicker::layout(3, {400, 225}, -inf, 12), std::nullopt);
    EXPECT_EQ(PipStreamPicker::layout(3, {400, 225}, 36, nan), std::nullopt);
    EXPECT_EQ(PipStreamPicker::layout(3, {20, 225}, 36, 12), std::nullopt);
}

// The plural adds "s" to the noun unless the count is 1. "n of m" appears only when fewer than all
// are shown.
TEST(PipStreamPicker, Header) {
    EXPECT_EQ(PipStreamPicker::header(3, std::nullopt, "live stream"), "3 live streams");
    EXPECT_EQ(PipStreamPicker::header(8, 5, "live stream"), "5 of 8 live streams");
    EXPECT_EQ(PipStreamPicker::header(8, 8, "episode"), "8 episodes");
    EXPECT_EQ(PipStreamPicker::header(1, std::nullopt, "live stream"), "1 live stream");
    EXPECT_EQ(PipStreamPicker::header(0, std::nullopt, "live stream"), "0 live streams");
}

// A snapshot without a video id is dropped, so three inputs give two rows. An empty title falls
// back to the video id. An unknown start gives an empty uptime. The row matching the current id is
// marked, and the thumbnail passes through as given.
TEST(PipStreamPicker, RowsAndUptime) {
    LiveSnapshot titled = snapshotOf("c", "vid00001");
    titled.title = "Morning";
    titled.actualStart = pipStreamPickerNow - 425;
    titled.thumbnailURL = "https://example.invalid/t.jpg";
    LiveSnapshot blank = snapshotOf("c", "vid00002");
    blank.title = "";
    const auto rows =
        PipStreamPicker::rows({titled, snapshotOf("c", std::nullopt), blank}, "vid00002", pipStreamPickerNow);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (PipStreamPicker::Row{"vid00001", "Morning", "7:05", "https://example.invalid/t.jpg", false}));
    EXPECT_EQ(rows[1], (PipStreamPicker::Row{"vid00002", "vid00002", "", std::nullopt, true}));

    // Under an hour prints m:ss and under a day h:mm:ss, with seconds truncated (59.9 gives 0:59).
    // From a day on it prints whole days, and 100 days prints as 0.3y. A start in the future gives
    // an empty string.
    const std::pair<double, const char*> cases[] = {
        {59, "0:59"},  {59.9, "0:59"},        {3600, "1:00:00"}, {3723, "1:02:03"}, {86399, "23:59:59"},
        {86400, "1d"}, {3 * 86400 + 5, "3d"}, {8640000, "0.3y"}, {-1, ""},
    };
    for (const auto& [elapsed, text] : cases) {
        LiveSnapshot s = snapshotOf("c", "vid00001");
        s.actualStart = pipStreamPickerNow - elapsed;
        EXPECT_EQ(PipStreamPicker::uptime(s, pipStreamPickerNow), text) << elapsed;
    }
    EXPECT_EQ(PipStreamPicker::uptime(snapshotOf("c", "vid00001"), pipStreamPickerNow), "");
}

namespace {

// A stream live since ten minutes before the test's now.
LiveSnapshot pickerLive(const std::string& handle, const std::string& id) {
    LiveSnapshot s = snapshotOf(handle, id);
    s.title = "Stream " + id;
    s.actualStart = pipStreamPickerNow - 600;
    return s;
}

// An episode published an hour before now, on channel "show", with its row.
ShowsQueue::Entry pickerEpisode(const std::string& id) {
    LiveSnapshot s = snapshotOf("show", id);
    s.title = "Episode " + id;
    s.publishedAt = pipStreamPickerNow - 3600;
    return {s, telvane::test::rowOf("show", s, pipStreamPickerNow)};
}

// Missing ids print as "-", so a dropped or kept id-less snapshot shows in the comparison.
std::vector<std::string> pickerIds(const std::vector<LiveSnapshot>& streams) {
    std::vector<std::string> ids;
    for (const auto& s : streams) ids.push_back(s.videoId.value_or("-"));
    return ids;
}

}  // namespace

TEST(PipStreamPicker, ListsConcurrentStreamsElseTheQueue) {
    const LiveSnapshot one = pickerLive("chan", "liveOne0001"), two = pickerLive("chan", "liveTwo0002");
    const ChannelStatus single = telvane::test::rowOf("chan", one, pipStreamPickerNow, {one}, true);
    const ChannelStatus pair = telvane::test::rowOf("chan", one, pipStreamPickerNow, {one, two}, true);
    const std::vector<ShowsQueue::Entry> queue{pickerEpisode("episode0001"), pickerEpisode("episode0002")};
    using Ids = std::vector<std::string>;
    struct Case {
        const char* name;
        std::optional<ChannelStatus> status;
        GroupMode mode;
        std::vector<ShowsQueue::Entry> queue;
        Ids ids;
        bool listsQueue;
    };
    // Two or more concurrent streams are listed whatever the mode. Otherwise shows mode lists the
    // queue, with or without a status, and live mode lists nothing. listsQueue is true exactly
    // when the queue is the list given.
    const Case cases[] = {
        {"one stream, live group", single, GroupMode::liveStreams, queue, {}, false},
        {"two streams, live group", pair, GroupMode::liveStreams, {}, {"liveOne0001", "liveTwo0002"}, false},
        {"two streams win over a queue", pair, GroupMode::shows, queue, {"liveOne0001", "liveTwo0002"}, false},
        {"one stream, shows queue", single, GroupMode::shows, queue, {"episode0001", "episode0002"}, true},
        {"no status, shows queue", std::nullopt, GroupMode::shows, queue, {"episode0001", "episode0002"}, true},
        {"shows without a queue", single, GroupMode::shows, {}, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickerIds(PipStreamPicker::streams(c.status, c.mode, c.queue, pipStreamPickerNow)), c.ids) << c.name;
        EXPECT_EQ(PipStreamPicker::listsQueue(c.status, c.mode, c.queue, pipStreamPickerNow), c.listsQueue) << c.name;
    }
    EXPECT_EQ(PipStreamPicker::noun(true), "episode");
    EXPECT_EQ(PipStreamPicker::noun(false), "live stream");

    // A pick finds its snapshot in the list it came from, and only there.
    const auto fromQueue = PipStreamPicker::target("episode0002", true, single, queue, pipStreamPickerNow);
    ASSERT_TRUE(fromQueue.has_value());
    EXPECT_EQ(fromQueue->snapshot.title, "Episode episode0002");
    EXPECT_EQ(fromQueue->status.channel.handle, "show");
    const auto fromStatus = PipStreamPicker::target("liveTwo0002", false, pair, queue, pipStreamPickerNow);
    ASSERT_TRUE(fromStatus.has_value());
    EXPECT_EQ(fromStatus->snapshot.videoId, "liveTwo0002");
    EXPECT_EQ(fromStatus->status.channel.handle, "chan");
    // A pick looked up in the other list, or in the streams with no status, finds nothing.
    EXPECT_FALSE(PipStreamPicker::target("liveTwo0002", true, pair, queue, pipStreamPickerNow));
    EXPECT_FALSE(PipStreamPicker::target("episode0001", false, pair, queue, pipStreamPickerNow));
    EXPECT_FALSE(PipStreamPicker::target("liveTwo0002", false, std::nullopt, queue, pipStreamPickerNow));
}

TEST(PipStreamPicker, OfferAndShowing) {
    using F = PipStreamPicker::OfferFacts;
    struct Case {
        const char* name;
        F facts;
        bool offered;
    };
    // Facts in order: failure card, stream count, whether there is a window, and its size. Two
    // streams get fewer, taller tiles, so they need a larger window than three.
    const Case cases[] = {
        {"two streams in a larger window", {false, 2, true, {640, 360}}, true},
        {"three streams in a small window", {false, 3, true, {400, 225}}, true},
        {"two tiles too tall for a small window", {false, 2, true, {400, 225}}, false},
        {"a failure card", {true, 2, true, {640, 360}}, false},
        {"a single stream", {false, 1, true, {640, 360}}, false},
        {"no window", {false, 2, false, {640, 360}}, false},
        {"too low for a row of tiles", {false, 3, true, {400, 200}}, false},
        {"too narrow", {false, 2, true, {20, 225}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PipStreamPicker::offered(c.facts), c.offered) << c.name;

    // The panel shows only when it is open, the chrome is up, no swap is under way, and it is
    // offered. Each case after this one turns off exactly one of these.
    EXPECT_TRUE(PipStreamPicker::showsPanel(true, true, false, true));
    for (const auto& [open, chrome, swap, offered] : {std::tuple{false, true, false, true},
                                                      {true, false, false, true},
                                                      {true, true, true, true},
                                                      {true, true, false, false}}) {
        EXPECT_FALSE(PipStreamPicker::showsPanel(open, chrome, swap, offered)) << open << chrome << swap << offered;
    }
}

TEST(PipStreamPicker, TilePartsHeaderAndTips) {
    // The badge keeps to the thumbnail's lower right corner and never outgrows the tile less 4 points.
    const auto parts = PipStreamPicker::tileParts({95.5, 68}, 54, 30);
    expectRect(parts.art, {0, 14, 95.5, 54});
    ASSERT_TRUE(parts.badge.has_value());
    expectRect(*parts.badge, {95.5 - 36 - 2, 2, 36, 12});
    expectRect(parts.title, {0, 0, 95.5, 14});
    const auto wide = PipStreamPicker::tileParts({60, 48}, 34, 200);
    ASSERT_TRUE(wide.badge.has_value());
    expectRect(*wide.badge, {2, 2, 56, 12});
    EXPECT_FALSE(PipStreamPicker::tileParts({60, 48}, 34, std::nullopt).badge.has_value());
    EXPECT_FALSE(PipStreamPicker::tileParts({2, 48}, 34, 10).badge->width < 0);

    // The header spans the panel less 10 on each side, 20 tall, ending 8 below the panel's top
    // edge (97−8−20 = 69).
    expectRect(PipStreamPicker::headerFrame({280, 97}), {10, 69, 260, 20});

    // The tip names the row's title, or says it is playing when the row is current.
    PipStreamPicker::Row row{"vid00001", "Morning show", "7:05", std::nullopt, false};
    EXPECT_EQ(PipStreamPicker::tip(row), "Switch to Morning show");
    row.isCurrent = true;
    EXPECT_EQ(PipStreamPicker::tip(row), "Playing now");
}

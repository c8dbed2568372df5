#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PipStreamArrows.h"
#include "TelvaneCore/Player/PipStreamPicker.h"

using namespace telvane;
using telvane::test::snapshotOf;

namespace {

const Date pipStreamPickerNow{800000000};

void expectRect(const PipRect& actual, const PipRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01);
    EXPECT_NEAR(actual.y, expected.y, 0.01);
    EXPECT_NEAR(actual.width, expected.width, 0.01);
    EXPECT_NEAR(actual.height, expected.height, 0.01);
}

}  // namespace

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
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0},  {1, 1},  {5, 5},  {6, 3},
                                         {7, 4},  {11, 4}, {12, 4}, {16, 4}, {26, 5}};
    for (const auto& [count, columns] : cases) EXPECT_EQ(PipStreamPicker::columns(count), columns) << count;
}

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

    const auto twenty = PipStreamPicker::layout(20, {400, 225}, 36, 12);
    ASSERT_TRUE(twenty.has_value());
    EXPECT_EQ(twenty->columns, 5);
    EXPECT_EQ(twenty->tiles.size(), 5u);
    EXPECT_EQ(PipStreamPicker::header(20, static_cast<int>(twenty->tiles.size()), "live stream"),
              "5 of 20 live streams");
}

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

TEST(PipStreamPicker, Header) {
    EXPECT_EQ(PipStreamPicker::header(3, std::nullopt, "live stream"), "3 live streams");
    EXPECT_EQ(PipStreamPicker::header(8, 5, "live stream"), "5 of 8 live streams");
    EXPECT_EQ(PipStreamPicker::header(8, 8, "episode"), "8 episodes");
    EXPECT_EQ(PipStreamPicker::header(1, std::nullopt, "live stream"), "1 live stream");
    EXPECT_EQ(PipStreamPicker::header(0, std::nullopt, "live stream"), "0 live streams");
}

TEST(PipStreamPicker, RowsAndUptime) {
    LiveSnapshot titled = snapshotOf("c", "vid00001");
    titled.title = "Morning";
    titled.actualStart = pipStreamPickerNow - 425;
    titled.thumbnailURL = "https://example.invalid/t.jpg";
    LiveSnapshot blank = snapshotOf("c", "vid00002");
    blank.title = "";
    const auto rows = PipStreamPicker::rows({titled, snapshotOf("c", std::nullopt), blank}, "vid00002", pipStreamPickerNow);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (PipStreamPicker::Row{"vid00001", "Morning", "7:05", "https://example.invalid/t.jpg", false}));
    EXPECT_EQ(rows[1], (PipStreamPicker::Row{"vid00002", "vid00002", "", std::nullopt, true}));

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

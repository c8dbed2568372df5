/*
 * Tests makeMenuModel, which builds the tray menu from channel rows, groups, watch history and a
 * clock, and renderMenuModel, which dumps it as text. It covers the overall phase and headline,
 * hidden channels, and the history section placed first. It also covers the overload without
 * groups or history, and that equal inputs give equal models.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

using Names = std::vector<std::string>;

WatchHistory watchedToday() {
    // Both times lie within two hours before trayNow, which is enough for the history to yield a
    // today section.
    WatchHistory::Entry entry("watched01", "seen", std::nullopt, "Seen", "Old video", std::nullopt, trayNow - 3600,
                              WatchHistory::Kind::upload, trayNow - 7200);
    return WatchHistory({entry}, trayNow);
}

}  // namespace

TEST(MenuModelBuilder, OverallPhase) {
    const ChannelStatus confirmed = trayRow({"a", StreamPhase::live});
    const ChannelStatus unconfirmed = trayRow({"b", StreamPhase::live, false});
    const ChannelStatus upcoming = trayRow({"c", StreamPhase::upcoming, true, 600});
    const ChannelStatus ended = trayRow({"d", StreamPhase::ended});
    struct Case {
        std::vector<ChannelStatus> rows;
        StreamPhase overall;
        const char* what;
    };
    // Only a confirmed live row makes the menu live. Upcoming outranks offline, while unconfirmed
    // live and ended rows count as offline.
    const Case cases[] = {
        {{}, StreamPhase::offline, "no rows"},
        {{ended, upcoming, confirmed}, StreamPhase::live, "confirmed live wins"},
        {{unconfirmed, upcoming}, StreamPhase::upcoming, "unconfirmed live counts for nothing"},
        {{unconfirmed}, StreamPhase::offline, "unconfirmed live alone"},
        {{ended}, StreamPhase::offline, "ended counts for nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(overallPhase(c.rows), c.overall) << c.what;
}

TEST(MenuModelBuilder, EmptyRoster) {
    // With no rows every default group is still listed and marked empty, and the schedule clock is
    // the given now.
    const MenuModel model = makeMenuModel({}, ChannelGroup::defaults(), WatchHistory(), trayNow);
    EXPECT_EQ(model.overall, StreamPhase::offline);
    EXPECT_TRUE(model.rows.empty());
    EXPECT_EQ(model.headline, "Quiet \u2014 no lives");
    EXPECT_EQ(model.scheduleClock, trayNow);
    EXPECT_EQ(renderMenuModel(model, trayNow) + "\n",
              "TELVANE menu\n"
              "overall: offline\n"
              "headline: Quiet \u2014 no lives\n"
              "[Live]\n"
              "  (empty)\n"
              "[Ambient streams]\n"
              "  (empty)\n"
              "[Webcams]\n"
              "  (empty)\n"
              "[Idle]\n"
              "  (empty)\n");
}

TEST(MenuModelBuilder, HiddenChannelsCountForNothing) {
    RowSpec spec{"secret", StreamPhase::live};
    spec.hidden = true;
    // A hidden live channel is left out of the overall phase, the headline, the flat rows and
    // every section.
    const MenuModel model = makeMenuModel({trayRow(spec)}, ChannelGroup::defaults(), WatchHistory(), trayNow);
    EXPECT_EQ(model.overall, StreamPhase::offline);
    EXPECT_EQ(model.headline, "Quiet \u2014 no lives");
    EXPECT_TRUE(model.rows.empty());
    for (const auto& section : model.sections) EXPECT_TRUE(section.rows.empty()) << section.group.label;
}

TEST(MenuModelBuilder, HistorySectionFirstAndOutsideRows) {
    const std::vector<ChannelStatus> rows{trayRow({"onair", StreamPhase::live}), trayRow({"quiet"})};
    const MenuModel model = makeMenuModel(rows, ChannelGroup::defaults(), watchedToday(), trayNow);
    ASSERT_FALSE(model.sections.empty());
    EXPECT_EQ(model.sections.front().group.id, ChannelGroup::todayId);
    // The history entry is not a channel row, so the flat rows keep only the two channels.
    EXPECT_EQ(handlesOf(model.rows), (Names{"onair", "quiet"}));
    EXPECT_EQ(model.overall, StreamPhase::live);
    EXPECT_EQ(model.headline, "@onair is LIVE");

    const std::string dump = renderMenuModel(model, trayNow);
    // The history section precedes Live in the dump, its entry shown as ended with its watch link.
    EXPECT_NE(
        dump.find("\n[Last 24h]\n- @seen | ended | Old video | https://www.youtube.com/watch?v=watched01 | ended\n"
                  "[Live]\n- @onair | live |"),
        std::string::npos)
        << dump;
}

TEST(MenuModelBuilder, WithoutGroupsOrHistory) {
    RowSpec ambient{"calm", StreamPhase::live};
    ambient.groupId = "ambient";
    RowSpec hidden{"gone", StreamPhase::live};
    hidden.hidden = true;
    const std::vector<ChannelStatus> rows{trayRow({"zed"}), trayRow(ambient),
                                          trayRow({"soon", StreamPhase::upcoming, true, 300}), trayRow(hidden)};
    // Without groups or history the default groups are used and no today section appears. The
    // hidden row is dropped, and the headline counts one scheduled stream.
    const MenuModel model = makeMenuModel(rows, trayNow);
    EXPECT_EQ(handlesOf(model.rows), (Names{"calm", "soon", "zed"}));
    for (const auto& section : model.sections) EXPECT_FALSE(section.group.isTodayBucket());
    EXPECT_EQ(model.sections.size(), ChannelGroup::defaults().size());
    EXPECT_EQ(model.headline, "@calm is LIVE \u00B7 1 scheduled");
}

TEST(MenuModelBuilder, SameInputSameModel) {
    // Equal inputs, including an upcoming row given -1000, must build equal models, with the clock
    // at trayNow.
    const std::vector<ChannelStatus> rows{trayRow({"a", StreamPhase::upcoming, true, -1000}), trayRow({"b"})};
    const MenuModel first = makeMenuModel(rows, ChannelGroup::defaults(), watchedToday(), trayNow);
    EXPECT_EQ(first, makeMenuModel(rows, ChannelGroup::defaults(), watchedToday(), trayNow));
    EXPECT_EQ(first.scheduleClock, trayNow);
}

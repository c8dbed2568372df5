// The tidy layout in a whole panel: the pills on the thumbnail, the count
// pill and pager of a card with several streams, and "caught up".
#include <gtest/gtest.h>

#include "LayoutPanel.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::ended;
using telvane::testing::kT0;
using telvane::testing::live;
using telvane::testing::offline;
using telvane::testing::upcoming;

namespace {

// Looks for a "tidyPillText" child first and falls back to "statusWord"; an absent pill or neither
// child gives an empty string.
QString tidyPillText(QQuickItem* pill) {
    if (pill == nullptr) return {};
    QQuickItem* text = PanelInput::find(pill, "tidyPillText");
    if (text == nullptr) text = PanelInput::find(pill, "statusWord");
    return text ? text->property("text").toString() : QString();
}

}  // namespace

TEST(TidyLayout, PillsOnTheThumbnail) {
    struct Case {
        const char* what;
        ChannelGroup group;
        ChannelStatus row;
        QString status;
        bool glows;
        QString shorts;  // empty: none
        QString count;   // empty: none
    };
    const auto two =
        std::vector<LiveSnapshot>{live("golf", "golfVid001", kT0 - 900), live("golf", "golfVid002", kT0 - 60)};
    // Tidy counts read "1/2" without spaces; only the row in the shorts group expects a SHORTS
    // pill beside it.
    const Case cases[] = {
        {"live", ChannelGroup::live(), cardRow("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0 - 600)),
         "LIVE", true, "", ""},
        {"unconfirmed", ChannelGroup::live(),
         cardRow("bravo", StreamPhase::live, live("bravo", "bravoVid01", kT0 - 600), {}, false), "LAST SEEN", false, "",
         ""},
        {"countdown", ChannelGroup::live(),
         cardRow("charlie", StreamPhase::upcoming, upcoming("charlie", "charlieV01", kT0 + 5400)), "IN 1H 30M", false,
         "", ""},
        {"ended", ChannelGroup::live(),
         cardRow("foxtrot", StreamPhase::ended, ended("foxtrot", "foxtrotV01", kT0 - 7200, kT0 - 600)), "ENDED", false,
         "", ""},
        {"two streams", ChannelGroup::live(), cardRow("golf", StreamPhase::live, two[0], two), "LIVE", true, "", "1/2"},
        {"shorts", telvane::testing::group("shorts", GroupMode::shorts),
         cardRow("golf", StreamPhase::live, two[0], two, true, "shorts"), "LIVE", true, "SHORTS", "1/2"},
    };
    for (const auto& c : cases) {
        LayoutPanel panel({{c.group, {c.row}}}, TrayLayout::tidy);
        QQuickItem* status = panel.item("tidyStatusPill");
        // tidyPillText copes with a null pill, so the text is compared before the assert stops the
        // case.
        EXPECT_EQ(tidyPillText(status), c.status) << c.what;
        ASSERT_NE(status, nullptr) << c.what;
        // The glow flag is read from the pill's map; an absent key reads as false.
        EXPECT_EQ(status->property("pill").toMap().value("glows").toBool(), c.glows) << c.what;
        EXPECT_EQ(tidyPillText(panel.item("tidyShortsPill")), c.shorts) << c.what;
        EXPECT_EQ(tidyPillText(panel.item("tidyCountPill")), c.count) << c.what;
        // The pager appears exactly when a count pill is expected, that is for rows with more than
        // one stream.
        EXPECT_EQ(panel.item("tidyPager") != nullptr, !c.count.isEmpty()) << c.what;
        // Within the media block, the pills keep clear of each other.
        if (QQuickItem* shorts = panel.item("tidyShortsPill")) {
            EXPECT_FALSE(LayoutPanel::frame(shorts).intersects(LayoutPanel::frame(status))) << c.what;
        }
        const QRectF media = LayoutPanel::frame(panel.item("tidyMedia"));
        EXPECT_TRUE(media.contains(LayoutPanel::frame(status))) << c.what;
    }
}

// Three streams: previous from 1/3 wraps to 3/3, next from 3/3 wraps back to 1/3, and neither
// click plays anything.
TEST(TidyLayout, ThePagerStepsAndWraps) {
    const auto three =
        std::vector<LiveSnapshot>{live("golf", "golfVid001", kT0 - 900), live("golf", "golfVid002", kT0 - 60),
                                  live("golf", "golfVid003", kT0 - 30)};
    LayoutPanel panel({{ChannelGroup::live(), {cardRow("golf", StreamPhase::live, three[0], three)}}},
                      TrayLayout::tidy);
    const auto count = [&] { return tidyPillText(panel.item("tidyCountPill")); };
    EXPECT_EQ(count(), "1/3");
    panel.clickAt(LayoutPanel::frame(panel.item("pager:previous")).center());
    EXPECT_EQ(count(), "3/3");
    panel.clickAt(LayoutPanel::frame(panel.item("pager:next")).center());
    EXPECT_EQ(count(), "1/3");
    EXPECT_TRUE(panel.actions->played.empty());
}

TEST(TidyLayout, OfflineRowsAreCompactAndSayCaughtUpOutsideLiveGroups) {
    const std::vector<ChannelGroup> groups{ChannelGroup::live(), telvane::testing::group("talks", GroupMode::shows)};
    // "live" is the live group, "talks" a shows group; only the latter expects caught up.
    for (const auto& [groupId, caughtUp] : {std::pair{"live", false}, std::pair{"talks", true}}) {
        const std::vector<MenuSection> sections{
            {ChannelGroup::live(), {cardRow("juliet", StreamPhase::offline, offline("juliet"), {}, true, groupId)}}};
        LayoutPanel panel(sections, TrayLayout::tidy, ColorTheme::ember, groups);
        QQuickItem* compact = panel.item("tidyCompact");
        ASSERT_NE(compact, nullptr) << groupId;
        // The compact card's height must equal the tidy geometry's compact height exactly.
        EXPECT_EQ(compact->height(), TrayGeometry::tidy.compactCardHeight) << groupId;
        EXPECT_EQ(panel.item("caughtUp") != nullptr, caughtUp) << groupId;
        // The compact card always carries its Channel button, whether or not it says caught up.
        EXPECT_NE(panel.withText("Channel", compact), nullptr) << groupId;
    }
}

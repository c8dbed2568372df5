/*
 * Checks ChannelPickList, the list of channels offered for following. It covers the list frame
 * height and scrolling against a row limit, the row count kept for the panel underneath, and the
 * texts, tooltip, initial and avatar derived from each ChannelPick. Cases are table-driven, and
 * each row is built only from a pick and a followed flag.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/ChannelPickList.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// A 24-character id beginning with UC, shared by every pick here.
const std::string kId = "UCabcdefghijklmnopqrstuv";

}  // namespace

TEST(ChannelPickList, FrameScrollsOnlyBeyondTheLimit) {
    struct Case {
        std::size_t picks;
        std::optional<int> limit;
        ChannelPickList::Frame frame;
    };
    // Each row is 34 tall: 2 picks give 68 and 4 give 136. Beyond the limit the frame shows the
    // limit plus half a row and scrolls. For 3 picks with limit 2 that is 2*34 + 17 = 85, and 5
    // with limit 4 gives 153. With no limit, 8 picks give 272 without scrolling.
    const Case cases[] = {
        {3, 2, {85, true}},    {2, 2, {68, false}},  {5, 4, {153, true}}, {4, 4, {136, false}},
        {8, std::nullopt, {272, false}}, {0, 4, {0, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChannelPickList::frame(c.picks, c.limit), c.frame) << c.picks << " picks";
    }
}

TEST(ChannelPickList, TwoRowsOverAnEmptyPanel) {
    const MenuSection empty{ChannelGroup::live(), {}};
    // An empty panel keeps 2 rows visible, and a panel with one live row keeps 4.
    EXPECT_EQ(ChannelPickList::panelVisibleRows(MenuModel(StreamPhase::offline, {}, "", {empty}, trayNow)), 2);
    const ChannelStatus row = trayRow({"a", StreamPhase::live});
    const MenuSection full{ChannelGroup::live(), {row}};
    EXPECT_EQ(ChannelPickList::panelVisibleRows(MenuModel(StreamPhase::live, {row}, "", {full}, trayNow)), 4);
}

TEST(ChannelPickList, RowTexts) {
    struct Case {
        std::optional<std::string> handle;
        std::optional<std::string> detail;
        bool followed;
        std::string line;
        std::string tooltip;
    };
    // The handle gets an "@" and is joined to the detail by a separator. Either part alone stands
    // by itself, and neither gives an empty line. A followed pick's tooltip reads "Already
    // followed"; otherwise it is "Follow <title>".
    const Case cases[] = {
        {"lofi", "1.2M subscribers", false, "@lofi · 1.2M subscribers", "Follow Lofi Girl"},
        {"lofi", std::nullopt, true, "@lofi", "Already followed"},
        {std::nullopt, "3 subscribers", false, "3 subscribers", "Follow Lofi Girl"},
        {std::nullopt, std::nullopt, false, "", "Follow Lofi Girl"},
    };
    for (const Case& c : cases) {
        const auto r = ChannelPickList::row(ChannelPick(kId, "Lofi Girl", c.handle, std::nullopt, c.detail), c.followed);
        EXPECT_EQ(r.title, "Lofi Girl");
        EXPECT_EQ(r.detail, c.line);
        EXPECT_EQ(r.followed, c.followed);
        EXPECT_EQ(r.tooltip, c.tooltip);
        EXPECT_EQ(r.initial, "L");
    }
    // A title with no letter gives way to the handle.
    EXPECT_EQ(ChannelPickList::row(ChannelPick(kId, "★", "zed", std::nullopt, std::nullopt), false).initial, "Z");
}

// The avatar goes through the same address check as every other picture;
// a refused one leaves the letter alone.
TEST(ChannelPickList, AvatarOnlyFromTheSitesHosts) {
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> shown;
    };
    // Only https addresses on the two picture hosts are shown. Plain http, another host, a file
    // URL and a scheme-less //host form are all dropped, as is a missing address.
    const Case cases[] = {
        {"https://yt3.ggpht.com/abc=s88", "https://yt3.ggpht.com/abc=s88"},
        {"https://i.ytimg.com/vi/x/hq.jpg", "https://i.ytimg.com/vi/x/hq.jpg"},
        {"http://yt3.ggpht.com/abc", std::nullopt},
        {"https://evil.example/abc.jpg", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"//yt3.ggpht.com/abc", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ChannelPick pick(kId, "Name", std::nullopt, std::nullopt, std::nullopt);
        pick.avatarURL = c.stored;  // written past the constructor's check
        const auto r = ChannelPickList::row(pick, false);
        EXPECT_EQ(r.avatarURL, c.shown) << c.stored.value_or("none");
        // The initial is set whether or not the avatar is accepted.
        EXPECT_EQ(r.initial, "N");
    }
}

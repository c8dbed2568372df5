// The quiet layout in a whole panel: the card's status line, count line and
// counter, what the pointer reveals and what it hides, the pager, the muted
// picture of an unconfirmed live row, "caught up", the section header and
// the footer bar.
#include <gtest/gtest.h>

#include <QColor>

#include "LayoutPanel.h"
#include "TelvaneCore/Tray/QuietCardLook.h"
#include "TelvaneUI/Panel/MutedPicture.h"
#include "TelvaneUI/Support/QtColor.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::ended;
using telvane::testing::kT0;
using telvane::testing::live;
using telvane::testing::offline;
using telvane::testing::upcoming;

namespace {

// The live group plus an "uploads" group in daily-uploads mode, handed to the panel so a row
// tagged "uploads" lands in a group that does not follow live streams, while "missing" names no
// group at all.
const std::vector<ChannelGroup> quietGroups{
    ChannelGroup::live(),
    telvane::testing::group("uploads", GroupMode::dailyUploads),
};

// Wraps one row in a single live section, the smallest menu that puts exactly one card on the
// panel.
std::vector<MenuSection> quietOne(ChannelStatus row) { return {{ChannelGroup::live(), {std::move(row)}}}; }

// Two live streams of one channel, started 900 and 60 seconds before kT0; a card built from both
// gets a counter, a count line and a pager.
std::vector<LiveSnapshot> quietTwo() {
    return {live("golf", "golfVid001", kT0 - 900), live("golf", "golfVid002", kT0 - 60)};
}

// Returns the text of the item's first child, or an empty string when the item is absent or has no
// children, so a case expecting no count line or counter compares equal to "".
QString firstChildText(QQuickItem* item) {
    return item && !item->childItems().empty() ? item->childItems().front()->property("text").toString() : QString();
}

}  // namespace

// Each case builds its own one-card panel and checks the status word, live dot, muted picture,
// count line and counter; for example, the countdown row starts at kT0 + 5400 seconds, 90 minutes
// ahead, which reads "IN 1H 30M".
TEST(QuietLayout, StatusLineCountLineAndCounter) {
    struct Case {
        const char* what;
        ChannelStatus row;
        QString word;
        bool dot;
        bool muted;
        QString countLine;  // empty: none
        QString counter;    // empty: none
    };
    const auto two = quietTwo();
    // The unconfirmed row differs from the live one only by the false passed after the empty
    // stream list; its word and muted picture follow from that flag.
    const Case cases[] = {
        {"live", cardRow("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0 - 600)), "LIVE", true, false, "",
         ""},
        {"unconfirmed", cardRow("bravo", StreamPhase::live, live("bravo", "bravoVid01", kT0 - 600), {}, false),
         "LAST SEEN", false, true, "", ""},
        {"countdown", cardRow("charlie", StreamPhase::upcoming, upcoming("charlie", "charlieV01", kT0 + 5400)),
         "IN 1H 30M", false, false, "", ""},
        {"ended", cardRow("foxtrot", StreamPhase::ended, ended("foxtrot", "foxtrotV01", kT0 - 7200, kT0 - 600)),
         "ENDED", false, false, "", ""},
        {"two streams", cardRow("golf", StreamPhase::live, two[0], two), "LIVE", true, false, "2 streams", "1 / 2"},
    };
    for (const auto& c : cases) {
        LayoutPanel panel(quietOne(c.row), TrayLayout::quiet);
        EXPECT_EQ(panel.text("statusWord"), c.word) << c.what;
        // Presence alone is checked: only the LIVE rows expect the dot, and the unconfirmed live
        // row must not show it.
        EXPECT_EQ(panel.item("quietLiveDot") != nullptr, c.dot) << c.what;
        // The muted copy shows once the picture has come.
        if (c.muted) settle([&] { return panel.item("mutedThumbnail") != nullptr; });
        // qobject_cast gives null both when the item is absent and when it is some other type, so
        // either way a muted case fails here.
        auto* muted = qobject_cast<MutedPicture*>(panel.item("mutedThumbnail"));
        EXPECT_EQ(muted != nullptr, c.muted) << c.what;
        // Its picture comes a frame later.
        if (muted != nullptr) {
            EXPECT_TRUE(settle([&] { return !muted->picture().isNull(); })) << c.what;
        }
        EXPECT_EQ(firstChildText(panel.item("quietCountLine")), c.countLine) << c.what;
        EXPECT_EQ(firstChildText(panel.item("quietCounter")), c.counter) << c.what;
    }
}

// The test waits for the muted item and then for its image, since both arrive after the panel is
// built, before comparing pixels.
TEST(QuietLayout, UnconfirmedLiveShowsAMutedPictureAndASoftTitle) {
    LayoutPanel panel(quietOne(cardRow("bravo", StreamPhase::live, live("bravo", "bravoVid01", kT0 - 600), {}, false)),
                      TrayLayout::quiet);
    ASSERT_TRUE(settle([&] { return panel.item("mutedThumbnail") != nullptr; }));
    auto* muted = qobject_cast<MutedPicture*>(panel.item("mutedThumbnail"));
    ASSERT_NE(muted, nullptr);
    ASSERT_TRUE(settle([&] { return !muted->picture().isNull(); }));
    // The copy is the grabbed picture, each pixel muted.
    const QImage source = muted->source().value<QImage>();
    // Samples the horizontal middle a third of the way down; a 320 by 180 source, for instance,
    // gives the point (160, 60).
    const QPoint at(source.width() / 2, source.height() / 3);
    const QColor before = source.pixelColor(at);
    // Alpha is fixed at 1, so only the colour channels are compared, each allowed one 8-bit step
    // (1/255) of rounding.
    const RGBAColor expected = QuietCardLook::muted({before.redF(), before.greenF(), before.blueF(), 1});
    const QColor after = muted->picture().pixelColor(at);
    EXPECT_NEAR(after.redF(), expected.red, 1.0 / 255);
    EXPECT_NEAR(after.greenF(), expected.green, 1.0 / 255);
    EXPECT_NEAR(after.blueF(), expected.blue, 1.0 / 255);
    // Strictly lower saturation also requires the sampled source pixel to have some saturation to
    // begin with.
    EXPECT_LT(after.hsvSaturationF(), before.hsvSaturationF());
    // And it is what the panel shows.
    const QImage shown = panel.view->grabFramebuffer();
    const QPointF corner = LayoutPanel::frame(muted).topLeft();
    EXPECT_EQ(shown.pixel(corner.toPoint() + at), muted->picture().pixel(at));

    // Only rgb is compared, so the title's alpha may differ from the soft ink's.
    EXPECT_EQ(panel.item("title")->property("color").value<QColor>().rgb(), qcolor(QuietCardLook::soft).rgb());
}

TEST(QuietLayout, ThePointerSwapsTheCountLineForTheButtons) {
    const auto two = quietTwo();
    LayoutPanel panel(quietOne(cardRow("golf", StreamPhase::live, two[0], two)), TrayLayout::quiet);
    QQuickItem* countLine = panel.item("quietCountLine");
    QQuickItem* buttons = panel.item("quietActionButtons");
    QQuickItem* pager = panel.item("quietPager");
    ASSERT_TRUE(countLine && buttons && pager);
    // Reports which parts are enabled, in the order count line, buttons, pager, action row; at
    // rest only the count line is.
    const auto revealed = [&] {
        return std::vector<bool>{countLine->isEnabled(), buttons->isEnabled(), pager->isEnabled(),
                                 panel.item("quietActionRow")->isEnabled()};
    };
    EXPECT_EQ(revealed(), (std::vector<bool>{true, false, false, false}));

    // A hidden arrow takes no click: the thumbnail behind it opens the player.
    const QPointF nextArrow = LayoutPanel::frame(panel.item("pager:next")).center();
    // The hidden arrow ignores the click, so the thumbnail under it plays the first stream and the
    // position stays at "1/2".
    panel.clickAt(nextArrow);
    EXPECT_EQ(panel.actions->played, std::vector<std::string>{"golfVid001"});
    EXPECT_EQ(panel.roleText("live", 0, CardListModel::PositionLabelRole), "1/2");

    // Hovering the copy swaps the enabled states: the count line goes off and the buttons, pager
    // and action row come on.
    panel.hover(LayoutPanel::frame(panel.item("quietCopy")).center());
    EXPECT_EQ(revealed(), (std::vector<bool>{false, true, true, true}));
    panel.clickAt(nextArrow);
    // The model's position label has no spaces ("2/2") while the visible counter has them ("2 /
    // 2").
    EXPECT_EQ(panel.roleText("live", 0, CardListModel::PositionLabelRole), "2/2");
    EXPECT_EQ(firstChildText(panel.item("quietCounter")), "2 / 2");
    // Forward from the last stream wraps to the first.
    panel.clickAt(nextArrow);
    EXPECT_EQ(firstChildText(panel.item("quietCounter")), "1 / 2");
    // Pager clicks while revealed only step; the one play is still the click made before hovering.
    EXPECT_EQ(panel.actions->played.size(), 1U);

    panel.leave();
    EXPECT_EQ(revealed(), (std::vector<bool>{true, false, false, false}));
}

TEST(QuietLayout, OfflineRowsSayCaughtUpOutsideLiveGroups) {
    struct Case {
        std::string groupId;
        bool caughtUp;
    };
    // Only "uploads", a daily-uploads group, says caught up; the live group and "missing", an id
    // in no known group, do not.
    for (const auto& c : {Case{"live", false}, Case{"uploads", true}, Case{"missing", false}}) {
        const std::vector<MenuSection> sections{
            {ChannelGroup::live(), {cardRow("juliet", StreamPhase::offline, offline("juliet"), {}, true, c.groupId)}}};
        LayoutPanel panel(sections, TrayLayout::quiet, ColorTheme::ember, quietGroups);
        EXPECT_NE(panel.item("quietCompact"), nullptr) << c.groupId;
        EXPECT_EQ(panel.item("caughtUp") != nullptr, c.caughtUp) << c.groupId;
        // "Channel" and remove wait for the pointer.
        QQuickItem* buttons = panel.item("quietCompactButtons");
        ASSERT_NE(buttons, nullptr);
        // The compact card's buttons stay disabled until the pointer is over the card.
        EXPECT_FALSE(buttons->isEnabled());
        panel.hover(LayoutPanel::frame(panel.item("quietCompact")).center());
        EXPECT_TRUE(buttons->isEnabled()) << c.groupId;
        panel.clickAt(LayoutPanel::frame(panel.withText("Channel", buttons)).center());
        // Only the last recorded call is checked, so the Channel click must end by reporting the
        // tray dismissed.
        EXPECT_EQ(panel.actions->calls.back(), "afterTrayDismissed") << c.groupId;
    }
}

TEST(QuietLayout, SectionHeadersShowCountAlertsAndChevron) {
    struct Case {
        QString section;
        QString title;
        QString count;
        bool noAlerts;
        QString chevron;
    };
    // All three sections of threeSections share item names, so each lookup below is scoped to
    // "section:<id>".
    LayoutPanel panel(threeSections().sections, TrayLayout::quiet);
    const Case cases[] = {
        {"live", "Live", "2", false, "chevron.down"},
        // Sections of offline channels start closed.
        {"music", "Music night", "3", false, "chevron.right"},
        {"ambient", "Ambient", "1", true, "chevron.right"},
    };
    for (const auto& c : cases) {
        const QString within = "section:" + c.section;
        EXPECT_EQ(panel.item("sectionTitle", within)->property("text").toString(), c.title) << c.section.toStdString();
        EXPECT_EQ(panel.item("sectionCount", within)->property("text").toString(), c.count) << c.section.toStdString();
        EXPECT_EQ(panel.item("noAlerts", within) != nullptr, c.noAlerts) << c.section.toStdString();
        EXPECT_EQ(panel.item("sectionChevron", within)->property("name").toString(), c.chevron)
            << c.section.toStdString();
    }
    // A click on the header closes the section; the chevron turns.
    panel.clickAt(LayoutPanel::frame(panel.item("sectionTitle", "section:live")).center());
    EXPECT_TRUE(panel.popover().collapsed().contains("live"));
    EXPECT_EQ(panel.item("sectionChevron", "section:live")->property("name").toString(), "chevron.right");
}

TEST(QuietLayout, FooterBarButtons) {
    LayoutPanel panel(threeSections().sections, TrayLayout::quiet);
    ASSERT_NE(panel.item("quietFooterBar"), nullptr);
    // An ASSERT inside this lambda only returns from the lambda, so a missing button fails the
    // test but the following clicks still run.
    const auto clickText = [&](const QString& text) {
        // The add bar grows the panel: the window takes its new height first.
        panel.show();
        QQuickItem* button = panel.withText(text, panel.item("quietFooterBar"));
        ASSERT_NE(button, nullptr) << text.toStdString();
        panel.clickAt(LayoutPanel::frame(button).center());
    };
    clickText("Add channel");
    EXPECT_TRUE(panel.popover().adding());
    clickText("Cancel");
    EXPECT_FALSE(panel.popover().adding());
    clickText("Settings");
    clickText("Quit");
    // Add channel and Cancel only change the popover's adding state; only Settings and Quit reach
    // the controller, in click order.
    EXPECT_EQ(panel.actions->calls, (std::vector<std::string>{"openSettingsWindow", "quitApp"}));
    // Without the controller they do nothing.
    panel.model.setActions({});
    clickText("Settings");
    clickText("Quit");
    EXPECT_EQ(panel.actions->calls.size(), 2U);
}

// Under the automatic theme a switch of the desktop's look repaints the cards
// as a panel opened in that look draws them.
TEST(QuietLayout, CardsTakeTheInksOfTheDesktopsNewLook) {
    const auto row = cardRow("charlie", StreamPhase::upcoming, upcoming("charlie", "charlieV01", kT0 + 5400));
    // A fresh panel per look gives the reference ink a panel opened in that look draws for the
    // countdown row's status word.
    const auto inkIn = [&](bool dark) {
        LayoutPanel fresh(quietOne(row), TrayLayout::quiet, ColorTheme::automatic);
        fresh.model.setSystemIsDark(dark);
        fresh.show();
        return fresh.item("statusWord")->property("color").value<QColor>();
    };
    const QColor light = inkIn(false), dark = inkIn(true);
    // The two looks must differ, or the switch checks below could pass without any repaint.
    ASSERT_NE(light, dark);

    // One panel is switched from light to dark, shown after each switch, and must match each
    // reference in turn.
    LayoutPanel panel(quietOne(row), TrayLayout::quiet, ColorTheme::automatic);
    panel.model.setSystemIsDark(false);
    panel.show();
    EXPECT_EQ(panel.item("statusWord")->property("color").value<QColor>(), light);
    panel.model.setSystemIsDark(true);
    panel.show();
    EXPECT_EQ(panel.item("statusWord")->property("color").value<QColor>(), dark);
}

// The add-channel bar and the search results as the user handles them: keys,
// clicks and the clipboard through the real QML items offscreen, down to the
// actions the controller receives. Also the pictures of the open bar.
#include "SearchSite.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

#include "../Shell/ControllerFixture.h"
#include "PanelRig.h"
#include "TelvaneCore/Tray/PopoverView.h"
#include "TelvaneUI/Support/QtText.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::spinUntil;

namespace {

// A panel whose searches go to the site on the loopback, with a shorts
// group among the defaults.
struct AddBarRig {
    SearchSite site;
    PanelRig rig;

    explicit AddBarRig(const MenuModel& menu = panelMenu({liveSection()}), TrayLayout layout = TrayLayout::classic,
                       ColorTheme theme = ColorTheme::ember)
        : rig(menu, layout, theme) {
        std::vector<ChannelGroup> groups = ChannelGroup::defaults();
        groups.push_back(ChannelGroup("clips", "Clips", false, 5, GroupMode::shorts));
        rig.model.setGroups(groups);
        search().setSearch(site.search());
    }

    PopoverModel& popover() { return rig.popover(); }
    ChannelSearchModel& search() { return *popover().channelSearch(); }

    void open() {
        popover().toggleAdding();
        rig.show();
    }
    // Items of popups too, which stand outside the root.
    QQuickItem* popupItem(const QString& name) {
        return PanelRig::find(rig.widget().quickWindow()->contentItem(), name);
    }
    // The additions the controller received.
    std::vector<std::string> adds() {
        std::vector<std::string> out;
        for (const auto& call : rig.calls()) {
            if (call.starts_with("add")) out.push_back(call);
        }
        return out;
    }
    bool menuOpened() {
        const auto* menu = rig.widget().rootObject()->findChild<QObject*>("groupMenu");
        return menu && menu->property("opened").toBool();
    }
    bool followed(int row) { return search().data(search().index(row), ChannelSearchModel::FollowedRole).toBool(); }
};

using Adds = std::vector<std::string>;

}  // namespace

TEST(AddBar, OpeningFocusesTheFieldAndClosingKeepsTheText) {
    AddBarRig bar;
    bar.open();
    QQuickItem* field = bar.rig.item("addField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(bar.rig.model.isAdding());

    bar.rig.type("lo");
    bar.rig.settle();
    EXPECT_EQ(bar.popover().draft(), "lo");
    bar.popover().toggleAdding();
    EXPECT_FALSE(bar.rig.model.isAdding());
    EXPECT_EQ(bar.rig.item("addBar"), nullptr);
    bar.open();
    EXPECT_EQ(field->property("text").toString(), "lo");
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(bar.adds().empty());
}

TEST(AddBar, ReturnAndAddChannelHandOverTypedTextUnlessOnlyASearchCanResolveIt) {
    struct Case {
        const char* typed;
        Adds adds;
    };
    const Case cases[] = {
        {"@SomeOne", {"addChannel @SomeOne live"}},
        // The address hints at shorts: the choice moves to the shorts group.
        {"https://www.youtube.com/@SomeOne/shorts", {"addChannel https://www.youtube.com/@SomeOne/shorts clips"}},
        // A bare word is a handle as well as a query.
        {"lofi", {"addChannel lofi live"}},
        // Neither a channel nor a search: the controller decides.
        {"a", {"addChannel a live"}},
        {"lofi beats", {}},
    };
    for (const bool button : {false, true}) {
        for (const Case& c : cases) {
            AddBarRig bar;
            bar.open();
            bar.rig.type(QString::fromUtf8(c.typed));
            if (button) {
                bar.rig.click("button:Add channel", "addBar");
            } else {
                bar.rig.key(Qt::Key_Return);
            }
            EXPECT_EQ(bar.adds(), c.adds) << c.typed;
            const bool added = !c.adds.empty();
            // The bar closes before the channel is resolved.
            EXPECT_EQ(bar.popover().adding(), !added) << c.typed;
            EXPECT_EQ(bar.popover().draft().isEmpty(), added) << c.typed;
        }
    }
}

TEST(AddBar, PasteAddsAChannelAtOnceAndSearchesAnythingElse) {
    struct Case {
        const char* clipboard;
        Adds adds;
        const char* draft;
        std::optional<std::string> asked;
    };
    const Case cases[] = {
        {"  https://www.youtube.com/@SomeOne \n", {"addChannel https://www.youtube.com/@SomeOne live"}, "", {}},
        {"lofi beats\n", {}, "lofi beats", "lofi beats"},
        {" \n\t", {}, "", {}},
    };
    for (const Case& c : cases) {
        AddBarRig bar;
        bar.open();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        bar.rig.click("button:Paste");
        EXPECT_EQ(bar.adds(), c.adds) << c.clipboard;
        EXPECT_EQ(bar.popover().adding(), c.adds.empty()) << c.clipboard;
        EXPECT_EQ(bar.popover().draft(), c.draft) << c.clipboard;
        EXPECT_EQ(bar.search().state().asked(), c.asked) << c.clipboard;
    }
}

TEST(AddBar, TickingAResultFollowsItIntoTheChosenGroup) {
    AddBarRig bar;
    bar.open();
    const double barTop = bar.rig.item("addBar")->mapToScene(QPointF(0, 0)).y();

    // The group picker's menu offers no bucket; the field keeps the keyboard.
    bar.rig.click("groupPicker");
    ASSERT_TRUE(spinUntil([&] { return bar.menuOpened(); }));
    // Drawn once, so its rows are laid out where a click finds them.
    bar.rig.picture();
    EXPECT_EQ(bar.popupItem("group:Idle"), nullptr);
    QQuickItem* clips = bar.popupItem("group:Clips");
    ASSERT_NE(clips, nullptr);
    const QPointF at = clips->mapToScene(QPointF(clips->width() / 2, clips->height() / 2));
    bar.rig.press(at);
    bar.rig.release(at);
    bar.rig.settle();
    EXPECT_EQ(bar.popover().addGroupId(), "clips");
    EXPECT_EQ(bar.popover().addGroupLabel(), "Clips");

    bar.rig.type("test");
    ASSERT_TRUE(spinUntil([&] { return bar.search().phaseName() == "found"; }));
    bar.rig.show();
    QQuickItem* box = bar.rig.item("searchResults");
    ASSERT_NE(box, nullptr);
    // Over the sections, 4 pt above the bar, which has not moved.
    EXPECT_EQ(bar.rig.item("addBar")->mapToScene(QPointF(0, 0)).y(), barTop);
    EXPECT_EQ(box->mapToScene(QPointF(0, box->height())).y(), barTop - 4);

    bar.rig.click("follow:test");
    EXPECT_EQ(bar.adds(), Adds{"addIdentifiedChannel tutorialismic clips"});
    EXPECT_TRUE(bar.followed(0));
    // A followed row is not followed again.
    bar.rig.click("follow:test");
    EXPECT_EQ(bar.adds().size(), 1u);

    // The roster catches up: the mark goes, the roster keeps the row followed.
    bar.rig.model.setRoster({FollowedChannel("tutorialismic")});
    EXPECT_TRUE(bar.search().state().justTicked().empty());
    EXPECT_TRUE(bar.followed(0));

    // Emptying the field hides the results.
    bar.popover().setDraft(QString());
    bar.rig.show();
    EXPECT_EQ(bar.rig.item("searchResults"), nullptr);
}

// ---- Pictures -----------------------------------------------------------------------------------

namespace {

// A stand-in portrait per address: two tones and a figure, like a photo at this size.
QImage portrait(const std::string& url) {
    const int hue = static_cast<int>(qHash(QString::fromStdString(url)) % 360);
    QImage image(88, 88, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient wash(0, 0, 88, 88);
    wash.setColorAt(0, QColor::fromHsv(hue, 140, 230));
    wash.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 120));
    painter.fillRect(image.rect(), wash);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 60, 250));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(26, 14, 36, 36));
    painter.drawEllipse(QRectF(10, 54, 68, 60));
    return image;
}

const MenuModel cards =
    panelMenu({panelSection("live", "Live",
                            {panelRow("alpha", StreamPhase::live), panelRow("bravo", StreamPhase::upcoming),
                             panelRow("charlie", StreamPhase::offline)})});

// The panel with the bar open on a search for "test", one pick in the
// roster and one just ticked, some avatars failing; or, with `answer`, the
// status line of that answer.
QImage picture(const MenuModel& menu, TrayLayout layout, ColorTheme theme,
               const std::optional<SiteAnswer>& answer = std::nullopt) {
    AddBarRig bar(menu, layout, theme);
    if (answer) bar.site.site.answer(kSearchPath, *answer);
    bar.search().setImageLoader([](const std::string& url, QObject*, std::function<void(QImage)> done) {
        done(url.size() % 3 != 0 ? portrait(url) : QImage());
    });
    bar.rig.model.setRoster({FollowedChannel("tutorialismic")});
    bar.open();
    bar.rig.type("test");
    EXPECT_TRUE(
        spinUntil([&] { return bar.search().phaseName() != "idle" && bar.search().phaseName() != "searching"; }));
    if (!answer) bar.popover().followPick(2);
    // Laid out once, the box tells the panel its height; the panel may grow for it.
    bar.rig.show();
    return bar.rig.picture();
}

void save(const QImage& picture, const char* name) {
    EXPECT_EQ(picture.width(), 420) << name;
    EXPECT_TRUE(picture.save(
        QStringLiteral("%1/addbar-%2.png").arg(QString::fromUtf8(TELVANE_TEST_OUTPUT)).arg(QString::fromLatin1(name))));
}

}  // namespace

TEST(AddBarPictures, OpenBarWithResults) {
    struct Case {
        const char* name;
        ColorTheme theme;
        TrayLayout layout;
    };
    const Case cases[] = {
        {"ember-classic", ColorTheme::ember, TrayLayout::classic},
        {"ember-dense", ColorTheme::ember, TrayLayout::dense},
        {"paper-classic", ColorTheme::paper, TrayLayout::classic},
        {"paper-dense", ColorTheme::paper, TrayLayout::dense},
    };
    for (const Case& c : cases) save(picture(cards, c.layout, c.theme), c.name);
    // Two rows at most over an empty panel.
    save(picture(panelMenu({}), TrayLayout::classic, ColorTheme::ember), "empty-panel");
    save(picture(cards, TrayLayout::classic, ColorTheme::paper, SiteAnswer{200, R"({"contents":{}})"}), "no-match");
}

TEST(AddBarPictures, OverAnEmptyPanelTheResultsStandBetweenTheTopAndTheBar) {
    for (const TrayLayout layout : {TrayLayout::classic, TrayLayout::dense}) {
        SCOPED_TRACE(static_cast<int>(layout));
        AddBarRig bar(panelMenu({}), layout);
        bar.open();
        bar.rig.type("test");
        ASSERT_TRUE(spinUntil([&] { return bar.search().count() > 0; }));
        // The panel asks for its new height once the box has its own.
        ASSERT_TRUE(spinUntil([&] { return bar.popover().searchResultsHeight() > 0; }));
        // The first lets the panel take the box's height in, the second lays it out at its new height.
        bar.rig.show();
        bar.rig.show();
        EXPECT_EQ(bar.rig.actions->heights.back(), bar.popover().fittedHeight());
        const auto frame = [&](const char* name) {
            QQuickItem* item = bar.rig.item(QString::fromLatin1(name));
            EXPECT_NE(item, nullptr) << name;
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        const QRectF results = frame("searchResults");
        const QRectF addBar = frame("addBar");
        EXPECT_GE(results.top(), 0);
        EXPECT_LE(results.bottom(), addBar.top());
        EXPECT_GT(results.height(), TrayViewport::emptyListHeight - PopoverView::searchResultsGap);
        EXPECT_EQ(frame("footer").bottom(), bar.rig.widget().height());
    }
}

TEST(AddBarPictures, GroupMenu) {
    AddBarRig bar(cards);
    bar.open();
    bar.rig.click("groupPicker");
    ASSERT_TRUE(spinUntil([&] { return bar.menuOpened(); }));
    save(bar.rig.widget().grabFramebuffer(), "group-menu");
    // A popup left open when its window goes keeps its pictures.
    bar.rig.key(Qt::Key_Escape);
    EXPECT_EQ(bar.popupItem("group:Clips"), nullptr);
}

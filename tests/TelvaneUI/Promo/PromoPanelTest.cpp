// The promo area in the panel: which of banner and strip shows, the
// controls and clicks, the keys and swipes, and pictures of both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QWheelEvent>

#include "../Panel/PanelRig.h"
#include "../Support/Pictures.h"
#include "TelvaneCore/Promo/PromoBannerStore.h"
#include "TelvaneUI/Promo/PromoArtLoader.h"
#include "TelvaneUI/Promo/PromoBannerInput.h"
#include "TelvaneUI/Promo/PromoBannerModel.h"

using namespace telvane;
using namespace telvane::test;

namespace {

const std::vector<PromoItem> products{
    {"lamp", "Lamp Post", "Desk light", "Warm light for late streams", "$19", "https://telvane.app/lamp",
     "https://telvane.app/art/lamp.png", "#E8D9B0"},
    {"ledger", "Ledger Line", "", "Plain books for one person, kept on your own machine and nowhere else", "",
     "https://shop.telvane.app/ledger", std::nullopt, "#1F5F4A"},
    {"waypost", "Waypost Extended Edition With A Very Long Name", "Maps", "Routes you can keep", "$129 one-time",
     "https://telvane.app/waypost", std::nullopt, "#2B4A7A"},
};

// Records the links the banner opens.
class PromoActions : public PanelActions {
public:
    std::vector<std::string> opened;
    void openPromo(const PromoTarget& target) override { opened.push_back(target.url); }
};

// A picture for the lamp's art, stored as if loaded.
QImage lampArt() {
    QImage image(128, 128, QImage::Format_RGBA8888);
    QPainter p(&image);
    QLinearGradient g(0, 0, 128, 128);
    g.setColorAt(0, QColor(250, 200, 90));
    g.setColorAt(1, QColor(150, 60, 30));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 245, 210));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(64, 52), 26, 26);
    p.fillRect(58, 78, 12, 40, QColor(60, 40, 30));
    return image;
}

// A panel shown with the three products. The actions are replaced by the recorder, and the lamp's
// art is put in the loader's store, with the loader given nullptr in place of a fetch. Reduced
// motion is set before the slides arrive.
struct PromoRig : PanelRig {
    std::shared_ptr<PromoActions> recorder = std::make_shared<PromoActions>();
    // Constructed with nullptr in place of a fetch; the lamp's art is stored directly in the
    // constructor below.
    std::shared_ptr<PromoArtLoader> art = std::make_shared<PromoArtLoader>(nullptr);

    explicit PromoRig(const MenuModel& menu = panelMenu({liveSection()}), ColorTheme theme = ColorTheme::ember)
        : PanelRig(menu, TrayLayout::classic, theme) {
        model.setActions(recorder);
        art->store(lampArt(), "https://telvane.app/art/lamp.png");
        popover().setPromoArt(art);
        // Slides change at once: no slide is half way in when a test clicks or draws.
        popover().promo()->reduceMotion = [] { return true; };
        model.setPromos(products);
        model.setTrayVisible(true);
        show();
    }
    PromoBannerModel& banner() { return *popover().promo(); }
    PromoBannerInput& input() { return *popover().findChild<PromoBannerInput*>(); }
    // Looks up the named item in the shown panel; a missing item means that control is not on
    // screen.
    bool shows(const char* name) const { return item(QString::fromLatin1(name)) != nullptr; }
};

}  // namespace

TEST(PromoPanel, TheAreaShowsNothingTheStripOrTheBanner) {
    struct Case {
        const char* label;
        bool showsBanner;
        bool products;
        bool collapsed;
        double screenHeight;
        const char* shown;  // nullptr: no area
        double height;
    };
    // Each case has its own rig. A 300-point screen leaves no room for the 100-point banner, so
    // the 24-point strip is shown; with no products or the setting off, the area takes 0.
    const Case cases[] = {
        {"switched off", false, true, false, 1000, nullptr, 0},
        {"no products", true, false, true, 1000, nullptr, 0},
        {"collapsed by the viewer", true, true, true, 1000, "TrayPromoStrip", 24},
        {"room for it", true, true, false, 1000, "TrayPromoBanner", 100},
        {"the list would overflow", true, true, false, 300, "TrayPromoStrip", 24},
    };
    for (const Case& c : cases) {
        PromoRig rig;
        AppSettings settings = rig.model.settings();
        settings.showsPromoBanner = c.showsBanner;
        rig.model.setSettings(settings);
        // An empty list removes the products the rig set.
        if (!c.products) rig.model.setPromos({});
        rig.model.publishPromoCollapsed(c.collapsed);
        rig.model.setTrayScreenHeight(c.screenHeight);
        rig.show();
        EXPECT_EQ(rig.popover().promoHeight(), c.height) << c.label;
        EXPECT_EQ(rig.shows("TrayPromoStrip"), c.shown && std::string(c.shown) == "TrayPromoStrip") << c.label;
        EXPECT_EQ(rig.shows("TrayPromoBanner"), c.shown && std::string(c.shown) == "TrayPromoBanner") << c.label;
        // Whatever the area holds, the footer keeps to the panel's bottom edge.
        QQuickItem* footer = rig.item("footer");
        ASSERT_NE(footer, nullptr) << c.label;
        const QRectF frame = footer->mapRectToScene(QRectF(0, 0, footer->width(), footer->height()));
        // The footer's bottom must sit within half a point of the widget's height, whatever height
        // the promo area took.
        EXPECT_NEAR(frame.bottom(), rig.widget().height(), 0.5) << c.label;
    }
}

TEST(PromoPanel, ExpandingAnOverflowingStripLastsUntilThePanelCloses) {
    PromoRig rig;
    // A 300-point screen forces the strip, as in the overflow case above.
    rig.model.setTrayScreenHeight(300);
    rig.click("promoExpand");
    EXPECT_TRUE(rig.shows("TrayPromoBanner"));
    EXPECT_EQ(PromoBannerStore{rig.recorder->defaults}.choice(), std::nullopt);  // nothing stored
    rig.model.setTrayVisible(false);
    rig.model.setTrayVisible(true);
    // After the panel is hidden and shown again the expansion is gone, and the strip is back
    // because the screen is still short.
    rig.show();
    EXPECT_TRUE(rig.shows("TrayPromoStrip"));
}

TEST(PromoPanel, TheControlsCollapseAndPageAndClicksOpenTheProduct) {
    PromoRig rig;
    // Hovering brings the controls in, and settling lets them finish appearing before they are
    // clicked.
    rig.banner().setHovered(true);
    rig.settle();
    rig.click("promoControl:Next");
    EXPECT_EQ(rig.banner().shown(), 1);
    rig.click("promoControl:Previous");
    EXPECT_EQ(rig.banner().shown(), 0);
    rig.click("promoPillArea");
    rig.click("promoSlide");
    // The pill area and the slide body both open the lamp's link, so it is recorded twice.
    EXPECT_EQ(rig.recorder->opened, (std::vector<std::string>{"https://telvane.app/lamp", "https://telvane.app/lamp"}));

    rig.click("promoControl:Collapse the banner");
    EXPECT_TRUE(rig.model.promoCollapsed());
    EXPECT_EQ(PromoBannerStore{rig.recorder->defaults}.choice(), std::optional(true));
    EXPECT_TRUE(rig.shows("TrayPromoStrip"));
    // Back again: the choice to expand is stored, and the banner starts afresh.
    rig.click("promoExpand");
    EXPECT_FALSE(rig.model.promoCollapsed());
    EXPECT_EQ(PromoBannerStore{rig.recorder->defaults}.choice(), std::optional(false));
    EXPECT_EQ(rig.banner().rotator().manualMoves, 0);
}

TEST(PromoPanel, ArrowKeysAndSideSwipesOverTheBannerPageIt) {
    PromoRig rig;
    // The view must be the active window for the key presses to reach it.
    QApplication::setActiveWindow(rig.view);
    // y = 50 is over the banner and y = 150 over the list. The input reads this variable, so
    // moving the pointer is just an assignment.
    QPoint pointer = rig.view->mapToGlobal(QPoint(200, 50));
    rig.input().pointer = [&] { return pointer; };

    rig.key(Qt::Key_Right);
    EXPECT_EQ(rig.banner().shown(), 1);
    rig.key(Qt::Key_Left);
    EXPECT_EQ(rig.banner().shown(), 0);
    pointer = rig.view->mapToGlobal(QPoint(200, 150));  // over the list
    rig.key(Qt::Key_Right);
    EXPECT_EQ(rig.banner().shown(), 0);
    // While the add bar's field is being typed in, its arrows are its own.
    pointer = rig.view->mapToGlobal(QPoint(200, 50));
    rig.popover().toggleAdding();
    rig.show();
    ASSERT_TRUE(rig.item("addField")->hasActiveFocus());
    rig.key(Qt::Key_Right);
    EXPECT_EQ(rig.banner().shown(), 0);
    rig.popover().toggleAdding();
    rig.show();

    // The event is sent synchronously, so its accepted flag can be read right after.
    const auto wheel = [&](QPoint at, QPoint pixels, Qt::ScrollPhase phase) {
        QWheelEvent event(at, rig.view->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton, Qt::NoModifier, phase, true);
        QCoreApplication::sendEvent(rig.view, &event);
        return event.isAccepted();
    };
    // A horizontal swipe over the banner: one step, however far it goes.
    EXPECT_TRUE(wheel({200, 50}, {-10, 0}, Qt::ScrollBegin));
    for (int i = 0; i < 6; ++i) wheel({200, 50}, {-10, 0}, Qt::ScrollUpdate);
    wheel({200, 50}, {0, 0}, Qt::ScrollEnd);
    EXPECT_EQ(rig.banner().shown(), 1);
    // Three manual moves: right and left by key, then the one swipe step.
    EXPECT_EQ(rig.banner().rotator().manualMoves, 3);
    // A vertical scroll over the banner is left to the list.
    const PromoInputRule::Event vertical =
        rig.input().wheelEvent(QWheelEvent({200, 50}, rig.view->mapToGlobal(QPoint(200, 50)), {0, -12}, {0, -24},
                                           Qt::NoButton, Qt::NoModifier, Qt::ScrollBegin, false));
    // A fresh swipe state with a vertical begin event gives the default decision, so the banner
    // takes no action and the scroll goes to the list.
    PromoSwipe fresh;
    EXPECT_EQ(PromoInputRule::decide(vertical, fresh), PromoInputRule::Decision{});
}

TEST(PromoPanel, PicturesOfTheBannerAndTheStrip) {
    for (const ColorTheme theme : {ColorTheme::ember, ColorTheme::paper}) {
        const std::string look = theme == ColorTheme::paper ? "paper" : "ember";
        PromoRig rig(panelMenu({liveSection()}), theme);
        struct Shot {
            std::string name;
            int steps;
            bool hovered;
        };
        // The steps add up on the same rig: slide 0 is the lamp with art and price, slide 1 is the
        // ledger without art, and slide 2 is the long-named waypost.
        for (const Shot& shot :
             {Shot{"art-price", 0, false}, Shot{"initials", 1, true}, Shot{"long-texts", 1, false}}) {
            for (int i = 0; i < shot.steps; ++i) rig.banner().step(1);
            rig.banner().setHovered(shot.hovered);
            // The controls fade in and out; the picture waits for the fade to end.
            const QDeadlineTimer deadline(5000);
            // The wait is capped at 5 s, and the picture is taken even if the fade has not ended
            // by then.
            while (PanelInput::find(rig.view->rootObject(), "promoControls")->opacity() != (shot.hovered ? 1 : 0) &&
                   !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            const QImage picture = rig.picture();
            EXPECT_EQ(picture.width(), 420);
            savePicture("panel-promo-banner-" + shot.name + "-" + look, picture);
        }
        // The last picture shows the collapsed strip on the same rig.
        rig.model.publishPromoCollapsed(true);
        savePicture("panel-promo-strip-" + look, rig.picture());
    }
}

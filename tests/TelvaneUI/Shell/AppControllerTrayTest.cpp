#include "ControllerFixture.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>

#include <cmath>
#include <limits>

#include "../../TelvaneCore/Player/FakeScheduler.h"
#include "TelvaneCore/Player/PipSpare.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/Alerts/ToastView.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Tray/StatusIcon.h"
#include "TelvaneUI/Tray/TrayPanel.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

constexpr const char* frameKey = "TelvaneTrayPinned.frame";
constexpr const char* modeKey = "TelvaneTrayPinned.mode";

QString frameText(const QRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The icon the tray shows, as pixels, to compare with what a phase should show.
QImage shownIcon(const QSystemTrayIcon& item) {
    return item.icon().pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage iconOf(StatusIcon::Kind kind, bool dark) {
    return StatusIcon::icon(kind, StatusIcon::tint(dark))
        .pixmap(QSize(22, 22))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Windows stay off screen: what the controller records, not what shows.
using ControllerTray = ControllerFixture;

// The panel really shows (on the offscreen platform), so its visibility is
// the window's own and the icon's toggles can be followed.
struct ControllerTrayShown : ControllerFixture {
    void startShowing() {
        make([](AppController::Environment& e) { e.showsWindows = true; });
        started();
        ASSERT_TRUE(controller->tray);
    }

    TrayPanel& panel() { return *controller->tray; }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // With no icon position from the tray, a docked panel opens at the screen's
    // top-right corner: 6 below the top, 8 in from the right.
    bool docked() {
        const QRect frame = panel().geometry();
        return frame.top() == available().top() + 6 && frame.right() == available().right() - 8 && frame.width() == 420;
    }
    // A mouse-down somewhere on the screen, as the application's windows report it.
    void pressAt(QPoint global, Qt::MouseButton button = Qt::LeftButton) {
        QWindow elsewhere;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(global), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&elsewhere, &press);
        QCoreApplication::processEvents();
    }
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The panel shown in a pin state, as the icon, a tear-off drag or the pin button leave it.
    void showIn(TrayPinState pin) {
        controller->hideTray();
        controller->setTrayPin(TrayPinState::tray);
        controller->presentTray();
        if (pin == TrayPinState::floating) controller->tearOffTray();
        if (pin == TrayPinState::pinned) controller->setTrayPin(TrayPinState::pinned);
        settle();
    }
};

// ---- Icon clicks ----

TEST_F(ControllerTrayShown, AnIconClickFollowsThePinState) {
    startShowing();
    const QPoint away(40, 60);
    struct Case {
        TrayPinState pin;
        bool shown;
        TrayPinState pinAfter;
        bool shownAfter;
        bool dockedAfter;  // else where it stood
        const char* what;
    };
    const Case cases[] = {
        {TrayPinState::tray, false, TrayPinState::tray, true, true, "a docked panel opens under the icon"},
        {TrayPinState::tray, true, TrayPinState::tray, false, true, "and closes on the next click"},
        {TrayPinState::floating, false, TrayPinState::tray, true, true, "a hidden torn-off panel docks"},
        {TrayPinState::floating, true, TrayPinState::tray, true, true, "a shown torn-off panel docks"},
        {TrayPinState::pinned, false, TrayPinState::pinned, true, false, "a pinned panel shows in place"},
        {TrayPinState::pinned, true, TrayPinState::pinned, false, false, "a shown pinned panel hides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->hideTray();
        controller->setTrayPin(TrayPinState::tray);
        if (c.shown) controller->presentTray();
        if (c.pin == TrayPinState::floating) controller->tearOffTray();  // dragged off
        if (c.pin == TrayPinState::pinned) controller->setTrayPin(TrayPinState::pinned);
        panel().move(away);
        settle();
        ASSERT_EQ(panel().isVisible(), c.shown);

        controller->togglePopover();
        settle();
        EXPECT_EQ(controller->model.trayPin(), c.pinAfter);
        EXPECT_EQ(panel().isVisible(), c.shownAfter);
        EXPECT_EQ(controller->model.trayVisible(), c.shownAfter);
        // Only an open panel that a click elsewhere may close watches the mouse.
        EXPECT_EQ(controller->trayChrome.clickMonitors, c.shownAfter && c.pinAfter != TrayPinState::pinned);
        if (!c.shownAfter) continue;
        if (c.dockedAfter) {
            EXPECT_TRUE(docked()) << panel().geometry().x() << "," << panel().geometry().y();
        } else {
            EXPECT_EQ(panel().pos(), away);
        }
    }
}

TEST_F(ControllerTrayShown, DockingATornOffPanelSavesItsFrameFirst) {
    startShowing();
    controller->presentTray();
    controller->tearOffTray();
    panel().move(100, 150);
    settle();
    const QRect torn = panel().geometry();
    ASSERT_EQ(torn.topLeft(), QPoint(100, 150));

    controller->togglePopover();
    settle();
    EXPECT_EQ(defaults->string(frameKey), frameText(torn).toStdString());
    EXPECT_EQ(defaults->string(modeKey), "tray");
    EXPECT_TRUE(docked());
    EXPECT_FALSE(panel().isMovable());
}

TEST_F(ControllerTray, TheFrameIsSavedOnPinningAndOnDockingFromFloating) {
    started();
    struct Case {
        TrayPinState from;
        TrayPinState to;
        bool saves;
    };
    const Case cases[] = {
        {TrayPinState::tray, TrayPinState::floating, false},  // torn off: not placed yet
        {TrayPinState::floating, TrayPinState::tray, true},   {TrayPinState::tray, TrayPinState::pinned, true},
        {TrayPinState::floating, TrayPinState::pinned, true}, {TrayPinState::pinned, TrayPinState::tray, false},
        {TrayPinState::tray, TrayPinState::tray, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(textOf(c.from)) + " -> " + std::string(textOf(c.to)));
        controller->setTrayPin(c.from);
        defaults->values.erase(frameKey);
        controller->tray->setGeometry(70, 80, 420, 333);
        controller->setTrayPin(c.to);
        EXPECT_EQ(defaults->string(frameKey).has_value(), c.saves);
        if (c.saves) {
            EXPECT_EQ(defaults->string(frameKey), "70 80 420 333");
        }
        EXPECT_EQ(defaults->string(modeKey), textOf(c.to));
        EXPECT_EQ(controller->model.trayPin(), c.to);
        EXPECT_EQ(controller->tray->isMovable(), c.to == TrayPinState::floating);
    }
}

TEST_F(ControllerTray, OnlyADockedPanelTearsOff) {
    started();
    const struct {
        TrayPinState from;
        TrayPinState after;
    } cases[] = {
        {TrayPinState::tray, TrayPinState::floating},
        {TrayPinState::floating, TrayPinState::floating},
        {TrayPinState::pinned, TrayPinState::pinned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(textOf(c.from));
        controller->setTrayPin(c.from);
        defaults->values.erase(modeKey);
        controller->tearOffTray();
        EXPECT_EQ(controller->model.trayPin(), c.after);
        EXPECT_EQ(controller->tray->isMovable(), c.after == TrayPinState::floating);
        // Nothing is stored when nothing changed.
        EXPECT_EQ(defaults->string(modeKey).has_value(), c.from == TrayPinState::tray);
    }
}

// ---- Clicks elsewhere ----

TEST_F(ControllerTrayShown, AClickElsewhereHidesAnOpenPanelUnlessItIsPinned) {
    startShowing();
    enum class Where { outside, inside };
    struct Case {
        TrayPinState pin;
        Where where;
        Qt::MouseButton button;
        bool hides;
        const char* what;
    };
    const Case cases[] = {
        {TrayPinState::tray, Where::outside, Qt::LeftButton, true, "docked, left click elsewhere"},
        {TrayPinState::tray, Where::outside, Qt::RightButton, true, "docked, right click elsewhere"},
        {TrayPinState::tray, Where::outside, Qt::MiddleButton, false, "docked, middle click elsewhere"},
        {TrayPinState::tray, Where::inside, Qt::LeftButton, false, "docked, click inside"},
        {TrayPinState::floating, Where::outside, Qt::LeftButton, true, "torn off, click elsewhere"},
        {TrayPinState::pinned, Where::outside, Qt::LeftButton, false, "pinned, click elsewhere"},
        {TrayPinState::pinned, Where::outside, Qt::RightButton, false, "pinned, right click elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showIn(c.pin);
        ASSERT_TRUE(panel().isVisible());

        const QRect frame = panel().frameGeometry();
        pressAt(c.where == Where::inside ? frame.center() : QPoint(frame.left() - 30, frame.bottom() + 30), c.button);
        settle();
        EXPECT_EQ(panel().isVisible(), !c.hides);
        EXPECT_EQ(controller->model.trayVisible(), !c.hides);
        EXPECT_EQ(controller->model.trayPin(), c.pin);
        if (c.hides) {
            EXPECT_FALSE(controller->trayChrome.clickMonitors);
        }
    }
}

// The drop-down holds the pointer, so it learns of every click elsewhere;
// another program taking the keyboard focus does not close it.
TEST_F(ControllerTrayShown, ADropDownLosingTheFocusStaysOpen) {
    startShowing();
    controller->presentTray();
    settle();
    const QRect frame = panel().frameGeometry();
    QCursor::setPos(QPoint(frame.left() - 50, frame.bottom() + 50));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&panel(), &deactivate);
    settle();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(controller->model.trayVisible());
}

TEST_F(ControllerTrayShown, AHiddenOrPinnedPanelIgnoresClicksElsewhere) {
    startShowing();
    controller->hideTray();
    const Point far{5, 5};
    controller->dismissTrayOnClick(far);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(controller->model.trayVisible());

    controller->setTrayPin(TrayPinState::pinned);
    controller->showTray();
    settle();
    ASSERT_TRUE(panel().isVisible());
    controller->dismissTrayOnClick(far);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(controller->model.trayVisible());
}

// ---- The kind of window, Escape ----

TEST_F(ControllerTrayShown, ADockedPanelIsADropDownThatEscapeCloses) {
    startShowing();
    using W = TrayHosting::PanelWindow;
    struct Case {
        TrayPinState pin;
        W kind;
        Qt::WindowType type;
        bool escapeCloses;
        const char* what;
    };
    const Case cases[] = {
        // A popup: placed where it is put, holding keyboard and pointer while it shows.
        {TrayPinState::tray, W::dropDown, Qt::Popup, true, "docked"},
        {TrayPinState::floating, W::dropDown, Qt::Popup, true, "torn off"},
        {TrayPinState::pinned, W::desktop, Qt::Tool, false, "pinned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showIn(c.pin);
        ASSERT_TRUE(panel().isVisible());
        EXPECT_EQ(panel().windowKind(), c.kind);
        EXPECT_EQ(panel().windowType(), c.type);
        EXPECT_TRUE(panel().windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(controller->model.trayVisible());

        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &escape);
        settle();
        EXPECT_EQ(panel().isVisible(), !c.escapeCloses);
        EXPECT_EQ(controller->model.trayVisible(), !c.escapeCloses);
        if (c.escapeCloses) {
            EXPECT_FALSE(controller->trayChrome.clickMonitors);
        }
    }
}

TEST_F(ControllerTrayShown, ADropDownClosedByTheWindowSystemIsHiddenAsAClickElsewhereHidesIt) {
    startShowing();
    controller->presentTray();
    settle();
    ASSERT_TRUE(controller->trayChrome.clickMonitors);
    // What Qt does to a popup on a click outside the program's windows.
    panel().close();
    settle();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(controller->model.trayVisible());
    EXPECT_FALSE(controller->trayChrome.clickMonitors);
}

// ---- No tray ----

TEST_F(ControllerTrayShown, WithoutATrayASecondStartOpensThePanelAsAnOrdinaryWindow) {
    make([](AppController::Environment& e) {
        e.showsWindows = true;
        e.trayHost = false;
    });
    started();
    ASSERT_TRUE(controller->tray);
    EXPECT_TRUE(log.contains(TrayHosting::noTrayLog));
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().windowKind(), TrayHosting::PanelWindow::window);

    // The single-instance hand-over of a second start.
    controller->applicationShouldHandleReopen();
    settle();
    ASSERT_TRUE(panel().isVisible());
    EXPECT_TRUE(controller->model.trayVisible());
    // Decorated, in the task bar, closable: none of the drop-down's or pinned panel's flags.
    EXPECT_EQ(panel().windowType(), Qt::Window);
    EXPECT_FALSE(panel().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Centred on the screen, not in a corner where a tray would be.
    EXPECT_EQ(panel().geometry().center().x(), available().center().x());
    // Clicks elsewhere and Escape leave it open; its close button closes it.
    EXPECT_FALSE(controller->trayChrome.clickMonitors);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel(), &escape);
    pressAt(QPoint(available().left() + 5, available().bottom() - 5));
    settle();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(panel().close());
    settle();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(controller->model.trayVisible());
    // A drag on its header does not tear it off: it stays a window.
    controller->tearOffTray();
    EXPECT_EQ(controller->model.trayPin(), TrayPinState::tray);
}

TEST_F(ControllerTrayShown, APanelFollowsTheTrayGoingAndComingBack) {
    startShowing();
    controller->presentTray();
    settle();
    ASSERT_TRUE(panel().isVisible());

    // The tray goes: the open drop-down closes, the next opening is a window.
    controller->trayHostChanged(false);
    settle();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(controller->model.trayVisible());
    EXPECT_EQ(panel().windowKind(), TrayHosting::PanelWindow::window);
    controller->applicationShouldHandleReopen();
    settle();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().windowType(), Qt::Window);

    // It comes back: the window closes and the icon opens the drop-down again.
    log.clear();
    controller->trayHostChanged(true);
    settle();
    EXPECT_TRUE(log.contains(TrayHosting::trayBackLog));
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(panel().windowKind(), TrayHosting::PanelWindow::dropDown);
    controller->togglePopover();
    settle();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().windowType(), Qt::Popup);
    EXPECT_TRUE(docked());
}

// ---- Height ----

TEST_F(ControllerTray, TheAskedHeightIsRoundedAndNeverBelowTheSmallest) {
    started();
    const struct {
        double asked;
        double stored;
    } cases[] = {
        {219.6, 220},
        {400.4, 400},
        {400.5, 401},
        {512.49, 512},
        {100, 220},
        {-40, 220},
        {std::numeric_limits<double>::quiet_NaN(), 220},
    };
    for (const auto& c : cases) {
        controller->setTrayHeight(c.asked);
        EXPECT_EQ(controller->trayChrome.fittedHeight, c.stored) << c.asked;
    }
    // A hidden panel keeps its size until it is placed.
    const int before = controller->tray->height();
    controller->setTrayHeight(before + 100);
    EXPECT_EQ(controller->tray->height(), before);
}

TEST_F(ControllerTrayShown, AnOpenPanelGrowsAndShrinksFromItsTopEdge) {
    startShowing();
    controller->setTrayHeight(400);
    controller->presentTray();
    settle();
    ASSERT_EQ(panel().height(), 400);
    const QRect before = panel().geometry();

    int resizes = 0;
    struct Counter : QObject {
        int& n;
        explicit Counter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) ++n;
            return false;
        }
    } counter(resizes);
    panel().installEventFilter(&counter);

    controller->setTrayHeight(400.3);  // under half a point: left alone
    settle();
    EXPECT_EQ(resizes, 0);
    EXPECT_EQ(panel().geometry(), before);

    for (const int height : {452, 300}) {
        controller->setTrayHeight(height);
        settle();
        EXPECT_EQ(panel().geometry(), QRect(before.topLeft(), QSize(420, height))) << height;
    }
    panel().removeEventFilter(&counter);
}

// ---- The pin state at launch ----

TEST_F(ControllerTrayShown, APinnedPanelComesBackShownWhereItWas) {
    defaults->setString(modeKey, "pinned");
    defaults->setString(frameKey, "120 140 420 300");
    startShowing();
    settle();
    EXPECT_EQ(controller->model.trayPin(), TrayPinState::pinned);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(controller->model.trayVisible());
    EXPECT_EQ(panel().pos(), QPoint(120, 140));
    EXPECT_FALSE(panel().isMovable());
    // Pinned panels stay put when clicked past.
    EXPECT_FALSE(controller->trayChrome.clickMonitors);
    // Its height is the content's, not the saved frame's.
    EXPECT_EQ(panel().height(), static_cast<int>(controller->trayChrome.fittedHeight));
}

TEST_F(ControllerTrayShown, AFloatingPanelComesBackHiddenAndDocksOnTheFirstClick) {
    defaults->setString(modeKey, "floating");
    defaults->setString(frameKey, "90 110 420 300");
    startShowing();
    settle();
    EXPECT_EQ(controller->model.trayPin(), TrayPinState::floating);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(controller->model.trayVisible());
    EXPECT_EQ(panel().pos(), QPoint(90, 110));
    EXPECT_TRUE(panel().isMovable());

    controller->togglePopover();
    settle();
    EXPECT_EQ(controller->model.trayPin(), TrayPinState::tray);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(docked());
}

TEST_F(ControllerTrayShown, WithoutASavedFrameARestoredPanelIsPlacedUnderTheIcon) {
    defaults->setString(modeKey, "pinned");
    startShowing();
    settle();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(docked());
}

TEST_F(ControllerTrayShown, NothingStoredLeavesTheDockedPanelHidden) {
    startShowing();
    settle();
    EXPECT_EQ(controller->model.trayPin(), TrayPinState::tray);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_FALSE(controller->model.trayVisible());
    EXPECT_FALSE(defaults->string(frameKey).has_value());
}

// ---- The status icon ----

TEST_F(ControllerTray, TheIconAndItsTextFollowTheModelAndTheNetwork) {
    started();
    QSystemTrayIcon& item = *controller->trayChrome.statusItem;
    struct Case {
        bool online;
        StreamPhase overall;
        StreamPhase shown;
        const char* tooltip;
    };
    const Case cases[] = {
        {true, StreamPhase::live, StreamPhase::live, "1 live now"},
        {true, StreamPhase::upcoming, StreamPhase::upcoming, "1 live now"},
        {true, StreamPhase::ended, StreamPhase::ended, "1 live now"},
        {true, StreamPhase::offline, StreamPhase::offline, "1 live now"},
        {false, StreamPhase::live, StreamPhase::offline, "Offline"},
        {false, StreamPhase::upcoming, StreamPhase::offline, "Offline"},
        {true, StreamPhase::live, StreamPhase::live, "1 live now"},  // back online
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(textOf(c.overall)) + (c.online ? " online" : " offline"));
        controller->model.setNetworkOnline(c.online);
        controller->applyMenu(MenuModel(c.overall, {}, "1 live now", {}, clock));
        EXPECT_EQ(controller->trayChrome.statusLed, c.shown);
        EXPECT_EQ(item.toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(shownIcon(item), iconOf(StatusIcon::kind(c.shown), controller->model.systemIsDark()));
    }
}

// The outlines follow the desktop between dark and light without a phase change.
TEST_F(ControllerTray, TheIconRedrawsWhenTheDesktopTurnsDarkOrLight) {
    started();
    QSystemTrayIcon& item = *controller->trayChrome.statusItem;
    controller->applyMenu(MenuModel(StreamPhase::upcoming, {}, "Soon", {}, clock));
    for (const bool dark : {false, true, false}) {
        controller->model.setSystemIsDark(dark);
        EXPECT_EQ(shownIcon(item), iconOf(StatusIcon::Kind::upcoming, dark)) << dark;
        EXPECT_EQ(controller->trayChrome.statusLed, StreamPhase::upcoming);
    }
    EXPECT_NE(iconOf(StatusIcon::Kind::upcoming, true), iconOf(StatusIcon::Kind::upcoming, false));
}

TEST_F(ControllerTray, AnEqualModelIsNotPublishedAgainButThePlayerStillGetsTheQueue) {
    started();
    int menus = 0;
    int rosters = 0;
    QObject::connect(&controller->model, &AppModel::menuChanged, [&] { ++menus; });
    QObject::connect(&controller->model, &AppModel::rosterChanged, [&] { ++rosters; });
    const MenuModel menu(StreamPhase::upcoming, {}, "Something soon", {}, clock);
    const std::vector<FollowedChannel> roster{channel("first"), channel("second")};
    const int queuesBefore = controller->player.showsQueueUpdates();

    controller->applyMenu(menu, roster);
    controller->applyMenu(menu, roster);
    controller->applyMenu(menu);  // no roster: the roster stays
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(rosters, 1);
    EXPECT_EQ(controller->model.roster().size(), 2u);
    EXPECT_EQ(controller->player.showsQueueUpdates(), queuesBefore + 3);
    EXPECT_EQ(controller->trayChrome.statusItem->toolTip(), QStringLiteral("Something soon"));

    // A model built later with nothing new counts as equal too.
    controller->applyMenu(MenuModel(StreamPhase::upcoming, {}, "Something soon", {}, clock + 60));
    EXPECT_EQ(menus, 1);
    controller->applyMenu(MenuModel(StreamPhase::live, {}, "Something live", {}, clock + 60));
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(controller->player.showsQueueUpdates(), queuesBefore + 5);
}

// ---- The panel's sections ----

// A fresh state folder: before the first tick every channel is unchecked and
// sits in the idle bucket; the first tick finds one live and one upcoming in
// the live group. Opened after the tick or before it, the panel then shows
// that group open and every other folded.
TEST_F(ControllerTrayShown, OnAFreshFolderTheFirstCheckedRowsSeedTheSections) {
    for (const bool openedBeforeTick : {false, true}) {
        SCOPED_TRACE(openedBeforeTick ? "opened before the first tick" : "opened after it");
        TearDown();
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        ticks = 0;
        writeRoster({channel("onair"), channel("soon"), channel("quiet")});
        catalog->script([this](ScriptedCatalog::Answers& a) {
            a.discover["onair"] = std::vector<LiveSnapshot>{live("onair", "onairVid01", clock - 600)};
            a.discover["soon"] = std::vector<LiveSnapshot>{upcoming("soon", "soonVid001", clock + 3600)};
        });
        holdDiscovery();
        make([](AppController::Environment& e) { e.showsWindows = true; });
        countTicks();
        controller->start();
        // The launch task's model, with every channel unchecked, is up while the tick waits.
        ASSERT_TRUE(spinUntil([&] { return gate.waiting() > 0; }));
        ASSERT_TRUE(controller->model.menu().unchecked);
        EXPECT_EQ(controller->model.menu().sections.back().rows.size(), 3u);
        if (openedBeforeTick) {
            controller->togglePopover();
            settle();
            ASSERT_TRUE(panel().isVisible());
        }
        gate.open();
        ASSERT_TRUE(spinUntil([&] { return ticks >= 1; }));
        if (!openedBeforeTick) {
            controller->togglePopover();
            settle();
            ASSERT_TRUE(panel().isVisible());
        }

        const std::set<std::string>& collapsed = controller->panelHost->popover()->collapsed();
        const std::string liveId(ChannelGroup::liveId);
        EXPECT_FALSE(collapsed.contains(liveId));
        for (const MenuSection& section : controller->model.menu().sections) {
            if (section.id() == liveId) continue;
            EXPECT_TRUE(collapsed.contains(section.id())) << section.id();
        }
    }
}

// The spare player view holds a renderer only once the user shows intent:
// nothing from start-up on, one some seconds after the icon's click opens the
// panel (built once the panel hides, a pinned one too: its build would freeze
// the panel) or after the
// pointer comes onto a toast that offers to play (the toast alone builds
// none), and it goes again when nobody took it for a few minutes.
TEST_F(ControllerTrayShown, TheSparePlayerViewWaitsForThePanelOrAToast) {
    std::vector<QPointer<FakeWebView>> made;
    std::vector<test::FakeScheduler*> clocks;
    make([&](AppController::Environment& e) {
        e.showsWindows = true;
        e.playerWebViews = [&made] {
            auto view = std::make_unique<FakeWebView>();
            made.emplace_back(view.get());
            return PlayerWebView{std::move(view), nullptr};
        };
    });
    // The spare's timers on a clock the test moves.
    controller->player.shared().makeScheduler = [&clocks] {
        auto clock = std::make_unique<test::FakeScheduler>();
        clocks.push_back(clock.get());
        return clock;
    };
    started();
    ASSERT_TRUE(controller->trayChrome.statusItem);
    ASSERT_EQ(clocks.size(), 1u);
    test::FakeScheduler& spareClock = *clocks.front();
    const PipSpareWeb& spare = controller->player.spare();

    spareClock.advance(600);
    EXPECT_TRUE(made.empty()) << "no view held while the user does nothing";

    emit controller->trayChrome.statusItem->activated(QSystemTrayIcon::Trigger);
    settle();
    ASSERT_TRUE(panel().isVisible());
    spareClock.advance(PipSpare::replaceDelaySeconds);
    EXPECT_TRUE(made.empty()) << "no build while the panel shows";
    controller->hideTray();
    spareClock.advance(PipSpare::afterHoldDelaySeconds);
    ASSERT_EQ(made.size(), 1u) << "the panel's opening builds the spare once it hides";
    EXPECT_EQ(spare.spareView(), made[0].data());

    spareClock.advance(PipSpare::idleDropSeconds);
    EXPECT_EQ(spare.spareView(), nullptr);
    EXPECT_TRUE(made[0].isNull()) << "a spare nobody took is let go";

    // A toast that offers to play: a live stream's.
    const FollowedChannel channel("toasted");
    LiveSnapshot snapshot;
    snapshot.videoId = "toastVideo1";
    snapshot.title = "Live now";
    const ChannelStatus live(channel, snapshot, StreamPhase::live, 60, std::nullopt);
    controller->toast.show(live, GroupMode::liveStreams);
    spareClock.advance(600);
    EXPECT_EQ(made.size(), 1u) << "a toast nobody goes near builds no spare";
    ToastView* toast = controller->toast.panel(ToastController::keyOf(live, std::nullopt));
    ASSERT_NE(toast, nullptr);
    const QPointF onCard(40, 60);
    QEnterEvent enter(onCard, onCard, toast->mapToGlobal(onCard));
    QApplication::sendEvent(toast, &enter);
    spareClock.advance(PipSpare::replaceDelaySeconds);
    ASSERT_EQ(made.size(), 2u) << "the pointer on the toast's offer to play builds the spare";
    EXPECT_EQ(spare.spareView(), made[1].data());
    controller->toast.clearAll();

    // A pinned panel stays on the desktop, and its content would freeze as
    // well: the spare waits until it goes.
    spareClock.advance(PipSpare::idleDropSeconds);
    ASSERT_EQ(spare.spareView(), nullptr);
    controller->setTrayPin(TrayPinState::pinned);
    controller->showTray();
    settle();
    ASSERT_TRUE(panel().isVisible());
    spareClock.advance(600);
    EXPECT_EQ(made.size(), 2u) << "no build while a pinned panel shows";
    controller->hideTray();
    spareClock.advance(PipSpare::afterHoldDelaySeconds);
    ASSERT_EQ(made.size(), 3u) << "the pinned panel's showing builds the spare once it goes";
    EXPECT_EQ(spare.spareView(), made[2].data());
}

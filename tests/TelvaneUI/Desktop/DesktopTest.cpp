// The real program on a real X11 desktop: Xvfb, with or without a window
// manager, a tray at the top or the bottom of the screen or none, and a
// notification daemon, against a stand-in site on the loopback. The test
// clicks and types as a user would and reads back what the X server, the
// site and the notification daemon saw.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneOnDesktop.h"
#include "TelvaneUI/Web/WebEngineSetup.h"

namespace telvane::test {
namespace {

using Tray = DesktopSession::Tray;
using Window = DesktopSession::Window;

// Where the footer's "Add channel" stands, from the panel's bottom-left corner.
const QPoint addChannelFromBottomLeft(56, -26);
// Somewhere on the bare desktop, away from the panel, the trays and the other window.
const QPoint desktopSpot(300, 600);
// Another program's window on the desktop.
const QString otherWindow = QStringLiteral("other-program");

bool isPanel(const Window& w) { return w.frame.width() == static_cast<int>(TrayHosting::panelWidth); }
bool isIcon(const Window& w) { return w.frame.width() <= 32 && w.frame.height() <= 32 && w.frame.width() > 1; }

std::optional<Window> panelOn(const DesktopSession& desktop) { return desktop.viewable("Telvane", isPanel); }

// The status icon, once the tray shows it inside its strip of the screen.
std::optional<Window> iconIn(const DesktopSession& desktop, Tray tray) {
    return desktop.viewable("Telvane", [tray](const Window& w) {
        if (!isIcon(w)) return false;
        if (tray == Tray::trayerTop) return w.frame.bottom() < DesktopSession::topTrayHeight;
        return w.frame.top() >= DesktopSession::height - DesktopSession::bottomTrayHeight;
    });
}

QPoint addChannelButton(const Window& panel) {
    return QPoint(panel.frame.left(), panel.frame.top() + panel.frame.height()) + addChannelFromBottomLeft;
}

// Clicks the icon and waits for the panel to show, drawn (its content loads
// at its first show and fits its height); its frame then.
std::optional<Window> openPanel(DesktopSession& desktop, const Window& icon, const fs::path& picture) {
    const std::optional<Window> panel = panelFromIcon(desktop, icon);
    if (!panel) return std::nullopt;
    if (!desktop.screenshotWhenDrawn(picture, panel->frame)) return std::nullopt;
    return panelOn(desktop);
}

// The first poll's result is on the panel once its alert went out.
constexpr const char* firstAlert = "alert wentLive: standinlive";

// dunst's notifications, closed into its history, as JSON records.
std::vector<nlohmann::json> notificationHistory(DesktopSession& desktop) {
    QByteArray out;
    desktop.run("dunstctl", {"close-all"});
    if (!desktop.run("dunstctl", {"history"}, &out)) return {};
    std::vector<nlohmann::json> records;
    const auto parsed = nlohmann::json::parse(out.toStdString(), nullptr, false);
    if (parsed.is_discarded()) return records;
    for (const auto& group : parsed.value("data", nlohmann::json::array())) {
        for (const auto& record : group) records.push_back(record);
    }
    return records;
}
std::string field(const nlohmann::json& record, const char* name) {
    return record.contains(name) ? record[name].value("data", nlohmann::json()).dump() : std::string();
}

int displayedNotifications(DesktopSession& desktop) {
    QByteArray out;
    if (!desktop.run("dunstctl", {"count", "displayed"}, &out)) return -1;
    return out.trimmed().toInt();
}

}  // namespace

// A top tray (trayer) and no window manager: nothing gives the panel the
// keyboard or tells it of clicks elsewhere but the panel itself, and no
// strut keeps it off the tray.
TEST(Desktop, TopTrayWithoutAWindowManager) {
    DesktopSession desktop({.windowManager = false, .tray = Tray::trayerTop, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    ASSERT_TRUE(desktop.openOtherWindow(otherWindow));
    StandInSite site;
    TelvaneRun app(desktop, site.origin());

    // The icon appears in the tray; once the first poll is on the panel, a
    // click on the icon opens it 6 below the icon, keeping 8 from the right edge.
    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconIn(desktop, Tray::trayerTop); })).has_value())
        << windowsOf(desktop) << app.log();
    ASSERT_TRUE(eventually([&] { return app.logged(firstAlert); })) << site.asked() << app.log();
    std::optional<Window> panel = openPanel(desktop, *icon, pictures() / "desktop-top-tray.png");
    ASSERT_TRUE(panel) << windowsOf(desktop) << app.log();
    EXPECT_EQ(panel->frame.top(), icon->frame.top() + icon->frame.height() + 6);
    EXPECT_EQ(panel->frame.left() + panel->frame.width(), DesktopSession::width - 8);

    // Typing reaches the add field, the pointer away from the panel and
    // another program's window holding the focus: the search goes to the site.
    ASSERT_TRUE(desktop.click(addChannelButton(*panel)));
    ASSERT_TRUE(desktop.movePointer(desktopSpot));
    ASSERT_TRUE(desktop.focusOtherWindow(otherWindow));
    // The panel stays open when the program loses the focus.
    ASSERT_TRUE(desktop.screenshotWhenDrawn(desktop.folder() / "shot.png", panel->frame)) << app.log();
    ASSERT_TRUE(desktop.type("lofi"));
    EXPECT_TRUE(eventually([&] { return site.searched("lofi"); })) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-top-tray-typed.png", panel->frame));

    // Escape closes it; opened again, the field still takes what is typed.
    ASSERT_TRUE(desktop.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !panelOn(desktop); }));
    ASSERT_TRUE(openPanel(desktop, *icon, desktop.folder() / "shot.png"));
    ASSERT_TRUE(desktop.movePointer(desktopSpot));
    ASSERT_TRUE(desktop.type("x"));
    EXPECT_TRUE(eventually([&] { return site.searched("lofix"); })) << site.asked() << app.log();

    // A click outside closes it; so does the icon's own click.
    ASSERT_TRUE(desktop.click(desktopSpot));
    EXPECT_TRUE(eventually([&] { return !panelOn(desktop); }));
    ASSERT_TRUE(openPanel(desktop, *icon, desktop.folder() / "shot.png"));
    ASSERT_TRUE(desktop.click(icon->frame.center()));
    EXPECT_TRUE(eventually([&] { return !panelOn(desktop); }));

    // The channel went live: dunst shows it with its Watch action, which opens the stream.
    ASSERT_TRUE(eventually([&] { return displayedNotifications(desktop) >= 1; })) << site.asked() << app.log();
    ASSERT_TRUE(desktop.run("dunstctl", {"context"}));
    EXPECT_TRUE(eventually([&] { return app.opened().find(liveVideo) != std::string::npos; }))
        << "menu:\n"
        << readFile(desktop.folder() / "menu.txt") << app.log();
    EXPECT_NE(readFile(desktop.folder() / "menu.txt").find("Watch"), std::string::npos);
    const auto history = notificationHistory(desktop);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(field(history[0], "appname"), "\"Telvane\"");
    EXPECT_EQ(field(history[0], "summary"), "\"Stand-in Live is live\"");

    EXPECT_TRUE(app.quits()) << app.log();
}

// A bottom tray (tint2) under a window manager that keeps its strut clear.
TEST(Desktop, BottomTrayUnderAWindowManager) {
    DesktopSession desktop({.windowManager = true, .tray = Tray::tint2Bottom, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    ASSERT_TRUE(desktop.openOtherWindow(otherWindow));
    StandInSite site;
    TelvaneRun app(desktop, site.origin());

    // The panel opens above the tray's strut, 6 above it, and grows upwards.
    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconIn(desktop, Tray::tint2Bottom); })).has_value())
        << windowsOf(desktop) << app.log();
    ASSERT_TRUE(eventually([&] { return app.logged(firstAlert); })) << site.asked() << app.log();
    std::optional<Window> panel = openPanel(desktop, *icon, pictures() / "desktop-bottom-tray.png");
    ASSERT_TRUE(panel) << windowsOf(desktop) << app.log();
    const int bottom = panel->frame.top() + panel->frame.height();
    EXPECT_EQ(bottom, DesktopSession::height - DesktopSession::bottomTrayHeight - 6);
    EXPECT_EQ(panel->frame.left() + panel->frame.width(), DesktopSession::width - 8);

    // The add bar opens; another program's window takes the focus; typing still reaches the field.
    ASSERT_TRUE(desktop.click(addChannelButton(*panel)));
    std::optional<Window> grown;
    EXPECT_TRUE(eventually([&] {
        grown = panelOn(desktop);
        return grown && grown->frame.height() > panel->frame.height();
    }));
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->frame.top() + grown->frame.height(), bottom);
    ASSERT_TRUE(desktop.movePointer(desktopSpot));
    ASSERT_TRUE(desktop.focusOtherWindow(otherWindow));
    ASSERT_TRUE(desktop.screenshotWhenDrawn(desktop.folder() / "shot.png", grown->frame)) << app.log();
    ASSERT_TRUE(desktop.type("lofi"));
    EXPECT_TRUE(eventually([&] { return site.searched("lofi"); })) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-bottom-tray-typed.png", grown->frame));

    // A click outside closes it; so does Escape.
    ASSERT_TRUE(desktop.click(desktopSpot));
    EXPECT_TRUE(eventually([&] { return !panelOn(desktop); }));
    ASSERT_TRUE(openPanel(desktop, *icon, desktop.folder() / "shot.png"));
    ASSERT_TRUE(desktop.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !panelOn(desktop); }));

    EXPECT_TRUE(app.quits()) << app.log();
}

// No tray: a notification says once how to reach the program, a second
// start opens the panel as an ordinary window, and a tray coming and going
// is followed.
TEST(Desktop, WithoutATrayASecondStartOpensThePanel) {
    DesktopSession desktop({.windowManager = true, .tray = Tray::none, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    TelvaneRun app(desktop, site.origin());
    ASSERT_TRUE(eventually([&] { return app.logged(std::string(TrayHosting::noTrayLog)); })) << app.log();
    // The notice how to reach the program, and the channel's alert.
    ASSERT_TRUE(eventually([&] { return app.logged(firstAlert); })) << site.asked() << app.log();
    ASSERT_TRUE(eventually([&] { return displayedNotifications(desktop) >= 2; })) << app.log();

    TelvaneRun second(desktop, site.origin(), &app);
    ASSERT_TRUE(second.process().waitForFinished(30000)) << second.log();
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(second.logged("another copy is running")) << second.log();

    // A window the window manager frames and lists (so a task bar shows it).
    std::optional<Window> panel;
    ASSERT_TRUE(eventually([&] { return (panel = panelOn(desktop)).has_value(); })) << windowsOf(desktop) << app.log();
    // The window manager lists and frames it once it has taken it in, which
    // may come after the window shows.
    EXPECT_TRUE(eventually([&] {
        const auto clients = desktop.clientList();
        return std::find(clients.begin(), clients.end(), panel->id) != clients.end();
    })) << windowsOf(desktop);
    std::vector<std::uint32_t> extents;
    EXPECT_TRUE(eventually([&] { return (extents = desktop.frameExtents(panel->id)).size() == 4; }));
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], 0u);  // a title bar
    for (const auto& state : desktop.states(panel->id)) EXPECT_NE(state, "_NET_WM_STATE_SKIP_TASKBAR");
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-no-tray-window.png", panel->frame));
    // Its close button's shortcut closes it; the program goes on.
    ASSERT_TRUE(desktop.key("alt+F4"));
    EXPECT_TRUE(eventually([&] { return !panelOn(desktop); }));
    EXPECT_EQ(app.process().state(), QProcess::Running);

    // A tray comes: the icon shows in it. It goes again: the log says so, and
    // the user was told only once.
    ASSERT_TRUE(desktop.startTray(Tray::trayerTop));
    EXPECT_TRUE(eventually([&] { return app.logged(std::string(TrayHosting::trayBackLog)); })) << app.log();
    EXPECT_TRUE(eventually([&] { return iconIn(desktop, Tray::trayerTop).has_value(); }))
        << windowsOf(desktop) << app.log();
    ASSERT_TRUE(desktop.stopTray());
    EXPECT_TRUE(eventually([&] { return app.times(std::string(TrayHosting::noTrayLog)) == 2; })) << app.log();
    std::size_t told = 0;
    for (const auto& record : notificationHistory(desktop)) {
        if (field(record, "summary") == "\"" + std::string(TrayHosting::noTrayTitle) + "\"") ++told;
    }
    EXPECT_EQ(told, 1u);

    EXPECT_TRUE(app.quits()) << app.log();
}

// A player window of the program, back from the last run's record: with the
// keyboard it fills the screen on Shift+Return and comes back on the next.
// Dragged by its bar, it is remembered where it was left while the program
// still runs: a crash after the move does not lose the place.
TEST(Desktop, APlayerWindowFillsTheScreenComesBackAndIsRememberedWhereItIsDragged) {
    DesktopSession desktop({.windowManager = true, .tray = Tray::tint2Bottom, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    site.serveWatchPage();
    TelvaneRun app(desktop, site.origin(), nullptr, recordOpenPlayer);
    std::optional<Window> player;
    ASSERT_TRUE(eventually([&] { return (player = playerOn(desktop)).has_value(); }, 60000))
        << windowsOf(desktop) << site.asked() << app.log();
    ASSERT_TRUE(eventually([&] { return app.logged(std::string("open: REVEAL ") + liveVideo); }, 60000)) << app.log();
    // With no GPU the program maps no Mesa: its software rasteriser would cost
    // memory for nothing, and Mesa's memory, freed by no one when the library is
    // unloaded at exit, would fail this run's leak check on some machines.
    if (!WebEngineSetup::gpuAnswers()) {
        const std::string maps = readFile("/proc/" + std::to_string(app.process().processId()) + "/maps");
        for (const char* mesa : {"swrast_dri", "libGLX_mesa", "libLLVM"}) {
            EXPECT_EQ(maps.find(mesa), std::string::npos) << mesa << " is mapped";
        }
    }
    const QRect windowed = player->frame;
    const QRect screen(0, 0, DesktopSession::width, DesktopSession::height);
    const auto playerAt = [&](const QRect& frame) {
        return eventually([&] {
            const auto now = playerOn(desktop);
            return now && now->frame == frame;
        });
    };

    // A click gives it the keyboard; Shift+Return fills the screen.
    ASSERT_TRUE(desktop.click(windowed.center()));
    ASSERT_TRUE(desktop.key("shift+Return"));
    EXPECT_TRUE(playerAt(screen)) << windowsOf(desktop) << app.log();
    EXPECT_TRUE(app.logged("full screen: enter (key) " + std::string(liveVideo))) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-player-full-screen.png", screen));

    // Again: back where it was.
    ASSERT_TRUE(desktop.key("shift+Return"));
    EXPECT_TRUE(playerAt(windowed)) << windowsOf(desktop) << app.log();
    EXPECT_TRUE(app.logged("full screen: exit (key) " + std::string(liveVideo))) << app.log();

    // Press on the bar (beside the grip, left of the title), drag, let go.
    const QPoint grip(windowed.left() + 40, windowed.top() + 14);
    const QPoint by(-160, 120);
    ASSERT_TRUE(desktop.movePointer(grip));
    ASSERT_TRUE(desktop.run("xdotool", {"mousedown", "1"}));
    for (int step = 1; step <= 4; ++step) ASSERT_TRUE(desktop.movePointer(grip + by * step / 4));
    ASSERT_TRUE(desktop.run("xdotool", {"mouseup", "1"}));
    const QRect dragged = windowed.translated(by);
    ASSERT_TRUE(playerAt(dragged)) << windowsOf(desktop) << app.log();
    // The one channel's remembered place, as "pip.json" has it now.
    const StateDirectory state{app.home() / "data" / "Telvane"};
    const auto rememberedX = [&]() -> std::optional<double> {
        const auto memory = PipMemoryStore(state).loadIfReadable();
        if (!memory) return std::nullopt;
        for (const auto& [key, prefs] : *memory) {
            if (prefs.frame) return prefs.frame->x;
        }
        return std::nullopt;
    };
    EXPECT_TRUE(eventually([&] { return rememberedX() == static_cast<double>(dragged.x()); }))
        << "remembered x " << rememberedX().value_or(-1) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-player-dragged.png", dragged));

    EXPECT_TRUE(app.quits()) << app.log();
}

// The channel goes live with toasts on, in the corner where players open
// too: a click on the toast's thumbnail opens the stream in a player window,
// which opens clear of the toast still on screen.
TEST(Desktop, APlayerOpenedFromAToastOpensClearOfIt) {
    DesktopSession desktop({.windowManager = true, .tray = Tray::tint2Bottom, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    site.serveWatchPage();
    TelvaneRun app(desktop, site.origin(), nullptr, [](const fs::path& state) {
        writeFile(state / "settings.json",
                  R"({"toastsEnabled": true, "toastCorner": "bottomRight", "showsPromoBanner": false})");
    });
    ASSERT_TRUE(eventually([&] { return toastOn(desktop).has_value(); }, 60000))
        << windowsOf(desktop) << site.asked() << app.log();
    const std::optional<Window> toast = restingToast(desktop);
    ASSERT_TRUE(toast) << windowsOf(desktop);
    const QRect screen(0, 0, DesktopSession::width, DesktopSession::height - DesktopSession::bottomTrayHeight);
    EXPECT_TRUE(screen.contains(toast->frame)) << frameText(toast->frame);
    EXPECT_GT(toast->frame.center().x(), DesktopSession::width / 2) << "in the bottom right corner";
    EXPECT_GT(toast->frame.center().y(), DesktopSession::height / 2) << "in the bottom right corner";

    // The thumbnail plays: 18 in from the card's edge, 128 by 96, centred in its height.
    ASSERT_TRUE(desktop.click(toast->frame.topLeft() + QPoint(18 + 64, 84)));
    std::optional<Window> player;
    ASSERT_TRUE(eventually([&] { return (player = playerOn(desktop)).has_value(); }, 60000))
        << windowsOf(desktop) << app.log();
    ASSERT_TRUE(eventually([&] { return app.logged(std::string("open: REVEAL ") + liveVideo); }, 60000)) << app.log();
    player = playerOn(desktop);
    ASSERT_TRUE(player);
    const auto shownToast = toastOn(desktop);
    ASSERT_TRUE(shownToast) << "the play control leaves the toast on screen\n" << windowsOf(desktop);
    EXPECT_TRUE(screen.contains(player->frame)) << frameText(player->frame);
    EXPECT_FALSE(player->frame.intersects(shownToast->frame))
        << "player " << frameText(player->frame) << ", toast " << frameText(shownToast->frame);
    // Nor do the bars that hang beside the player.
    for (const Window& w : desktop.windows("Telvane")) {
        if (!w.viewable || w.id == shownToast->id) continue;
        EXPECT_FALSE(w.frame.intersects(shownToast->frame)) << frameText(w.frame) << " covers the toast";
    }
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-player-beside-toast.png", player->frame));

    EXPECT_TRUE(app.quits()) << app.log();
}

// A web engine that cannot start once took the whole program down when the
// spare view first started it. The program says why once and goes on in the
// tray past the panel's opening, which asks for the spare, and a player
// window asked for shows the card that says what to do.
struct EngineThatCannotStart {
    const char* name;
    DesktopAppRun::Variables variables;
    std::string verdict;
    std::string card;
};

void expectTheTrayToOutlive(const EngineThatCannotStart& c) {
    DesktopSession desktop({.windowManager = true, .tray = Tray::tint2Bottom, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    site.serveWatchPage();
    TelvaneRun app(desktop, site.origin(), nullptr, recordOpenPlayer, c.variables);
    ASSERT_TRUE(eventually([&] { return app.logged(c.verdict); }, 120000)) << c.name << app.log();
    std::optional<Window> player;
    ASSERT_TRUE(eventually([&] { return (player = playerOn(desktop)).has_value(); }, 60000))
        << c.name << windowsOf(desktop) << site.asked() << app.log();
    EXPECT_TRUE(eventually([&] { return app.logged(std::string("card: ") + liveVideo + " cannot play: " + c.card); }))
        << c.name << app.log();
    EXPECT_TRUE(
        desktop.screenshotWhenDrawn(pictures() / ("desktop-player-" + std::string(c.name) + ".png"), player->frame));
    // The panel's opening asks for the spare view, as the engine took the whole program down doing;
    // it is built once the panel hides.
    const std::optional<Window> icon = settledIcon([&] { return iconIn(desktop, Tray::tint2Bottom); });
    ASSERT_TRUE(icon.has_value()) << c.name << windowsOf(desktop);
    ASSERT_TRUE(openPanel(desktop, *icon, desktop.folder() / "shot.png")) << c.name << windowsOf(desktop);
    ASSERT_TRUE(desktop.key("Escape"));
    ASSERT_TRUE(eventually([&] { return !panelOn(desktop); })) << c.name << windowsOf(desktop);
    ASSERT_TRUE(eventually([&] { return app.logged("open: no spare web view: "); }, 60000)) << c.name << app.log();
    EXPECT_EQ(app.process().state(), QProcess::Running) << c.name;
    EXPECT_TRUE(iconIn(desktop, Tray::tint2Bottom).has_value()) << c.name << windowsOf(desktop);
    EXPECT_EQ(app.times("web engine: cannot start"), 1u) << c.name;
    EXPECT_TRUE(app.quits()) << c.name << app.log();
}

// Run as root with the engine's sandbox on, the engine refuses at once.
TEST(Desktop, AWebEngineRefusedToRootTakesNothingDown) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the web engine refuses its sandbox to root only, and this run is not root (an engine "
                        "that cannot start is AWebEngineThatCannotStartTakesNothingDown, for every user)";
    expectTheTrayToOutlive(
        {"engine-as-root",
         {{"QTWEBENGINE_DISABLE_SANDBOX", QString()}},
         "web engine: cannot start: the program runs as root",
         "Videos cannot play as root \u2014 Run Telvane as your own user, or set QTWEBENGINE_DISABLE_SANDBOX=1 to "
         "play without the web engine's sandbox."});
}

// For any user: the engine's helper program is missing (the engine aborts),
// or there but cannot be run (a broken install: no execute permission).
TEST(Desktop, AWebEngineThatCannotStartTakesNothingDown) {
    const TempDir helpers;
    const fs::path unrunnable = helpers / "QtWebEngineProcess";
    writeFile(unrunnable, "not a program\n");
    fs::permissions(unrunnable, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<EngineThatCannotStart> cases{
        {"engine-failed",
         {{"QTWEBENGINEPROCESS_PATH", QStringLiteral("/nonexistent/QtWebEngineProcess")}},
         "web engine: cannot start: the engine did not start",
         "The player cannot start"},
        {"engine-unrunnable",
         {{"QTWEBENGINEPROCESS_PATH", QString::fromStdString(unrunnable.string())}},
         "web engine: cannot start: the engine did not start",
         "The player cannot start"},
    };
    for (const EngineThatCannotStart& c : cases) {
        expectTheTrayToOutlive(c);
        if (IsSkipped()) return;
    }
}

}  // namespace telvane::test

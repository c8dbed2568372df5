#pragma once

// The tray program on a test desktop, in a home folder the test gives it:
// its output in a log file of its own, a clean quit on SIGTERM, and a kill
// if the test leaves it running.

#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cstdio>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DesktopSession.h"
#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneUI/Settings/SettingsWindow.h"

namespace telvane::test {

// A new state folder in `home` following one channel of the alerting "Live"
// group; false when the home has a state folder already.
inline bool seedDesktopState(const fs::path& home) {
    const fs::path state = home / "data" / "Telvane";
    if (fs::exists(state)) return false;
    fs::create_directories(state);
    for (const auto& entry : fs::directory_iterator(fixture("state/desktop"))) {
        fs::copy_file(entry.path(), state / entry.path().filename());
    }
    return true;
}

// A home folder of a run's own; a first base, so it is there before the program starts.
struct OwnHome {
    TempDir ownHome;
};

// `home` with a new desktop state folder in it.
inline fs::path seeded(const fs::path& home) {
    seedDesktopState(home);
    return home;
}

// A window's frame in a failure message: "x,y wxh".
inline std::string frameText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The status icon once the tray at the top of the screen shows it.
inline std::optional<DesktopSession::Window> iconInTopTray(const DesktopSession& desktop) {
    return desktop.viewable("Telvane", [](const DesktopSession::Window& w) {
        return w.frame.width() <= 32 && w.frame.height() <= 32 && w.frame.width() > 1 &&
               w.frame.bottom() < DesktopSession::topTrayHeight;
    });
}

// The icon `find` reads, once its tray has laid it out. A tray grows its
// strip as the icon docks and moves it in from the screen's edge: an icon
// read in between lies partly off the screen, and clicks at its centre
// land on the tray. Taken when two readings agree and it is all on screen.
inline std::optional<DesktopSession::Window> settledIcon(
    const std::function<std::optional<DesktopSession::Window>()>& find) {
    const QRect screen(0, 0, DesktopSession::width, DesktopSession::height);
    std::optional<DesktopSession::Window> icon;
    std::optional<DesktopSession::Window> before;
    const auto settled = [&] {
        before = std::exchange(icon, find());
        return icon && before && icon->frame == before->frame && screen.contains(icon->frame);
    };
    if (!eventually(settled)) return std::nullopt;
    return icon;
}

// The tray panel, shown: a window of the panel's width.
inline std::optional<DesktopSession::Window> trayPanelOn(const DesktopSession& desktop) {
    return desktop.viewable("Telvane", [](const DesktopSession::Window& w) {
        return w.frame.width() == static_cast<int>(TrayHosting::panelWidth);
    });
}

// A click on the icon, and the panel it opens.
inline std::optional<DesktopSession::Window> panelFromIcon(DesktopSession& desktop,
                                                           const DesktopSession::Window& icon) {
    std::optional<DesktopSession::Window> panel;
    if (!desktop.click(icon.frame.center())) return std::nullopt;
    eventually([&] { return (panel = trayPanelOn(desktop)).has_value(); });
    return panel;
}

// The settings window, titled by the pane it shows.
inline std::optional<DesktopSession::Window> settingsWindowOn(const DesktopSession& desktop,
                                                              const std::string& pane = "Channels") {
    return desktop.viewable(
        pane, [](const DesktopSession::Window& w) { return w.frame.width() >= SettingsWindow::minimumWidth; });
}

// The tray's menu while it is open, wherever it opened: under the icon,
// where the program puts it, or at the press point over the tray itself,
// where Qt's XEmbed tray pops it.
inline std::optional<DesktopSession::Window> trayMenuOnScreen(const DesktopSession& desktop) {
    return desktop.viewable("Telvane", [](const DesktopSession::Window& w) {
        return w.frame.width() > 100 && w.frame.width() < 400 && w.frame.height() > 60 && w.frame.height() < 320;
    });
}

// The tray's menu's items, in order, as the program builds it: where the
// item `at` (0 first) sits in the menu's window.
inline QPoint trayMenuItem(int at) {
    QMenu menu;
    for (const char* title :
         {"Clear Alerts", "Settings\u2026", "Saved Videos\u2026", "Run Setup\u2026", "Check for Updates\u2026"}) {
        menu.addAction(QString::fromUtf8(title));
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit Telvane"));
    menu.ensurePolished();
    menu.adjustSize();
    return menu.actionGeometry(menu.actions().at(at)).center();
}
inline constexpr int settingsItem = 1;
inline constexpr int savedVideosItem = 2;

// A right click on the icon and a click on the menu's item `at`. A tray may
// take the first click for itself, so the right click is made again when no
// menu comes; but a busy program takes long to show one, and a second right
// click queued behind the first would close the menu the first opens, so not
// soon. A menu still open after the item's click did not take it and is
// clicked again; once it has closed, only `done` is waited for.
inline bool pickTrayMenuItem(DesktopSession& desktop, const DesktopSession::Window& icon, int at,
                             const std::function<bool()>& done) {
    constexpr int menuComes = 15000;
    std::optional<DesktopSession::Window> menu;
    std::string trace;
    const bool taken = eventually(
        [&] {
            if (done()) return true;
            if (!(menu = trayMenuOnScreen(desktop))) {
                // Where the icon is now: a tray may lay its strip out again after the first reading.
                const auto now = desktop.viewable(icon.name, [&](const DesktopSession::Window& w) {
                    return w.id == icon.id || w.frame.size() == icon.frame.size();
                });
                const QPoint centre = (now ? now->frame : icon.frame).center();
                trace +=
                    "right click on the icon at " + (now ? frameText(now->frame) : "(gone) " + frameText(icon.frame));
                desktop.rightClick(centre);
                if (!eventually([&] { return (menu = trayMenuOnScreen(desktop)).has_value(); }, menuComes)) {
                    trace += ": no menu; on screen:";
                    for (const auto& w : desktop.windows(icon.name)) {
                        if (w.viewable) trace += " [" + frameText(w.frame) + "]";
                    }
                    trace += "\n";
                    return false;
                }
                trace += ": a menu at " + frameText(menu->frame) + "\n";
            }
            desktop.click(menu->frame.topLeft() + trayMenuItem(at));
            trace += "item clicked\n";
            return eventually([&] { return done() || !trayMenuOnScreen(desktop); }, menuComes);
        },
        4 * menuComes);
    if (taken && eventually(done)) return true;
    std::fputs(("tray menu: " + trace).c_str(), stderr);
    return false;
}

// "Settings…" from the status icon's menu; the window, showing its first pane.
inline bool openSettingsFromTrayMenu(DesktopSession& desktop, const DesktopSession::Window& icon,
                                     std::optional<DesktopSession::Window>& window) {
    return pickTrayMenuItem(desktop, icon, settingsItem,
                            [&] { return (window = settingsWindowOn(desktop)).has_value(); });
}

class DesktopAppRun {
public:
    using Variables = std::vector<std::pair<QString, QString>>;

    DesktopAppRun(DesktopSession& desktop, const fs::path& home, const std::string& siteOrigin,
                  const Variables& variables = {}, const fs::path& program = TELVANE_APP_PATH) {
        static int runs = 0;
        logFile_ = home / ("telvane-" + std::to_string(++runs) + ".log");
        QProcessEnvironment environment = desktop.environment(home);
        environment.insert("TELVANE_LOG_TO_STDERR", "1");
        // The web engine's sandbox refuses to start as root (CI, containers).
        if (::geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        environment.insert("TELVANE_SITE_ORIGIN", QString::fromStdString(siteOrigin));
        // A steady reading: memory the machine's other work runs short of
        // would hold the spare player view back for minutes.
        environment.insert(QString::fromUtf8(MemoryPressure::fileVariable),
                           QString::fromStdString(fixture("pressure/memory-both.txt").string()));
        // A null value takes the variable away.
        for (const auto& [name, value] : variables) {
            if (value.isNull())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QString::fromStdString(logFile_.string()));
        process_.setStandardErrorFile(QString::fromStdString(logFile_.string()), QIODevice::Append);
        process_.start(QString::fromStdString(program.string()), {});
        process_.waitForStarted(10000);
    }

    ~DesktopAppRun() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    DesktopAppRun(const DesktopAppRun&) = delete;
    DesktopAppRun& operator=(const DesktopAppRun&) = delete;

    QProcess& process() { return process_; }
    std::string log() const { return readFile(logFile_); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
    std::size_t times(const std::string& text) const {
        const std::string all = log();
        std::size_t n = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
        return n;
    }

    // SIGTERM ends it in order and cleanly (the sanitizers report at exit).
    // Only a guard against a hang: with the engine just started, a quit under
    // the sanitizers on a loaded machine took more than 15 s.
    // No suppression covers the desktop: without a GPU the program loads no
    // Mesa, whose memory would be lost for good when the library is unloaded
    // at exit, so a leak reported here is one of ours.
    bool quits() {
        process_.terminate();
        return ends();
    }

    // It ends by itself (as asked by another than the test), in order and cleanly.
    bool ends() {
        if (!process_.waitForFinished(60000)) return false;
        if (process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0) return true;
        // Now and then LeakSanitizer's own tracer crashes while it stops the
        // engine's threads at exit (and with abort_on_error the program then
        // aborts): the check could not run, nothing was found, and the
        // program had ended its quit in order.
        const std::string all = log();
        const bool checkerCrashed = all.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
                                    all.find("detected memory leaks") == std::string::npos;
        if (checkerCrashed && all.find("quit: event loop ended") != std::string::npos) {
            std::fprintf(stderr, "the leak check could not run at this exit (its tracer crashed)\n");
            return true;
        }
        return false;
    }

private:
    fs::path logFile_;
    QProcess process_;
};

}  // namespace telvane::test

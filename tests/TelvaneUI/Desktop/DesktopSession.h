#pragma once

// A desktop of the test's own: an X server (Xvfb) on a display it finds
// free, a session bus, and what the test asks for of a window manager
// (openbox), a tray (trayer at the top, tint2 at the bottom) and a
// notification daemon (dunst). Programs run on it as a user's would; the
// test reads the screen through the X server and acts with xdotool. Every
// program is stopped with the object.

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Alerts/PrivateSessionBus.h"
#include "TestSupport.h"

namespace telvane::test {

// Polls `done` until it holds or `ms` milliseconds have passed: a deadline
// for something that happens in another process, not a measurement. Its
// length only ends a test that would hang: a sanitizer build of the program
// starting on a machine busy with other suites has taken over 20 s to show
// its first window.
inline bool eventually(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return done();
        QThread::msleep(20);
    }
    return true;
}

class DesktopSession {
public:
    static constexpr int width = 1280;
    static constexpr int height = 800;
    // trayer's height, and so its strut.
    static constexpr int topTrayHeight = 24;
    static constexpr int bottomTrayHeight = 30;

    enum class Tray { none, trayerTop, tint2Bottom };
    struct Options {
        bool windowManager = false;
        Tray tray = Tray::none;
        bool notifications = false;
    };

    // One window as the X server has it: its name, where it is on the
    // screen, and whether it is mapped with all its ancestors.
    struct Window {
        xcb_window_t id = 0;
        xcb_window_t parent = 0;
        std::string name;
        QRect frame;
        bool viewable = false;
    };

    explicit DesktopSession(Options options) : options_(options) {
        for (const char* program : {"Xvfb", "xdotool", "import", "xmessage"}) require(program);
        if (options.windowManager) require("openbox");
        if (options.tray == Tray::trayerTop) require("trayer");
        if (options.tray == Tray::tint2Bottom) require("tint2");
        if (options.notifications) {
            require("dunst");
            require("dunstctl");
        }
        if (!reason_.empty()) return;
        if (!bus_.ready()) {
            reason_ = bus_.reason().toStdString();
            return;
        }
        if (!startServer()) return;
        if (options.windowManager && !startWindowManager()) return;
        if (options.notifications && !startNotifications()) return;
        if (options.tray != Tray::none) startTray(options.tray);
    }

    ~DesktopSession() {
        for (auto it = programs_.rbegin(); it != programs_.rend(); ++it) stop(**it);
        if (connection_ != nullptr) xcb_disconnect(connection_);
        if (server_) stop(*server_);
    }

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ready() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }
    const QString& display() const { return display_; }
    const QString& busAddress() const { return bus_.address(); }
    const fs::path& folder() const { return folder_.path(); }

    // The environment of a program on this desktop, with `home` as its home
    // folder: never the offscreen platform nor the caller's own desktop.
    QProcessEnvironment environment(const fs::path& home) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "YOUTUBE_API_KEY", "TELVANE_YOUTUBE_API_KEY", "SESSION_MANAGER"}) {
            environment.remove(QString::fromLatin1(name));
        }
        const auto path = [&](const char* leaf) { return QString::fromStdString((home / leaf).string()); };
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        environment.insert("HOME", path(""));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_CACHE_HOME", path("cache"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        environment.insert("DISPLAY", display_);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        return environment;
    }

    // ---- The tray ----

    bool startTray(Tray tray) {
        const fs::path home = folder_ / "tray-home";
        QStringList arguments;
        QString program;
        if (tray == Tray::trayerTop) {
            program = "trayer";
            arguments = {"--edge",        "top",     "--align",           "right",
                         "--widthtype",   "request", "--height",          QString::number(topTrayHeight),
                         "--SetDockType", "true",    "--SetPartialStrut", "true",
                         "--transparent", "true",    "--alpha",           "0",
                         "--tint",        "0x3a3a3a"};
        } else {
            program = "tint2";
            const fs::path config = folder_ / "tint2rc";
            // Free space, then the tray: the icons at the right end.
            writeFile(config,
                      "panel_items = FS\n"
                      "panel_position = bottom center horizontal\n"
                      "panel_size = 100% " +
                          std::to_string(bottomTrayHeight) +
                          "\n"
                          "panel_layer = top\n"
                          "strut_policy = follow_size\n"
                          "rounded = 0\nborder_width = 0\nbackground_color = #3a3a3a 100\n"
                          "panel_background_id = 1\n"
                          "systray_padding = 4 2 4\nsystray_icon_size = 22\n");
            arguments = {"-c", QString::fromStdString(config.string())};
        }
        tray_ = &start(program, arguments, home);
        return eventually([&] { return trayOwner() != XCB_WINDOW_NONE; });
    }

    // The tray ends; its selection is free once it has gone.
    bool stopTray() {
        if (tray_ == nullptr) return true;
        stop(*tray_);
        tray_ = nullptr;
        return eventually([&] { return trayOwner() == XCB_WINDOW_NONE; });
    }

    xcb_window_t trayOwner() const {
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(connection_,
                                          xcb_get_selection_owner(connection_, atom("_NET_SYSTEM_TRAY_S0")), nullptr),
            &std::free);
        return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    }

    // ---- The screen ----

    // Every window whose name is `name`, anywhere in the tree, with its place on the screen.
    std::vector<Window> windows(const std::string& name) const {
        std::vector<Window> found;
        walk(root(), true, [&](const Window& w) {
            if (w.name == name) found.push_back(w);
        });
        return found;
    }
    // The first viewable window of that name that `pick` accepts.
    std::optional<Window> viewable(const std::string& name, const std::function<bool(const Window&)>& pick) const {
        for (const Window& w : windows(name)) {
            if (w.viewable && pick(w)) return w;
        }
        return std::nullopt;
    }

    // The window manager's list of the windows it manages (a task bar shows these).
    std::vector<xcb_window_t> clientList() const { return windowList(root(), "_NET_CLIENT_LIST"); }
    // The same list from the bottom of the stack to its top.
    std::vector<xcb_window_t> clientStacking() const { return windowList(root(), "_NET_CLIENT_LIST_STACKING"); }
    // A window's _NET_WM_STATE atoms, by name.
    std::vector<std::string> states(xcb_window_t window) const {
        std::vector<std::string> out;
        for (const xcb_atom_t a : windowList(window, "_NET_WM_STATE", XCB_ATOM_ATOM)) out.push_back(atomName(a));
        return out;
    }
    // The window manager's frame around a window: left, right, top, bottom.
    std::vector<std::uint32_t> frameExtents(xcb_window_t window) const {
        std::vector<std::uint32_t> out;
        for (const std::uint32_t v : windowList(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL)) out.push_back(v);
        return out;
    }

    bool screenshot(const fs::path& file) {
        fs::create_directories(file.parent_path());
        return run("import", {"-window", "root", QString::fromStdString(file.string())});
    }
    // A screenshot once `area` is drawn: most of it no longer the bare black
    // of the screen (a window is mapped before its content is painted).
    bool screenshotWhenDrawn(const fs::path& file, const QRect& area) {
        return eventually([&] {
            if (!screenshot(file)) return false;
            const QImage shot(QString::fromStdString(file.string()));
            const QRect inside = area.intersected(shot.rect());
            if (inside.isEmpty()) return false;
            qsizetype drawn = 0;
            for (int y = inside.top(); y <= inside.bottom(); y += 4) {
                for (int x = inside.left(); x <= inside.right(); x += 4) {
                    if ((shot.pixel(x, y) & 0xffffffu) != 0) ++drawn;
                }
            }
            const qsizetype sampled = static_cast<qsizetype>((inside.width() + 3) / 4) * ((inside.height() + 3) / 4);
            return drawn * 2 > sampled;
        });
    }

    // A screenshot once `area` is drawn and has stopped changing (a page
    // that slides in has come to rest): two shots in a row alike there.
    bool screenshotWhenSettled(const fs::path& file, const QRect& area) {
        QImage last;
        return screenshotWhenDrawn(file, area) && eventually([&] {
                   if (!screenshot(file)) return false;
                   const QImage shot = QImage(QString::fromStdString(file.string())).copy(area);
                   const bool same = shot == last;
                   last = shot;
                   return same;
               });
    }

    // ---- Another program's window ----

    // An ordinary window of another program, named `name`, shown until the session ends.
    bool openOtherWindow(const QString& name) {
        start("xmessage", {"-name", name, "-title", name, "-geometry", "+100+100", "another program"},
              folder_ / "other-home");
        return eventually([&] { return viewable(name.toStdString(), [](const Window&) { return true; }).has_value(); });
    }
    // That window takes the keyboard focus, as a program may at any time.
    bool focusOtherWindow(const QString& name) {
        return run("xdotool", {"search", "--name", QStringLiteral("^%1$").arg(name), "windowfocus", "--sync"});
    }

    // ---- Input, as xdotool gives it ----

    bool click(QPoint at) {
        return run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    bool rightClick(QPoint at) {
        return run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
    }
    bool movePointer(QPoint to) {
        return run("xdotool", {"mousemove", QString::number(to.x()), QString::number(to.y())});
    }
    bool type(const QString& text) { return run("xdotool", {"type", "--delay", "40", text}); }
    bool key(const QString& keys) { return run("xdotool", {"key", keys}); }

    // Runs a program on this desktop to its end; true when it exited with 0.
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment(folder_ / "tools-home"));
        process.start(program, arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(3000);
            return false;
        }
        if (output != nullptr) *output = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // A name on the session bus has an owner.
    bool hasBusName(const QString& name) {
        // A connection of this session's own: each test's bus is another.
        static int sessions = 0;
        if (busName_.isEmpty()) busName_ = QStringLiteral("desktop-session-%1").arg(++sessions);
        QDBusConnection bus = bus_.connect(busName_);
        return bus.isConnected() && bus.interface()->isServiceRegistered(name).value();
    }

private:
    void require(const char* program) {
        if (reason_.empty() && QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            reason_ = std::string(program) + " is not installed (scripts/install-deps installs it)";
        }
    }

    QProcess& start(const QString& program, const QStringList& arguments, const fs::path& home) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment(home));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, arguments);
        process->waitForStarted(10000);
        programs_.push_back(std::move(process));
        return *programs_.back();
    }

    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }

    bool startServer() {
        // The server picks a free display and writes its number once it listens.
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::SeparateChannels);
        server_->start("Xvfb", {"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(width).arg(height),
                                "-nolisten", "tcp", "-noreset"});
        QByteArray number;
        if (!server_->waitForStarted(10000)) {
            reason_ = "Xvfb did not start";
            return false;
        }
        while (!number.contains('\n') && server_->waitForReadyRead(20000)) number += server_->readAllStandardOutput();
        if (!number.contains('\n')) {
            reason_ = "Xvfb gave no display: " + server_->readAllStandardError().toStdString();
            return false;
        }
        display_ = QStringLiteral(":%1").arg(QString::fromLatin1(number.trimmed()));
        connection_ = xcb_connect(display_.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            reason_ = "cannot reach the X server on " + display_.toStdString();
            return false;
        }
        return true;
    }

    bool startWindowManager() {
        start("openbox", {"--sm-disable"}, folder_ / "wm-home");
        // A window manager says so on the root window.
        if (eventually([&] { return !windowList(root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty(); })) {
            return true;
        }
        reason_ = "openbox did not start";
        return false;
    }

    bool startNotifications() {
        // Banners stay until closed, so the test reads them at its pace; the
        // context menu's choice is a script that picks the Watch action.
        const fs::path menu = folder_ / "menu.sh";
        writeFile(menu, "#!/bin/sh\ncat > \"" + (folder_ / "menu.txt").string() +
                            "\"\n"
                            "grep -m1 'Watch' \"" +
                            (folder_ / "menu.txt").string() + "\"\n");
        fs::permissions(menu, fs::perms::owner_all);
        const fs::path config = folder_ / "dunstrc";
        writeFile(config, "[global]\n    dmenu = " + menu.string() +
                              "\n    browser = /bin/false\n"
                              "    idle_threshold = 0\n"
                              "[urgency_low]\n    timeout = 0\n[urgency_normal]\n    timeout = 0\n"
                              "[urgency_critical]\n    timeout = 0\n");
        start("dunst", {"-config", QString::fromStdString(config.string())}, folder_ / "dunst-home");
        if (eventually([&] { return hasBusName(QStringLiteral("org.freedesktop.Notifications")); })) return true;
        reason_ = "dunst did not start";
        return false;
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    xcb_atom_t atom(const char* name) const {
        const std::string text(name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(text.size()), text.c_str()),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string atomName(xcb_atom_t a) const {
        const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, a), nullptr), &std::free);
        if (!reply) return {};
        return std::string(xcb_get_atom_name_name(reply.get()),
                           static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    }

    // A property of 32-bit values (windows, atoms, cardinals).
    std::vector<std::uint32_t> windowList(xcb_window_t window, const char* property,
                                          xcb_atom_t type = XCB_ATOM_WINDOW) const {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, atom(property), type, 0, 1024),
                                   nullptr),
            &std::free);
        std::vector<std::uint32_t> out;
        if (!reply || reply->format != 32) return out;
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        out.assign(values, values + count);
        return out;
    }

    // _NET_WM_NAME, else WM_NAME (the tray icon's is empty).
    std::string nameOf(xcb_window_t window) const {
        for (const xcb_atom_t property : {atom("_NET_WM_NAME"), xcb_atom_t{XCB_ATOM_WM_NAME}}) {
            const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(
                    connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr),
                &std::free);
            if (!reply || reply->format != 8 || xcb_get_property_value_length(reply.get()) == 0) continue;
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        return {};
    }

    void walk(xcb_window_t window, bool parentViewable, const std::function<void(const Window&)>& visit) const {
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr), &std::free);
        if (!tree) return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i) {
            const xcb_window_t child = children[i];
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, child), nullptr),
                &std::free);
            const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, child), nullptr), &std::free);
            const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> onRoot(
                xcb_translate_coordinates_reply(connection_,
                                                xcb_translate_coordinates(connection_, child, root(), 0, 0), nullptr),
                &std::free);
            if (!attributes || !geometry || !onRoot) continue;  // gone meanwhile
            Window w;
            w.id = child;
            w.parent = window;
            w.name = nameOf(child);
            w.frame = QRect(onRoot->dst_x, onRoot->dst_y, geometry->width, geometry->height);
            w.viewable = parentViewable && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            visit(w);
            walk(child, w.viewable, visit);
        }
    }

    Options options_;
    TempDir folder_;
    PrivateSessionBus bus_;
    std::string reason_;
    QString display_;
    QString busName_;
    std::unique_ptr<QProcess> server_;
    xcb_connection_t* connection_ = nullptr;
    std::vector<std::unique_ptr<QProcess>> programs_;
    QProcess* tray_ = nullptr;
};

}  // namespace telvane::test

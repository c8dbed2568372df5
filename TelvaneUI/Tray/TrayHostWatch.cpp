/*
 * Tracks whether a system tray exists from two event sources: owner changes of the
 * StatusNotifierWatcher name on the given bus, and, on X11, MANAGER client messages and the
 * destruction of the window that owns the per-screen tray selection. Any of these events only
 * queues a recheck. The recheck asks QSystemTrayIcon again and emits availableChanged only when
 * its answer differs from the cached one. Without an X11 connection only the bus watch runs;
 * without a connected bus only the X11 watch does.
 */
#include "TelvaneUI/Tray/TrayHostWatch.h"

#include <QCoreApplication>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace telvane {

namespace {

// The desktop's tray host of the StatusNotifierItem protocol.
constexpr const char* notifierWatcher = "org.kde.StatusNotifierWatcher";

xcb_connection_t* x11Connection() {
    // Null when there is no GUI application or it does not run on X11, which turns the X11 watch
    // off.
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The X screen of the display name (":1.0" is screen 0); the tray selection is per screen.
int screenNumber() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) return 0;
    const std::string name(display);
    // Example: DISPLAY "host:1.2" has its colon at 4 and its dot at 6, giving screen 2; ":0" has
    // no dot after the colon and gives 0. Searching from the last colon keeps dots in a host name
    // from counting.
    const auto colon = name.rfind(':');
    const auto dot = name.find('.', colon == std::string::npos ? 0 : colon);
    if (dot == std::string::npos) return 0;
    return std::atoi(name.c_str() + dot + 1);
}

// A blocking round trip; only_if_exists is 0, so a missing atom is created. A failed request gives
// a null reply and XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const std::string& name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    // xcb replies are allocated with malloc and released with free; a failed request gives null
    // and so XCB_WINDOW_NONE.
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr), &std::free);
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

TrayHostWatch::TrayHostWatch(QDBusConnection bus, QObject* parent) : QObject(parent) {
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    if (bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(notifierWatcher), bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { recheckSoon(); });
    }
    watchX11();
}

TrayHostWatch::~TrayHostWatch() {
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void TrayHostWatch::watchX11() {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) return;
    connection_ = connection;
    selection_ = internAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber()));
    manager_ = internAtom(connection, "MANAGER");
    // Without both atoms no MANAGER message can be matched, so the X11 watch goes no further.
    if (selection_ == XCB_ATOM_NONE || manager_ == XCB_ATOM_NONE) return;
    // The root window's structure events, MANAGER among them, are selected by Qt already.
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The owner is asked for after the filter is in, so a tray that starts in between is still
    // caught by its MANAGER message.
    followOwner(selectionOwner(connection, selection_));
}

void TrayHostWatch::followOwner(std::uint32_t owner) {
    owner_ = owner;
    // No owner means no tray yet; a later MANAGER message names one.
    if (owner == XCB_WINDOW_NONE) return;
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selecting StructureNotify on the owner window is what sends its DestroyNotify to this
    // client; the flush sends the request now instead of leaving it buffered.
    xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool TrayHostWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client through SendEvent, as MANAGER messages are;
    // masking it lets both forms match.
    switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // In a MANAGER message data32[1] is the selection atom and data32[2] the new owner
            // window; a message for another screen's selection does not match selection_.
            if (client->type == manager_ && client->format == 32 && client->data.data32[1] == selection_) {
                followOwner(client->data.data32[2]);
                recheckSoon();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (owner_ != XCB_WINDOW_NONE && destroyed->window == owner_) {
                // A new tray may have taken the selection already.
                followOwner(selectionOwner(static_cast<xcb_connection_t*>(connection_), selection_));
                recheckSoon();
            }
            break;
        }
        default: break;
    }
    // Always false, so Qt still handles every event itself.
    return false;
}

void TrayHostWatch::recheckSoon() {
    // Several events before the queued call runs lead to one recheck.
    if (recheckQueued_) return;
    recheckQueued_ = true;
    QMetaObject::invokeMethod(this, &TrayHostWatch::recheck, Qt::QueuedConnection);
}

void TrayHostWatch::recheck() {
    recheckQueued_ = false;
    const bool now = QSystemTrayIcon::isSystemTrayAvailable();
    // Repeated events for the same tray stay silent.
    if (now == available_) return;
    available_ = now;
    emit availableChanged(now);
}

}  // namespace telvane

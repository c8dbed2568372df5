#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Alerts/NotificationContent.h"
#include "TelvaneCore/Model/ChannelStatus.h"

class QDBusPendingCallWatcher;

namespace telvane {

// Everything the program does with the desktop's notification service
// (org.freedesktop.Notifications on the session bus): posting banners with
// their buttons, replacing a banner of the same request identifier, routing
// a click back to the right place, and clearing them. Used from the GUI
// thread only; every bus call is asynchronous.
class NotificationRouter : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view service = "org.freedesktop.Notifications";
    static constexpr std::string_view path = "/org/freedesktop/Notifications";
    // The key of a click on the banner itself.
    static constexpr std::string_view defaultAction = "default";

    // What the router asks of the desktop besides notifications.
    struct Desktop {
        std::function<void(const QUrl&)> openURL;        // into the browser
        std::function<void(const QString&)> revealFile;  // its folder, the file selected
        static Desktop system();
    };

    explicit NotificationRouter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                Desktop desktop = Desktop::system(), QObject* parent = nullptr);

    // Listens for clicks and closes, and asks the service what it can do.
    // False, doing nothing, without a session bus.
    bool install();

    // An alert banner; not posted when an open URL is required and the row
    // has none. A banner with the identifier of an earlier one replaces it.
    void postChannelBanner(const std::string& title, const ChannelStatus& status, const std::string& identifier,
                           bool requiresOpenURL);
    // A plain notice, revealing a file when clicked; a given downloads
    // folder becomes the reveal folder.
    void postDownloadBanner(const std::string& title, const std::string& body,
                            const std::optional<std::string>& revealPath,
                            const std::optional<std::string>& downloadsFolder);

    // The folder inside which a click may reveal a file.
    void setRevealFolder(std::string folder) { revealFolder_ = std::move(folder); }
    const std::string& revealFolder();

    // Opens a page of the site in the browser; anything else is ignored.
    void openURL(const std::string& url);

    // Closes every banner shown and drops every one not yet shown.
    void removeAllNotifications();

    void routeResponse(const std::map<std::string, std::string>& userInfo, std::string_view action);

    // What the service said it can do; nothing until it answered.
    [[nodiscard]] std::optional<QSet<QString>> capabilities() const { return capabilities_; }
    // The service's id of the banner shown for a request identifier.
    [[nodiscard]] std::optional<uint> serverId(const std::string& identifier) const;

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Slot {
        uint serverId = 0;  // 0: none shown
        bool inFlight = false;
        bool cancelled = false;                   // cleared while in flight: close it on arrival
        std::optional<NotificationContent> next;  // posted while in flight
    };
    struct Shown {
        std::string identifier;
        std::map<std::string, std::string> userInfo;
    };

    void post(const std::string& identifier, NotificationContent content);
    void send(const std::string& identifier, NotificationContent content);
    void notifyAnswered(const std::string& identifier, NotificationContent content, QDBusPendingCallWatcher* call);
    void askCapabilities();
    void capabilitiesAnswered(QDBusPendingCallWatcher* call);
    void close(uint serverId);

    QDBusConnection bus_;
    Desktop desktop_;
    bool listening_ = false;
    bool asking_ = false;
    std::optional<QSet<QString>> capabilities_;
    std::vector<std::pair<std::string, NotificationContent>> held_;  // until the capabilities are known
    std::map<std::string, Slot> requests_;
    std::map<uint, Shown> shown_;
    std::optional<std::string> revealFolder_;
};

}  // namespace telvane

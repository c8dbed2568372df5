/*
 * Talks to the desktop notification service over the session bus, and every call is asynchronous.
 * Banners go through post(), which holds them in held_ until a GetCapabilities answer fills
 * capabilities_. After that, send() issues Notify, passing the request identifier's last service
 * id so the service replaces that banner. Each identifier's Slot allows one Notify at a time:
 * newer content waits in next, and a clear while waiting sets cancelled. notifyAnswered records
 * the returned id in shown_, then closes a cancelled banner or sends the waiting content. The
 * ActionInvoked and NotificationClosed signals are matched against shown_, to route clicks through
 * NotificationRoute and to drop closed banners.
 */
#include "TelvaneUI/Alerts/NotificationRouter.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QImage>
#include <QStandardPaths>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"
#include "TelvaneCore/Alerts/NotificationRoute.h"
#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

constexpr std::string_view interfaceName = "org.freedesktop.Notifications";
// The desktop file the service may take the program's name and icon from.
constexpr std::string_view desktopEntry = AppIdentity::desktopEntryName;
// The program's icon: its name in the icon theme (where it is installed)
// and, so that it shows wherever it runs from, its pixels from the resources.
constexpr std::string_view iconName = "telvane";
constexpr const char* iconResource = ":/telvane.png";
// The icon is scaled to fit inside 64 by 64 with its aspect ratio kept, so a non-square source
// gets one shorter side.
constexpr int iconSide = 64;
// Each bus call gives up after ten seconds, and an unanswered call then arrives as an error reply.
constexpr int callTimeoutMs = 10000;
// Urgency 1 is the notification specification's normal level, sent as a byte as the hint requires.
constexpr uchar normalUrgency = 1;
// A timeout of -1 lets the service decide how long the banner stays.
constexpr int serverDefaultTimeout = -1;

// Only the method name varies. The caller appends the arguments with operator<<.
QDBusMessage call(std::string_view method) {
    return QDBusMessage::createMethodCall(toQString(NotificationRouter::service), toQString(NotificationRouter::path),
                                          toQString(interfaceName), toQString(method));
}

// The "image-data" hint: width, height, row stride, alpha, bits per sample,
// samples per pixel and the RGBA bytes. Made once; empty without the icon.
const QVariant& iconData() {
    // Built on the first call only. An icon that fails to load caches the invalid QVariant, so
    // send() omits the hint every time.
    static const QVariant data = [] {
        const QImage icon = QImage(QString::fromLatin1(iconResource));
        if (icon.isNull()) return QVariant();
        const QImage rgba = icon.scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGBA8888);
        QDBusArgument argument;
        argument.beginStructure();
        // The stride is read from the scaled image, so any row padding is described, not assumed.
        // The values 8 and 4 match RGBA8888, and true marks the alpha channel.
        argument << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8 << 4
                 << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
        argument.endStructure();
        return QVariant::fromValue(argument);
    }();
    return data;
}

// Actions are pairs of key and label, so the default key gets an empty label. For example, a
// category with one button gives four strings.
QStringList actionList(const NotificationContent& content) {
    // The banner itself is clickable even without buttons of its own.
    QStringList actions{toQString(NotificationRouter::defaultAction), QString()};
    if (content.category) {
        for (const auto& button : NotificationActionPolicy::categoryButtons(*content.category)) {
            actions << toQString(button.identifier) << toQString(button.title);
        }
    }
    return actions;
}

}  // namespace

// Both functions fire and forget: neither waits for a reply or reports failure.
NotificationRouter::Desktop NotificationRouter::Desktop::system() {
    Desktop desktop;
    desktop.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    desktop.revealFile = [](const QString& file) {
        auto show = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                   "org.freedesktop.FileManager1", "ShowItems");
        // ShowItems takes file URIs plus a startup id, which is left empty here.
        show << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
        QDBusConnection::sessionBus().asyncCall(show, callTimeoutMs);
    };
    return desktop;
}

NotificationRouter::NotificationRouter(QDBusConnection bus, Desktop desktop, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), desktop_(std::move(desktop)) {}

bool NotificationRouter::install() {
    if (!bus_.isConnected()) return false;
    // Signals are connected once, but every install() asks for the capabilities again.
    if (!listening_) {
        const QString s = toQString(service), p = toQString(path), i = toQString(interfaceName);
        bus_.connect(s, p, i, "ActionInvoked", this, SLOT(onActionInvoked(uint, QString)));
        bus_.connect(s, p, i, "NotificationClosed", this, SLOT(onNotificationClosed(uint, uint)));
        listening_ = true;
    }
    askCapabilities();
    return true;
}

void NotificationRouter::askCapabilities() {
    // post() calls here for every banner held, and this flag keeps those calls from sending more
    // than one pending query.
    if (asking_) return;
    asking_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call("GetCapabilities"), callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* w) { capabilitiesAnswered(w); });
}

void NotificationRouter::capabilitiesAnswered(QDBusPendingCallWatcher* watcher) {
    // The watcher is deleted after its finished signal returns, not while the signal is being
    // emitted.
    watcher->deleteLater();
    asking_ = false;
    const QDBusPendingReply<QStringList> reply = *watcher;
    QSet<QString> found;
    if (!reply.isError()) {
        for (const QString& capability : reply.value()) found.insert(capability);
    }
    // An error still sets capabilities_, to an empty set. Banners then go out without buttons or
    // markup instead of staying held forever.
    capabilities_ = found;
    // No service to answer is as good as notifications switched off.
    TelLog::store().notice("notifications: {}, banners {}", reply.isError() ? "unknown" : "authorized",
                           reply.isError() ? "off" : "on");
    // Held banners are moved out and held_ is emptied, then they are sent in the order they were
    // posted.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [identifier, content] : held) send(identifier, std::move(content));
}

void NotificationRouter::postChannelBanner(const std::string& title, const ChannelStatus& status,
                                           const std::string& identifier, bool requiresOpenURL) {
    // Without a bus the banner is dropped, not held.
    if (!bus_.isConnected()) return;
    if (requiresOpenURL && !NotificationActionPolicy::bannerOpenURL(status)) return;
    post(identifier, NotificationContent::channelBanner(title, status));
}

void NotificationRouter::postDownloadBanner(const std::string& title, const std::string& body,
                                            const std::optional<std::string>& revealPath,
                                            const std::optional<std::string>& downloadsFolder) {
    if (downloadsFolder) setRevealFolder(*downloadsFolder);
    // A fresh UUID per download banner means it never replaces another banner. The reveal folder
    // is updated even when no bus is connected.
    const std::string identifier = toStdString(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!bus_.isConnected()) return;
    post(identifier, NotificationContent::plainBanner(title, body, revealPath));
}

void NotificationRouter::post(const std::string& identifier, NotificationContent content) {
    // Nothing is sent before the service has answered once, because send() needs to know about
    // actions and markup.
    if (!capabilities_) {
        held_.emplace_back(identifier, std::move(content));
        askCapabilities();
        return;
    }
    send(identifier, std::move(content));
}

void NotificationRouter::send(const std::string& identifier, NotificationContent content) {
    // A new identifier gets a default Slot, whose serverId 0 makes Notify create a new banner.
    Slot& request = requests_[identifier];
    if (request.inFlight) {
        // The service's id for the replacement is not known yet: post once it is.
        request.next = std::move(content);
        request.cancelled = false;
        return;
    }
    const bool actions = capabilities_ && capabilities_->contains("actions");
    const bool markup = capabilities_ && capabilities_->contains("body-markup");
    const QString body = toQString(content.body);
    QVariantMap hints;
    hints.insert("desktop-entry", toQString(desktopEntry));
    hints.insert("urgency", QVariant::fromValue(normalUrgency));
    // The body is HTML-escaped when the service reads markup, so its text is shown as written.
    if (const QVariant& icon = iconData(); icon.isValid()) hints.insert("image-data", icon);

    QDBusMessage notify = call("Notify");
    // The slot's serverId is the replaces-id argument: the service updates that banner in place,
    // or creates one when it is 0.
    notify << toQString(AppIdentity::productName) << request.serverId << toQString(iconName) << toQString(content.title)
           << (markup ? body.toHtmlEscaped() : body) << (actions ? actionList(content) : QStringList()) << hints
           << serverDefaultTimeout;
    request.inFlight = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notify, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, content = std::move(content)](QDBusPendingCallWatcher* w) mutable {
                notifyAnswered(identifier, std::move(content), w);
            });
}

void NotificationRouter::notifyAnswered(const std::string& identifier, NotificationContent content,
                                        QDBusPendingCallWatcher* watcher) {
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    Slot& request = requests_[identifier];
    request.inFlight = false;
    if (reply.isError()) {
        TelLog::player().error("notification {} not posted: {}", identifier, toStdString(reply.error().message()));
    } else {
        const uint id = reply.value();
        // When the service returns a different id than the one it was asked to replace, the old id
        // leaves shown_ and clicks on it stop being routed.
        if (request.serverId != 0 && request.serverId != id) shown_.erase(request.serverId);
        request.serverId = id;
        shown_[id] = Shown{identifier, std::move(content.userInfo)};
    }
    // A clear that came in while waiting closes the banner now that its id is known. After a
    // failed first post the id is 0 and nothing is closed.
    if (request.cancelled) {
        const uint id = request.serverId;
        requests_.erase(identifier);
        if (id != 0) close(id);
        return;
    }
    // The waiting content is sent now, with the id just learned, so it replaces this banner.
    if (request.next) {
        auto next = std::move(*request.next);
        request.next.reset();
        send(identifier, std::move(next));
    }
}

std::optional<uint> NotificationRouter::serverId(const std::string& identifier) const {
    const auto it = requests_.find(identifier);
    // Unknown identifiers and slots with no banner shown both give nullopt.
    if (it == requests_.end() || it->second.serverId == 0) return std::nullopt;
    return it->second.serverId;
}

const std::string& NotificationRouter::revealFolder() {
    // Defaults to the platform's downloads location on first use, and is kept afterwards.
    if (!revealFolder_) revealFolder_ = toStdString(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    return *revealFolder_;
}

void NotificationRouter::openURL(const std::string& url) {
    // Only a URL that sanitizeOpenURL accepts is opened, and it is opened in the form that call
    // returns.
    const auto safe = YouTubeURL::sanitizeOpenURL(url);
    if (!safe) return;
    desktop_.openURL(QUrl(toQString(*safe)));
}

void NotificationRouter::removeAllNotifications() {
    if (!bus_.isConnected()) return;
    held_.clear();
    for (auto it = requests_.begin(); it != requests_.end();) {
        // A slot still waiting for its answer cannot be closed yet. It is flagged so that
        // notifyAnswered closes it, and its queued content is dropped.
        if (it->second.inFlight) {
            it->second.cancelled = true;
            it->second.next.reset();
            ++it;
        } else {
            if (it->second.serverId != 0) close(it->second.serverId);
            it = requests_.erase(it);
        }
    }
    // Clicks on banners closed later by notifyAnswered are no longer routed, because their entries
    // are gone from shown_.
    shown_.clear();
}

void NotificationRouter::close(uint id) {
    QDBusMessage closing = call("CloseNotification");
    closing << id;
    // No reply is awaited; a failed close goes unnoticed.
    bus_.asyncCall(closing, callTimeoutMs);
}

void NotificationRouter::routeResponse(const std::map<std::string, std::string>& userInfo, std::string_view action) {
    const NotificationRoute route = NotificationRoute::forResponse(userInfo, action);
    switch (route.kind) {
        case NotificationRoute::Kind::none: return;
        case NotificationRoute::Kind::reveal:
            // A file is revealed only when LocalCopies::revealable accepts the target for the
            // reveal folder.
            if (auto file = LocalCopies::revealable(route.target, revealFolder())) {
                desktop_.revealFile(toQString(file->string()));
            }
            return;
        case NotificationRoute::Kind::open: openURL(route.target); return;
    }
}

void NotificationRouter::onActionInvoked(uint id, const QString& action) {
    const auto it = shown_.find(id);
    if (it == shown_.end()) return;  // another program's notification
    const auto userInfo = it->second.userInfo;
    routeResponse(userInfo, toStdString(action));
}

void NotificationRouter::onNotificationClosed(uint id, uint /*reason*/) {
    const auto it = shown_.find(id);
    if (it == shown_.end()) return;
    const auto request = requests_.find(it->second.identifier);
    // The slot is erased only when it still points at this banner and nothing is waiting. If a
    // replacement is waiting, its id is zeroed so the coming Notify makes a new banner. A slot
    // already showing another id is left alone.
    if (request != requests_.end() && request->second.serverId == id && !request->second.inFlight) {
        requests_.erase(request);
    } else if (request != requests_.end() && request->second.serverId == id) {
        request->second.serverId = 0;
    }
    shown_.erase(it);
}

}  // namespace telvane

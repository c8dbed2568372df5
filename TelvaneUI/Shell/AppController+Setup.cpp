// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <filesystem>
#include <map>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "TelvaneCore/Onboarding/SetupFacts.h"
#include "TelvaneCore/Onboarding/StarterPack.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Onboarding/SetupWindow.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/UpdaterParts.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Tray/StatusIcon.h"
#include "TelvaneUI/Tray/TrayPanel.h"

namespace telvane {

namespace {
// The autostart entry's text; none when it cannot be read.
std::optional<std::string> autostartText(const fs::path& entry) {
    auto bytes = readFileBytes(entry, 64 * 1024);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}
}  // namespace

// ---- The setup window ----

void AppController::hideUnpinnedTray() {
    if (tray && tray->isVisible() && model.trayPin() != TrayPinState::pinned) hideTray();
}

void AppController::showSetupWindow(bool firstRun) {
    hideUnpinnedTray();
    auto* window = qobject_cast<SetupWindow*>(setupWindow.data());
    if (window == nullptr || !window->isOpen()) {
        SetupWindow::Parts parts;
        parts.search = ChannelSearchModel::defaultSearch(environment_.origins);
        parts.statusIcon = [](bool dark, int pixels) {
            return StatusIcon::image(StatusIcon::Kind::live, pixels, StatusIcon::tint(dark));
        };
        window = new SetupWindow(weak_from_this(), firstRun, StarterPack::sections(), std::move(parts));
        // Not reused once closed: the next request builds a new window and model.
        window->setAttribute(Qt::WA_DeleteOnClose);
        std::weak_ptr<AppController> weak = weak_from_this();
        // A closed window lets an update that waits for a quiet moment go ahead.
        window->onClosed = [weak] {
            auto self = weak.lock();
            if (self && !self->didShutDown && !self->setupQuitting_) self->updates().installer().installIfQuiet();
        };
        setupWindow = window;
    }
    window->open(environment_.showsWindows);
}

void AppController::showSetupOnFirstRun(bool firstRun) {
    // Installed or started from its build folder alike: a new user who runs
    // the program as the README says is shown the setup too.
    if (!SetupChecklist::shouldShowSetup(firstRun, stateDirectoryWasSubstituted)) return;
    std::weak_ptr<AppController> weak = weak_from_this();
    // Just after the start-up wiring has returned.
    QMetaObject::invokeMethod(
        this,
        [weak] {
            if (auto self = weak.lock(); self && !self->didShutDown) self->showSetupWindow(/*firstRun=*/true);
        },
        Qt::QueuedConnection);
}

// ---- The login item: the desktop's autostart entry ----

std::string AppController::autostartEntryPath() const {
    return SetupFacts::autostartEntryPath(toStdString(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))),
                                          toStdString(QString::fromLocal8Bit(qgetenv("HOME"))));
}

void AppController::registerLoginItem() {
    // The entry starts the program that runs now, installed or in its build folder.
    const fs::path entry = autostartEntryPath();
    if (SetupFacts::autostartEnabled(autostartText(entry))) return;
    const std::string text = SetupFacts::autostartEntry(toStdString(QCoreApplication::applicationFilePath()));
    if (const auto written = FileWriteQueue::shared().writeNow(text, entry); !written) {
        TelLog::store().error("setup: login item refused ({})", written.error().description);
    }
}

void AppController::setLoginItem(bool enabled) {
    if (enabled) {
        registerLoginItem();
        return;
    }
    std::error_code error;
    fs::remove(autostartEntryPath(), error);
    if (error) TelLog::store().error("setup: login item removal refused ({})", error.message());
}

// ---- The facts ----

void AppController::askNotificationCapabilities(std::function<void(std::optional<std::vector<std::string>>)> done) {
    QDBusConnection bus = busOf(environment_);
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    const QString service = toQString(NotificationRouter::service);
    auto call = QDBusMessage::createMethodCall(service, toQString(NotificationRouter::path), service,
                                               QStringLiteral("GetCapabilities"));
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [answer = std::move(done)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            answer(std::nullopt);
            return;
        }
        std::vector<std::string> capabilities;
        for (const QString& capability : reply.value()) capabilities.push_back(toStdString(capability));
        answer(std::move(capabilities));
    });
}

void AppController::refreshSetupInputs(std::function<void(SetupInputs)> done) {
    SetupInputs inputs;
    // The launch's read of the web profile, then each report of the sign-in
    // window: the profile's files trail the running engine's store.
    inputs.signedIn = model.youtubeSignedIn();
    inputs.hasKey = hasAPIKey;
    inputs.ytDlpFound = model.ytDlpAvailable();
    inputs.cookieBrowser = model.settings().ytDlpCookiesBrowser;
    inputs.cookieReadable = false;  // the refresh does not read the browser's cookie files
    inputs.channelCount = static_cast<long>(model.roster().size());
    inputs.followedIds = ChannelPick::followedKeys(model.roster());
    inputs.loginItemEnabled = SetupFacts::autostartEnabled(autostartText(autostartEntryPath()));
    inputs.bannersEnabled = model.settings().bannersEnabled;
    std::weak_ptr<AppController> weak = weak_from_this();
    // Answered on a later turn, as every refresh is.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak, inputs, done = std::move(done)]() mutable {
            auto self = weak.lock();
            if (!self) {
                done(inputs);
                return;
            }
            self->askNotificationCapabilities(
                [inputs, finish = std::move(done)](std::optional<std::vector<std::string>> capabilities) mutable {
                    inputs.notifications = SetupFacts::notificationAuthorization(capabilities);
                    finish(inputs);
                });
        },
        Qt::QueuedConnection);
}

// ---- Fixes and the alert setting ----

void AppController::performSetupFix(const SetupFix& fix) {
    switch (fix.kind) {
        case SetupFix::Kind::openPane:
        case SetupFix::Kind::openURL: {
            if (environment_.openURL) {
                environment_.openURL(fix.url);
                return;
            }
            for (const auto& command : SetupFacts::settingsCommands(fix.url)) {
                const QString program = QStandardPaths::findExecutable(toQString(command.program));
                if (program.isEmpty()) continue;
                QStringList arguments;
                for (const auto& argument : command.arguments) arguments << toQString(argument);
                if (QProcess::startDetached(program, arguments)) return;
            }
            if (fix.kind == SetupFix::Kind::openURL) QDesktopServices::openUrl(QUrl(toQString(fix.url)));
            return;
        }
        case SetupFix::Kind::requestNotifications:
            // The desktop asks no permission: listening to the service is all there is.
            (void)notify.install();
            return;
        case SetupFix::Kind::signIn: signIn(); return;
        case SetupFix::Kind::registerLogin: registerLoginItem(); return;
        case SetupFix::Kind::openTray: showTray(); return;
        case SetupFix::Kind::chooseBrowser:
        case SetupFix::Kind::none: return;
    }
}

void AppController::setAlerts(bool enabled) {
    AppSettings settings = model.settings();
    settings.bannersEnabled = enabled;
    model.setSettings(std::move(settings));
    if (enabled) (void)notify.install();
    settingsChanged();
}

// ---- Following the picks ----

void AppController::closeSetupForQuit() {
    auto* window = qobject_cast<SetupWindow*>(setupWindow.data());
    setupWindow = nullptr;
    if (window == nullptr) return;
    setupQuitting_ = true;
    window->closeWindow();
    setupQuitting_ = false;
}

void AppController::commitOnboarding(const std::vector<StarterPick>& starters, const std::vector<ChannelPick>& extras,
                                     const std::vector<std::string>& typed) {
    // At quit there is no later turn: the picks are followed and saved now.
    if (setupQuitting_) {
        commitOnboardingNow(starters, extras, typed);
        return;
    }
    std::weak_ptr<AppController> weak = weak_from_this();
    QMetaObject::invokeMethod(
        this,
        [weak, starters, extras, typed] {
            if (auto self = weak.lock()) self->commitOnboardingNow(starters, extras, typed);
        },
        Qt::QueuedConnection);
}

void AppController::commitOnboardingNow(const std::vector<StarterPick>& starters,
                                        const std::vector<ChannelPick>& extras, const std::vector<std::string>& typed) {
    if (!canEditRoster()) return;
    // Each section's group exists before its channels are filed into it.
    std::map<std::string, std::string> resolved;
    bool added = false;
    const bool groupsEditable = canEditGroups();
    for (const auto& pick : starters) {
        const StarterSection& section = pick.section;
        if (resolved.contains(section.groupId)) continue;
        std::string id = StarterPack::groupId(section, watcher->currentGroups());
        if (groupsEditable) {
            if (const auto ensured = watcher->ensureGroup(id, section.label, section.mode, /*alertsEnabled=*/true)) {
                // A new group's id is made from its label: file under the one that exists.
                id = ensured->id;
                if (ensured->added) {
                    added = true;
                    if (id == ChannelGroup::vibecodersId) {
                        const auto order = StarterPack::groupOrder(id, watcher->currentGroups());
                        (void)watcher->setGroupOrder(order);
                    }
                }
            }
        }
        resolved[section.groupId] = id;
    }
    if (added) saveGroups();

    std::vector<ChannelAdd> adds;
    for (const auto& pick : starters) {
        const auto group = resolved.find(pick.section.groupId);
        adds.push_back(ChannelAdd{ChannelAdd::Raw{
            pick.channel.handle, group != resolved.end() ? group->second : pick.section.groupId, pick.channel.weight}});
    }
    for (const auto& pick : extras) {
        adds.push_back(ChannelAdd{ChannelAdd::Identified{pick.followedChannel(), std::string(ChannelGroup::liveId)}});
    }
    for (const auto& text : typed) {
        adds.push_back(ChannelAdd{ChannelAdd::Raw{text, std::string(ChannelGroup::liveId), std::nullopt}});
    }
    for (const auto& add : adds) {
        if (!watcher) return;
        add.apply(*watcher);
    }
    saveRosterAndRefresh();
    if (watcher && !setupQuitting_) pollNow();
}

}  // namespace telvane

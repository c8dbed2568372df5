// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/AppModel.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Card links open their page once the panel has gone.
constexpr int afterDismissalMs = 120;

}  // namespace

// ---- Roster ----

void AppController::addChannel(const std::string& text, const std::string& groupId) {
    const auto parsed = WatchList::parseOne(text);
    if (!parsed || !watcher) return;
    (void)watcher->addChannel(*parsed, groupId);
    const auto roster = saveChannels();
    if (!watcher) return;
    applyMenu(watcher->currentModel(now()), roster);
    tickIfIdle(/*forceDiscover=*/true, /*pageScrape=*/false);
}

void AppController::addIdentifiedChannel(const FollowedChannel& channel, const std::string& groupId) {
    if (!watcher) return;
    (void)watcher->addChannel(channel, groupId);
    const auto roster = saveChannels();
    if (!watcher) return;
    applyMenu(watcher->currentModel(now()), roster);
    tickIfIdle(/*forceDiscover=*/true, /*pageScrape=*/false);
}

void AppController::removeChannel(const std::string& handle) {
    if (!watcher) return;
    watcher->removeChannel(handle);
    const auto roster = saveChannels();
    savePollCaches(/*deferred=*/false);
    if (!watcher) return;
    applyMenu(watcher->currentModel(now()), roster);
}

void AppController::setHidden(const std::string& handle, bool hidden) {
    if (!watcher) return;
    watcher->setHidden(handle, hidden);
    const auto roster = saveChannels();
    applyMenu(watcher->currentModel(now()), roster);
    // A channel shown again wants fresh data at once.
    if (!hidden) tickIfIdle(/*forceDiscover=*/true, /*pageScrape=*/false);
}

void AppController::setOrder(const std::vector<std::string>& handles, const std::string& groupId) {
    if (!watcher) return;
    watcher->setOrder(handles, groupId);
    const auto roster = saveChannels();
    applyMenu(watcher->currentModel(now()), roster);
}

void AppController::setGroup(const std::string& handle, const std::string& groupId) {
    if (!watcher) return;
    watcher->setGroup(handle, groupId);
    const auto roster = saveChannels();
    applyMenu(watcher->currentModel(now()), roster);
}

void AppController::setEpisodesGroup(const std::string& handle, const std::optional<std::string>& groupId) {
    if (!watcher) return;
    watcher->setEpisodesGroup(handle, groupId);
    const auto roster = saveChannels();
    applyMenu(watcher->currentModel(now()), roster);
}

// ---- Seen and watched ----

void AppController::markSeen(const ChannelStatus& row) {
    if (const auto& id = row.snapshot.videoId) markSeen(row.channel.handle, *id);
}

void AppController::markSeen(const std::string& handle, const std::string& videoId) {
    if (!watcher || didShutDown) return;
    watcher->markSeen(handle, videoId, now());
    model.seen = watcher->currentSeen();
    SeenStore(stateDirectory).saveDeferred(model.seen);
    applyCurrentModel(/*withRoster=*/false);
}

void AppController::noteWatched(const ChannelStatus& row, const std::string& videoId) {
    if (!watcher || didShutDown) return;
    const LiveSnapshot& s = row.snapshot;
    const auto kind = row.phase == StreamPhase::live ? WatchHistory::Kind::live : WatchHistory::Kind::upload;
    watcher->noteWatched(WatchHistory::Entry(videoId, row.channel.handle, row.channel.channelId,
                                             s.channelTitle ? s.channelTitle : row.channel.title, s.title,
                                             s.thumbnailURL, now(), kind, s.publishedAt),
                         now());
    WatchHistory history = watcher->currentHistory();
    model.setHistory(history);
    const fs::path file = HistoryStore(stateDirectory).fileURL;
    FileWriteQueue::shared().write(file, [history] { return Result<std::string>(HistoryStore::encode(history)); });
}

// ---- Groups ----

void AppController::renameGroup(const std::string& groupId, const std::string& label) {
    if (!watcher) return;
    watcher->renameGroup(groupId, label);
    saveGroups();
    applyCurrentModel(/*withRoster=*/false);
}

void AppController::addGroup(const std::string& label) {
    if (!watcher) return;
    (void)watcher->addGroup(label);
    saveGroups();
    applyCurrentModel(/*withRoster=*/false);
}

void AppController::deleteGroup(const std::string& groupId) {
    if (!watcher || !watcher->deleteGroup(groupId)) return;
    saveGroups();
    const auto roster = saveChannels();
    applyMenu(watcher->currentModel(now()), roster);
}

void AppController::setGroupOrder(const std::vector<std::string>& groupIds) {
    if (!watcher || !watcher->setGroupOrder(groupIds)) return;
    saveGroups();
    applyCurrentModel(/*withRoster=*/false);
}

void AppController::setGroupAlerts(const std::string& groupId, bool enabled) {
    if (!watcher || !watcher->setGroupAlerts(groupId, enabled)) return;
    saveGroups();
    applyCurrentModel(/*withRoster=*/false);
}

void AppController::setGroupMode(const std::string& groupId, GroupMode mode) {
    if (!watcher || !watcher->setGroupMode(groupId, mode)) return;
    saveGroups();
    applyCurrentModel(/*withRoster=*/false);
    tickIfIdle(/*forceDiscover=*/true, /*pageScrape=*/false);
}

// ---- Playing and sharing ----

void AppController::openPlayer(const ChannelStatus& row, PipOpenTrace::Source source) { player.open(row, source); }

void AppController::composeTweet(const ChannelStatus& row) {
    if (const auto url = TweetDraft::composeURL(model.settings().tweetTemplate, row, now())) {
        QDesktopServices::openUrl(QUrl(toQString(*url)));
    }
}

// ---- Windows of neighbours not in this build ----

void AppController::trashWatchedSaves() {}

void AppController::showSetupWindow(bool) {
    TelLog::app().notice("setup: the setup window is not part of this build");
}

void AppController::showSetupOnFirstRun(bool firstRun) {
    if (firstRun && environment_.installedApp) showSetupWindow(/*firstRun=*/true);
}

void AppController::registerLoginItem() {
    // The desktop's autostart folder starts the program with the session.
    const QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const fs::path base = configHome.startsWith(QLatin1Char('/'))
                              ? fs::path(toStdString(configHome))
                              : fs::path(toStdString(QString::fromLocal8Bit(qgetenv("HOME")))) / ".config";
    const fs::path entry = base / "autostart" / "telvane.desktop";
    std::error_code error;
    if (fs::exists(entry, error)) return;
    fs::create_directories(entry.parent_path(), error);
    const std::string executable = toStdString(QCoreApplication::applicationFilePath());
    const std::string text = "[Desktop Entry]\nType=Application\nName=Telvane\nExec=\"" + executable +
                             "\"\nX-GNOME-Autostart-enabled=true\n";
    if (const auto written = FileWriteQueue::shared().writeNow(text, entry); !written) {
        TelLog::app().error("login item: {}", written.error().description);
    }
}

void AppController::runDiagnostics(const std::optional<FollowedChannel>&) {
    model.setDiagnosticsRunning(false);
}

void AppController::signIn() {
    TelLog::app().notice("sign-in: the sign-in window is not part of this build");
}

void AppController::showSubscriptionImport() {
    TelLog::app().notice("import: the subscription import is not part of this build");
}

void AppController::afterTrayDismissed(std::function<void()> action) {
    hideTray();
    if (action) QTimer::singleShot(afterDismissalMs, this, std::move(action));
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QDesktopServices>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>

#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Tray/TrayViewport.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

// ---- Roster ----

void AppController::ChannelAdd::apply(Watcher& watcher) const {
    if (const auto* raw = std::get_if<Raw>(&entry)) {
        if (const auto channel = WatchList::parseOne(raw->text)) {
            (void)watcher.addChannel(*channel, raw->groupId, raw->weight);
        }
        return;
    }
    const auto& identified = std::get<Identified>(entry);
    (void)watcher.addChannel(identified.channel, identified.groupId);
}

void AppController::saveRosterAndRefresh() {
    if (!watcher) return;
    const auto roster = saveChannels();
    if (watcher) applyMenu(watcher->currentModel(now()), roster);
}

void AppController::addAndPoll(const ChannelAdd& add) {
    if (!canEditRoster()) return;
    add.apply(*watcher);
    // Also when nothing was added: the files and the panel show the roster as
    // it stands, and the poll is the user's to expect after pressing Add.
    saveRosterAndRefresh();
    pollNow();
}

void AppController::addChannel(const std::string& text, const std::string& groupId) {
    addAndPoll(ChannelAdd{ChannelAdd::Raw{text, groupId, std::nullopt}});
}

void AppController::addIdentifiedChannel(const FollowedChannel& channel, const std::string& groupId) {
    addAndPoll(ChannelAdd{ChannelAdd::Identified{channel, groupId}});
}

void AppController::removeChannel(const std::string& handle) {
    if (!canEditRoster()) return;
    watcher->removeChannel(handle);
    const auto roster = saveChannels();
    // Pruning to the roster drops the removed channel's window preferences.
    player.pruneMemory(roster);
    // The watcher dropped the channel's caches; the files follow at once.
    savePollCaches(/*deferred=*/false);
    applyCurrentModel(/*withRoster=*/true);
}

void AppController::setHidden(const std::string& handle, bool hidden) {
    if (!canEditRoster()) return;
    watcher->setHidden(handle, hidden);
    saveRosterAndRefresh();
    // A channel shown again wants fresh data at once.
    if (!hidden) pollNow();
}

void AppController::setOrder(const std::vector<std::string>& handles, const std::string& groupId) {
    if (!canEditRoster()) return;
    watcher->setOrder(handles, groupId);
    saveRosterAndRefresh();
}

void AppController::setGroup(const std::string& handle, const std::string& groupId) {
    if (!canEditRoster()) return;
    watcher->setGroup(handle, groupId);
    saveRosterAndRefresh();
}

void AppController::setEpisodesGroup(const std::string& handle, const std::optional<std::string>& groupId) {
    if (!canEditRoster()) return;
    watcher->setEpisodesGroup(handle, groupId);
    saveRosterAndRefresh();
}

void AppController::importPick(const ChannelPick& pick) {
    std::weak_ptr<AppController> weak = weak_from_this();
    QMetaObject::invokeMethod(
        this,
        [weak, pick] {
            auto self = weak.lock();
            if (!self || !self->canEditRoster() || !self->canEditGroups()) return;
            // Every pick lands in "Imported", made on the first one.
            const auto ensured = self->watcher->ensureGroup(ChannelGroup::importedId, ChannelGroup::importedLabel,
                                                            GroupMode::liveStreams, /*alertsEnabled=*/false);
            if (ensured && ensured->added) self->saveGroups();
            self->addAndPoll(
                ChannelAdd{ChannelAdd::Identified{pick.followedChannel(), std::string(ChannelGroup::importedId)}});
        },
        Qt::QueuedConnection);
}

void AppController::showSignIn() { signIn(); }

// ---- Seen and watched ----

void AppController::markSeen(const ChannelStatus& row) {
    const LiveSnapshot& shown = row.snapshot;
    // A broadcast is never "seen"; only an upload is.
    if (!DailyUpload::isUploadRow(shown) || !shown.videoId) return;
    markSeen(row.channel.handle, *shown.videoId);
}

void AppController::markSeen(const std::string& handle, const std::string& videoId) {
    // Each mark dates the video anew; a page repeating one playback's end is told once by its window.
    if (!canEdit() || !watcher->markSeen(handle, videoId, now())) return;
    ++seenEdits_;
    model.seen = watcher->currentSeen();
    SeenStore(stateDirectory).saveDeferred(model.seen);
    saveHistory({seenHistoryEntry(handle, videoId, now())});
}

void AppController::noteWatched(const ChannelStatus& row, const std::string& videoId) {
    // A video watched again gets the new time and moves to the front.
    saveHistory({historyEntry(row, videoId, now())});
}

void AppController::saveHistory(const std::vector<WatchHistory::Entry>& entries) {
    if (!canEdit() || entries.empty()) return;
    for (const auto& entry : entries) watcher->noteWatched(entry, now());
    const WatchHistory history = watcher->currentHistory();
    model.setHistory(history);
    HistoryStore(stateDirectory).saveDeferred(history);
    applyCurrentModel(/*withRoster=*/true);
}

WatchHistory::Entry AppController::historyEntry(const ChannelStatus& row, const std::string& videoId, Date at) const {
    const auto found = std::ranges::find_if(row.streams, [&](const LiveSnapshot& s) { return s.videoId == videoId; });
    const LiveSnapshot& stream = found != row.streams.end() ? *found : row.snapshot;
    const FollowedChannel& channel = row.channel;
    return WatchHistory::Entry(videoId, channel.handle, channel.channelId ? channel.channelId : stream.channelId,
                               channel.title ? channel.title : stream.channelTitle, stream.title, stream.thumbnailURL,
                               at, WatchHistory::kindOf(row.focusing(stream, at), model.groups()), stream.publishedAt);
}

WatchHistory::Entry AppController::seenHistoryEntry(const std::string& handle, const std::string& videoId,
                                                    Date at) const {
    const std::string key = ChannelKey::normalize(handle);
    const ChannelStatus* channelRow = nullptr;
    for (const ChannelStatus& row : model.menu().rows) {
        if (ChannelKey::normalize(row.channel.handle) != key) continue;
        if (std::ranges::any_of(row.streams, [&](const LiveSnapshot& s) { return s.videoId == videoId; })) {
            return historyEntry(row, videoId, at);
        }
        if (!channelRow) channelRow = &row;
    }
    // Not on the panel: an upload, known by what the channel's row gives.
    const auto channelId = channelRow ? channelRow->channel.channelId : std::nullopt;
    const auto channelName = channelRow ? channelRow->channel.title : std::nullopt;
    return WatchHistory::Entry(videoId, handle, channelId, channelName, std::nullopt, std::nullopt, at,
                               WatchHistory::Kind::upload, std::nullopt);
}

// ---- Groups ----

void AppController::renameGroup(const std::string& groupId, const std::string& label) {
    if (!canEditGroups()) return;
    watcher->renameGroup(groupId, label);
    saveGroups();
    applyCurrentModel(/*withRoster=*/true);
}

void AppController::addGroup(const std::string& label) {
    if (!canEditGroups()) return;
    (void)watcher->addGroup(label);
    saveGroups();
    applyCurrentModel(/*withRoster=*/true);
}

void AppController::deleteGroup(const std::string& groupId) {
    // Its channels move to "live": the roster changes too.
    if (!canEditGroups() || !canEditRoster() || !watcher->deleteGroup(groupId)) return;
    saveGroups();
    saveRosterAndRefresh();
}

void AppController::setGroupOrder(const std::vector<std::string>& groupIds) {
    if (!canEditGroups() || !watcher->setGroupOrder(groupIds)) return;
    saveGroups();
    applyCurrentModel(/*withRoster=*/true);
}

void AppController::setGroupAlerts(const std::string& groupId, bool enabled) {
    if (!canEditGroups() || !watcher->setGroupAlerts(groupId, enabled)) return;
    saveGroups();
    applyCurrentModel(/*withRoster=*/true);
}

void AppController::setGroupMode(const std::string& groupId, GroupMode mode) {
    if (!canEditGroups() || !watcher->setGroupMode(groupId, mode)) return;
    saveGroups();
    // No refresh of its own: the rows of the new mode come with the forced tick.
    pollNow();
}

// ---- Playing and sharing ----

void AppController::openPlayer(const ChannelStatus& row, PipOpenTrace::Source source) {
    player.open(row, source, model.groups());
}

void AppController::revealOpenPlayer(const ChannelStatus& row) {
    const auto& videoId = row.snapshot.videoId;
    // Opening a video whose window is open only brings that window forward.
    if (videoId && player.session(*videoId)) player.open(row, PipOpenTrace::Source::tray);
}

void AppController::composeTweet(const ChannelStatus& row) {
    const AppSettings& settings = model.settings();
    const std::string& templ = ChannelGroup::isHistoryRow(row) ? settings.historyTweetTemplate : settings.tweetTemplate;
    const auto url = TweetDraft::composeURL(templ, row, now());
    if (!url) return;
    std::weak_ptr<AppController> weak = weak_from_this();
    afterTrayDismissed([weak, url = *url] {
        if (auto self = weak.lock()) self->openExternal(url, TweetDraft::sanitizeComposeURL);
    });
}

void AppController::openInBrowser(const std::string& url) { openExternal(url, YouTubeURL::sanitizeOpenURL); }

void AppController::openExternal(const std::string& url, const URLSanitizer& sanitizer) {
    const auto safe = sanitizer(url);
    if (!safe) return;
    // The browser the desktop hands the page to takes the focus itself.
    if (environment_.openURL) {
        environment_.openURL(*safe);
    } else {
        QDesktopServices::openUrl(QUrl(toQString(*safe)));
    }
}

void AppController::showSubscriptionImport() { openSubscriptionImport(); }

void AppController::afterTrayDismissed(std::function<void()> action) {
    hideTray();
    if (!action) return;
    // Once scheduled it runs, even if the panel opens again meanwhile.
    const auto settle = std::chrono::duration<double>(TrayTiming::dismissSettleSeconds);
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(settle), this, std::move(action));
}

}  // namespace telvane

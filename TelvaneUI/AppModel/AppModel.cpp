/*
 * Holds the application state that views read. The constructor gives every field a starting value,
 * and each setter stores its value and then emits that field's change signal. publishMenu and
 * publishRoster compare first, so an equal value sends no signal. Roster and group edits go
 * through forward. It locks the weak controller pointer, appends a closure that holds a strong
 * reference to the shared waitingEdits_ deque, and posts one queued call per edit that runs the
 * oldest waiting closure. runWaitingEdits drains the deque at once. The calls posted for those
 * edits arrive later and find it empty.
 */
#include "TelvaneUI/AppModel/AppModel.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Promo/PromoBannerStore.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Tray/MenuTexts.h"

namespace telvane {

namespace {

// The starting menu is offline, with the startingHeadline text and empty remaining arguments, and
// is stamped with `now`.
MenuModel startingMenu(Date now) { return MenuModel(StreamPhase::offline, {}, std::string(startingHeadline), {}, now); }

}  // namespace

// Every field gets an explicit start. The network starts online, the system dark and updates as
// coming from packages, so views draw those states until the controller reports. pollStatus_ has
// this model as its Qt parent and is deleted with it.
AppModel::AppModel(Date now, QObject* parent)
    : QObject(parent),
      menu_(startingMenu(now)),
      settings_(AppSettings::defaults()),
      groups_(ChannelGroup::defaults()),
      requestedSettingsPane_(std::nullopt),
      history_(WatchHistory({}, now)),
      roster_({}),
      saves_({}),
      undoableTrash_(std::nullopt),
      isAdding_(false),
      networkOnline_(true),
      systemIsDark_(true),
      youtubeSignedIn_(false),
      playbackFailure_(std::nullopt),
      trayVisible_(false),
      keptFiles_({}),
      trayPin_(TrayPinState::tray),
      promoCollapsed_(false),
      promos_(PromoFeed::fallback()),
      quotaSummary_(DataAPIQuotaFormat::settingsLine(0, 0, 0, false)),
      keyStatus_(APIKeyStatus::none()),
      keyCheck_(APIKeyCheck::untested()),
      keyTesting_(false),
      diagnostics_({}),
      diagnosticsRunning_(false),
      ytDlpAvailable_(false),
      ytDlpStatus_(std::string(YtDlp::missingStatus)),
      downloads_({}),
      localCopies_({}),
      trayScreenHeight_(900),
      waitingUpdate_(std::nullopt),
      automaticUpdates_(false),
      updatesFromPackages_(true),
      lastUpdateCheck_(std::nullopt),
      updateCheckStarting_(false),
      pollStatus_(new PollStatus(this)) {}

// Assignment comes before the emit, so any receiver that reads menu() during the signal already
// sees the new value. The setters below follow the same order.
void AppModel::setMenu(MenuModel value) {
    menu_ = std::move(value);
    emit menuChanged();
}

void AppModel::setSettings(AppSettings value) {
    settings_ = std::move(value);
    emit settingsChanged();
}

void AppModel::setGroups(ChannelGroups value) {
    groups_ = std::move(value);
    emit groupsChanged();
}

void AppModel::setRequestedSettingsPane(std::optional<SettingsPane> value) {
    requestedSettingsPane_ = std::move(value);
    emit requestedSettingsPaneChanged();
}

void AppModel::setHistory(WatchHistory value) {
    history_ = std::move(value);
    emit historyChanged();
}

void AppModel::setRoster(Roster value) {
    roster_ = std::move(value);
    emit rosterChanged();
}

void AppModel::setSaves(SavedRows value) {
    saves_ = std::move(value);
    emit savesChanged();
}

void AppModel::setUndoableTrash(std::optional<std::string> value) {
    undoableTrash_ = std::move(value);
    emit undoableTrashChanged();
}

void AppModel::setIsAdding(bool value) {
    isAdding_ = value;
    emit isAddingChanged();
}

void AppModel::setNetworkOnline(bool value) {
    networkOnline_ = value;
    emit networkOnlineChanged();
}

void AppModel::setSystemIsDark(bool value) {
    systemIsDark_ = value;
    emit systemIsDarkChanged();
}

void AppModel::setYoutubeSignedIn(bool value) {
    youtubeSignedIn_ = value;
    emit youtubeSignedInChanged();
}

void AppModel::setPlaybackFailure(std::optional<PlaybackFailure> value) {
    playbackFailure_ = std::move(value);
    emit playbackFailureChanged();
}

void AppModel::setTrayVisible(bool value) {
    trayVisible_ = value;
    emit trayVisibleChanged();
}

void AppModel::setKeptFiles(FileNames value) {
    keptFiles_ = std::move(value);
    emit keptFilesChanged();
}

void AppModel::setTrayPin(TrayPinState value) {
    trayPin_ = std::move(value);
    emit trayPinChanged();
}

// Sets only the flag and its signal, with no store write. Reading the stored choice back through
// here therefore does not write it again.
void AppModel::publishPromoCollapsed(bool value) {
    promoCollapsed_ = value;
    emit promoCollapsedChanged();
}

void AppModel::setPromos(PromoItems value) {
    promos_ = std::move(value);
    emit promosChanged();
}

void AppModel::setQuotaSummary(std::string value) {
    quotaSummary_ = std::move(value);
    emit quotaSummaryChanged();
}

void AppModel::setKeyStatus(APIKeyStatus value) {
    keyStatus_ = std::move(value);
    emit keyStatusChanged();
}

void AppModel::setKeyCheck(APIKeyCheck value) {
    keyCheck_ = std::move(value);
    emit keyCheckChanged();
}

void AppModel::setKeyTesting(bool value) {
    keyTesting_ = value;
    emit keyTestingChanged();
}

void AppModel::setDiagnostics(DiagnosticChecks value) {
    diagnostics_ = std::move(value);
    emit diagnosticsChanged();
}

void AppModel::setDiagnosticsRunning(bool value) {
    diagnosticsRunning_ = value;
    emit diagnosticsRunningChanged();
}

void AppModel::setYtDlpAvailable(bool value) {
    ytDlpAvailable_ = value;
    emit ytDlpAvailableChanged();
}

void AppModel::setYtDlpStatus(std::string value) {
    ytDlpStatus_ = std::move(value);
    emit ytDlpStatusChanged();
}

void AppModel::setDownloads(Downloads value) {
    downloads_ = std::move(value);
    emit downloadsChanged();
}

void AppModel::setLocalCopies(VideoIds value) {
    localCopies_ = std::move(value);
    emit localCopiesChanged();
}

void AppModel::setTrayScreenHeight(double value) {
    trayScreenHeight_ = value;
    emit trayScreenHeightChanged();
}

void AppModel::setWaitingUpdate(std::optional<std::string> value) {
    waitingUpdate_ = std::move(value);
    emit waitingUpdateChanged();
}

void AppModel::setAutomaticUpdates(bool value) {
    automaticUpdates_ = value;
    emit automaticUpdatesChanged();
}

void AppModel::setUpdatesFromPackages(bool value) {
    updatesFromPackages_ = value;
    emit updatesFromPackagesChanged();
}

void AppModel::setLastUpdateCheck(std::optional<Date> value) {
    lastUpdateCheck_ = std::move(value);
    emit lastUpdateCheckChanged();
}

void AppModel::setUpdateCheckStarting(bool value) {
    updateCheckStarting_ = value;
    emit updateCheckStartingChanged();
}

bool AppModel::publishMenu(MenuModel value) {
    // The whole MenuModel is compared. Handing in a menu equal to the current one returns false,
    // and menuChanged does not fire.
    if (value == menu_) return false;
    setMenu(std::move(value));
    return true;
}

// The roster is taken by const reference, so it is copied only when it differs and is about to be
// stored.
bool AppModel::publishRoster(const Roster& value) {
    if (value == roster_) return false;
    setRoster(value);
    return true;
}

void AppModel::setPromoCollapsed(bool collapsed) {
    // The flag is published before the controller is looked up, so the banner folds even when no
    // controller is attached.
    publishPromoCollapsed(collapsed);
    const auto target = actions_.lock();
    if (!target) return;
    // A temporary PromoBannerStore over the controller's panel defaults records the choice. target
    // keeps the controller alive for this statement.
    PromoBannerStore{target->panelDefaults()}.setChoice(collapsed);
}

namespace {

// Runs the oldest waiting edit; false when none waits.
bool runOldest(std::deque<std::function<void()>>& waiting) {
    // Returns false on an empty deque. A posted turn whose edit was already run by runWaitingEdits
    // therefore does nothing.
    if (waiting.empty()) return false;
    // The edit is moved out and popped before it runs. An edit that hands over another edit then
    // appends behind it, and no element of the deque is in use while it grows.
    const std::function<void()> edit = std::move(waiting.front());
    waiting.pop_front();
    edit();
    return true;
}

}  // namespace

template <class Call>
void AppModel::forward(Call call) {
    // With no controller, the edit is dropped here and no turn is posted, so the deque never holds
    // an edit that has no target.
    auto target = actions_.lock();
    if (!target) return;
    // Runs on a later turn even if the model is gone by then; the controller
    // lives as long as the call needs it.
    waitingEdits_->emplace_back([target = std::move(target), call = std::move(call)] { call(*target); });
    // One posted call per edit, each running the oldest, keeps the edits in the order they were
    // handed over. For example, addGroup then setGroupOrder reach the controller in that order.
    // The lambda holds the deque through its own shared_ptr, so the deque outlives the model if
    // needed. The application object is the context, so the call is dropped only if that object is
    // gone.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiting = waitingEdits_] { (void)runOldest(*waiting); }, Qt::QueuedConnection);
}

void AppModel::runWaitingEdits() {
    // Runs every waiting edit now, oldest first. Because each posted call later takes only the
    // oldest of what is left, the order of edits handed over afterwards still holds.
    while (runOldest(*waitingEdits_)) {
    }
}

void AppModel::addChannel(std::string text, std::string groupId) {
    // The arguments are moved into the closure. The controller receives them by reference from the
    // closure on its turn.
    forward([text = std::move(text), groupId = std::move(groupId)](AppActions& a) { a.addChannel(text, groupId); });
}

void AppModel::addIdentifiedChannel(FollowedChannel channel, std::string groupId) {
    forward([channel = std::move(channel), groupId = std::move(groupId)](AppActions& a) {
        a.addIdentifiedChannel(channel, groupId);
    });
}

void AppModel::removeChannel(std::string handle) {
    forward([handle = std::move(handle)](AppActions& a) { a.removeChannel(handle); });
}

void AppModel::setHidden(std::string handle, bool hidden) {
    forward([handle = std::move(handle), hidden](AppActions& a) { a.setHidden(handle, hidden); });
}

void AppModel::setOrder(std::vector<std::string> handles, std::string groupId) {
    forward(
        [handles = std::move(handles), groupId = std::move(groupId)](AppActions& a) { a.setOrder(handles, groupId); });
}

void AppModel::renameGroup(std::string groupId, std::string label) {
    forward([groupId = std::move(groupId), label = std::move(label)](AppActions& a) { a.renameGroup(groupId, label); });
}

void AppModel::addGroup(std::string label) {
    forward([label = std::move(label)](AppActions& a) { a.addGroup(label); });
}

void AppModel::deleteGroup(std::string groupId) {
    forward([groupId = std::move(groupId)](AppActions& a) { a.deleteGroup(groupId); });
}

void AppModel::setGroupOrder(std::vector<std::string> groupIds) {
    forward([groupIds = std::move(groupIds)](AppActions& a) { a.setGroupOrder(groupIds); });
}

// Calls through a strong reference that lasts only for this statement. With no controller there is
// no call.
void AppModel::closeSettingsWindow() {
    if (auto target = actions_.lock()) target->closeSettingsWindow();
}

// ---- Channels pane edits ----

void AppModel::setGroup(std::string handle, std::string groupId) {
    forward([handle = std::move(handle), groupId = std::move(groupId)](AppActions& a) { a.setGroup(handle, groupId); });
}

void AppModel::setEpisodesGroup(std::string handle, std::optional<std::string> groupId) {
    // An empty optional groupId is captured as it is and reaches the controller as nullopt.
    forward([handle = std::move(handle), groupId = std::move(groupId)](AppActions& a) {
        a.setEpisodesGroup(handle, groupId);
    });
}

void AppModel::setGroupAlerts(std::string groupId, bool enabled) {
    forward([groupId = std::move(groupId), enabled](AppActions& a) { a.setGroupAlerts(groupId, enabled); });
}

// The mode is copied into the closure, so later changes by the caller do not affect the queued
// edit.
void AppModel::setGroupMode(std::string groupId, GroupMode mode) {
    forward([groupId = std::move(groupId), mode](AppActions& a) { a.setGroupMode(groupId, mode); });
}

}  // namespace telvane

/*
 * Declares the shared application state as Qt properties, each with a getter, a setter and a
 * change signal, plus a pollStatus object that is fixed for the model's life. The controller
 * attaches itself with setActions as a weak pointer. Views reach it through actions(), which
 * yields null once it is gone, or through the edit forwarders, which queue the work on the event
 * loop. The queue lives in a shared deque, so the posted turns can outlive the model. seen is a
 * plain field with no signal.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Diagnostics/DiagnosticCheck.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/PlaybackFailure.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Saves/DownloadState.h"
#include "TelvaneCore/Saves/SavedFiles.h"
#include "TelvaneCore/Settings/AppSettings.h"
#include "TelvaneCore/Settings/SettingsPane.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/TrayPin.h"
#include "TelvaneUI/AppModel/AppActions.h"
#include "TelvaneUI/AppModel/PollStatus.h"

namespace telvane {

using ChannelGroups = std::vector<ChannelGroup>;
using Roster = std::vector<FollowedChannel>;
using SavedRows = std::vector<SavedFiles::Row>;
using PromoItems = std::vector<PromoItem>;
using DiagnosticChecks = std::vector<DiagnosticCheck>;
using Downloads = std::map<std::string, DownloadState>;
using VideoIds = std::set<std::string>;
using FileNames = std::set<std::string>;
using SeenRecords = std::map<std::string, SeenRecord>;

// The state every view reads and binds to. The controller writes it; views
// call back through `actions` or the forwarders, never holding the
// controller. Every assignment announces a change, also of an equal value:
// writers that must spare a redraw compare first (publishMenu, publishRoster).
// Main thread only.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(MenuModel menu READ menu WRITE setMenu NOTIFY menuChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(ChannelGroups groups READ groups WRITE setGroups NOTIFY groupsChanged)
    Q_PROPERTY(std::optional<SettingsPane> requestedSettingsPane READ requestedSettingsPane WRITE
                   setRequestedSettingsPane NOTIFY requestedSettingsPaneChanged)
    Q_PROPERTY(WatchHistory history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(Roster roster READ roster WRITE setRoster NOTIFY rosterChanged)
    Q_PROPERTY(SavedRows saves READ saves WRITE setSaves NOTIFY savesChanged)
    Q_PROPERTY(
        std::optional<std::string> undoableTrash READ undoableTrash WRITE setUndoableTrash NOTIFY undoableTrashChanged)
    Q_PROPERTY(bool isAdding READ isAdding WRITE setIsAdding NOTIFY isAddingChanged)
    Q_PROPERTY(bool networkOnline READ networkOnline WRITE setNetworkOnline NOTIFY networkOnlineChanged)
    Q_PROPERTY(bool systemIsDark READ systemIsDark WRITE setSystemIsDark NOTIFY systemIsDarkChanged)
    Q_PROPERTY(bool youtubeSignedIn READ youtubeSignedIn WRITE setYoutubeSignedIn NOTIFY youtubeSignedInChanged)
    Q_PROPERTY(std::optional<PlaybackFailure> playbackFailure READ playbackFailure WRITE setPlaybackFailure NOTIFY
                   playbackFailureChanged)
    Q_PROPERTY(bool trayVisible READ trayVisible WRITE setTrayVisible NOTIFY trayVisibleChanged)
    // The state files kept as they are because they do not read
    // ("channels.json", "groups.json"): edits of what they hold are refused.
    Q_PROPERTY(FileNames keptFiles READ keptFiles WRITE setKeptFiles NOTIFY keptFilesChanged)
    Q_PROPERTY(TrayPinState trayPin READ trayPin WRITE setTrayPin NOTIFY trayPinChanged)
    Q_PROPERTY(bool promoCollapsed READ promoCollapsed WRITE publishPromoCollapsed NOTIFY promoCollapsedChanged)
    Q_PROPERTY(PromoItems promos READ promos WRITE setPromos NOTIFY promosChanged)
    Q_PROPERTY(std::string quotaSummary READ quotaSummary WRITE setQuotaSummary NOTIFY quotaSummaryChanged)
    Q_PROPERTY(APIKeyStatus keyStatus READ keyStatus WRITE setKeyStatus NOTIFY keyStatusChanged)
    Q_PROPERTY(APIKeyCheck keyCheck READ keyCheck WRITE setKeyCheck NOTIFY keyCheckChanged)
    Q_PROPERTY(bool keyTesting READ keyTesting WRITE setKeyTesting NOTIFY keyTestingChanged)
    Q_PROPERTY(DiagnosticChecks diagnostics READ diagnostics WRITE setDiagnostics NOTIFY diagnosticsChanged)
    Q_PROPERTY(
        bool diagnosticsRunning READ diagnosticsRunning WRITE setDiagnosticsRunning NOTIFY diagnosticsRunningChanged)
    Q_PROPERTY(bool ytDlpAvailable READ ytDlpAvailable WRITE setYtDlpAvailable NOTIFY ytDlpAvailableChanged)
    Q_PROPERTY(std::string ytDlpStatus READ ytDlpStatus WRITE setYtDlpStatus NOTIFY ytDlpStatusChanged)
    Q_PROPERTY(Downloads downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged)
    Q_PROPERTY(VideoIds localCopies READ localCopies WRITE setLocalCopies NOTIFY localCopiesChanged)
    Q_PROPERTY(double trayScreenHeight READ trayScreenHeight WRITE setTrayScreenHeight NOTIFY trayScreenHeightChanged)
    Q_PROPERTY(
        std::optional<std::string> waitingUpdate READ waitingUpdate WRITE setWaitingUpdate NOTIFY waitingUpdateChanged)
    Q_PROPERTY(bool automaticUpdates READ automaticUpdates WRITE setAutomaticUpdates NOTIFY automaticUpdatesChanged)
    // The distribution's packages update the program: it downloads and installs nothing itself.
    Q_PROPERTY(bool updatesFromPackages READ updatesFromPackages WRITE setUpdatesFromPackages NOTIFY
                   updatesFromPackagesChanged)
    Q_PROPERTY(
        std::optional<Date> lastUpdateCheck READ lastUpdateCheck WRITE setLastUpdateCheck NOTIFY lastUpdateCheckChanged)
    Q_PROPERTY(bool updateCheckStarting READ updateCheckStarting WRITE setUpdateCheckStarting NOTIFY
                   updateCheckStartingChanged)
    Q_PROPERTY(telvane::PollStatus* pollStatus READ pollStatus CONSTANT)

public:
    // The menu shows "Starting…" as of `now` until the first model arrives.
    explicit AppModel(Date now = Date::now(), QObject* parent = nullptr);

    // Getters return references to the fields themselves. A reference kept across a setter call
    // reads the new value afterwards, because setters assign into the same storage.
    const MenuModel& menu() const { return menu_; }
    const AppSettings& settings() const { return settings_; }
    const ChannelGroups& groups() const { return groups_; }
    const std::optional<SettingsPane>& requestedSettingsPane() const { return requestedSettingsPane_; }
    const WatchHistory& history() const { return history_; }
    const Roster& roster() const { return roster_; }
    const SavedRows& saves() const { return saves_; }
    const std::optional<std::string>& undoableTrash() const { return undoableTrash_; }
    // Flags and numbers are returned by value.
    bool isAdding() const { return isAdding_; }
    bool networkOnline() const { return networkOnline_; }
    bool systemIsDark() const { return systemIsDark_; }
    bool youtubeSignedIn() const { return youtubeSignedIn_; }
    const std::optional<PlaybackFailure>& playbackFailure() const { return playbackFailure_; }
    bool trayVisible() const { return trayVisible_; }
    const FileNames& keptFiles() const { return keptFiles_; }
    const TrayPinState& trayPin() const { return trayPin_; }
    bool promoCollapsed() const { return promoCollapsed_; }
    const PromoItems& promos() const { return promos_; }
    const std::string& quotaSummary() const { return quotaSummary_; }
    const APIKeyStatus& keyStatus() const { return keyStatus_; }
    const APIKeyCheck& keyCheck() const { return keyCheck_; }
    bool keyTesting() const { return keyTesting_; }
    const DiagnosticChecks& diagnostics() const { return diagnostics_; }
    bool diagnosticsRunning() const { return diagnosticsRunning_; }
    bool ytDlpAvailable() const { return ytDlpAvailable_; }
    const std::string& ytDlpStatus() const { return ytDlpStatus_; }
    const Downloads& downloads() const { return downloads_; }
    const VideoIds& localCopies() const { return localCopies_; }
    double trayScreenHeight() const { return trayScreenHeight_; }
    const std::optional<std::string>& waitingUpdate() const { return waitingUpdate_; }
    bool automaticUpdates() const { return automaticUpdates_; }
    bool updatesFromPackages() const { return updatesFromPackages_; }
    const std::optional<Date>& lastUpdateCheck() const { return lastUpdateCheck_; }
    bool updateCheckStarting() const { return updateCheckStarting_; }

    // Each setter takes its value by value, moves it into the field and emits. These are also the
    // WRITE functions of the properties above, except promoCollapsed, which is written by
    // publishPromoCollapsed.
    void setMenu(MenuModel value);
    void setSettings(AppSettings value);
    void setGroups(ChannelGroups value);
    void setRequestedSettingsPane(std::optional<SettingsPane> value);
    void setHistory(WatchHistory value);
    void setRoster(Roster value);
    void setSaves(SavedRows value);
    void setUndoableTrash(std::optional<std::string> value);
    void setIsAdding(bool value);
    void setNetworkOnline(bool value);
    void setSystemIsDark(bool value);
    void setYoutubeSignedIn(bool value);
    void setPlaybackFailure(std::optional<PlaybackFailure> value);
    void setTrayVisible(bool value);
    void setKeptFiles(FileNames value);
    void setTrayPin(TrayPinState value);
    // The flag alone, as the stored choice is read back.
    void publishPromoCollapsed(bool value);
    // As with the others, this replaces the whole list. There is no per-item change signal, so
    // receivers redraw from promos().
    void setPromos(PromoItems value);
    void setQuotaSummary(std::string value);
    void setKeyStatus(APIKeyStatus value);
    void setKeyCheck(APIKeyCheck value);
    void setKeyTesting(bool value);
    void setDiagnostics(DiagnosticChecks value);
    void setDiagnosticsRunning(bool value);
    void setYtDlpAvailable(bool value);
    void setYtDlpStatus(std::string value);
    void setDownloads(Downloads value);
    void setLocalCopies(VideoIds value);
    // Takes any double, with no check of range or sign.
    void setTrayScreenHeight(double value);
    void setWaitingUpdate(std::optional<std::string> value);
    void setAutomaticUpdates(bool value);
    void setUpdatesFromPackages(bool value);
    void setLastUpdateCheck(std::optional<Date> value);
    void setUpdateCheckStarting(bool value);

    // Publish only a value that differs; true when it was published.
    bool publishMenu(MenuModel value);
    // Takes a const reference, so an unchanged roster costs a comparison and no copy.
    bool publishRoster(const Roster& value);

    // Seen records are read on demand, never drawn: not announced.
    SeenRecords seen;

    // Never null and never replaced: the constructor creates it with this model as parent, which
    // is why the property is CONSTANT.
    PollStatus* pollStatus() const { return pollStatus_; }

    // The controller sets itself here; the model never keeps it alive.
    void setActions(std::weak_ptr<AppActions> actions) { actions_ = std::move(actions); }
    // Returns a fresh strong reference on each call. It is nodiscard because a dropped result does
    // nothing. It is null once the controller is gone, so callers must check it.
    [[nodiscard]] std::shared_ptr<AppActions> actions() const { return actions_.lock(); }

    // The banner folds at once; the choice is remembered only while a
    // controller is attached.
    void setPromoCollapsed(bool collapsed);

    // Roster and group edits: handed to the controller on a later turn of the
    // event loop; nothing happens without a controller.
    void addChannel(std::string text, std::string groupId);
    // By-value parameters let the forwarder move each argument into the queued closure without
    // another copy.
    void addIdentifiedChannel(FollowedChannel channel, std::string groupId);
    void removeChannel(std::string handle);
    void setHidden(std::string handle, bool hidden);
    void setOrder(std::vector<std::string> handles, std::string groupId);
    void renameGroup(std::string groupId, std::string label);
    void addGroup(std::string label);
    void deleteGroup(std::string groupId);
    // Like every forwarder, this only queues. The controller sees the edit on a later turn, after
    // the caller has returned.
    void setGroupOrder(std::vector<std::string> groupIds);
    // Runs now the edits handed over and still waiting for their turn (at
    // quit, which refuses edits once it has run).
    void runWaitingEdits();
    // At once, not on a later turn.
    void closeSettingsWindow();

    // ---- Channels pane edits: on a later turn too, like the ones above ----
    void setGroup(std::string handle, std::string groupId);
    // nullopt is passed through unchanged; the forwarder gives it no meaning of its own.
    void setEpisodesGroup(std::string handle, std::optional<std::string> groupId);
    void setGroupAlerts(std::string groupId, bool enabled);
    // GroupMode is captured by value along with the group id.
    void setGroupMode(std::string groupId, GroupMode mode);
    // ---- end Channels pane edits ----

signals:
    // No signal carries a value. Receivers read the getter again, which already holds the new
    // value because every setter assigns before it emits.
    void menuChanged();
    void settingsChanged();
    void groupsChanged();
    void requestedSettingsPaneChanged();
    void historyChanged();
    void rosterChanged();
    void savesChanged();
    void undoableTrashChanged();
    void isAddingChanged();
    void networkOnlineChanged();
    void systemIsDarkChanged();
    void youtubeSignedInChanged();
    void playbackFailureChanged();
    void trayVisibleChanged();
    void keptFilesChanged();
    void trayPinChanged();
    // Fires from publishPromoCollapsed and so also from setPromoCollapsed, before that method
    // writes the store.
    void promoCollapsedChanged();
    void promosChanged();
    void quotaSummaryChanged();
    void keyStatusChanged();
    void keyCheckChanged();
    void keyTestingChanged();
    void diagnosticsChanged();
    void diagnosticsRunningChanged();
    void ytDlpAvailableChanged();
    void ytDlpStatusChanged();
    void downloadsChanged();
    void localCopiesChanged();
    void trayScreenHeightChanged();
    void waitingUpdateChanged();
    void automaticUpdatesChanged();
    void updatesFromPackagesChanged();
    void lastUpdateCheckChanged();
    void updateCheckStartingChanged();

private:
    // Private, and defined only in AppModel.cpp, where every forwarder that instantiates it also
    // lives.
    template <class Call>
    void forward(Call call);

    // The fields are listed in the same order as the constructor's initializer list, which runs in
    // declaration order.
    MenuModel menu_;
    AppSettings settings_;
    ChannelGroups groups_;
    std::optional<SettingsPane> requestedSettingsPane_;
    WatchHistory history_;
    Roster roster_;
    SavedRows saves_;
    std::optional<std::string> undoableTrash_;
    bool isAdding_;
    bool networkOnline_;
    bool systemIsDark_;
    bool youtubeSignedIn_;
    std::optional<PlaybackFailure> playbackFailure_;
    bool trayVisible_;
    FileNames keptFiles_;
    TrayPinState trayPin_;
    // Starts false, and changes only through publishPromoCollapsed or setPromoCollapsed.
    bool promoCollapsed_;
    PromoItems promos_;
    // Starts as DataAPIQuotaFormat::settingsLine with all zero counts and false, until the
    // controller sets it.
    std::string quotaSummary_;
    APIKeyStatus keyStatus_;
    APIKeyCheck keyCheck_;
    bool keyTesting_;
    DiagnosticChecks diagnostics_;
    bool diagnosticsRunning_;
    bool ytDlpAvailable_;
    std::string ytDlpStatus_;
    Downloads downloads_;
    VideoIds localCopies_;
    // Starts at 900 until the controller sets it.
    double trayScreenHeight_;
    std::optional<std::string> waitingUpdate_;
    bool automaticUpdates_;
    bool updatesFromPackages_;
    std::optional<Date> lastUpdateCheck_;
    bool updateCheckStarting_;
    // Owned through Qt's parent, not through this pointer.
    PollStatus* pollStatus_;
    // Weak, so the model never keeps the controller alive, and forward drops an edit once it is
    // gone.
    std::weak_ptr<AppActions> actions_;
    // Edits handed over, oldest first; each turn that was asked for runs the oldest.
    std::shared_ptr<std::deque<std::function<void()>>> waitingEdits_ =
        std::make_shared<std::deque<std::function<void()>>>();
};

}  // namespace telvane

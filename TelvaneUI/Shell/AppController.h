#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Onboarding/SetupProbe.h"
#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Player/OpenPipRestore.h"
#include "TelvaneCore/Roster/ChannelPick.h"
#include "TelvaneCore/Saves/Downloader.h"
#include "TelvaneCore/Shell/PollLoop.h"
#include "TelvaneCore/Shell/SyncedFiles.h"
#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Store/StateDirectoryWatcher.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneCore/Tray/TrayPin.h"
#include "TelvaneCore/Watcher/Watcher.h"
#include "TelvaneUI/AppModel/AppActions.h"
#include "TelvaneUI/Player/DecodeSignalsSource.h"
#include "TelvaneUI/Player/PlayerShared.h"
#include "TelvaneUI/Saves/SaveTrashing.h"
#include "TelvaneUI/Shell/NetworkPathMonitor.h"
#include "TelvaneUI/Shell/Updater.h"
#include "TelvaneUI/Shell/WebsiteData.h"

class QFileSystemWatcher;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace telvane {

class AppModel;
class NetworkPathWatch;
class NotificationRouter;
class PanelHost;
class PromoArtLoader;
class PromoRefresher;
class PlayerController;
class ToastController;
class TrayPanel;
class TrayThumbCache;
class UpdaterParts;
class YouTubeSignInWindow;

// The one object that owns the running tray application: the application
// model every view reads, the watcher, the quota, the stores, every window,
// the status icon and panel, the timers and the watches. Everything runs on
// the GUI thread; the watcher's ticks, the keyring and the key check run on
// pool threads and come back here. Views never hold the controller: the
// model holds it weakly as its actions.
//
// Split over files by duty: AppController.cpp (construction, start-up),
// +Shutdown, +Windows, +PollLoop, +Menu, +Network, +Restore, +SyncedState,
// +Settings, +Tray, +Menus, +Updates, +Key, +Edits, +Setup and +Saves.
class AppController : public QObject,
                      public AppActions,
                      public SetupProbe,
                      public std::enable_shared_from_this<AppController> {
    Q_OBJECT

public:
    // Where the controller runs. The defaults are the application's own;
    // tests substitute the state folder, the site, the bus and the clock.
    struct Environment {
        std::optional<StateDirectory> stateDirectory;  // none: the user's state folder
        SiteOrigins origins = SiteOrigins::standard();
        // Fetches pictures (thumbnails of cards and toasts); none: over the
        // network, from the site's image host at `origins`.
        std::function<void(const std::string& url, QObject* context, std::function<void(QImage)> done)> imageLoader;
        // The catalog for a key; none: the site client at `origins`.
        std::function<std::shared_ptr<CatalogClient>(const std::optional<std::string>& apiKey)> catalog;
        std::function<Date()> clock = [] { return Date::now(); };
        std::shared_ptr<UserDefaults> defaults;  // none: the user's (QSettings)
        std::unique_ptr<Updater> updater;        // none: the distribution's, which never finds one
        NetworkPathMonitor::Loader networkLoader = NetworkPathMonitor::defaultLoader();
        std::optional<QDBusConnection> bus;  // none: the session bus
        std::unique_ptr<WebsiteData> websiteData;
        // The program runs from an installed copy: on a first run it then
        // adds itself to the session's start (a copy in its build folder
        // shows the setup too, and starts with the session only when asked there).
        bool installedApp = false;
        bool installSignalSources = true;
        // Tests keep windows and the status icon off screen.
        bool showsWindows = true;
        // Whether a tray shows the status icon; none: the desktop's tray, watched.
        std::optional<bool> trayHost;
        // A modal alert; start-up waits for it. None: a message box.
        std::function<void(const QString& title, const QString& message)> criticalAlert;
        // Leaves the event loop once the quit has run; none: the application's
        // quit, once the web engine has let go of every page and the profile.
        std::function<void()> terminate;
        // Ends the process at once (the quit command's backstop); none: exit(0).
        std::function<void()> hardExit;
        // Opens an address in the user's browser; none: the desktop's.
        std::function<void(const std::string& url)> openURL;
        // Makes the player windows' web views; none: the web engine's.
        std::function<PlayerWebView()> playerWebViews;
        // Where the decode, power and heat signals come from; none: the machine.
        std::optional<DecodeSignalsSource::Sources> decodeSignals;
        // A stand-in for the maker's site (its feed and art); none: the
        // stand-in site of `origins` when there is one, else the maker's
        // site itself. A substituted state folder asks only a stand-in given here.
        std::optional<std::string> promoOrigin;
        // Where memory pressure is read; none: the kernel's.
        std::optional<std::filesystem::path> memoryPressureFile;
    };

    // The poll loop's state (besides the one-tick gate of PollLoop).
    struct PendingOpenPipRestore {
        std::vector<OpenPipRecord> later;
        Date writtenAt;
        int opened = 0;
    };
    struct PollLoopState {
        QTimer* timer = nullptr;
        PollLoop gate;
        std::optional<PendingOpenPipRestore> pendingRestore;
    };

    // The state folder shared with other machines (see SyncedFiles).
    struct SyncedStateWatch {
        std::unique_ptr<StateDirectoryWatcher> watcher;
        SyncedFiles::Bytes bytes;
        int adoptedEdits = 0;
        std::optional<AppSettings> settingsOnDisk;
        QTimer* pendingSettingsWrite = nullptr;
        std::optional<AppSettings> appliedSettings;
        std::set<std::string> conflictCopies;
        // A settings write failed for want of the disk (not refused): the
        // edit stays in memory and the next edit or the quit writes it again.
        bool settingsWriteFailed = false;
        int settingsWriteFailures = 0;
    };

    // The status icon and what the panel hosting keeps.
    struct TrayChrome {
        QSystemTrayIcon* statusItem = nullptr;
        std::optional<StreamPhase> statusLed;  // the phase the icon shows
        bool clickMonitors = false;
        double fittedHeight = TrayHosting::initialHeight;
        // A tray shows the icon; without one the panel is an ordinary window.
        bool trayHost = true;
        bool toldNoTray = false;  // the user was told once how to reach the program
        bool opensAbove = false;  // the docked panel was placed above the icon
    };

    struct DownloadTools {
        std::optional<std::string> ytDlp;
        std::optional<std::string> ffmpeg;
        std::optional<std::pair<std::string, std::string>> jsRuntime;
    };

    static std::shared_ptr<AppController> make();
    static std::shared_ptr<AppController> make(Environment environment);
    ~AppController() override;

    // The start-up wiring, once, before the event loop runs.
    void start();

    // ---- Fields ----
    AppModel& model;
    ToastController& toast;
    PlayerController& player;
    NotificationRouter& notify;
    TrayChrome trayChrome;
    QPointer<TrayPanel> tray;
    std::unique_ptr<PanelHost> panelHost;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<TrayPinStore> trayPinStore;
    std::shared_ptr<Watcher> watcher;
    StateDirectory stateDirectory;
    bool stateDirectoryWasSubstituted = false;
    std::shared_ptr<DataAPIQuota> quota;
    bool hasAPIKey = false;
    std::function<ResolvedAPIKey()> keyResolver;
    bool keyResolverIsReal = true;
    std::function<APIKeySaveOutcome(const std::string&)> keySaver;
    bool keySaverIsReal = true;
    // Blocking; run off the GUI thread.
    std::function<APIKeyVerdict(const std::string&, std::shared_ptr<DataAPIQuota>)> keyVerifier;
    int keySaves = 0;
    std::optional<std::uint64_t> launchKeyResolution;  // the generation of the launch lookup; none once cancelled
    QPointer<QWidget> settingsWindow;
    QPointer<QWidget> setupWindow;
    QPointer<QWidget> savedVideosWindow;
    PollLoopState poll;
    std::vector<QMetaObject::Connection> bag;
    std::unique_ptr<NetworkPathWatch> network;
    // The machine's decode, power and heat signals, for the player windows.
    QPointer<DecodeSignalsSource> decodeSignals;
    bool didShutDown = false;
    bool webCachesPurged = false;
    bool terminateReplyPending = false;
    SyncedStateWatch syncedState;
    DownloadTools tools;
    std::unique_ptr<Updater> updaterController;
    bool updaterStarted = false;
    // Shared with the panel, whose cards store what they load.
    std::shared_ptr<TrayThumbCache> thumbs;
    std::unique_ptr<WebsiteData> websiteData;
    QPointer<QMenuBar> mainMenu;

    // ---- Start-up (AppController.cpp) ----
    void installSignalSources();
    void watchDecodeSignals();
    void warnIfPlayerScriptsMissing();
    // The catalog the watcher polls with, for a key (none: the page scrape alone).
    std::shared_ptr<CatalogClient> makeCatalog(const std::optional<std::string>& apiKey) const;

    // ---- Shutdown and quit (+Shutdown) ----
    void shutDown();
    void quitApp() override;
    // A request to end the application from outside (the system, a signal).
    void requestTerminate();
    // The session manager's save request: what is pending is written, and the program goes on.
    void saveForSession();
    void purgeWebCaches();
    void finishCachePurge(const std::string& reason);
    void endEventLoop();

    // ---- Windows and entry points (+Windows) ----
    void openSettingsWindow() override;
    void closeSettingsWindow() override;
    void settingsWindowWillClose();
    void clearAlerts() override;
    // Another copy was started: the open windows come forward, or the panel opens.
    void applicationShouldHandleReopen();
    // The program's own windows on screen (not the panel, players, toasts or menus), oldest first.
    QList<QWidget*> shownWindows() const;
    UpdaterParts& updates();

    // ---- Poll loop (+PollLoop) ----
    // The one way a tick starts; `done` runs when this request (and any
    // forced tick it left pending) has finished or was dropped.
    void tickIfIdle(bool forceDiscover, bool pageScrape, std::function<void()> done = {});
    void pollNow() override;
    void armPollTimer(double seconds, std::function<void()> action = {});
    void warmThumbnails(const std::vector<ChannelStatus>& rows);
    // Made on first use, loading through loadImage.
    TrayThumbCache& thumbCache();

    // ---- Menu application and cache saving (+Menu) ----
    // The model is published when it differs (moved, not copied, into the
    // application model); everything after reads the published one.
    void applyMenu(MenuModel menu, const std::optional<std::vector<FollowedChannel>>& roster = std::nullopt,
                   bool afterTick = false);
    // The published model applied again (the network's state changed).
    void reapplyMenu();
    // What follows a publication: the status item, the player windows.
    void applyPublishedMenu(bool afterTick);
    void savePollCaches(bool deferred);
    // The deferred form for the end of a tick: the caches are copied on a
    // pool thread, then queued; `then` follows on this thread.
    void queuePollCaches(std::function<void()> then);
    // The watcher's model as of now, with or without its roster.
    void applyCurrentModel(bool withRoster);
    // Draws the status icon for the phase it shows, its outlines for the desktop's light or dark look.
    void refreshStatusIcon();

    // ---- Network (+Network) ----
    void startNetworkWatch();
    void forgetConfirmationsAndRefresh();

    // ---- Restore of player windows (+Restore) ----
    void beginOpenPipRestore(std::function<void(std::optional<PendingOpenPipRestore>)> done);
    void finishOpenPipRestore(const PendingOpenPipRestore& pending);
    void reopenRestored(const OpenPipRestore::Opening& opening);
    // What a quit records of the launch's windows beside the open ones: those
    // not yet reopened nor found ended, each as old as its first record.
    std::vector<OpenPipRecord> restoreStillWaiting() const;

    // ---- Synced state folder (+SyncedState) ----
    SyncedFiles::Bytes syncedSnapshot() const;
    void startStateFolderWatch(const std::optional<SyncedFiles::Bytes>& snapshot);
    void stateFolderChanged();
    std::vector<SyncedFiles::ConflictCopy> noteConflictCopies();
    void adoptExternalEdits();
    void adoptIfChangedUnderUs(std::string_view file);
    // What a guarded write did.
    enum class SyncedWrite { written, refused, failed };
    SyncedWrite writeSynced(std::string_view file, const std::function<Result<void>()>& write);
    // Notes whether a roster or group file is kept as it is (it does not
    // read), which shows in the panel and refuses its edits.
    void noteKeptFile(std::string_view file, bool kept);
    std::vector<FollowedChannel> saveChannels();
    void saveGroups();

    // ---- Settings (+Settings) ----
    void applyRuntimeSettings();
    void settingsChanged() override;
    void applySettings();
    // applySettings on a later turn of the event loop.
    void applySettingsSoon();
    void flushSettings(bool synchronously);
    void chatViewChanged(ChatView view);
    void applyPlugins();

    // ---- Status item and panel (+Tray) ----
    void installStatusItem();
    void buildTrayPanel();
    void observeAppearance();
    void loadTrayPin();
    void togglePopover();
    void showTray();
    void presentTray();
    void hideTray();
    void placeTray();
    void setTrayPin(TrayPinState state);
    void tearOffTray() override;
    void setTrayHeight(double height) override;
    void installClickMonitors();
    void removeClickMonitors();
    // A mouse-down while the drop-down panel holds the pointer.
    void pressWhileTrayShows(Point at, bool right);
    void dismissTrayOnClick(Point at);
    // A right press that Qt took for the second of a double click, no popup open.
    void rightDoubleClick(Point at);
    void syncTrayVisible();
    // A tray came or went.
    void trayHostChanged(bool available);
    void screensChanged();
    void applyPalette(const ThemePalette& palette);
    // Where the tray shows the icon, in the layout rules' space; none when it does not say.
    std::optional<Rect> statusIconRect() const;

    // ---- Menus (+Menus) ----
    QMenuBar* buildMainMenu();
    QMenu* buildStatusMenu(QMenu* into = nullptr);
    void showStatusMenu();
    // "Install Update…" while an update waits, else "Check for Updates…".
    QString updateItemTitle();
    void runSetupFromMenu();
    void installUpdateFromMenu();

    // ---- Updates (+Updates) ----
    void startUpdater();
    bool isQuietForUpdate() const;
    void installOrCheckUpdate() override;
    void refreshUpdateState() override;
    void installWaitingUpdate() override;
    void setAutomaticUpdates(bool on) override;

    // ---- Key and quota (+Key) ----
    std::function<ResolvedAPIKey()> usableKeyResolver() const;
    std::function<APIKeySaveOutcome(const std::string&)> usableKeySaver() const;
    void publishKeyStatus(const ResolvedAPIKey& answer);
    void refreshQuotaSummary();
    void restoreKeyCheck(Date now);
    void recordKeyCheck(Date now);
    void resolveKeyAtLaunch();
    void refreshKeyStatus() override;
    void saveAPIKey(std::string key, std::function<void(const APIKeySaveOutcome&)> done) override;
    // The outcome of the last save, for the window that asked.
    std::optional<APIKeySaveOutcome> lastSaveOutcome;
    void checkAPIKey(std::function<void()> done) override;
    void revealKeyFile() override;

    // ---- Channel and group edits, playback, the rest of the actions (+Edits) ----
    // One channel addition waiting to be made: typed or pasted text still to
    // be read, or a channel already identified.
    struct ChannelAdd {
        struct Raw {
            std::string text;
            std::string groupId;
            std::optional<std::int64_t> weight;
        };
        struct Identified {
            FollowedChannel channel;
            std::string groupId;
        };
        std::variant<Raw, Identified> entry;

        // Follows it on the watcher; text that names no channel adds nothing.
        void apply(Watcher& watcher) const;
    };
    using URLSanitizer = std::function<std::optional<std::string>(std::string_view)>;

    void addChannel(const std::string& text, const std::string& groupId) override;
    void addIdentifiedChannel(const FollowedChannel& channel, const std::string& groupId) override;
    void removeChannel(const std::string& handle) override;
    void setHidden(const std::string& handle, bool hidden) override;
    void setOrder(const std::vector<std::string>& handles, const std::string& groupId) override;
    void setGroup(const std::string& handle, const std::string& groupId) override;
    void setEpisodesGroup(const std::string& handle, const std::optional<std::string>& groupId) override;
    // The subscription import's follow action: returns at once, and on a later
    // turn of the event loop files the pick under "Imported".
    void importPick(const ChannelPick& pick);
    // The subscription import's sign-in action.
    void showSignIn();
    void markSeen(const ChannelStatus& row) override;
    void markSeen(const std::string& handle, const std::string& videoId);
    void noteWatched(const ChannelStatus& row, const std::string& videoId);
    // Records the entries in the watch history and writes it; none: nothing.
    void saveHistory(const std::vector<WatchHistory::Entry>& entries);
    WatchHistory::Entry historyEntry(const ChannelStatus& row, const std::string& videoId, Date at) const;
    // The entry for a video the panel may not show: from its row when the menu
    // holds the stream, else from what the roster row gives.
    WatchHistory::Entry seenHistoryEntry(const std::string& handle, const std::string& videoId, Date at) const;
    void renameGroup(const std::string& groupId, const std::string& label) override;
    void addGroup(const std::string& label) override;
    void deleteGroup(const std::string& groupId) override;
    void setGroupOrder(const std::vector<std::string>& groupIds) override;
    void setGroupAlerts(const std::string& groupId, bool enabled) override;
    void setGroupMode(const std::string& groupId, GroupMode mode) override;
    void openPlayer(const ChannelStatus& row, PipOpenTrace::Source source) override;
    void composeTweet(const ChannelStatus& row) override;
    void showSetupWindow(bool firstRun) override;
    void showSetupOnFirstRun(bool firstRun);
    void registerLoginItem();
    void runDiagnostics(const std::optional<FollowedChannel>& channel) override;
    void signIn() override;
    void showSubscriptionImport() override;
    void openSubscriptionImport() override;
    void afterTrayDismissed(std::function<void()> action) override;
    // A page of the site, in the browser; any other address opens nothing.
    void openInBrowser(const std::string& url);
    void openExternal(const std::string& url, const URLSanitizer& sanitizer);
    // Brings forward the player window already open for the row's video.
    void revealOpenPlayer(const ChannelStatus& row);
    UserDefaults& panelDefaults() override { return *defaults; }
    void deliverAlert(const WatchEvent& event);
    // At quit: the alerts a tick has not delivered yet go out now.
    void alertsLeftAtQuit();

    Date now() const { return clock_(); }
    const Environment& environment() const { return environment_; }

    // ---- Site sign-in, sign-out and the subscription import (+SignIn) ----
    // The one sign-in object, made on first use; it reports into the model.
    YouTubeSignInWindow& signInWindow();
    void signOut() override;
    QPointer<YouTubeSignInWindow> signInObject;  // a child of the controller
    // The sign-in object has reported: the launch's read of the profile is older.
    bool signInReported = false;
    // ---- Saved videos: the downloads folder, its scans, the Trash (+Saves) ----
    // Made at start-up and cancelled at quit; with the save feature off
    // nothing starts a save.
    std::unique_ptr<Downloader> downloader;
    // The latest scan's index, and the number of the latest scan asked for.
    LocalCopies localCopies;
    std::uint64_t localCopiesGeneration = 0;
    SaveTrashing saveTrashing = SaveTrashing::desktop();
    std::optional<TrashedSave> lastTrashedSave;
    QTimer* saveSweepTimer = nullptr;
    // The folder whose changes on disk ask for a new scan, once they settle.
    QFileSystemWatcher* savesFolderWatch = nullptr;
    QTimer* savesFolderSettle = nullptr;
    std::string watchedSavesFolder;
    // The desktop's file manager; none at start-up: the desktop's own.
    std::function<void(const std::string&)> showInFileManager;
    std::function<void(const std::string&)> openInFileManager;
    // The setting's folder when it is vetted, else "Telvane" in the user's downloads folder.
    std::string downloadsFolder() const;
    void startSaves();
    void stopSaves();
    void showSavedVideos() override;
    // The window's refresh: the rows and the index read again.
    void refreshSaves() override;
    void readSaveRows();
    void refreshLocalCopies();
    void adoptLocalCopies(LocalCopies index, std::uint64_t generation);
    void recordRecentSaves(const LocalCopies& index);
    [[nodiscard]] std::optional<TrashedSave> trashSave(const std::string& path, std::string_view reason);
    void trashSavedFile(const std::string& path) override;
    void undoLastTrash() override;
    void trashWatchedSaves() override;
    void revealSavedFile(const std::string& path) override;
    void revealDownloadsFolder() override;
    void playSavedFile(const std::string& path) override;
    // The retention sweep: watched saves past their days and abandoned leftovers go to the Trash.
    void sweepSaves();
    // After the files changed: the rows and the index are read again.
    void refreshAfterSavesChange();
    void watchSavesFolder();
    // A scan's index was adopted; the rows were read again.
    Q_SIGNAL void localCopiesAdopted();
    Q_SIGNAL void savesRefreshed();

public slots:
    // The system is about to sleep (logind's PrepareForSleep).
    void systemWillSleep(bool sleeping);

signals:
    // The start-up steps as they run, for the log and the tests.
    void startupStep(const QString& step);
    // A tick and its after-tick work finished.
    void tickFinished();

private:
    explicit AppController(Environment environment);
    static QDBusConnection busOf(const Environment& environment);
    void step(const char* name);
    void requestTick(bool forceDiscover, bool pageScrape, std::function<void()> done);
    void afterTick(TickResult result, Date startedAt, bool forceDiscover, std::function<void()> done);
    // What a tick still has to do once its caches are queued, over later turns of the loop.
    struct TickTail {
        std::vector<WatchEvent> events;
        std::size_t next = 0;  // the first event not yet delivered, nor dropped
        std::vector<double> intervals;
        Date startedAt;
        std::function<void()> done;
    };
    void fanOutTick(std::shared_ptr<TickTail> tail);
    void deliverAlertsFrom(std::shared_ptr<TickTail> tail);
    void deliverAlertsUpTo(TickTail& tail, std::size_t end);
    // The tick whose alerts wait for a later turn of the loop.
    std::shared_ptr<TickTail> alertsLeft_;
    // The launch has taken the last quit's record of windows (and removed it).
    bool restoreBegun_ = false;
    // That record while the launch's live-status check is out: all of it waits.
    std::optional<PendingOpenPipRestore> restoreUnderCheck_;
    void endTick(const std::shared_ptr<TickTail>& tail, bool finished);
    // Counts the caches' immediate writes: a tick's copy taken before one of
    // them is older than what it wrote, and is not queued after it.
    std::uint64_t pollCachesWrittenAtOnce_ = 0;
    // Counts the marks made seen, each of which queues its own write of the
    // record: a tick's copy taken before one neither queues nor shows its older record.
    std::uint64_t seenEdits_ = 0;
    // The quit command's backstop, moved on as the end reaches each step it waits on.
    QTimer* hardExitTimer_ = nullptr;
    void scheduleNextTick(const std::vector<double>& intervals, Date startedAt);
    void runPendingForce(std::function<void()> done);
    void offlineRetry();
    void afterLaunchKey(std::uint64_t generation, const ResolvedAPIKey& answer);
    void finishCheck(const ResolvedAPIKey& resolved, const APIKeyStatus& before, int savesBefore,
                     const std::optional<APIKeyVerdict>& verdict, std::function<void()> done);
    bool writeSettingsNow();
    // The edit actions' common steps.
    bool canEdit() const { return watcher && !didShutDown; }
    // As canEdit, and the file the edit is saved to is not kept as it is;
    // a refused edit is logged with the reason.
    bool canEditRoster();
    bool canEditGroups();
    void addAndPoll(const ChannelAdd& add);
    void saveRosterAndRefresh();
    // The picture loader of toasts and card thumbnails.
    void loadImage(const std::string& url, QObject* context, std::function<void(QImage)> done) const;

    Environment environment_;
    std::function<Date()> clock_;
    std::stop_source quit_;
    std::uint64_t keyGeneration_ = 0;
    std::unique_ptr<UpdaterParts> updates_;
    // Picture loads, at most a few at once.
    mutable QThreadPool imagePool_;
    // Where this controller's writes begin, so the quit reports the saves that failed since.
    std::uint64_t writesFrom_ = Persist::mark();

    // ---- First-run setup (+Setup): the setup window's probe ----
public:
    void refreshSetupInputs(std::function<void(SetupInputs)> done) override;
    void performSetupFix(const SetupFix& fix) override;
    void setLoginItem(bool enabled) override;
    void commitOnboarding(const std::vector<StarterPick>& starters, const std::vector<ChannelPick>& extras,
                          const std::vector<std::string>& typed) override;
    void setAlerts(bool enabled) override;
    // Hides the panel unless it is pinned (opening the setup window does).
    void hideUnpinnedTray();
    // The autostart entry that starts the program with the session.
    std::string autostartEntryPath() const;
    // At quit: closes the setup window, following its pending picks at once.
    void closeSetupForQuit();

private:
    bool setupQuitting_ = false;
    void commitOnboardingNow(const std::vector<StarterPick>& starters, const std::vector<ChannelPick>& extras,
                             const std::vector<std::string>& typed);
    void askNotificationCapabilities(std::function<void(std::optional<std::vector<std::string>>)> done);

    // ---- The promotional feed and the banner's art (+Promo) ----
public:
    // Before each tick that runs: the cache read once, then a fetch when one
    // is due; what changed is published to the model. Returns at once.
    void refreshPromos();
    // The feed's fetch, handed to the refresher: blocking, off the GUI thread;
    // it holds nothing of the controller's.
    static std::function<Result<std::string>(const std::string& url)> fetchPromoFeed(std::string origin,
                                                                                     std::stop_token stop);
    void openPromo(const PromoTarget& target) override;
    // Made on first use; shared by every banner.
    const std::shared_ptr<PromoArtLoader>& promoArt();
    std::shared_ptr<PromoRefresher> promoRefresher;

private:
    // The stand-in for the maker's site: the environment's, else a stand-in
    // site's web origin; none for the real site.
    std::optional<std::string> promoStandIn() const;
    std::string promoOrigin() const;
    std::shared_ptr<PromoArtLoader> promoArt_;
};

}  // namespace telvane

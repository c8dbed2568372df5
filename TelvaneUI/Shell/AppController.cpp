// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Shell/AppController.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneCore/Player/PipResume.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Roster/ChannelAvatars.h"
#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/DistributionUpdater.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"
#include "TelvaneUI/Shell/SessionEnd.h"
#include "TelvaneUI/Shell/SignalSources.h"
#include "TelvaneUI/Shell/UpdaterParts.h"
#include "TelvaneUI/Shell/WebsiteData.h"
#include "TelvaneUI/Support/AudienceLoad.h"
#include "TelvaneUI/Support/PixelText.h"
#include "TelvaneUI/Support/ProcessMemory.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/QtUserDefaults.h"
#include "TelvaneUI/Support/TrayThumbCache.h"
#include "TelvaneUI/Tray/NameStyleBox.h"
#include "TelvaneUI/Tray/ScheduleClockBox.h"
#include "TelvaneUI/Tray/TrayPanel.h"

namespace telvane {

namespace {

constexpr double minimumSearchInterval = 1800;

}  // namespace

QDBusConnection AppController::busOf(const Environment& environment) {
    return environment.bus ? *environment.bus : QDBusConnection::sessionBus();
}

std::shared_ptr<AppController> AppController::make() { return make(Environment{}); }

std::shared_ptr<AppController> AppController::make(Environment environment) {
    return std::shared_ptr<AppController>(new AppController(std::move(environment)));
}

AppController::AppController(Environment environment)
    : QObject(nullptr),
      model(*new AppModel(environment.clock(), this)),
      toast(*new ToastController(nullptr, this)),
      player(*new PlayerController(AppActivation::shared(), environment.clock, this)),
      notify(*new NotificationRouter(busOf(environment), NotificationRouter::Desktop::system(), this)),
      stateDirectory(environment.stateDirectory.value_or(StateDirectory{TelvaneSupport::resolvedDirectory()})),
      stateDirectoryWasSubstituted(environment.stateDirectory.has_value()),
      quota(std::make_shared<DataAPIQuota>(minimumSearchInterval, std::nullopt)),
      environment_(std::move(environment)),
      clock_(environment_.clock) {
    defaults = environment_.defaults ? environment_.defaults : std::make_shared<QtUserDefaults>();
    trayPinStore = std::make_unique<TrayPinStore>(TrayPinStore{*defaults});
    updaterController =
        environment_.updater ? std::move(environment_.updater) : std::make_unique<DistributionUpdater>();
    websiteData = environment_.websiteData
                      ? std::move(environment_.websiteData)
                      : WebsiteData::profileFiles(TelvaneSupport::webDataFolder(), environment_.clock);
    player.showsWindows = environment_.showsWindows;
    player.setSite(environment_.origins);
    if (environment_.playerWebViews) player.setWebViewMaker(environment_.playerWebViews);
    if (environment_.memoryPressureFile) player.memoryPressureFile = *environment_.memoryPressureFile;
    imagePool_.setMaxThreadCount(4);
    keyResolver = [] { return APIKeyStore::resolveWithLocation(); };
    keySaver = [](const std::string& key) { return APIKeyStore::save(key); };
    const SiteOrigins origins = environment_.origins;
    keyVerifier = [origins](const std::string& key, std::shared_ptr<DataAPIQuota> meter) {
        const YouTubeCatalog catalog(key, nullptr, /*pageDiscover=*/true, std::move(meter), nullptr, origins);
        return catalog.dataAPI().verifyKey();
    };
}

AppController::~AppController() {
    // A tick still running ends promptly and its answer finds nobody.
    quit_.request_stop();
    imagePool_.clear();
    if (syncedState.watcher) syncedState.watcher->stop();
    // Windows and menus without a parent go with the controller.
    if (mainMenu && mainMenu->parent() == nullptr) delete mainMenu.data();
    if (trayChrome.statusItem) delete trayChrome.statusItem->contextMenu();
    // The panel's view releases its scene before the window that holds it goes.
    panelHost.reset();
    delete tray.data();
    delete settingsWindow.data();
    delete savedVideosWindow.data();
}

std::shared_ptr<CatalogClient> AppController::makeCatalog(const std::optional<std::string>& apiKey) const {
    if (environment_.catalog) return environment_.catalog(apiKey);
    // The avatar store lives for the process; the catalog only borrows it.
    std::shared_ptr<ChannelAvatars> avatars(&ChannelAvatars::app(), [](ChannelAvatars*) {});
    auto catalog = std::make_shared<YouTubeCatalog>(apiKey, nullptr, /*pageDiscover=*/true, quota, std::move(avatars),
                                                    environment_.origins);
    catalog->setStopToken(quit_.get_token());
    return catalog;
}

void AppController::step(const char* name) {
    TelLog::app().notice("start: {}", name);
    emit startupStep(QString::fromLatin1(name));
}

void AppController::start() {
    std::weak_ptr<AppController> weak = weak_from_this();

    // 1. A missing roster file marks a first run.
    std::error_code error;
    const bool firstRun = !fs::exists(stateDirectory.fileURL(ChannelStore::filename), error);
    step("first-run test");

    step("pixel font");
    PixelText::registerFont();

    if (environment_.installSignalSources) {
        step("signal sources");
        installSignalSources();
    }

    step("player scripts");
    warnIfPlayerScriptsMissing();

    // 5. Notifications, and on a first run of an installed copy the login item.
    step("notifications");
    if (!notify.install()) {
        TelLog::app().notice("no session bus: notifications and the single-instance hand-over are off");
    }
    if (firstRun && environment_.installedApp) registerLoginItem();

    step("player stores");
    player.setOpenPipStore(OpenPipStore(stateDirectory));
    player.setMemoryStore(PipMemoryStore(stateDirectory));
    watchDecodeSignals();

    // 7. The activation role counts the player windows.
    AppActivation::shared().panels = [weak] {
        if (auto self = weak.lock()) return self->player.windows();
        return QList<QWindow*>();
    };

    // 8. The synced files before the load, so edits made meanwhile are adopted later.
    const SyncedFiles::Bytes snapshot = syncedSnapshot();

    step("load state");
    const Date loadedAt = now();
    AppState state = AppState::load(stateDirectory, loadedAt);
    noteKeptFile(ChannelStore::filename, state.rosterKept);
    noteKeptFile(GroupStore::filename, state.groupsKept);
    model.setGroups(state.groups);
    model.setSettings(state.settings);
    model.seen = state.seen;
    model.setHistory(state.history);

    step("quota");
    quota = std::make_shared<DataAPIQuota>(minimumSearchInterval, QuotaStore(stateDirectory).load());

    step("key lookup");
    resolveKeyAtLaunch();

    // What a tick and its cache writes free (parsing buffers; a large
    // roster's encodings run to megabytes) goes back to the system once the
    // writes the tick queued are done.
    FileWriteQueue::shared().setOnDrained(&ProcessMemory::releaseFreed);

    step("watcher");
    const std::optional<double> lead = model.settings().upcomingReminderLeadSeconds();
    watcher = std::shared_ptr<Watcher>(state.makeWatcher(makeCatalog(std::nullopt), lead, loadedAt));
    watcher->setStopToken(quit_.get_token());
    watcher->setUpcomingReminder(lead);

    step("runtime settings");
    applyRuntimeSettings();
    // Saved copies are found from the first scan on, with the settings' folder.
    startSaves();

    // 17. Callbacks; each finds nothing to do once the controller is gone.
    toast.onPlay = [weak](const ChannelStatus& status) {
        if (auto self = weak.lock()) self->openPlayer(status, PipOpenTrace::Source::toast);
    };
    toast.onPlayOffered = [weak] {
        if (auto self = weak.lock()) self->player.spare().offerToPlay();
    };
    toast.onPlayNear = [weak] {
        if (auto self = weak.lock()) self->player.spare().warmUp();
    };
    toast.openURL = [weak](const std::string& url) {
        if (auto self = weak.lock()) self->notify.openURL(url);
    };
    toast.look = [] {
        return ToastLook{NameStyleBox::shared().style(), ScheduleClockBox::shared().clock(),
                         ThemeCenter::shared().palette()};
    };
    toast.clock = clock_;
    toast.imageLoader = [weak](const std::string& url, QObject* context, std::function<void(QImage)> done) {
        if (auto self = weak.lock()) self->loadImage(url, context, std::move(done));
    };
    const auto playerLook = [weak] {
        if (auto self = weak.lock())
            self->player.setLook(ThemeCenter::shared().palette(), NameStyleBox::shared().style());
    };
    playerLook();
    connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this, playerLook);
    connect(&NameStyleBox::shared(), &NameStyleBox::styleChanged, this, playerLook);
    player.onFailureChanged = [weak](const std::optional<PlaybackFailure>& failure) {
        if (auto self = weak.lock()) self->model.setPlaybackFailure(failure);
    };
    // The stills under loading videos load like every other picture.
    player.shared().stills.load = [weak](const std::string& url, QObject* context, std::function<void(QImage)> done) {
        if (auto self = weak.lock()) self->loadImage(url, context, std::move(done));
    };
    // The picker's tiles share the tray's card thumbnails and load the others the same way.
    thumbCache();
    player.shared().thumbs = thumbs;
    player.shared().pictures = player.shared().stills.load;
    player.shared().fetchAudience = [weak](const InnertubeRequest& request, QObject* context,
                                           std::function<void(std::optional<AudienceReading>)> done) {
        if (auto self = weak.lock())
            loadAudience(CatalogTransport(self->environment_.origins), request, self->imagePool_,
                         self->quit_.get_token(), context, std::move(done));
    };
    player.shared().openURL = [weak](const std::string& url) {
        if (auto self = weak.lock()) self->notify.openURL(url);
    };
    // A player opened from a toast does not open under it.
    player.shared().keepClear = [weak] {
        if (auto self = weak.lock()) return self->toast.shownFrames();
        return std::vector<Rect>{};
    };
    // Read at each saved-copy playback: a copy in a newly chosen folder is staged where it lies.
    player.downloadsFolder = [weak] {
        if (auto self = weak.lock()) return self->downloadsFolder();
        return std::string();
    };
    player.onNothingToPlay = [weak](const ChannelStatus& status) {
        if (auto self = weak.lock()) self->notify.postDownloadBanner("No connection", status.headlineTitle(), {}, {});
    };
    // The next player window takes a web view made ready when the user shows
    // intent (the panel, the pointer on a toast's play); the engine's check runs before.
    player.spare().start();
    // Its build starts the web engine, which holds the main thread for most
    // of a second: it waits while the panel shows, a pinned one too (a player
    // opened meanwhile makes its own view).
    connect(&model, &AppModel::trayVisibleChanged, this,
            [this] { player.spare().holdBuilds(model.trayVisible()); });
    player.onShortSeen = [weak](const std::string& handle, const std::string& videoId) {
        if (auto self = weak.lock()) self->markSeen(handle, videoId);
    };
    player.onEpisodeSeen = player.onShortSeen;
    player.onWatched = [weak](const ChannelStatus& status, const std::string& videoId) {
        if (auto self = weak.lock()) self->noteWatched(status, videoId);
    };

    step("actions");
    model.setActions(weak);

    step("sign-in state");
    websiteData->allCookies([weak, site = SignInSite::fromOrigins(environment_.origins)](
                                std::vector<WebsiteData::Cookie> cookies) {
        auto self = weak.lock();
        if (!self) return;
        const bool signedIn = site.isSignedIn(cookies);
        // What the sign-in window saw meanwhile is newer than the profile's files.
        if (self->signInReported) {
            TelLog::app().notice("sign-in state at launch: the web profile says {}, the sign-in window has told since",
                                 signedIn ? "signed in" : "signed out");
            return;
        }
        TelLog::app().notice("sign-in state at launch: {}", signedIn ? "signed in" : "signed out");
        self->model.setYoutubeSignedIn(signedIn);
    });

    step("updater");
    startUpdater();

    step("main menu");
    mainMenu = buildMainMenu();

    step("status item");
    installStatusItem();

    step("panel");
    buildTrayPanel();

    step("appearance");
    observeAppearance();

    step("panel pin");
    loadTrayPin();

    showSetupOnFirstRun(firstRun);

    // 27. A settings change re-places a visible panel; the current value does not.
    bag.push_back(connect(&model, &AppModel::settingsChanged, this, [this] {
        if (tray && tray->isVisible()) placeTray();
    }));

    step("first menu");
    applyMenu(MenuModel(StreamPhase::offline, {}, std::string(startingHeadline), {}, now()));

    step("network watch");
    startNetworkWatch();

    // 30. The system's sleep, where a session manager announces it.
    step("sleep watch");
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(systemWillSleep(bool)));

    step("state folder watch");
    startStateFolderWatch(snapshot);

    // 32. The launch task, once the event loop runs.
    QMetaObject::invokeMethod(
        this,
        [weak] {
            auto self = weak.lock();
            if (!self || self->didShutDown) return;
            if (self->watcher) {
                if (auto reloaded = self->player.memoryReloadedIfChanged())
                    self->player.memory() = std::move(*reloaded);
                std::vector<PipResume::OpenWindow> open;
                for (const auto& [key, id] : self->player.openVideoIdsByChannel()) open.push_back({key, id});
                self->watcher->setInProgress(PipResume::inProgressVideoIds(open, self->player.memory(), self->now(),
                                                                           PipResume::openWindowResumeWindow));
                self->applyCurrentModel(/*withRoster=*/true);
            }
            self->beginOpenPipRestore([weak](std::optional<PendingOpenPipRestore> pending) {
                auto controller = weak.lock();
                if (!controller) return;
                controller->poll.pendingRestore = std::move(pending);
                if (controller->watcher && !controller->didShutDown) {
                    TelLog::app().notice("start: first tick");
                    controller->tickIfIdle(/*forceDiscover=*/false, /*pageScrape=*/true);
                }
            });
        },
        Qt::QueuedConnection);
    step("launch task queued");
}

void AppController::systemWillSleep(bool sleeping) {
    if (sleeping) forgetConfirmationsAndRefresh();
}

void AppController::installSignalSources() {
    std::weak_ptr<AppController> weak = weak_from_this();
    SignalSources::install([weak] {
        if (auto self = weak.lock()) self->requestTerminate();
    });
    // The desktop session's end takes the same way; its save requests write what is pending.
    SessionEnd::install(
        [weak] {
            if (auto self = weak.lock()) self->saveForSession();
        },
        [weak] {
            if (auto self = weak.lock()) self->requestTerminate();
        });
}

void AppController::watchDecodeSignals() {
    if (decodeSignals) return;
    decodeSignals = new DecodeSignalsSource(environment_.decodeSignals.value_or(DecodeSignalsSource::machine()), this);
    player.setDecodeSignals(decodeSignals->current());
    connect(decodeSignals, &DecodeSignalsSource::changed, &player, &PlayerController::setDecodeSignals);
}

void AppController::warnIfPlayerScriptsMissing() {
    if (PlayerPageScript::shared().playerScriptsAvailable()) return;
    TelLog::player().fault(
        "player scripts missing from the app bundle \u2014 every PiP will load YouTube's own chrome; reinstall the "
        "package or rebuild so that Telvane_TelvaneCore.bundle sits beside the program");
    const QString title = toQString(PlayerPageScript::playerScriptsMissingTitle);
    const QString message = toQString(PlayerPageScript::playerScriptsMissingMessage);
    if (environment_.criticalAlert) {
        environment_.criticalAlert(title, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, title, QMessageBox::Ok);
    box.setInformativeText(message);
    box.exec();
}

}  // namespace telvane

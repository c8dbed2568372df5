#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Model/PlaybackFailure.h"
#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneCore/Player/LiveRejoinMode.h"
#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/PipLocalPlayback.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Player/PipPrefsMemory.h"
#include "TelvaneCore/Player/PlayerSessions.h"
#include "TelvaneCore/Plugins/PipPluginContributor.h"
#include "TelvaneCore/Tray/ShowsQueue.h"
#include "TelvaneUI/Player/PlayerShared.h"
#include "TelvaneUI/Support/ProcessMemory.h"

class QWindow;

namespace telvane {

class AppActivation;
class PipSession;
class PipSpareWeb;

// Every player window: opens them for a row (or brings the open one
// forward), keeps them by the video each plays, hands them the poll's rows,
// records the open ones in "openpips.json" for the next launch and closes
// them all at quit. The books (ids, handles, strikes, the record) are the
// core's `PlayerSessions`; the Shell owns this and feeds it its settings.
class PlayerController : public QObject {
    Q_OBJECT

public:
    explicit PlayerController(
        AppActivation& activation, std::function<Date()> clock = [] { return Date::now(); }, QObject* parent = nullptr);
    ~PlayerController() override;

    // Settings the application pushes in.
    ScreenCorner corner = ScreenCorner::topRight;
    NotificationScreen screenPreference = NotificationScreen::followPointer;
    bool closesWhenStreamEnds = false;
    bool showsPlaybackStats = false;
    bool prefersLocalCopies = true;
    bool isOnline = true;
    // The saved copies found in the downloads folder, replaced after each scan.
    LocalCopies localCopies;
    // The downloads folder as the save setting names it now; asked for every
    // saved-copy playback, so a change of the setting takes effect at once.
    std::function<std::string()> downloadsFolder;
    bool showsBufferingIndicator() const { return showsBufferingIndicator_; }
    void setShowsBufferingIndicator(bool shows);
    // The theme's palette and the name style: every open window's chrome redraws in them.
    void setLook(const ThemePalette& palette, NameStyle names);

    // Process-wide values every window reads when it builds its page and
    // chat: set from the settings.
    static inline bool hardwareDecodeOnly = true;
    static inline LiveRejoinMode liveRejoin = LiveRejoinMode::after10s;

    std::function<void(const std::optional<PlaybackFailure>&)> onFailureChanged;
    std::function<void(const ChannelStatus&)> onNothingToPlay;
    std::function<void(const std::string&, const std::string&)> onShortSeen;
    std::function<void(const std::string&, const std::string&)> onEpisodeSeen;
    std::function<void(const ChannelStatus&, const std::string&)> onWatched;
    // The number of open windows after every change, once the activation
    // role has followed it.
    std::function<void(int)> onOpenPipCountChanged;
    // Whether windows are shown; tests keep them hidden.
    bool showsWindows = true;

    // Where pages come from (a loopback stand-in in tests) and how web views
    // are made (the engine's by default); before the first window opens.
    void setSite(SiteOrigins origins);
    void setWebViewMaker(std::function<PlayerWebView()> make);
    PlayerShared& shared() { return shared_; }
    // The spare web view the next window takes, made on first use (after the
    // site, the web view maker and the scheduler are set).
    PipSpareWeb& spare();
    // Where the spare and the windows' preloads read the kernel's memory pressure.
    std::filesystem::path memoryPressureFile{MemoryPressure::kernelFile};
    // Hands freed memory back to the system, after the last window goes.
    std::function<void()> releaseMemory = &ProcessMemory::releaseFreed;
    // The engine lets go of a closed page's share of the program in its own
    // time (its renderer's exit): freed memory is handed back once more then.
    static constexpr double releaseAgainSeconds = 5;

    // From then on the open windows are recorded in "openpips.json".
    void setOpenPipStore(OpenPipStore store);
    const std::optional<OpenPipStore>& openPipStore() const { return openPipStore_; }
    // The remembered per-channel preferences ("pip.json"), read at once.
    void setMemoryStore(PipMemoryStore store) { prefsMemory_.setStore(std::move(store)); }
    std::map<std::string, PipPrefs>& memory() { return prefsMemory_.memory(); }
    // The preferences as on disk now, read afresh when "pip.json" changed
    // (another machine's edit); none while it is unreadable.
    [[nodiscard]] std::optional<std::map<std::string, PipPrefs>> memoryReloadedIfChanged() {
        return prefsMemory_.reloadedIfChanged();
    }
    // Forgets the preferences of channels no longer followed; never empties a
    // non-empty file nor writes over an unreadable one.
    bool pruneMemory(const std::vector<FollowedChannel>& followed);
    bool forgetChannel(const std::string& key) { return prefsMemory_.forget(key); }
    bool rememberPrefs(const PipPrefsDelta& delta, const std::string& key) { return prefsMemory_.remember(delta, key); }

    // Opens a window for the row's video, or brings the open one forward;
    // `groups` decide its shape and mode.
    void open(const ChannelStatus& row, PipOpenTrace::Source source, const std::vector<ChannelGroup>& groups = {});
    // The user's close of the window showing the video.
    void close(const std::string& videoId);
    // The open window showing a video; none when there is none.
    PipSession* session(const std::string& videoId) const;
    std::vector<PipSession*> openSessions() const;
    int openCount() const { return books_.count(); }
    QList<QWindow*> windows() const;
    // Channel key to the video of each open window.
    std::map<std::string, std::string> openVideoIdsByChannel() const { return books_.openVideoIdsByChannel(); }

    // The saved copy a window switching to the snapshot's video plays instead
    // of the site; none when it plays from the site.
    [[nodiscard]] std::optional<PipLocalPlayback> localPlayback(const LiveSnapshot& snapshot) const;
    // After a display change: every window left off every screen comes back onto one.
    void rescueOffScreen();

    // The hand-over after a tick.
    void applyAutoClose(const std::vector<ChannelStatus>& rows, Date now);
    void followGoLive(const std::vector<ChannelStatus>& rows, Date now);
    void updateShowsQueues(const std::vector<ShowsQueue::Entry>& queue);
    void setOnline(bool online);

    // The machine's decode, power and heat signals, from the application:
    // the hardware answer goes to every later page, and a change of heat or
    // power saving has every streaming window look at its quality cap again.
    void setDecodeSignals(const DecodeSignals& now);
    void scheduleQualityCaps();

    // Closes the windows the user closed that still wait for their page's
    // position, records the open windows for the next launch, then the
    // launch's windows still `waiting` to reopen, tears them down and
    // flushes the file writes.
    void closeAllAtQuit(const std::vector<OpenPipRecord>& waiting = {});

    // What the last shows-queue hand-over was.
    const std::vector<ShowsQueue::Entry>& showsQueue() const { return showsQueue_; }
    int showsQueueUpdates() const { return showsQueueUpdates_; }

private:
    void sessionClosed(const std::string& videoId);
    // Stored under the channel the window shows now, else the one it opened for.
    void sessionPrefsChanged(const PipPrefsDelta& delta, const PipSession* session, const std::string& fallbackKey);
    void openCountChanged();
    // "Hardware decode only" as it holds with the machine's hardware answer.
    void applyHardwareDecode();
    void recordOpenWindows(const std::vector<OpenPipRecord>& waiting = {});
    PipSession* byId(PlayerSessions::Id id) const;
    // A window's switches of video: its books, its remembered preferences, its seen and watched reports.
    void wireSwitching(PipSession& session);
    void sessionChangedVideo(PipSession& session, const std::string& from, const std::string& to);
    std::string currentDownloadsFolder() const;

    AppActivation& activation_;
    std::function<Date()> clock_;
    PlayerShared shared_;
    PlayerSessions books_;
    // Every window not yet torn down, open or fading out, by its books' id.
    std::map<PlayerSessions::Id, std::unique_ptr<PipSession>> windows_;
    PlayerSessions::Id lastId_ = 0;
    bool showsBufferingIndicator_ = true;
    bool enginesViews_ = true;  // the web views come from the engine module
    std::optional<OpenPipStore> openPipStore_;
    PipPrefsMemory prefsMemory_;
    std::vector<ShowsQueue::Entry> showsQueue_;
    int showsQueueUpdates_ = 0;
    std::unique_ptr<PipSpareWeb> spare_;
    // The last window went: what it alone kept is given back.
    void lastWindowGone();
    std::unique_ptr<PipScheduler> scheduler_;
    PipWorkItem releaseAgain_;

    // The plugins every window shows, handed to each new window before it starts.
public:
    const PipPluginConfig& plugins() const { return plugins_; }
    // Unchanged, nothing happens; otherwise every open window gets them.
    void setPlugins(const std::set<PluginID>& active, const PluginSettings& settings);

private:
    PipPluginConfig plugins_ = PipPluginConfig::empty();
};

}  // namespace telvane

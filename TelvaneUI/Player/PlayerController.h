#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "TelvaneCore/Chat/ChatView.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Model/PlaybackFailure.h"
#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneCore/Player/LiveRejoinMode.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Tray/ShowsQueue.h"

class QWidget;

namespace telvane {

class AppActivation;

// The player windows. This build has no picture-in-picture player yet: a
// session is a small window that names the stream and opens it in the
// browser. What the application asks of the player is all here (its
// settings, its stores, the open windows, the hand-over after a tick, the
// record of open windows for the next launch), so the real player can take
// its place behind the same calls.
class PlayerController : public QObject {
    Q_OBJECT

public:
    struct Session {
        ChannelStatus row;
        PipOpenTrace trace;
        QPointer<QWidget> panel;
    };

    explicit PlayerController(AppActivation& activation, std::function<Date()> clock = [] { return Date::now(); },
                              QObject* parent = nullptr);
    ~PlayerController() override;

    // Settings the application pushes in.
    ScreenCorner corner = ScreenCorner::topRight;
    NotificationScreen screenPreference = NotificationScreen::followPointer;
    bool closesWhenStreamEnds = false;
    bool showsPlaybackStats = false;
    bool prefersLocalCopies = false;
    bool isOnline = true;
    bool showsBufferingIndicator() const { return showsBufferingIndicator_; }
    void setShowsBufferingIndicator(bool shows);

    // Process-wide values every window reads when it builds its page and
    // chat: set from the settings.
    static inline bool hardwareDecodeOnly = true;
    static inline LiveRejoinMode liveRejoin = LiveRejoinMode::after10s;
    static inline ChatView chatView = ChatView::live;
    // Called when a chat column switches its view.
    static inline std::function<void(ChatView)> chatViewCallback;
    // The plugins every window shows.
    std::set<PluginID> enabledPlugins;

    // Whether windows load the site's pages, and so need the page scripts.
    // These windows load none.
    static constexpr bool loadsPages = false;

    std::function<void(const std::optional<PlaybackFailure>&)> onFailureChanged;
    std::function<void(const ChannelStatus&)> onNothingToPlay;
    std::function<void(const std::string&, const std::string&)> onShortSeen;
    std::function<void(const std::string&, const std::string&)> onEpisodeSeen;
    std::function<void(const ChannelStatus&, const std::string&)> onWatched;
    // The number of open windows after every change, once the activation
    // role has followed it.
    std::function<void(int)> onOpenPipCountChanged;
    // Opens a page in the browser; the system's by default.
    std::function<void(const std::string&)> openURL;
    // Whether windows are shown; tests keep them hidden.
    bool showsWindows = true;

    // From then on the open windows are recorded in "openpips.json".
    void setOpenPipStore(OpenPipStore store);
    const std::optional<OpenPipStore>& openPipStore() const { return openPipStore_; }
    // Reads the remembered per-channel preferences when the file reads.
    void setMemoryStore(PipMemoryStore store);
    std::map<std::string, PipPrefs> memory;
    // The preferences read afresh when "pip.json" changed on disk since the
    // last read or write; none otherwise.
    [[nodiscard]] std::optional<std::map<std::string, PipPrefs>> memoryReloadedIfChanged();
    // Forgets the preferences of channels no longer followed; never empties a
    // non-empty file nor writes over an unreadable one.
    void pruneMemory(const std::vector<FollowedChannel>& followed);

    // Opens a window for the row's video, or brings the open one forward.
    void open(const ChannelStatus& row, PipOpenTrace::Source source);
    void close(const std::string& videoId);
    const std::map<std::string, Session>& sessions() const { return sessions_; }
    // Channel key to the video of each open window.
    std::map<std::string, std::string> openVideoIdsByChannel() const;

    // The hand-over after a tick. These windows play nothing, so nothing
    // closes or follows a new stream, and no copy of the rows is kept.
    void applyAutoClose(const std::vector<ChannelStatus>& rows, Date now);
    void followGoLive(const std::vector<ChannelStatus>& rows, Date now);
    void updateShowsQueues(const std::vector<ShowsQueue::Entry>& queue);
    void setOnline(bool online);

    // Records the open windows for the next launch, closes them and flushes
    // the file writes.
    void closeAllAtQuit();

    // What the last shows-queue hand-over was.
    const std::vector<ShowsQueue::Entry>& showsQueue() const { return showsQueue_; }
    int showsQueueUpdates() const { return showsQueueUpdates_; }

private:
    void countChanged();
    void recordOpenWindows();
    QWidget* makeWindow(const ChannelStatus& row);
    [[nodiscard]] std::optional<std::filesystem::file_time_type> memoryStamp() const;

    AppActivation& activation_;
    std::function<Date()> clock_;
    bool showsBufferingIndicator_ = true;
    std::optional<OpenPipStore> openPipStore_;
    std::optional<PipMemoryStore> memoryStore_;
    std::optional<std::filesystem::file_time_type> memoryReadStamp_;
    std::map<std::string, Session> sessions_;
    std::vector<std::string> order_;  // video ids in the order they opened
    std::vector<ShowsQueue::Entry> showsQueue_;
    int showsQueueUpdates_ = 0;
    bool quitting_ = false;
};

}  // namespace telvane

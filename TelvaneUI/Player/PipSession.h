#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Alerts/ShareItems.h"
#include "TelvaneCore/Chat/ChatPluginNeeds.h"
#include "TelvaneCore/Chat/ChatTap.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneCore/Player/MemoryPressureWatch.h"
#include "TelvaneCore/Player/PipAudienceWork.h"
#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneCore/Player/PipCloseState.h"
#include "TelvaneCore/Player/PipConnectivity.h"
#include "TelvaneCore/Player/PipCornerButtons.h"
#include "TelvaneCore/Player/PipDecodeGovernor.h"
#include "TelvaneCore/Player/PipFullScreenState.h"
#include "TelvaneCore/Player/PipGoLive.h"
#include "TelvaneCore/Player/PipInPageHopState.h"
#include "TelvaneCore/Player/PipMediaRecovery.h"
#include "TelvaneCore/Player/PipOpenState.h"
#include "TelvaneCore/Player/PipPageWatch.h"
#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Player/PipPrefsSaver.h"
#include "TelvaneCore/Player/PipReportHandlers.h"
#include "TelvaneCore/Player/PipResumeFollower.h"
#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PipSessionSeed.h"
#include "TelvaneCore/Player/PipStatsOverlay.h"
#include "TelvaneCore/Player/PipStatsSmoother.h"
#include "TelvaneCore/Player/PipStepping.h"
#include "TelvaneCore/Player/PipVolume.h"
#include "TelvaneCore/Player/PipVolumeOsd.h"
#include "TelvaneCore/Player/PlaybackRecovery.h"
#include "TelvaneCore/Player/PlayerState.h"
#include "TelvaneCore/Tray/ShowsQueue.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"
#include "TelvaneUI/Player/PlayerShared.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ProcessUsageSampler.h"
#include "TelvaneUI/Plugins/PipPluginState.h"

class QAction;
class QKeyEvent;

namespace telvane {

struct WebMessage;
class FailureCard;
class PipBufferingOverlay;
class FirstMouseWebView;
class PipOverlayButton;
class PlayerChildWindows;
class ClockContributor;
class PlayerChrome;
class PlayerWindowWatch;
class PipStreamPickerOverlay;

// One player window from its creation to its tear-down: the window, its web
// view, the page's messages taken in the core's order and their effects
// carried out, the bridge, the open sequence (hidden and muted until the page
// settles or a backstop fires, then revealed with the volume ramp) and the
// close (logged, faded, torn down once). The player controller owns it; the
// core's machines decide, this wires them to the web view and the window.
class PipSession final : public QObject,
                         private PipFullScreenHost,
                         private PipOpenHost,
                         private PipCloseHost,
                         private PipDecodeGovernorHost,
                         private PipConnectivityHost,
                         private PipMediaRecoveryHost,
                         private PipPageWatchHost {
    Q_OBJECT

public:
    struct Setup {
        std::string videoId;
        int stackIndex = 0;
        ScreenCorner corner = ScreenCorner::topRight;
        NotificationScreen screenPreference = NotificationScreen::followPointer;
        std::optional<PipPrefs> remembered;
        bool showsStats = false;
        PipAspect aspect = PipAspect::widescreen;
        GroupMode groupMode = GroupMode::liveStreams;
    };

    // `scheduler`: none runs the timers on the GUI thread at `shared.clock`.
    PipSession(PlayerShared& shared, Setup setup, std::unique_ptr<PipScheduler> scheduler = nullptr);
    ~PipSession() override;

    // The video the window shows now.
    std::string videoId() const override { return report_.videoId; }
    const Setup& setup() const { return setup_; }
    PlayerState& state() { return state_; }
    const PlayerState& state() const { return state_; }
    const PipReportState& reports() const { return report_; }
    const PipOpenState& opening() const { return opening_; }
    const PipCloseState& closing() const { return closing_; }
    const PipBridge& bridge() const { return bridge_; }
    PlayerWindow* window() const;
    // What lies around the video: child windows, resize bar, chrome; none before the window.
    PlayerChildWindows* children() const { return children_.get(); }
    WebView* web() const { return web_.get(); }
    bool torn() const { return closing_.torn(); }

    bool showsBuffering = true;
    std::optional<std::string> openedGroupId;
    std::vector<ShowsQueue::Entry> queue;

    // Told once, when the window closes (not at the quit).
    std::function<void(const std::string& videoId)> onClosed;
    std::function<void(const std::optional<PlaybackFailure>&)> onFailureChanged;

    void markOpenRequested(PipOpenTrace trace) { opening_.markRequested(std::move(trace)); }
    // Builds the window and loads the video; the window is not shown yet.
    void start(const ChannelStatus& status);
    // Places the window in its corner slot and shows it; starts it first when it never loaded.
    void show(const ChannelStatus& status);
    void bringToFront();

    // The only way into closing but the quit; false when already closing or torn down.
    bool close(bool animated, PipClose::Reason reason) { return closing_.close(animated, reason); }
    void logClose(PipClose::Reason reason) const { closing_.logClose(reason); }
    // Releases everything, once; the quit calls it directly.
    void tearDownOnce() { closing_.tearDown(); }

    // Loads the video into the web view again from the start of the open sequence.
    void load(const std::string& videoId);
    void showFailure(PlaybackFailure failure) override;
    void clearFailure() override;

    // +Overlays: the covers over the picture and the failure card.
    // The buffering overlay; none before the first layout and after the tear-down.
    PipBufferingOverlay* buffering() const;
    FailureCard* failureCard() const;
    // Another video (or the same again) starts loading: the black cover with
    // its title and still, until the first frame or the time-out.
    void startSwapCover() override;
    // The page seeks to a remembered position: the dimmed resume card.
    void startResumeCover();
    // The resume landed, was dropped or is no longer needed.
    void endResumeCover();
    // The buffering-indicator setting; the covers show either way.
    void setShowsBuffering(bool shows);

    // +Prefs: what the window remembers, its volume and audio-only.
    PipPrefsSaver& prefs() { return prefs_; }
    const PipVolumeOsd& volumeOsd() const { return osd_; }
    void schedulePrefsSave() { prefs_.schedule(); }
    // The user's volume: ends the reveal's ramp, tells the page, shows the level.
    void setVolume(int volume);
    void scrollVolume(double deltaY, bool precise);
    void unmute() { setVolume(PipVolume::unmuteLevel); }
    void setAudioOnly(bool on);
    // While the page's own menu is open, scrolling over the video scrolls the menu.
    bool yieldsScrollToPage() const { return yieldsScrollToPage_; }

    // +Chrome: the control bar, the share glyph, the context menu and the input views.
    PlayerChrome* chrome() const;
    PipOverlayButton* shareGlyph() const;
    QMenu* contextMenu() const;
    FirstMouseWebView* webInput() const;
    // None without a status row or a watch link.
    std::optional<ShareItems> currentShareItems() const;
    // Neither a saved copy nor an upload.
    bool treatsAsLive() const;
    void togglePin();
    void setShowsStats(bool shows);
    // Redraws the chrome, the failure card and the child windows in the shared palette and name style.
    void applyLook();
    void shareCurrentStream();
    const PipStatsSmoother& statsSmoother() const { return statsSmoother_; }
    // The page's last statistics, smoothed; none before the first or after the statistics went off.
    const std::optional<PipStatsSmoother::Reading>& lastStatsReading() const { return lastStatsReading_; }

    // +Recovery and +Connectivity: media errors, stalls and the network path.
    // The application's network path, told to every window.
    void networkPathChanged(bool online) { connectivity_.networkPathChanged(online); }
    // Forgets the media errors and restores the standard script set.
    void resetRecovery() { recovery_.resetRecovery(); }
    const PipMediaRecovery& mediaRecovery() const { return recovery_; }
    const PipConnectivity& connectivity() const { return connectivity_; }
    // The load's time-out and the watch over a page that hangs.
    const PipPageWatch& pageWatch() const { return pageWatch_; }
    // The page watches its statistics while they are shown.
    void updateStatsWatch();

    // +Layout: the overlays and child windows placed again; with `settle`
    // after a move or resize.
    void relayout(bool settle);
    // The screens the window must stay reachable on, in the rules' space;
    // the connected screens' visible frames when unset.
    std::function<std::vector<Rect>()> screensProvider;
    // Moves a window left off every screen back onto one; false when it was
    // reachable or has no window.
    bool rescueOffScreen();
    // The visible frames of the screens, from the provider when set.
    std::vector<Rect> screenVisibleFrames() const;
    // The visible frame of the screen a frame overlaps most (the first when
    // it overlaps none); none without screens.
    std::optional<Rect> screenOf(const Rect& frame) const;
    // The work area of the window's screen.
    Rect visibleScreenFrame() const;

    // +Local: a saved copy played instead of the site.
    bool isLocal() const { return state_.local().has_value(); }
    // Loads the local player page for the copy; the failure card when it cannot be staged.
    void stageLocalPlayback(const PipLocalPlayback& playback);
    // Keeps the saved copy only when it is a copy of `videoId`.
    void clearLocalUnlessSaved(const std::string& videoId);

    // +Stats: the statistics model and the usage sampler, present while the
    // statistics show and the window exists.
    PipStatsOverlay* statsOverlay() const { return statsOverlay_.get(); }
    ProcessUsageSampler* usageSampler() const { return usageSampler_.get(); }
    void attachStatsOverlay();
    void receiveUsage(const PipProcessUsage& usage);

signals:
    void revealedVideo();
    void tornDown();
    // The statistics text would read differently now.
    void statsChanged();

private:
    // PipOpenHost
    int volume() const override { return report_.volume; }
    bool hasPlayed() const override { return report_.hasPlayed; }
    bool tornOrClosing() const override { return closing_.torn() || closing_.fading(); }
    void revealVideo(PipOpenTrace::RevealRoute route) override;
    bool sideColumnOpen() const override { return state_.sideColumnOpen(); }
    void openChatDrawer() override { drawer_.openDrawer(); }
    // PipCloseHost
    void endRamp() override { opening_.endRamp(); }
    void flushPrefs() override { prefs_.flush(); }
    void reportClosed(const std::string& videoId) override;
    bool hasPanel() const override { return window_ != nullptr; }
    void fadeOutWindow() override;
    void tearDownNow();
    void tearDown() override { tearDownNow(); }
    // PipConnectivityHost (+Connectivity)
    void reloadAfterReconnect() override { retryAfterFailure(); }
    std::optional<PipChatDock::Mode> chatMode() const override;
    void reloadChat() override;
    // PipMediaRecoveryHost (+Recovery)
    bool holdsScripts() const override { return web_ != nullptr; }
    std::vector<std::string> standardRejects() const override;
    void installScriptSet(PlayerPageLoader::ScriptSet set) override;
    void reloadPage() override;
    // PipPageWatchHost (+Recovery)
    void askPage(std::function<void()> answered) override;
    void endHungPage(bool reload) override;
    void stopLoading() override;

    // +Load
    void buildWindow();
    // +Layout
    void buildChildWindows();
    void resetForLoad();
    void attachEmbedHandler();
    void installPlayerScripts();
    void loadPlayerPage(const std::string& videoId);
    void blankPage();
    bool allowsNavigation(const WebNavigationRequest& request) const;
    void navigationFinished(bool succeeded, const WebLoadError& error);
    void rendererGone();
    // +Overlays
    void buildOverlays();
    void bufferingMade(PipBufferingOverlay& overlay);
    void endCoversAtReveal();
    void retryAfterFailure();
    // +Prefs
    PipPrefsSaver::Window prefsWindow() const;
    void buildVolumeOsd();
    // Where the channel's window was last, kept clear of `keepClear` (the toasts shown).
    void applyRememberedFrame(const std::vector<Rect>& keepClear);
    // +Chrome
    void buildChrome();
    void layoutChrome();
    bool shareGlyphShows(bool chromeShown) const;
    void refreshChromeSoon();
    void tearDownChrome();
    // +Messages
    void receive(const WebMessage& message);
    void carryOut(const PipReportEffect& effect);
    // +Stats
    void dropStatsOverlay();

    PlayerShared& shared_;
    Setup setup_;
    std::unique_ptr<PipScheduler> scheduler_;
    PipReportState report_;
    // What this window's page said of hardware decode: another window's page
    // may not speak for it.
    PipReportHandlers::KnownHardwareDecode pageHardware_;
    PlayerState state_;
    PipBridge bridge_;
    PipOpenState opening_;
    PipCloseState closing_;
    PipSessionSeed seed_;
    PipPrefsSaver prefs_;
    PipVolumeOsd osd_;
    VolumeScroll scroll_;
    bool yieldsScrollToPage_ = false;
    std::unique_ptr<WebView> web_;
    QPointer<PlayerWindow> window_;
    std::unique_ptr<PlayerChildWindows> children_;
    QPointer<FailureCard> failureCard_;
    PlayerPageLoads::View viewNumber_ = 0;
    std::optional<Date> menuOpenedAt_;
    QPointer<PlayerChrome> chrome_;
    QPointer<PipOverlayButton> shareGlyph_;
    QPointer<QMenu> menu_;
    QPointer<FirstMouseWebView> webInput_;
    PipStatsSmoother statsSmoother_;
    std::optional<PipStatsSmoother::Reading> lastStatsReading_;
    bool chromeRefreshQueued_ = false;
    bool loaded_ = false;
    bool committed_ = false;  // the current load's document committed
    // Reloads after the renderer died since the last reveal.
    int rendererReloads_ = 0;
    // Why the window has no web view (the engine cannot start); none while it has one.
    std::optional<PlaybackFailure> noView_;

    // +Decode: the decode state, the quality pushes and the occlusion governor.
public:
    PipDecodeGovernor& governor() { return governor_; }
    const PipDecodeGovernor& governor() const { return governor_; }
    PipDecode::Inputs decodeInputs() const override;
    void pushQuality(const std::string& level, PipDecode::Reason reason, bool hold) override;
    void refreshDecodeNote() override;
    // What the window asks for when its page is ready.
    std::string qualityForWindow() const;
    // The longer side in device pixels; 0 without a window.
    double windowPixelSpan() const;
    // The number of open player windows changed: the cap is looked at again.
    void setOpenWindows(int count);

private:
    bool decodeAudioOnly() const override { return state_.audioOnly(); }
    bool playsSavedCopy() const override { return state_.local().has_value(); }
    bool hasPlayerWindow() const override { return window_ != nullptr; }
    bool playerWindowVisible() const override;
    void watchPlayerWindow(bool on) override;
    PipDecodeState::Window decodeWindow() const;
    std::optional<std::string> recoveryCeiling() const { return recovery_.recovery().qualityCeiling(); }
    void watchWindowForDecode();
    void decodeLoadBegan();
    void qualityAtReady(bool fresh);
    void settleQualityPush();
    void adoptUserPick(const std::string& level);
    // Audio-only switched; `before` is the level playing before the switch.
    void decodeAudioOnlyChanged(bool on, std::optional<std::string> before);
    void stopDecode();
    // Hands the statistics overlay its decode line and the last decision.
    void showDecodeNote(std::optional<std::string> line, std::optional<PipDecodeNote> limit);

    PipDecodeGovernor governor_;
    QPointer<PlayerWindowWatch> windowWatch_;
    bool visibilityWatched_ = false;
    // +Recovery and +Connectivity; the script set's flags are the decode state's.
    PipMediaRecovery recovery_{*scheduler_, *this, governor_.decode.forcedH264, governor_.decode.rejectsWaived};
    PipConnectivity connectivity_{*scheduler_, state_, *this};
    PipPageWatch pageWatch_{*scheduler_, *this};
    // What the next death of the renderer means: the page watch ended a hung
    // page. A kept card's mark lasts until the next load.
    enum class HungEnd { none, reload, keepCard };
    HungEnd hungEnd_ = HungEnd::none;
    std::unique_ptr<PipStatsOverlay> statsOverlay_;
    std::unique_ptr<ProcessUsageSampler> usageSampler_;

    // +Spare: the spare web view taken at the open.
private:
    // The spare web view when one is ready, else a new one.
    PlayerWebView takeOrMakeWebView();

    // +Switch and +Stepping: the in-page hop, switching video, the go-live
    // follow, the previous/next steps and the shows queue.
public:
    const PipInPageHopState& inPageHop() const { return inPageHop_; }
    // False when the caller must load the page in full; `failureVisible`
    // defaults to the player state's failure.
    bool askInPageHop(const std::string& videoId, std::optional<bool> failureVisible = std::nullopt);
    void abandonHop(const std::string& videoId, const std::string& reason);
    void clearPendingHop();
    // The view's first user script, the page's boot script.
    std::optional<std::string> currentBootSource() const;
    void switchVideo(const LiveSnapshot& snapshot, const ChannelStatus& status);
    void followGoLive(const std::optional<std::string>& handle, const std::vector<ChannelStatus>& rows, Date now);
    void adoptStatus(const std::string& videoId, const std::vector<ChannelStatus>& rows);
    const std::map<std::string, PipGoLive::Reloads>& goLiveReloads() const { return goLiveReloads_; }
    // Set by the caller around a switch, for its open trace; none counts as an advance.
    std::optional<PipOpenTrace::Source> pendingOpenSource;
    // The controller gives a window its old id back when another window shows the new one.
    void takeBackVideoId(const std::string& videoId) { report_.videoId = videoId; }
    // The remembered preferences of a channel key.
    std::function<std::optional<PipPrefs>(const std::string& key)> prefsProvider;
    // Only ever with two different ids.
    std::function<void(const std::string& from, const std::string& to)> onVideoIdChanged;
    std::function<void(const std::string& handle, const std::string& videoId)> onEpisodeSeen;
    std::function<void(const std::string& handle, const std::string& videoId)> onShortSeen;
    std::function<void(const ChannelStatus&, const std::string& videoId)> onWatched;

    // A step by the arrow buttons: through the queue for shows, else the channel's streams.
    void arrowStep(int by);
    void step(int by);
    std::size_t pageCount() const;
    void refreshArrows();
    bool arrowsShow() const { return arrowsShow_; }
    // The back and forward buttons that exist, back first.
    std::vector<PipOverlayButton*> arrowButtons() const;
    const PipStepping::Tips& arrowTips() const { return arrowTips_; }
    // An arrow key (-1 left, +1 right); `focus` names the focused widget's
    // type, `yielded` that it is a text field or another web view. True when consumed.
    bool handleArrowKey(int by, bool autoRepeat, bool yielded, std::string_view focus);
    void applyQueue(const std::vector<ShowsQueue::Entry>& entries);
    void stepQueue(int by);
    std::optional<PipStreamArrows::Ignored> queueRefusal(int by) const;
    void logIgnoredArrow(int by, PipStreamArrows::Ignored reason, std::string_view focus = "none") const;
    void markEpisodeSeen();
    void videoDone(const std::string& videoId);
    // The group the queue is scoped to: the row's, else the one the window opened from.
    std::optional<std::string> scopeGroupId() const;

private:
    void hopReport(const PipInPageHop::Report& report);
    void hopBecameFullLoad();
    void loadInFull(const std::string& videoId);
    // The document fields of the hop, from the loads of +Load.
    void siteDocumentLoading(const std::string& videoId);
    void localDocumentLoading(const std::string& videoId);
    void documentBlanked();
    void advanceAfterEpisode(const std::string& videoId);
    void advanceAfterShort(const std::string& videoId);
    // The video plays from its start next time: its remembered position and any pending resume go.
    void forgetResumeTarget(const std::string& videoId);
    void buildArrows();
    void layoutArrows();

    PipInPageHopState inPageHop_;
    PipWorkItem hopWatchdog_;
    std::map<std::string, PipGoLive::Reloads> goLiveReloads_;
    PipStepping::Tips arrowTips_;
    bool arrowsShow_ = false;
    QPointer<PipOverlayButton> arrowBack_;
    QPointer<PipOverlayButton> arrowForward_;

    // +Resume: the remembered position sought, defended and kept.
public:
    const PipResumeFollower& resume() const { return resume_; }
    // An upload row or a saved copy.
    bool resumable() const;
    // Asks the page where it is before closing, for at most 0.35 s.
    void closeAfterPosition(PipClose::Reason reason);
    // A close still waiting for the page's answer closes now, without a fade,
    // on the position the page last pushed; false when none waits.
    bool closeWithoutWaiting();

private:
    struct ResumeHost final : PipResumeHost {
        PipSession& session;
        explicit ResumeHost(PipSession& s) : session(s) {}
        bool resumable() const override { return session.resumable(); }
        void coverResumeSeek(bool on) override;
        void saveResumeSoon() override { session.schedulePrefsSave(); }
        void saveResumeNow() override { session.prefs_.flush(); }
    };
    void carryOutResume(const PipReportEffect& effect);

    ResumeHost resumeHost_{*this};
    PipResumeFollower resume_{bridge_, report_, resumeHost_};
    PipWorkItem positionWait_;
    PipClose::Reason positionWaitReason_ = PipClose::Reason::userX;

    // +Corner: the like heart and the live-edge chip in the corner row.
public:
    PipCornerButtons cornerButtons() const;
    PipLikeDisplay likeDisplay() const;
    // From the window's top left; none when the chip has no place.
    std::optional<Rect> liveChipFrame() const;
    PipOverlayButton* likeButton() const;
    QToolButton* liveChip() const;
    void likeClicked();
    void receiveLikeReport(PipLike report);
    void liveChipClicked();
    // The page's live-edge reading, through the follower; it may seek the page to the edge.
    void noteLiveEdge(const PipLiveEdge::Reading& reading);
    void resetLiveEdge();
    void refreshLikeButton();
    void refreshLiveChip();

private:
    void buildCornerButtons();
    void layoutCornerButtons();
    void tearDownCornerButtons();

    QPointer<PipOverlayButton> likeButton_;
    QPointer<QToolButton> liveChip_;

    // +Audience: the audience readout kept current while the chrome shows over a live stream.
public:
    const PipAudienceWork& audienceWork() const { return audience_; }
    // Brings the audience work in line with the window; safe at any time.
    void startAudience();
    bool audienceIsLive() const;
    bool wantsAudiencePoll() const;

private:
    void watchAudience();
    PipAudienceWork::Facts audienceFacts() const;
    void fetchAudience(const InnertubeRequest& request, PipAudienceWork::Reply reply);

    bool pointerInside_ = false;
    bool audienceWatched_ = false;
    PipWorkItem audienceSync_;
    PipAudienceWork audience_{*scheduler_, state_, [this] { return audienceFacts(); },
                              [this](const InnertubeRequest& request, PipAudienceWork::Reply reply) {
                                  fetchAudience(request, std::move(reply));
                              },
                              &PipAudienceWork::drawUnit};

    // +Chat: the chat beside the window (its drawer controller, hosted here)
    // and what the chat plugin wants of it.
public:
    PipChatDrawerController& drawer() { return drawer_; }
    const PipChatDrawerController& drawer() const { return drawer_; }
    // The chat plugin as the plugin shelf has it for this window: none while
    // inactive, else whether its "ticker" and "column" options are on.
    struct ChatPluginSettings {
        bool ticker = false;
        bool column = false;
    };
    void setChatPlugin(std::optional<ChatPluginSettings> settings);
    ChatPluginNeeds chatPluginOptions() const;
    // Carries out the chat plugin's wishes: the parked chat, its tap, the column.
    void applyChatPlugin();
    // The full-screen column while it is wanted and the window fills the screen.
    void syncChatColumn(bool wanted);
    // Every poll: a confirmed end of the window's broadcast turns its chat into comments.
    void noteBroadcastPhase(const std::vector<ChannelStatus>& rows, Date now);
    // After a switch to another video.
    void restoreChatDrawer();
    // The chat button: out of full screen first, then the drawer toggles.
    void toggleChat();
    // The chat panel the window shows (open, else parked); none without one.
    PipChatDrawerChat* shownChat() const;

private:
    struct ChatHost final : PipChatDrawerHost {
        PipSession& session;
        explicit ChatHost(PipSession& s) : session(s) {}
        QWidget* playerWindow() const override;
        std::optional<Rect> playerFrame() const override;
        bool playerInLiveResize() const override { return false; }
        PlayerState& chatState() override { return session.state_; }
        std::string chatVideoId() const override { return session.report_.videoId; }
        PipAspect chatAspect() const override { return session.setup_.aspect; }
        bool resizeDragUnderway() const override;
        bool chatAwaitsReveal() const override { return session.opening_.chatAwaitsReveal; }
        Rect visibleScreenFrame() const override;
        ChatPluginNeeds chatPluginOptions() const override { return session.chatPluginOptions(); }
        void moveResizeBar(const std::optional<Rect>& chat, PipChatDock::Side side,
                           PipChatSlide::Direction direction) override;
        void placeResizeBar(const Rect& chat, PipChatDock::Side side) override;
        void applyWindowPolicy() override;
        void schedulePrefsSave() override { session.schedulePrefsSave(); }
        void prefsSnapshot() override { session.prefs_.snapshot(); }
    };
    // The drawer's layout steps after a move or resize of the window.
    void relayoutChat(bool settle);
    // The chat's frame the resize bar lines up with: the target of its slide, else its panel's.
    std::optional<Rect> chatFrameForResizeBar() const;
    std::vector<QWidget*> chatPanels() const;
    void showChatPanels();
    void tearDownChat();

    ChatHost chatHost_{*this};
    // The shared factories when set, else the real chat windows on the window's site.
    PipChatDrawerController::ChatFactory chatFactory();
    PipChatDrawerController::BarFactory chatBarFactory();

    PipChatDrawerController drawer_{chatFactory(), chatBarFactory()};
    std::optional<ChatPluginSettings> chatPlugin_;

    // +FullScreen: filling the screen the window overlaps most, and the
    // window's own geometry (the aspect kept through the desktop's resizes).
public:
    PipFullScreenState& fullScreen() { return fullScreen_; }
    const PipFullScreenState& fullScreen() const { return fullScreen_; }
    // Shift+Return or Shift+Enter toggles; a text field with the keyboard keeps the key.
    bool handleFullScreenKey(const QKeyEvent& event, const QWidget* firstResponder);
    // A chrome button pressed while the window fills the screen runs once it is back.
    void runWhenWindowed(std::function<void()> action);
    // The size a resize of the desktop's proposing becomes: the video's ratio while windowed.
    Size windowWillResize(Size proposed) const;

signals:
    // The pointer went idle over the filled window, or moved again.
    void fullScreenPointerIdleChanged();

private:
    Rect panelFrame() const override;
    void setPanelFrame(const Rect& frame) override;
    void animatePanelFrame(const Rect& frame, std::function<void()> ended) override;
    bool reducesMotion() const override;
    std::vector<Rect> platformScreenFrames() const override;
    bool platformAppActive() const override;
    bool pinned() const override { return state_.pinned(); }
    bool hasChatWindow() const override { return shownChat() != nullptr; }
    void showFilling(bool onTop) override;
    void showWindowed() override;
    void watchDesktop(bool on) override;
    bool pointerInsidePanel() const override;
    void setPointerHidden(bool hidden) override;
    void pointerIdleChanged() override { emit fullScreenPointerIdleChanged(); }
    void rescueAfterScreenChange() override { rescueOffScreen(); }
    void watchWindowForFullScreen();
    void dropFullScreenForClose();
    void stopFullScreenMove();

    PipFullScreenState fullScreen_{*scheduler_, *this};
    QPointer<QObject> fullScreenMove_;
    std::unique_ptr<QObject> desktopWatch_;
    bool pointerHidden_ = false;

    // +Picker: the stream picker over the top of the video, listing the
    // channel's concurrent streams or the queue's episodes.
public:
    std::vector<LiveSnapshot> pickerStreams() const;
    bool isQueuePicker() const;
    bool streamPickerOffered() const;
    bool shouldShowStreamPicker() const;
    // Stores the offer, then shows the panel or takes it down; the user's choice stays.
    void refreshStreamPicker();
    void relayoutStreamPicker();
    void showStreamPicker();
    // The chrome's picker button.
    void toggleStreamPicker();
    void pickStream(const std::string& videoId);
    void pickerHoverChanged(bool inside);
    PipStreamPickerOverlay* streamPicker() const { return streamPicker_.get(); }
    bool pointerOverPicker() const;

private:
    void buildStreamPicker();
    void takeDownStreamPicker();

    std::unique_ptr<PipStreamPickerOverlay> streamPicker_;

    // +Keys: every key-down of the window, the full-screen key and the arrows
    // on one path; true when consumed.
public:
    bool handleKeyDown(const QKeyEvent& event, QWidget* focus);

    // +Shorts: a vertical window loads its next short in a hidden web view
    // behind the visible one, and swaps it in when the window lands on it.
public:
    // After each played report and each swap: loads the next short when there is one.
    void startShortsPreload();
    // After a status update: drops a preload that is no longer the next short.
    void refreshShortsPreload();
    void dropShortsPreload();
    // The swap, before a switch hops or loads; true when the switch is done.
    bool usePreloadedShort(const std::string& videoId);
    const std::optional<std::string>& preloadedShort() const { return preload_.videoId; }
    WebView* preloadWeb() const { return preload_.web.view.get(); }
    const PipBridge& preloadBridge() const { return preload_.bridge; }

private:
    struct ShortsPreloadSlot {
        PlayerWebView web;
        std::optional<std::string> videoId;
        PlayerPageLoads::View number = 0;
        PipBridge bridge;
    };
    static PipBridge::Evaluator scriptEvaluator(WebView& view);
    // The visible web view's policy, bridge and load signals (+Load).
    void wireWebView();
    // The visible web view's context menu and pointer input (+Chrome).
    void watchWebInput();
    void preloadReady(const WebView* view);

    ShortsPreloadSlot preload_;
    std::unique_ptr<MemoryPressureWatch> preloadPressure_;

    // +Plugins and +SleepTimer: one contributor per active plugin, the shelf
    // under the window (or the band in full screen) and the clock's sleep timer.
public:
    enum class SleepItemState { off, on, mixed };
    // The context menu's sleep-timer items carry it as their object name.
    static constexpr const char* sleepTimerIdentifier = "tel.sleepTimer";
    // The state of a sleep-timer submenu item, as a SleepItemState.
    static constexpr const char* sleepStateProperty = "sleepState";
    // Unchanged, nothing happens; otherwise contributors stop, stay or come.
    void applyPlugins(const std::set<PluginID>& active, const PluginSettings& settings);
    void refreshShelf();
    // A smoothed statistics reading, kept while a plugin or the overlay wants it.
    void updateStats(const PipStatsSmoother::Reading& reading);
    PipShelf::FullScreenSplit fullScreenSplit(const Rect& area) const;
    PipShelfContext shelfContext() const;
    Rect shelfFrame(const Rect& panelFrame) const;
    PipPluginState& plugins() { return plugins_; }
    const PipPluginState& plugins() const { return plugins_; }
    std::string pluginList() const;
    ClockContributor* clockContributor() const;
    // Before the context menu opens: the start item and the submenu, none while fading.
    void addSleepTimerItems(QMenu& menu);
    QMenu* sleepTimerSubmenu(const ClockContributor& clock, QWidget* parent);
    std::string sleepTimerTitle(const ClockContributor& clock) const;
    // The item's data is its minutes, 0 for "Off".
    void sleepTimerFromMenu(const QAction& item);
    void clockPillClicked();

private:
    Date pluginNow() const;
    void wireContributor(PipPluginContributor& contributor);
    void syncChatPluginOptions();
    // What the chat plugin asks of this window's chat, and its contributor's view of the chat.
    ChatPluginNeeds chatPluginNeeds() const;
    void syncChatContributor();
    void chatMessagesArrived(const std::vector<ChatTap::Message>& batch);
    void syncPluginTicker();
    void pluginTick();
    bool shelfCoversVideo(const Rect& frame) const;
    void layoutVideoForBand();
    void videoEaseFinished(const Rect& target);
    void closeShelf(std::unique_ptr<PipPluginShelf> shelf);
    void shelfFadedOut(PipPluginShelf* shelf);
    void setShelfShown(bool shown);
    void scheduleSoundRestore(double seconds);
    void restoreSoundAfterFade();
    void stopPlugins();

    PipPluginState plugins_;
};

}  // namespace telvane

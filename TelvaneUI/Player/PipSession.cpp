// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PipSessionSeed.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneUI/Player/PipStreamPickerOverlay.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

// `scheduler_` is initialized before the members that take `*scheduler_`. The seed comes from the
// remembered prefs and the stats setting.
PipSession::PipSession(PlayerShared& shared, Setup setup, std::unique_ptr<PipScheduler> scheduler)
    : shared_(shared),
      setup_(std::move(setup)),
      scheduler_(shared.schedulerOr(std::move(scheduler))),
      opening_(*scheduler_, bridge_, *this),
      closing_(*scheduler_, bridge_, *this),
      seed_(PipSessionSeed::from(setup_.remembered, setup_.showsStats)),
      prefs_(*scheduler_, [this] { return prefsWindow(); }),
      osd_(*scheduler_),
      governor_(*scheduler_) {
    // The seed's volume, rate, resume target and window flags are copied into the report and state
    // before anything loads.
    const PipSessionSeed& seed = seed_;
    report_.videoId = setup_.videoId;
    report_.volume = seed.volume;
    report_.playbackRate = seed.playbackRate;
    report_.resumeVideoId = seed.resumeVideoId;
    report_.resumeSeconds = seed.resumeSeconds;
    state_.setShowsStats(seed.showsStats);
    state_.setPinned(seed.pinned);
    state_.setChatOpen(seed.chatOpen);
    state_.setAudioOnly(seed.audioOnly);
    governor_.attach(this);
    drawer_.setHost(&chatHost_);
    drawer_.setChatWidth(seed.chatWidth);
    governor_.decode.userPick = seed.userPick;
}

// The drawer's host is cleared only after tear-down has run.
PipSession::~PipSession() {
    // A window dropped without its close still releases its page.
    tearDownOnce();
    drawer_.setHost(nullptr);
}

PlayerWindow* PipSession::window() const { return window_; }

// The status is set and the failure cleared before the window is built and the video loads.
// Without a web view, `loaded_` is still set, so a later `show` does not call `start` again.
void PipSession::start(const ChannelStatus& status) {
    state_.setStatus(status);
    if (state_.sideColumnOpen()) opening_.chatAwaitsReveal = true;
    clearFailure();
    buildWindow();
    load(report_.videoId);
    if (noView_) {
        // No web view could be made: the card says why and what to do, once.
        loaded_ = true;
        TelLog::player().notice("card: {} cannot play: {}", report_.videoId,
                                PlaybackFailureClassifier::line(PlaybackFailureClassifier::copy(*noView_)));
        showFailure(*noView_);
    }
    startAudience();
}

// `start` runs only for a window that never loaded. The placement keeps clear of the shared
// provider's rects, and the window appears only when `showsWindows` is set.
void PipSession::show(const ChannelStatus& status) {
    if (torn()) return;
    state_.setStatus(status);
    if (!loaded_) start(status);
    if (!window_) return;
    const std::vector<Rect> keepClear = shared_.keepClear ? shared_.keepClear() : std::vector<Rect>{};
    window_->place(setup_.stackIndex, setup_.corner, setup_.screenPreference, keepClear);
    applyRememberedFrame(keepClear);
    if (shared_.showsWindows) {
        window_->show();
        window_->raise();
    }
    if (state_.sideColumnOpen() && !opening_.revealed()) opening_.chatAwaitsReveal = true;
}

// A visible window is raised and activated. Otherwise it goes through the full `show` with the
// stored status.
void PipSession::bringToFront() {
    if (torn() || !state_.status()) return;
    if (window_ && window_->isVisible()) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    show(*state_.status());
}

// The renderer reload count restarts at each reveal. The cover fades to transparent over
// `PipOpen::fadeSeconds`.
void PipSession::revealVideo(PipOpenTrace::RevealRoute) {
    rendererReloads_ = 0;
    endCoversAtReveal();
    if (window_) window_->cover().fadeTo(0.0, PipOpen::fadeSeconds, PipOpen::revealControlPoints);
    // Shown from the start, the chrome goes as it does once the pointer has passed.
    if (children_ && children_->chromeShown()) children_->hover().windowShown();
    refreshStreamPicker();
    emit revealedVideo();
    applyChatPlugin();
}

// The callback is cleared before it is called, so a repeated `reportClosed` tells no one.
void PipSession::reportClosed(const std::string& videoId) {
    auto closed = std::exchange(onClosed, nullptr);
    if (closed) closed(videoId);
}

}  // namespace telvane

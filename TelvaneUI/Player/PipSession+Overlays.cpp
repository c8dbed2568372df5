/*
 * Runs the layers over the video: the buffering overlay held by the child windows, the failure
 * card and the window's fade cover. When the buffering overlay is made, its covers get a still
 * loader, a placeholder and the showsBuffering switch. Swap and resume covers start around loads
 * and end at the reveal. showFailure and clearFailure keep state_, the card, the cover and the
 * arrows in step and report to onFailureChanged. retryAfterFailure clears the failure and reloads
 * the current video. buildOverlays expects children_ and window_ to exist, as buildWindow
 * arranges.
 */
#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneUI/Player/BufferingOverlay.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Web/FailureCard.h"
#include "TelvaneUI/Web/WebView.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

PipBufferingOverlay* PipSession::buffering() const { return children_ ? children_->buffering() : nullptr; }

FailureCard* PipSession::failureCard() const { return failureCard_; }

void PipSession::buildOverlays() {
    QPointer<PipSession> self(this);
    // The callbacks hold a guard, so after the session is gone they answer "not audio-only", an
    // empty name and no action.
    children_->setOverlayNeeds({
        .audioOnly = [self] { return self && self->state_.audioOnly(); },
        .audioOnlyText = [self] { return self ? self->state_.channelName() : std::string(); },
        .bufferingMade =
            [self](PipBufferingOverlay& overlay) {
                if (self) self->bufferingMade(overlay);
            },
    });
    children_->applyPalette(shared_.palette);
    // Hidden until a failure; over the video, under whatever the chrome lays above it later.
    auto* card = new FailureCard(shared_.palette, nullptr);
    card->hide();
    card->onRetry = [self] {
        if (self) self->retryAfterFailure();
    };
    // Opens the status's watch URL only when both the URL and an opener exist.
    card->onWatch = [self] {
        if (!self || !self->state_.status()) return;
        const auto& url = self->state_.status()->watchURL;
        if (url && self->shared_.openURL) self->shared_.openURL(*url);
    };
    window_->addFullView(card);
    card->hide();
    failureCard_ = card;
}

// Stills load through the shared store and reach the view only while both the session and the view
// live. The placeholder and the on/off switch are copied from the session when the overlay is
// made.
void PipSession::bufferingMade(PipBufferingOverlay& overlay) {
    PipBufferingCovers& covers = *overlay.covers();
    QPointer<PipSession> self(this);
    QPointer<BufferingOverlay> view(overlay.view());
    covers.loadStill = [self, view](const std::string& url) {
        if (!self || !view) return;
        self->shared_.stills.still(url, view, [view, url](QImage still) {
            if (view) view->setStill(url, std::move(still));
        });
    };
    covers.setPlaceholder(state_.placeholderStillURL());
    covers.setEnabled(showsBuffering);
}

// Shows the buffering overlay with the new title and placeholder. It then refreshes the picker,
// which hides while a titled swap cover is up.
void PipSession::startSwapCover() {
    if (torn() || !children_) return;
    children_->showBufferingOverlay();
    PipBufferingOverlay* overlay = buffering();
    if (!overlay || !overlay->covers()) return;
    overlay->covers()->startSwap(state_.swapTitle());
    overlay->covers()->setPlaceholder(state_.placeholderStillURL());
    refreshStreamPicker();
}

void PipSession::startResumeCover() {
    if (torn() || !children_) return;
    children_->showBufferingOverlay();
    if (PipBufferingOverlay* overlay = buffering(); overlay && overlay->covers()) overlay->covers()->resumeSeek();
}

void PipSession::endResumeCover() {
    if (PipBufferingOverlay* overlay = buffering(); overlay && overlay->covers()) overlay->covers()->endResume();
}

// Called at the reveal: ends the swap cover and drops its placeholder.
void PipSession::endCoversAtReveal() {
    PipBufferingOverlay* overlay = buffering();
    if (!overlay || !overlay->covers()) return;
    overlay->covers()->endSwap();
    overlay->covers()->dropPlaceholder();
}

void PipSession::setShowsBuffering(bool shows) {
    showsBuffering = shows;
    // The page's own spinner is hidden while ours shows, and unhidden when ours is off.
    if (PipBufferingOverlay* overlay = buffering(); overlay && overlay->covers()) overlay->covers()->setEnabled(shows);
    // The page's own spinner gives way to ours while ours is on; a page not
    // ready yet is told at its "ready".
    if (bridge_.pageReady) bridge_.setSpinnerHidden(shows);
}

// Showing the same failure again does nothing. The card also offers the watch link only when the
// status has a watch URL.
void PipSession::showFailure(PlaybackFailure failure) {
    if (state_.failure() == failure) return;
    state_.setFailure(failure);
    if (failureCard_) {
        const bool hasWatchURL = state_.status() && state_.status()->watchURL;
        failureCard_->setFailure(failure, hasWatchURL, isLocal());
        failureCard_->show();
    }
    // The video goes out of sight behind the card.
    if (window_) window_->cover().setOpacity(1.0);
    refreshArrows();
    if (onFailureChanged) onFailureChanged(failure);
}

void PipSession::clearFailure() {
    // With no failure and no visible card, there is nothing to clear.
    if (!state_.failure() && (!failureCard_ || failureCard_->isHidden())) return;
    state_.setFailure(std::nullopt);
    if (failureCard_) {
        failureCard_->setFailure(std::nullopt, false);
        failureCard_->hide();
    }
    // Before the reveal the video stays covered; the reveal brings it in.
    if (window_ && opening_.revealed())
        window_->cover().fadeTo(0.0, PipOpen::fadeSeconds, PipOpen::revealControlPoints);
    refreshArrows();
    if (onFailureChanged) onFailureChanged(std::nullopt);
}

// The order matters: forget hangs, clear the card, reset recovery, stop the current load, show the
// swap cover, then reload the same video id.
void PipSession::retryAfterFailure() {
    if (torn()) return;
    pageWatch_.forgetHangs();
    clearFailure();
    resetRecovery();
    if (web_) web_->stop();
    startSwapCover();
    load(report_.videoId);
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PipStreamPicker.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PipStreamPickerOverlay.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

// The streams come from the current status, the group mode, the queue and the time now.
std::vector<LiveSnapshot> PipSession::pickerStreams() const {
    return PipStreamPicker::streams(state_.status(), setup_.groupMode, queue, scheduler_->now());
}

bool PipSession::isQueuePicker() const {
    return PipStreamPicker::listsQueue(state_.status(), setup_.groupMode, queue, scheduler_->now());
}

// The panel can be offered only with no failure, a live window and room in the window's size;
// PipStreamPicker::offered weighs these facts.
bool PipSession::streamPickerOffered() const {
    PipStreamPicker::OfferFacts facts;
    facts.failure = state_.failure().has_value();
    facts.streamCount = static_cast<int>(pickerStreams().size());
    facts.hasWindow = window_ != nullptr && !torn();
    if (window_) facts.content = {static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    return PipStreamPicker::offered(facts);
}

bool PipSession::shouldShowStreamPicker() const {
    const PipBufferingOverlay* overlay = buffering();
    // A swap cover counts only while its swap has a title.
    const bool swapCover = overlay && overlay->covers() && overlay->covers()->swap().title.has_value();
    const bool chromeShown = children_ && children_->chromeShown();
    return PipStreamPicker::showsPanel(state_.streamPickerOpen(), chromeShown, swapCover, streamPickerOffered());
}

bool PipSession::pointerOverPicker() const { return children_ && children_->hover().pointerOverPicker(); }

void PipSession::buildStreamPicker() {
    if (!children_) return;
    QPointer<PipSession> self(this);
    children_->sessionPanels = [self]() -> std::vector<ChildPanel*> {
        std::vector<ChildPanel*> panels;
        if (!self) return panels;
        if (self->streamPicker_) panels.push_back(self->streamPicker_.get());
        if (self->plugins_.shelf) panels.push_back(self->plugins_.shelf.get());
        return panels;
    };
    children_->chromeShownChanged = [self](bool) {
        if (self) self->refreshStreamPicker();
    };
}

void PipSession::toggleStreamPicker() {
    state_.setStreamPickerOpen(!state_.streamPickerOpen());
    refreshStreamPicker();
}

// The offers flag is written only when it changes. The panel is then built or taken down to match.
void PipSession::refreshStreamPicker() {
    const bool offered = streamPickerOffered();
    if (offered != state_.offersStreamPicker()) state_.setOffersStreamPicker(offered);
    if (shouldShowStreamPicker()) {
        showStreamPicker();
    } else {
        takeDownStreamPicker();
    }
}

// Unlike refreshStreamPicker, this acts only when a panel already exists and leaves the offers
// flag alone.
void PipSession::relayoutStreamPicker() {
    if (!streamPicker_) return;
    if (shouldShowStreamPicker()) {
        showStreamPicker();
    } else {
        takeDownStreamPicker();
    }
}

void PipSession::takeDownStreamPicker() {
    if (streamPicker_) {
        streamPicker_->tearDown();
        streamPicker_.reset();
    }
    // Only a pointer that was over the panel counts as having left it.
    if (pointerOverPicker()) children_->hover().pickerLeft();
}

// Rows and layout are rebuilt on each call. A layout that does not fit takes the panel down. The
// callbacks are set again each time.
void PipSession::showStreamPicker() {
    if (torn() || !window_ || !shouldShowStreamPicker()) return;
    const auto rows = PipStreamPicker::rows(pickerStreams(), report_.videoId, scheduler_->now());
    const PipSize content{static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    const auto layout = PipStreamPicker::layout(static_cast<int>(rows.size()), content, PipStreamPicker::panelTopInset,
                                                PipStreamPicker::sideInset);
    if (!layout) return takeDownStreamPicker();
    if (!streamPicker_) streamPicker_ = std::make_unique<PipStreamPickerOverlay>();
    QPointer<PipSession> self(this);
    streamPicker_->onPick = [self](const std::string& videoId) {
        if (self) self->pickStream(videoId);
    };
    streamPicker_->onHoverChanged = [self](bool inside) {
        if (self) self->pickerHoverChanged(inside);
    };
    // The layout's frame lies in the content, y up from its bottom; the window's too, on the screen.
    const Rect window = Screens::fromQt(Screens::space(), window_->geometry());
    // Example: a window at (100, 200) on screen and a layout frame at (10, 20) puts the panel at
    // (110, 220), both y up.
    const Rect frame{window.x + layout->frame.x, window.y + layout->frame.y, layout->frame.width, layout->frame.height};
    streamPicker_->attach(window_, rows, *layout, frame, PipStreamPicker::noun(isQueuePicker()), shared_.palette,
                          {shared_.thumbs, shared_.pictures});
    if (children_) children_->applyWindowPolicy();
}

// The panel closes first. Picking the video already playing changes nothing. A target gone since
// the rows were built is logged and skipped.
void PipSession::pickStream(const std::string& videoId) {
    state_.setStreamPickerOpen(false);
    takeDownStreamPicker();
    if (videoId == report_.videoId) return;
    const auto target = PipStreamPicker::target(videoId, isQueuePicker(), state_.status(), queue, scheduler_->now());
    if (!target) {
        TelLog::player().notice("picker: {} is no longer offered", videoId);
        return;
    }
    // The picker source is set only for the switch, so that open is traced as a picker open.
    pendingOpenSource = PipOpenTrace::Source::picker;
    switchVideo(target->snapshot, target->status);
    pendingOpenSource.reset();
}

void PipSession::pickerHoverChanged(bool inside) {
    if (!children_) return;
    if (inside) {
        children_->hover().pickerEntered();
    } else {
        children_->hover().pickerLeft();
    }
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Player/PipSeenPill.h"
#include "TelvaneCore/Player/PlayerSessions.h"
#include "TelvaneCore/Tray/StreamPager.h"
#include "TelvaneCore/Tray/UnseenQueue.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// A stream of the list with the id, copied: the switch rewrites the row it came from.
std::optional<LiveSnapshot> streamWithId(const std::vector<LiveSnapshot>& streams, const std::string& videoId) {
    // The first stream whose id matches wins. With no match the result is empty, and callers then
    // switch nowhere.
    for (const auto& stream : streams) {
        if (stream.videoId == videoId) return stream;
    }
    return std::nullopt;
}

}  // namespace

// The status row's group comes first, so the queue follows the row once one is known.
// `openedGroupId` only answers while the window has no row yet.
std::optional<std::string> PipSession::scopeGroupId() const {
    if (const auto& status = state_.status()) return status->channel.groupId;
    return openedGroupId;
}

// Built from the group mode, the queue, the row and the current video at the scheduler's present
// time. The same state can therefore count differently later, as `pageableStreams(now)` takes the
// time into account.
std::size_t PipSession::pageCount() const {
    return PipStepping::Pages{setup_.groupMode, &queue, &state_.status(), report_.videoId, scheduler_->now()}.count();
}

// `pendingOpenSource` is set only for the length of the step, so the switch's open trace records
// an arrow. It is reset afterwards, so later switches fall back to counting as an advance.
void PipSession::arrowStep(int by) {
    pendingOpenSource = PipOpenTrace::Source::arrow;
    if (setup_.groupMode == GroupMode::shows) {
        stepQueue(by);
    } else {
        step(by);
    }
    pendingOpenSource.reset();
}

// Needs a status row and no failure. With fewer than two pageable streams there is nothing to step
// to. The row is copied because `switchVideo` replaces the state's status while it runs.
// `StreamPager` picks the target id relative to the current video, and the stream is looked up in
// the same list it was picked from.
void PipSession::step(int by) {
    if (!state_.status() || state_.failure()) return;
    const ChannelStatus row = *state_.status();
    const auto streams = row.pageableStreams(scheduler_->now());
    if (streams.size() < 2) return;
    const auto target = StreamPager::step(report_.videoId, streams, by);
    if (!target) return;
    if (const auto stream = streamWithId(streams, *target)) switchVideo(*stream, row);
}

// `QPointer::data()` is null once a button is gone. Only live buttons are returned, back before
// forward.
std::vector<PipOverlayButton*> PipSession::arrowButtons() const {
    std::vector<PipOverlayButton*> out;
    for (PipOverlayButton* arrow : {arrowBack_.data(), arrowForward_.data()}) {
        if (arrow) out.push_back(arrow);
    }
    return out;
}

// Builds the buttons once: a set `arrowBack_` means they exist already. Each button's visibility
// predicate goes to the child windows. It holds only while the chrome shows, the session lives and
// the arrow rule accepts the page count and failure. Back steps by -1 and forward by +1. Scrolling
// over an arrow changes the volume. `refreshArrows` then fills in the tooltips.
void PipSession::buildArrows() {
    if (!window_ || !children_ || arrowBack_) return;
    QPointer<PipSession> self(this);
    for (const bool back : {true, false}) {
        auto* arrow = new PipOverlayButton(window_);
        arrow->setObjectName(back ? QStringLiteral("player.previous") : QStringLiteral("player.next"));
        arrow->setSymbol(back ? "chevron.left" : "chevron.right", 13);
        arrow->hide();
        arrow->onScroll = [self](double dy, bool precise) {
            if (self) self->scrollVolume(dy, precise);
        };
        connect(arrow, &QToolButton::clicked, this, [self, back] {
            if (self) self->arrowStep(back ? -1 : 1);
        });
        (back ? arrowBack_ : arrowForward_) = arrow;
        children_->addChromeView(arrow, [self](bool shown) {
            return shown && self &&
                   PipStreamArrows::shows(static_cast<int>(self->pageCount()), self->state_.failure().has_value());
        });
    }
    refreshArrows();
}

// Turns the rule's bottom-up frame into Qt's top-down geometry. For example, a 400-high window and
// a frame with y 10 and height 30 give a top of 400 - 10 - 30 = 360. `raise` keeps the arrows
// above the other children.
void PipSession::layoutArrows() {
    if (!window_) return;
    const PipSize size{static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    for (PipOverlayButton* arrow : arrowButtons()) {
        // The rule's frame has y upwards from the bottom edge.
        const PipRect frame = PipStreamArrows::frame(arrow == arrowBack_, size);
        arrow->setGeometry(QRectF(frame.x, size.height - frame.y - frame.height, frame.width, frame.height).toRect());
        arrow->raise();
    }
}

// The seen offer tracks the shows mode and is written only on a change.
void PipSession::refreshArrows() {
    const bool shows = setup_.groupMode == GroupMode::shows;
    if (state_.offersSeen() != shows) state_.setOffersSeen(shows);
    layoutArrows();
    const bool chromeShown = !children_ || children_->chromeShown();
    // Without child windows the chrome counts as shown. The tips are computed from the same pages
    // as the count. If the back button's hidden state disagrees with `arrowsShow_`, showing the
    // chrome again reruns the buttons' predicates.
    arrowsShow_ = chromeShown && PipStreamArrows::shows(static_cast<int>(pageCount()), state_.failure().has_value());
    arrowTips_ = PipStepping::tips(
        PipStepping::Pages{setup_.groupMode, &queue, &state_.status(), report_.videoId, scheduler_->now()},
        arrowsShow_);
    if (arrowBack_) {
        arrowBack_->setToolTip(toQString(arrowTips_.back));
        arrowBack_->setAccessibleName(toQString(arrowTips_.back));
    }
    if (arrowForward_) {
        arrowForward_->setToolTip(toQString(arrowTips_.forward));
        arrowForward_->setAccessibleName(toQString(arrowTips_.forward));
    }
    // While the chrome shows, the arrows follow a change of the pages or the failure at once.
    if (children_ && chromeShown && arrowBack_ && arrowBack_->isHidden() == arrowsShow_)
        children_->setChromeShown(true);
    // The picker's offer follows the same changes: the streams, the queue, the failure.
    refreshStreamPicker();
}

// `keyVerdict` returns a refusal reason, or none to take the step. `stepLanding` is true while a
// swap cover with a title is up. Auto-repeated keys are refused without a log line. A refused key
// can still be reported as consumed, according to `keyIsTaken`.
bool PipSession::handleArrowKey(int by, bool autoRepeat, bool yielded, std::string_view focus) {
    PipStepping::KeyFacts facts;
    facts.yielded = yielded;
    facts.failure = state_.failure().has_value();
    facts.pages = pageCount();
    facts.autoRepeat = autoRepeat;
    const PipBufferingOverlay* overlay = buffering();
    facts.stepLanding = overlay && overlay->covers() && overlay->covers()->swap().title.has_value();
    const auto refused = PipStepping::keyVerdict(facts);
    if (!refused) {
        arrowStep(by);
        return true;
    }
    if (!autoRepeat) logIgnoredArrow(by, *refused, focus);
    return PipStreamArrows::keyIsTaken(*refused);
}

// `queueFor` keeps the entries that belong to this window. An unchanged queue returns early, so
// the arrows are refreshed only on a real change.
void PipSession::applyQueue(const std::vector<ShowsQueue::Entry>& entries) {
    auto mine = PlayerSessions::queueFor(setup_.groupMode, state_.status(), openedGroupId, entries);
    if (mine == queue) return;
    queue = std::move(mine);
    refreshArrows();
}

std::optional<PipStreamArrows::Ignored> PipSession::queueRefusal(int by) const {
    return PipStepping::queueRefusal(queue, report_.videoId, by);
}

// An empty queue falls back to stepping through the channel's streams. A refusal is logged with
// focus "none". The entry is copied out of `queue` before the switch, which can rewrite the queue.
void PipSession::stepQueue(int by) {
    if (queue.empty()) return step(by);
    if (const auto refused = queueRefusal(by)) return logIgnoredArrow(by, *refused);
    const ShowsQueue::Entry entry = queue[PipStepping::queueTarget(queue, report_.videoId, by)];
    switchVideo(entry.snapshot, entry.status);
}

// Collects the step, the video, the reason, the mode, the group, the queue size and position, the
// failure and the focus into one notice line. `ownStreams` keeps its default when there is no
// status row.
void PipSession::logIgnoredArrow(int by, PipStreamArrows::Ignored reason, std::string_view focus) const {
    PipStepping::Refusal refusal;
    refusal.step = by;
    refusal.videoId = report_.videoId;
    refusal.reason = reason;
    refusal.shows = setup_.groupMode == GroupMode::shows;
    refusal.groupId = scopeGroupId();
    refusal.queueCount = queue.size();
    refusal.position = ShowsQueue::position(report_.videoId, queue);
    if (const auto& status = state_.status()) refusal.ownStreams = status->pageableStreams(scheduler_->now()).size();
    refusal.failure = state_.failure().has_value();
    refusal.focus = focus;
    TelLog::player().notice("{}", PipStepping::refusalLine(refusal));
}

// The resume follower drops its position only when `videoId` is the current video. The report's
// resume target always becomes this video at 0 seconds.
void PipSession::forgetResumeTarget(const std::string& videoId) {
    // The resume state's pending seek goes with the remembered position.
    endResumeCover();
    if (videoId == report_.videoId) resume_.forgetPosition();
    report_.resumeVideoId = videoId;
    report_.resumeSeconds = 0;
}

// Acts only in shows mode, while not fading, not torn down and with a row. The id and handle are
// captured first, because `switchVideo` changes `report_.videoId`. The pill names the next
// episode's title, or none. After the last episode the prefs are flushed and the window closes
// animated with `seenLastEpisode`; otherwise it switches to the following episode.
void PipSession::markEpisodeSeen() {
    if (setup_.groupMode != GroupMode::shows || closing_.fading() || torn() || !state_.status()) return;
    const std::string videoId = report_.videoId;
    const std::string handle = state_.status()->channel.handle;
    const auto next = ShowsQueue::following(videoId, queue);
    osd_.show(PipSeenPill::text(next ? next->snapshot.title : std::nullopt));
    forgetResumeTarget(videoId);
    if (onEpisodeSeen) onEpisodeSeen(handle, videoId);
    if (!next) {
        flushPrefs();
        close(true, PipClose::Reason::seenLastEpisode);
        return;
    }
    switchVideo(next->snapshot, next->status);
}

// Only the current video's end counts, and nothing happens after tear-down. `onWatched` hears of
// every end that has a row, live streams included. Only uploads and local copies continue past
// that point. When the window is vertical and in shows mode, both advances run. If the short
// advance has already switched, the episode advance sees a different id and returns.
void PipSession::videoDone(const std::string& videoId) {
    if (videoId != report_.videoId || torn()) return;
    const auto status = state_.status();
    if (status && onWatched) onWatched(*status, videoId);
    const bool upload = status && DailyUpload::isUploadRow(status->snapshot);
    // A live stream that ended is the auto-close's business.
    if (!upload && !isLocal()) return;
    forgetResumeTarget(videoId);
    flushPrefs();
    if (setup_.aspect == PipAspect::vertical) advanceAfterShort(videoId);
    if (setup_.groupMode == GroupMode::shows) advanceAfterEpisode(videoId);
}

// If the video id no longer matches after an earlier switch, this returns. The prefs were already
// flushed by `videoDone`. At the end of the queue the window closes animated with `queueFinished`.
void PipSession::advanceAfterEpisode(const std::string& videoId) {
    if (setup_.groupMode != GroupMode::shows || videoId != report_.videoId || state_.failure() || closing_.fading() ||
        torn() || !state_.status()) {
        return;
    }
    if (onEpisodeSeen) onEpisodeSeen(state_.status()->channel.handle, videoId);
    const auto next = ShowsQueue::following(videoId, queue);
    if (!next) {
        close(true, PipClose::Reason::queueFinished);
        return;
    }
    switchVideo(next->snapshot, next->status);
}

// The row is copied because the switch rewrites the state's status. `UnseenQueue::following`
// returning none, or the same id, means there is no next short and the window stays on the current
// one.
void PipSession::advanceAfterShort(const std::string& videoId) {
    if (setup_.aspect != PipAspect::vertical || videoId != report_.videoId || state_.failure() || !state_.status()) {
        return;
    }
    const ChannelStatus row = *state_.status();
    if (onShortSeen) onShortSeen(row.channel.handle, videoId);
    const auto streams = row.pageableStreams(scheduler_->now());
    const auto nextId = UnseenQueue::following(videoId, streams, std::optional<std::string>(videoId));
    if (!nextId || *nextId == videoId) return;
    if (const auto stream = streamWithId(streams, *nextId)) switchVideo(*stream, row);
}

}  // namespace telvane

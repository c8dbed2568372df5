/*
 * Shows alert toasts through a queue: show() derives a key, offers it to queue_, and keeps the
 * status, group mode and note in the pending maps until present() builds a ToastView for that key.
 * A presented card fades in, sliding from the corner's launch origin to restingOrigin_, which
 * placeToasts() works out from the screens hook, and gets a dwell timer from timers_ when
 * ToastDwell yields one. Dismissal takes the card out of panels_, parks a run-once finisher in
 * exiting_, slides the card out and, when the exit ends, asks the queue for the next key.
 * clearAll() and the destructor run the parked finishers at once rather than waiting for their
 * timers.
 */
#include "TelvaneUI/Alerts/ToastController.h"

#include <QDesktopServices>
#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QUrl>

#include <algorithm>
#include <limits>

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"
#include "TelvaneCore/Alerts/ToastDwell.h"
#include "TelvaneCore/Alerts/ToastIdentity.h"
#include "TelvaneCore/Alerts/ToastLayout.h"
#include "TelvaneCore/Alerts/ToastSlide.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

namespace {

// Every card has this one fixed size, so resting, launch and shown frames are all built from it.
constexpr Size toastSize{ToastLayout::width, ToastLayout::height};

// Turns the four numbers from ToastSlide into a cubic Bézier easing curve: (points[0], points[1])
// and (points[2], points[3]) are the two control points, and the segment ends at (1, 1).
QEasingCurve curveOf(ToastSlide::Direction direction) {
    const auto points = ToastSlide::controlPoints(direction);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(points[0], points[1]), QPointF(points[2], points[3]), QPointF(1, 1));
    return curve;
}

}  // namespace

// A null timers argument falls back to QtToastTimers. Each hook gets a working default here, and
// callers may replace any of them before the first show().
ToastController::ToastController(std::unique_ptr<ToastTimers> timers, QObject* parent)
    : QObject(parent), timers_(timers ? std::move(timers) : std::make_unique<QtToastTimers>()) {
    // The default opener passes the address through YouTubeURL::sanitizeOpenURL and opens it only
    // when that returns a value; otherwise the request is dropped.
    openURL = [](const std::string& url) {
        if (const auto safe = YouTubeURL::sanitizeOpenURL(url)) QDesktopServices::openUrl(QUrl(toQString(*safe)));
    };
    look = [] { return ToastLook{}; };
    screens = [] {
        return ScreenState{Screens::currentScreens(), Screens::pointerLocation(), Screens::mainVisibleFrame(),
                           Screens::space()};
    };
    reduceMotion = [] { return false; };
    clock = [] { return Date::now(); };
}

ToastController::~ToastController() {
    // Close everything at once; with the queue empty no exit advances.
    queue_.removeAll();
    // The map is moved out first because each finisher reaches finishExit, which erases its own
    // entry from exiting_; iterating exiting_ directly would lose the iterator.
    auto leaving = std::move(exiting_);
    for (auto& [key, finish] : leaving) finish();
    // Cards still on screen are deleted here directly, without a slide.
    for (auto& [key, view] : panels_) delete view.data();
}

// Built from the snapshot's video id, the channel handle after ChannelKey::normalize, the phase
// and the note, so a repeat alert with the same four values gets the same key and the queue can
// report it as a duplicate.
std::string ToastController::keyOf(const ChannelStatus& status, const std::optional<std::string>& note) {
    return ToastIdentity::key(status.snapshot.videoId, ChannelKey::normalize(status.channel.handle), status.phase,
                              note);
}

// Returns null both for an unknown key and for a key whose QPointer was cleared because the view
// was already destroyed.
ToastView* ToastController::panel(const std::string& key) const {
    const auto found = panels_.find(key);
    return found == panels_.end() ? nullptr : found->second.data();
}

void ToastController::show(const ChannelStatus& status, GroupMode mode, const std::optional<std::string>& note) {
    const std::string key = keyOf(status, note);
    // The admission says whether the key showed at once, waits in the queue or was a duplicate,
    // and may name an older waiting key that was pushed out to make room.
    const ToastAdmission admission = queue_.append(key);
    // Only a key the queue now holds gets records: a duplicate may be a toast
    // sliding out, whose records are gone for good.
    if (admission.admitted()) {
        pending_.insert_or_assign(key, status);
        pendingModes_.insert_or_assign(key, mode);
        if (note) {
            pendingNotes_.insert_or_assign(key, *note);
        } else {
            pendingNotes_.erase(key);
        }
    }
    switch (admission.kind) {
        case ToastAdmission::Kind::shown: present(key); break;
        case ToastAdmission::Kind::queued:
            // The pushed-out key will never be presented, so its pending records are dropped here.
            if (admission.dropped) forget(*admission.dropped);
            // Something waits now: a toast that stayed until dismissed gets a dwell.
            if (queue_.current && panel(*queue_.current) != nullptr) armDwell(*queue_.current);
            break;
        case ToastAdmission::Kind::duplicate: break;
    }
}

// Called for a key the queue has just made current. A key with no pending records (forgotten by
// capacity, clearAll or a dismissal) is skipped, and the queue is asked for the following one,
// recursing until a key has records or the queue runs dry.
void ToastController::present(const std::string& key) {
    const auto status = pending_.find(key);
    if (status == pending_.end()) {
        if (const auto next = queue_.next()) present(*next);
        return;
    }
    const auto mode = pendingModes_.find(key);
    const auto note = pendingNotes_.find(key);

    // Each action holds a QPointer rather than a raw this, so a click arriving after the
    // controller is gone does nothing.
    QPointer<ToastController> self(this);
    ToastView::Actions actions{
        .onPlay =
            [self, played = status->second] {
                if (self && self->onPlay) self->onPlay(played);
            },
        .onDismiss =
            [self, key] {
                if (self) self->dismiss(key);
            },
        .openURL =
            [self](const std::string& url) {
                if (self && self->openURL) self->openURL(url);
            },
    };
    // The pointer-entry hook is installed only for phases where NotificationActionPolicy allows
    // picture-in-picture; for other phases the view has no hook to call.
    if (NotificationActionPolicy::allowsPiP(status->second.phase)) {
        actions.onPointerEntered = [self] {
            if (self && self->onPlayNear) self->onPlayNear();
        };
    }
    // Missing records and unset hooks get fallbacks: no stored mode means GroupMode::liveStreams,
    // no note means std::nullopt, and look and clock fall back to ToastLook{} and Date::now().
    auto* view =
        new ToastView(status->second, mode == pendingModes_.end() ? GroupMode::liveStreams : mode->second,
                      note == pendingNotes_.end() ? std::nullopt : std::optional(note->second),
                      look ? look() : ToastLook{}, std::move(actions), clock ? clock() : Date::now(), imageLoader);
    // A frameless tool window that stays on top and never accepts focus, so the card does not take
    // the keyboard from whatever the user is typing in.
    view->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setWindowTitle(QStringLiteral("Telvane"));
    panels_[key] = view;

    // placeToasts() runs first so restingOrigin_ and space_ match the current screens. It also
    // moves every panel, this new one included, to rest, which is why the launch move comes after
    // it.
    placeToasts();
    const Point launch = ToastSlide::launchOrigin(restingOrigin_, corner_);
    view->move(Screens::windowPosition(space_, Rect::at(launch, toastSize)));
    // The card starts invisible at the launch point; animateSlide below fades it to full opacity.
    view->setWindowOpacity(0);
    view->show();

    // With reduced motion the card is put straight at its resting frame and only fades; otherwise
    // it slides and fades together.
    const bool still = reduceMotion && reduceMotion();
    const Rect resting = Rect::at(restingOrigin_, toastSize);
    if (still) view->move(Screens::windowPosition(space_, resting));
    animateSlide(view, true, 1, resting, !still);
    // Armed only after the view is in panels_, so the queued branch in show() and dismiss() find a
    // live panel for this key.
    armDwell(key);
    if (onPlayOffered && NotificationActionPolicy::allowsPiP(status->second.phase)) onPlayOffered();
}

void ToastController::animateSlide(ToastView* panel, bool enter, double alpha, const Rect& frame, bool movesFrame) {
    const auto direction = enter ? ToastSlide::Direction::enter : ToastSlide::Direction::exit;
    // The duration is truncated to whole milliseconds; for instance 0.2 seconds becomes 200 ms.
    const int millis = static_cast<int>(ToastSlide::seconds(direction) * 1000);
    // The group is a child of the panel, so it dies with the card. DeleteWhenStopped also removes
    // it once both animations finish.
    auto* group = new QParallelAnimationGroup(panel);
    auto* fade = new QPropertyAnimation(panel, "windowOpacity", group);
    fade->setDuration(millis);
    fade->setEasingCurve(curveOf(direction));
    fade->setEndValue(alpha);
    group->addAnimation(fade);
    // The position animation targets the "pos" property by name; placeToasts() looks for that
    // exact name when it stops slides in progress.
    if (movesFrame) {
        auto* slide = new QPropertyAnimation(panel, "pos", group);
        slide->setDuration(millis);
        slide->setEasingCurve(curveOf(direction));
        slide->setEndValue(Screens::windowPosition(space_, frame));
        group->addAnimation(slide);
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// Drops only the pending records; the key's place in the queue is left as it is.
void ToastController::forget(const std::string& key) {
    pending_.erase(key);
    pendingModes_.erase(key);
    pendingNotes_.erase(key);
}

void ToastController::armDwell(const std::string& key) {
    // An armed dwell is never restarted, lengthened or shortened.
    if (dismissWork_.contains(key)) return;
    // The number of toasts waiting is passed in, so the dwell can depend on how much is queued
    // behind this card. When ToastDwell gives no value, no timer is armed and the card stays until
    // dismissed.
    const auto seconds =
        ToastDwell::seconds(autoDismissSeconds_, static_cast<int>(queue_.waiting.size()), ToastDwell::queuedSeconds);
    if (!seconds) return;
    // On firing, the handle is erased before dismiss() runs, so hasDwell() is already false and
    // cancelDwell() will not try to cancel a timer that has fired.
    dismissWork_[key] = timers_->after(*seconds, [this, key] {
        dismissWork_.erase(key);
        dismiss(key);
    });
}

void ToastController::cancelDwell(const std::string& key) {
    if (const auto found = dismissWork_.find(key); found != dismissWork_.end()) {
        timers_->cancel(found->second);
        dismissWork_.erase(found);
    }
}

// Used by the card's controls and by the dwell timer. The current key with a live panel slides out
// and advances the queue. The current key whose panel is already leaving is ignored. Any other key
// only loses its dwell, and its pending records stay for a later present().
void ToastController::dismiss(const std::string& key) {
    if (queue_.current == key) {
        if (panel(key) != nullptr) dismiss(key, true, true);
        return;
    }
    cancelDwell(key);
}

// Records and dwell go first, so nothing can present or re-arm this key while it leaves. With no
// live panel there is nothing to animate, and the queue moves on at once when advance is set.
void ToastController::dismiss(const std::string& key, bool animated, bool advance) {
    cancelDwell(key);
    forget(key);
    const auto found = panels_.find(key);
    if (found == panels_.end() || found->second.isNull()) {
        if (found != panels_.end()) panels_.erase(found);
        if (advance) {
            if (const auto next = queue_.next()) present(*next);
        }
        return;
    }
    QPointer<ToastView> leaving = found->second;
    // The panel leaves panels_ before its exit runs, so panel() and shownFrames() no longer count
    // a card that is sliding out.
    panels_.erase(found);

    // The exit finishes once: by its timer, or earlier by clearAll.
    auto finished = std::make_shared<bool>(false);
    auto finish = [this, key, leaving, advance, finished] {
        if (*finished) return;
        *finished = true;
        finishExit(key, leaving, advance);
    };
    // Parked in exiting_ so clearAll() and the destructor can finish this exit early.
    exiting_[key] = finish;
    if (animated) {
        const Rect target = Rect::at(ToastSlide::launchOrigin(restingOrigin_, corner_), toastSize);
        const bool still = reduceMotion && reduceMotion();
        animateSlide(leaving, false, 0, target, !still);
        // The timer's handle is not kept. If clearAll finished the exit first, this timer still
        // fires later and hits the finished flag.
        timers_->after(ToastSlide::exitSeconds, finish);
    } else {
        finish();
    }
}

// Hides the card and frees it through the event loop. The queue advances only if this key is still
// current; after clearAll() emptied the queue it is not, so nothing new appears.
void ToastController::finishExit(const std::string& key, QPointer<ToastView> panel, bool advance) {
    exiting_.erase(key);
    if (panel) {
        panel->hide();
        panel->deleteLater();
    }
    if (advance && queue_.current == key) {
        if (const auto next = queue_.next()) present(*next);
    }
}

void ToastController::clearAll() {
    // The current key is read before removeAll() clears it, so its card can still be slid out
    // below.
    const auto was = queue_.current;
    queue_.removeAll();
    pending_.clear();
    pendingModes_.clear();
    pendingNotes_.clear();
    // Toasts already sliding out close at once; none advances, the queue is empty.
    auto leaving = std::move(exiting_);
    exiting_.clear();
    for (auto& [key, finish] : leaving) finish();
    // The old current card slides out with advance false; the queue is already empty, so there is
    // nothing to present afterwards.
    if (was) dismiss(*was, true, false);
}

// Yields one rectangle per visible card, each at restingOrigin_ in the layout rules' space, not in
// Qt window coordinates.
std::vector<Rect> ToastController::shownFrames() const {
    std::vector<Rect> frames;
    for (const auto& [key, view] : panels_) {
        if (view && view->isVisible()) frames.push_back(Rect::at(restingOrigin_, toastSize));
    }
    return frames;
}

// Without a screens hook the state is empty: no displays and no main visible frame. placeToasts()
// then falls back to its default frame.
ToastController::ScreenState ToastController::currentScreenState() const { return screens ? screens() : ScreenState{}; }

// Picks a visible frame using the screen preference and the pointer, falling back to the main
// visible frame and then to a 1440×900 frame at the origin. It then stores space_ and
// restingOrigin_ and moves every live card there.
void ToastController::placeToasts() {
    const ScreenState state = currentScreenState();
    Rect frame = DisplayPlacement::preferredVisibleFrame(screenPreference_, state.displays, state.pointer);
    if (frame.isZero()) frame = state.mainVisible.value_or(Rect{0, 0, 1440, 900});
    // Without a usable display nothing moves.
    if (frame.width <= 1 || frame.height <= 1) return;
    space_ = state.space;
    restingOrigin_ = popupOrigin(frame, toastSize, 16, 184, 0, corner_);
    const QPoint position = Screens::windowPosition(space_, Rect::at(restingOrigin_, toastSize));
    for (auto& [key, view] : panels_) {
        if (view.isNull()) continue;
        // A slide under way would carry the window off again.
        for (auto* animation : view->findChildren<QPropertyAnimation*>()) {
            if (animation->propertyName() == "pos") animation->stop();
        }
        view->move(position);
    }
}

void ToastController::setCorner(ScreenCorner corner) {
    // Each setter re-places the cards at once, so a card already on screen moves to the new corner
    // or display.
    corner_ = corner;
    placeToasts();
}

void ToastController::setScreenPreference(NotificationScreen preference) {
    screenPreference_ = preference;
    placeToasts();
}

void ToastController::applySettings(const AppSettings& settings) {
    // The setting is clamped to the int range before the cast; a negative value such as -5 becomes
    // 0.
    autoDismissSeconds_ =
        static_cast<int>(std::clamp<long>(settings.toastAutoDismissSeconds, 0, std::numeric_limits<int>::max()));
    setCorner(settings.toastCorner);
    setScreenPreference(settings.notificationScreen);
}

}  // namespace telvane

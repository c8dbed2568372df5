/*
 * Lays out and drives the child windows around one player window, applying the core's rules.
 * relayout places the resize bar and the buffering and audio-only overlays, creating each on first
 * need, then shows child windows that are hidden while the player shows. applyWindowPolicy sets
 * stacking level, dragging and resizing from the pin state, or from the filling override while one
 * is set. The resize bar's drag calls reach the resizeDrag methods through QPointer-guarded
 * lambdas, so a call after this object is gone does nothing. Chrome views fade together in one
 * animation group. After tearDown the layout methods return early.
 */
#include "TelvaneUI/Player/PlayerChildWindows.h"

#include <QCursor>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>

#include <cmath>

#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipOverlayFrame.h"
#include "TelvaneCore/Player/PipResizeBar.h"
#include "TelvaneCore/Player/PipWindowPolicy.h"
#include "TelvaneUI/Player/PipAudioOnlyOverlay.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ResizeHandleBar.h"
#include "TelvaneUI/Player/WindowDragHostingView.h"
#include "TelvaneUI/Support/OpacityFade.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane {

namespace {

// The frame a bar takes without a player window.
constexpr Rect defaultPlayerFrame{0, 0, 400, 225};

// Reuses an opacity effect the view already has. Otherwise it installs one whose opacity matches
// the view's current visibility, so the first fade starts from what is on screen. QWidget deletes
// any other effect it replaces.
QGraphicsOpacityEffect* opacityOf(QWidget& view) {
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect())) return effect;
    auto* effect = new QGraphicsOpacityEffect(&view);
    effect->setOpacity(view.isVisible() ? 1.0 : 0.0);
    view.setGraphicsEffect(effect);
    return effect;
}

}  // namespace

PlayerChildWindows::PlayerChildWindows(PlayerWindow& window, PipScheduler& scheduler, PipAspect aspect, Needs needs)
    : window_(&window), scheduler_(scheduler), aspect_(aspect), needs_(std::move(needs)), hover_(scheduler, *this) {}

PlayerChildWindows::~PlayerChildWindows() { tearDown(); }

// With the player window gone, bars are sized from the default frame.
Rect PlayerChildWindows::playerFrame() const {
    if (!window_) return defaultPlayerFrame;
    return Screens::fromQt(Screens::space(), window_->geometry());
}

// The order is resize bar, buffering, audio-only, then the session's panels; null session entries
// are skipped.
std::vector<ChildPanel*> PlayerChildWindows::childPanels() const {
    std::vector<ChildPanel*> panels;
    if (resizeBar_) panels.push_back(resizeBar_.get());
    if (buffering_) panels.push_back(buffering_.get());
    if (audioOnly_) panels.push_back(audioOnly_.get());
    if (sessionPanels) {
        for (ChildPanel* panel : sessionPanels()) {
            if (panel) panels.push_back(panel);
        }
    }
    return panels;
}

void PlayerChildWindows::relayout(bool) {
    if (!window_ || torn_) return;
    placeResizeBar();
    showBufferingOverlay();
    showAudioOnlyOverlay();
    // Child windows show and hide with the player.
    for (ChildPanel* child : childPanels()) {
        ChildWindowPanel* panel = child->panel();
        // A window whose view is hidden (an idle overlay) stays down.
        const bool idle = panel && panel->content() && panel->content()->isHidden();
        // This only shows windows and never hides them.
        if (panel && !idle && window_->isVisible() && !panel->isVisible()) {
            panel->show();
        }
    }
}

void PlayerChildWindows::applyWindowPolicy() {
    if (!window_ || torn_) return;
    const bool pinned = needs_.pinned && needs_.pinned();
    const PipWindowPolicy policy = PipWindowPolicy::forPinned(pinned);
    if (window_->pinned() != pinned) window_->applyPinned(pinned);
    if (resizeBar_) resizeBar_->setInteractive(PipWindowPolicy::allowsResize(pinned));
    if (dragHost_) dragHost_->allowsDrag = PipWindowPolicy::allowsChromeDrag(pinned);
    // A filling value overrides the policy. For example, filling_ = false keeps every child off
    // the top level even while pinned.
    const bool onTop = filling_.value_or(policy.stackingLevel > PipWindowPolicy::normalLevel);
    // This runs after the policy has set drag and resize, so while filling they end up off.
    if (filling_) {
        if (dragHost_) dragHost_->allowsDrag = false;
        if (resizeBar_) resizeBar_->setInteractive(false);
    }
    if (ChildWindowPanel* bar = resizeBar_ ? resizeBar_->panel() : nullptr) {
        bar->setWindowOpacity(filling_ ? 0.0 : 1.0);
        bar->setAttribute(Qt::WA_TransparentForMouseEvents, filling_.has_value());
    }
    std::vector<QWidget*> panels;
    for (ChildPanel* child : childPanels()) panels.push_back(child->panel());
    if (needs_.chatPanels) {
        for (QWidget* chat : needs_.chatPanels()) panels.push_back(chat);
    }
    for (QWidget* panel : panels) {
        // Changing window flags hides a visible Qt window, so panels already at the wanted level
        // are skipped, and the others are shown again afterwards.
        if (!panel || panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) continue;
        const bool shown = panel->isVisible();
        panel->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown) panel->show();
    }
}

void PlayerChildWindows::setFilling(std::optional<bool> onTop) {
    filling_ = onTop;
    applyWindowPolicy();
}

void PlayerChildWindows::setDragHost(WindowDragHostingView* host) {
    dragHost_ = host;
    applyWindowPolicy();
}

void PlayerChildWindows::tearDown() {
    // The destructor calls this too, so a second call returns here.
    if (torn_) return;
    torn_ = true;
    hover_.stop();
    for (ChildPanel* child : childPanels()) {
        // Panels already torn down are not torn down again.
        if (!child->torn()) child->tearDown();
    }
    resizeBar_.reset();
    buffering_.reset();
    audioOnly_.reset();
    chromeViews_.clear();
}

Rect PlayerChildWindows::resizeBarFrame(const std::optional<Rect>& chat) const {
    return PipResizeBar::bottomBarFrame(playerFrame(), chat, chatSide_);
}

void PlayerChildWindows::placeResizeBar() {
    if (!window_ || torn_) return;
    const Rect frame = resizeBarFrame(needs_.chatFrame ? needs_.chatFrame() : std::nullopt);
    const double width = playerFrame().width;
    if (resizeBar_) {
        resizeBar_->place(frame, chatSide_, width);
        return;
    }
    // Created on first placement. The callbacks hold a QPointer to this, so a drag event after
    // this object is destroyed does nothing.
    resizeBar_ = std::make_unique<ResizeHandleBar>();
    QPointer<PlayerChildWindows> self(this);
    resizeBar_->onDragBegan = [self] {
        if (self) self->resizeDragBegan();
    };
    resizeBar_->onDragChanged = [self](double offset) {
        if (self) self->resizeDragChanged(offset);
    };
    resizeBar_->onDragEnded = [self] {
        if (self) self->resizeDragEnded();
    };
    resizeBar_->attach(window_, chatSide_, frame, width, palette_);
    // Gives the new bar's window its stacking level and interactivity at once.
    applyWindowPolicy();
}

void PlayerChildWindows::placeResizeBarBeside(const Rect& chat, PipChatDock::Side side) {
    if (!resizeBar_) return;
    chatSide_ = side;
    resizeBar_->place(resizeBarFrame(chat), side, playerFrame().width);
}

void PlayerChildWindows::showBufferingOverlay() {
    if (!window_ || torn_) return;
    const PipBufferingCovers* covers = buffering_ ? buffering_->covers() : nullptr;
    // The look is read from an overlay that already exists, so the first one is made with the
    // small box frame.
    const Rect frame = PipOverlayFrame::buffering(playerFrame(), covers && covers->look().wholePicture);
    if (buffering_) {
        buffering_->place(frame);
        return;
    }
    buffering_ = std::make_unique<PipBufferingOverlay>(scheduler_);
    QPointer<PlayerChildWindows> self(this);
    // Coming back here after the overlay exists only re-places it.
    buffering_->onNeedsLayout = [self] {
        if (self) self->showBufferingOverlay();
    };
    buffering_->attach(window_, frame);
    // Called once for each overlay made.
    if (overlayNeeds_.bufferingMade) overlayNeeds_.bufferingMade(*buffering_);
    applyWindowPolicy();
}

void PlayerChildWindows::showAudioOnlyOverlay() {
    if (torn_) return;
    // When audio-only stops, or the window is gone, any existing overlay is torn down below.
    if (window_ && overlayNeeds_.audioOnly && overlayNeeds_.audioOnly()) {
        const Rect frame = PipOverlayFrame::belowChrome(playerFrame());
        const QString text = toQString(overlayNeeds_.audioOnlyText ? overlayNeeds_.audioOnlyText() : std::string());
        if (audioOnly_) {
            audioOnly_->place(frame);
            audioOnly_->setText(text);
            return;
        }
        audioOnly_ = std::make_unique<PipAudioOnlyOverlay>();
        audioOnly_->attach(window_, text, frame);
        applyWindowPolicy();
        return;
    }
    if (!audioOnly_) return;
    audioOnly_->tearDown();
    audioOnly_.reset();
}

void PlayerChildWindows::resizeDragBegan() {
    // While pinned no anchor is set, so resizeDragChanged ignores the drag.
    if (needs_.pinned && needs_.pinned()) return;
    resizeAnchor_ = window_ ? playerFrame() : Rect{};
    resizeWorkArea_ = needs_.workArea ? needs_.workArea() : std::nullopt;
}

void PlayerChildWindows::resizeDragChanged(double offset) {
    // The check written as !(width > 0) also rejects a NaN width. Each change is computed from the
    // frame at drag start, so the offset counts from there and not from the last step.
    if ((needs_.pinned && needs_.pinned()) || !window_ || !resizeAnchor_ || !(resizeAnchor_->width > 0)) return;
    const Rect frame = PipResizeBar::resizedFrame(*resizeAnchor_, offset, aspect_, resizeWorkArea_);
    window_->setGeometry(Screens::toQt(Screens::space(), frame));
}

void PlayerChildWindows::resizeDragEnded() {
    resizeAnchor_.reset();
    resizeWorkArea_.reset();
    // Re-places the bar and overlays at the final size before the session saves or syncs.
    relayout(true);
    if (needs_.resizeEnded) needs_.resizeEnded();
}

void PlayerChildWindows::moveResizeBar(const std::optional<Rect>& chat, PipChatDock::Side side,
                                       PipChatSlide::Direction direction) {
    if (!resizeBar_) return;
    chatSide_ = side;
    // The side and width are set before the slide so it targets the bar on its new side.
    resizeBar_->setSideAndWidth(side, playerFrame().width);
    resizeBar_->slide(resizeBarFrame(chat), direction);
}

void PlayerChildWindows::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    if (resizeBar_) resizeBar_->applyPalette(palette);
}

void PlayerChildWindows::addChromeView(QWidget* view, std::function<bool(bool shown)> visibleWhen) {
    if (!view) return;
    const bool visible = visibleWhen(chromeShown_);
    view->setVisible(visible);
    QGraphicsOpacityEffect* effect = opacityOf(*view);
    // Faded nearly out, the view lets the click through to the video beneath.
    connect(effect, &QGraphicsOpacityEffect::opacityChanged, view, [view](qreal opacity) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, opacity < PipOverlayButton::clickThroughAlpha);
    });
    effect->setOpacity(visible ? 1.0 : 0.0);
    // Set directly because setOpacity emits nothing when the value does not change, and a new
    // effect already holds this value.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    chromeViews_.push_back({view, std::move(visibleWhen)});
}

void PlayerChildWindows::setChromeShown(bool shown) {
    FadeTargets targets;
    for (const ChromeView& entry : chromeViews_) {
        if (entry.view) targets.emplace_back(entry.view, entry.visibleWhen(shown));
    }
    // Every state change of the player asks again while a button comes or goes: a
    // fade already on its way to the same ends goes on, or, begun again each time,
    // it would never end (the chrome never quite shown, the gone button never hidden).
    if (chromeFade_ && chromeFade_->state() == QAbstractAnimation::Running && shown == chromeShown_ &&
        targets == chromeFadeTargets_) {
        // Listeners are told again even though the running fade is left alone.
        if (auto changed = chromeShownChanged) changed(shown);
        return;
    }
    chromeShown_ = shown;
    if (chromeFade_) {
        // Drops the old group's finished handler, whose receiver is this, so it cannot hide views
        // the new fade is bringing in.
        chromeFade_->disconnect(this);
        // Stopped now: left to run until its deletion, a fade out turned back
        // at once ended after the fade in and left the chrome shown but clear.
        chromeFade_->stop();
        chromeFade_->deleteLater();
    }
    auto* group = new QParallelAnimationGroup(this);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    const auto curve = shown ? PipChromeMotion::showCurve : PipChromeMotion::hideCurve;
    // The curve runs from (0,0) to (1,1) through the two control points held in curve.
    easing.addCubicBezierSegment(QPointF(curve[0], curve[1]), QPointF(curve[2], curve[3]), QPointF(1, 1));
    const double seconds = shown ? PipChromeMotion::showSeconds : PipChromeMotion::hideSeconds;
    for (const auto& [view, visible] : targets) {
        // A view is shown before it fades in. One fading out is hidden only when the group
        // finishes.
        if (visible) view->show();
        auto* fade = new OpacityFade(opacityOf(*view), group);
        // Seconds become milliseconds; for example, 0.25 s becomes 250 ms.
        fade->setDuration(static_cast<int>(std::lround(seconds * 1000)));
        fade->setEndValue(visible ? 1.0 : 0.0);
        fade->setEasingCurve(easing);
    }
    chromeFadeTargets_ = targets;
    connect(group, &QParallelAnimationGroup::finished, this, [group, targets] {
        group->deleteLater();
        for (const auto& [view, visible] : targets) {
            // Only a view still at opacity 0 is hidden, so a view another fade has brought back
            // stays up.
            if (view && !visible && opacityOf(*view)->opacity() == 0.0) view->hide();
        }
    });
    chromeFade_ = group;
    group->start();
    // The callback is copied first, so a callback that reassigns chromeShownChanged does not
    // destroy the function that is running.
    if (auto changed = chromeShownChanged) changed(shown);
}

void PlayerChildWindows::tellPageHover(bool hovering) {
    if (needs_.tellPageHover) needs_.tellPageHover(hovering);
}

// Uses the frame including decorations, in global coordinates, which QCursor::pos() also uses.
bool PlayerChildWindows::pointerWithinFrame() const {
    return window_ && window_->frameGeometry().contains(QCursor::pos());
}

void PlayerChildWindows::hideVolumeDisplay() {
    if (needs_.hideVolumeDisplay) needs_.hideVolumeDisplay();
}

}  // namespace telvane

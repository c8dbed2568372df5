/*
 * Owns one ChildWindowPanel and moves it between frames in the rules' space, converting through
 * Screens on each move. attachPanel() creates the window once and wraps it for QtWindowGlide.
 * place() jumps to a frame. slide() joins a glide, falls back to a QPropertyAnimation when no
 * screen exists, or jumps when motion is reduced. slideTarget_ marks a slide in progress, and
 * glide_ or animation_ records which mechanism runs it. Completions reach the panel through a weak
 * pointer to self_, so one arriving after destruction does nothing. tearDown() ends any glide and
 * deletes the window.
 */
#include "TelvaneUI/Windows/ChildPanel.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPropertyAnimation>

#include <cmath>

#include "TelvaneUI/Windows/ChildWindowPanel.h"
#include "TelvaneUI/Windows/QtWindowGlide.h"
#include "TelvaneUI/Support/ReduceMotion.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

ChildPanel::~ChildPanel() = default;

ChildWindowPanel* ChildPanel::panel() const { return panel_; }

std::optional<Rect> ChildPanel::frame() const {
    if (!panel_) return std::nullopt;
    return Screens::fromQt(Screens::space(), panel_->geometry());
}

// A reducesMotion callback set by the owner overrides the desktop's setting.
bool ChildPanel::reduced() const { return reducesMotion ? reducesMotion() : ReduceMotion::desktopAsks(); }

void ChildPanel::attachPanel(QWidget* player, QWidget* content, const Rect& frame, bool ignoresMouse,
                             double opacity) {
    // A second attach only moves the existing window; its content and opacity stay as they were.
    if (panel_) {
        place(frame);
        return;
    }
    auto* window = new ChildWindowPanel(player, ignoresMouse);
    window->setContent(content);
    window->setGeometry(Screens::toQt(Screens::space(), frame));
    window->setWindowOpacity(opacity);
    // Under a hidden player the window is created but stays hidden.
    if (player && player->isVisible()) window->show();
    panel_ = window;
    surface_ = std::make_shared<WidgetGlideWindow>(window);
    // A new window makes the panel live again, so a later tearDown() runs in full.
    torn_ = false;
}

void ChildPanel::place(const Rect& frame) {
    if (!panel_) return;
    // While a slide runs, a place() to the same target returns and lets the slide carry on; a
    // place() elsewhere ends the slide at the new frame.
    if (slideTarget_) {
        if (*slideTarget_ == frame) return;
        slideTarget_.reset();
        if (glide_) {
            const auto ticket = std::exchange(glide_, std::nullopt);
            // The final frame goes to the glide, and the method returns without setting the
            // geometry itself.
            ticket->glide->settle(ticket->id, frame);
            return;
        }
        if (animation_) {
            settleAnimation(frame);
            return;
        }
    }
    const QRect target = Screens::toQt(Screens::space(), frame);
    if (panel_->geometry() != target) panel_->setGeometry(target);
}

void ChildPanel::settleAnimation(const Rect& frame) {
    if (animation_) {
        // Disconnecting drops the completion lambda so that it never runs for a replaced
        // animation.
        animation_->disconnect();
        animation_->stop();
        animation_->deleteLater();
    }
    // Both callers reach this only while a window exists.
    panel_->setGeometry(Screens::toQt(Screens::space(), frame));
}

void ChildPanel::slide(const Rect& frame, PipChatSlide::Direction direction) {
    if (!panel_) return;
    // Set before anything starts, because the completion compares its own frame against this to
    // know whether its slide is still the current one.
    slideTarget_ = frame;
    if (glide_) {
        const auto ticket = std::exchange(glide_, std::nullopt);
        // A glide in progress is cancelled, not settled; the new slide starts from wherever the
        // window is now.
        ticket->glide->cancel(ticket->id);
    }
    const std::weak_ptr<ChildPanel*> weak = self_;
    const auto finished = [weak, frame] {
        const auto self = weak.lock();
        // A superseded slide sees a different target and leaves the state alone, and a destroyed
        // panel leaves the weak pointer empty.
        if (!self || (*self)->slideTarget_ != frame) return;
        (*self)->slideTarget_.reset();
        (*self)->glide_.reset();
    };
    const bool still = reduced();
    if (!still) {
        glide_ = QtWindowGlide::run(surface_, panel_, frame, direction, finished);
        // No ticket means no screen was found, so the code falls through to the property
        // animation.
        if (glide_) return;
    }
    // A running animation is stopped where the window currently is, so the new motion starts from
    // there.
    if (animation_) settleAnimation(*this->frame());
    if (still) {
        // With reduced motion the window jumps, and the completion runs at once.
        panel_->setGeometry(Screens::toQt(Screens::space(), frame));
        finished();
        return;
    }
    // No screen to glide on: the platform's own animation, on the same curve.
    auto* animation = new QPropertyAnimation(panel_, "geometry", panel_);
    // The rules give seconds, and the animation wants milliseconds, rounded: 0.25 s gives 250.
    animation->setDuration(static_cast<int>(std::lround(PipChatSlide::seconds(direction) * 1000)));
    animation->setEndValue(Screens::toQt(Screens::space(), frame));
    const auto points = PipChatSlide::controlPoints(direction);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    // The cubic runs from (0,0) to (1,1) with the rules' two control points, so it follows the
    // same curve as the glide.
    easing.addCubicBezierSegment(QPointF(points[0], points[1]), QPointF(points[2], points[3]), QPointF(1, 1));
    animation->setEasingCurve(easing);
    // The completion schedules the animation's deletion; animation_ is a QPointer, so it clears
    // itself once the object is deleted.
    QObject::connect(animation, &QPropertyAnimation::finished, animation, [animation, finished] {
        animation->deleteLater();
        finished();
    });
    animation_ = animation;
    animation->start();
}

void ChildPanel::tearDown() {
    if (torn_) return;
    // Setting torn_ before willTearDown() makes a tearDown() reached again from the subclass hook
    // return at once.
    torn_ = true;
    if (glide_) {
        const auto ticket = std::exchange(glide_, std::nullopt);
        ticket->glide->cancel(ticket->id);
    }
    slideTarget_.reset();
    willTearDown();
    if (panel_) {
        ChildWindowPanel* window = panel_;
        // panel_ is cleared first, so panel() and frame() no longer see the window.
        // setContent(nullptr) then hides the content and schedules its deletion.
        panel_ = nullptr;
        surface_.reset();
        window->setContent(nullptr);
        window->hide();
        window->deleteLater();
    }
}

}  // namespace telvane

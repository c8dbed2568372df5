/*
 * Manages the plugin shelf's child window under a player. attach makes the view and window the
 * first time, fading in from zero unless motion is reduced, and afterwards only moves it. update
 * passes pills to the view and lets the mouse through unless the pills or help need it. fadeOut
 * fades to zero and then tears down, running the latest completion it was given. Completions reach
 * the shelf only through a weak pointer to self_, so they do nothing once the shelf is destroyed.
 */
#include "TelvaneUI/Plugins/PipPluginShelf.h"

#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>

#include "TelvaneCore/Player/ShelfLayout.h"
#include "TelvaneCore/Plugins/ShelfPillStyle.h"
#include "TelvaneUI/Plugins/PipPluginShelfView.h"
#include "TelvaneUI/Plugins/ShelfStripModel.h"
#include "TelvaneUI/Plugins/ShelfStripView.h"
#include "TelvaneUI/Support/ReduceMotion.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane {

namespace {

// The animation is parented to the panel, so it goes away with the panel.
QPropertyAnimation* fadePanel(QWidget& panel, double to) {
    auto* animation = new QPropertyAnimation(&panel, "windowOpacity", &panel);
    animation->setDuration(static_cast<int>(std::lround(ShelfLayout::shelfFadeSeconds * 1000)));
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    return animation;
}

}  // namespace

PipPluginShelf::PipPluginShelf() = default;

PipPluginShelf::~PipPluginShelf() { tearDown(); }

PipPluginShelfView* PipPluginShelf::view() const { return view_; }

// A reducesMotion hook, when set, decides; otherwise the desktop setting does.
bool PipPluginShelf::still() const { return reducesMotion ? reducesMotion() : ReduceMotion::desktopAsks(); }

void PipPluginShelf::setOnClockClick(std::function<void()> onClick) {
    onClockClick_ = std::move(onClick);
    // A view already present gets the new handler too.
    if (view_) view_->model().onClockClick = onClockClick_;
}

void PipPluginShelf::attach(QWidget* parent, const Rect& frame) {
    if (panel()) {
        place(frame);
        return;
    }
    const QRect qtFrame = Screens::toQt(Screens::space(), frame);
    // The view is sized to the frame but placed at the origin of its own window.
    auto* view = new PipPluginShelfView(QRect(QPoint(0, 0), qtFrame.size()));
    view->model().onClockClick = onClockClick_;
    view->strip().reducesMotion = [this] { return still(); };
    const bool fadesIn = !still();
    // The window starts fully transparent only when it is going to fade in.
    attachPanel(parent, view, frame, true, fadesIn ? 0.0 : 1.0);
    panel()->setObjectName(QStringLiteral("player.shelf"));
    view_ = view;
    if (fadesIn) fadePanel(*panel(), 1.0)->start(QAbstractAnimation::DeleteWhenStopped);
}

void PipPluginShelf::update(const std::vector<ShelfPill>& pills, PipShelf::SizeClass size,
                            std::optional<std::string> help) {
    // The help passed on is what ShelfPillStyle::statsHelp derives from the pills and the help
    // given.
    help = ShelfPillStyle::statsHelp(pills, std::move(help));
    if (view_) view_->update(pills, size, help);
    if (ChildWindowPanel* window = panel()) window->setIgnoresMouse(!ShelfPillStyle::takesMouse(pills, help));
}

bool PipPluginShelf::takesMouse() const {
    const ChildWindowPanel* window = panel();
    // With no window, the shelf takes no mouse input.
    return window && !window->ignoresMouse();
}

void PipPluginShelf::fadeOut(std::function<void()> then) {
    ChildWindowPanel* window = panel();
    // With motion reduced, no window, or already torn down, teardown and the completion run at
    // once.
    if (still() || !window || torn()) {
        tearDown();
        if (then) then();
        return;
    }
    // A second request replaces the first, whose completion never runs.
    fadeOutDone_ = std::move(then);
    // A fade already running keeps going; only the completion stored above changes.
    if (fade_) return;
    QPropertyAnimation* fade = fadePanel(*window, 0.0);
    const std::weak_ptr<PipPluginShelf*> weak = self_;
    QObject::connect(fade, &QPropertyAnimation::finished, fade, [weak] {
        // The follow-up runs from the event loop, not inside the animation.
        QTimer::singleShot(0, [weak] {
            if (const auto self = weak.lock()) (*self)->fadeOutFinished();
        });
    });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PipPluginShelf::fadeOutFinished() {
    // The completion is taken and cleared first, so a second call finds nothing and returns.
    auto done = std::exchange(fadeOutDone_, nullptr);
    if (!done) return;
    tearDown();
    done();
}

void PipPluginShelf::willTearDown() {
    // The view goes later, and may be told a new theme before then: it asks the shelf nothing more.
    if (view_) {
        // The view may outlive this point, so its hooks back into the shelf are cleared.
        view_->model().onClockClick = nullptr;
        view_->strip().reducesMotion = nullptr;
    }
    view_ = nullptr;
    onClockClick_ = nullptr;
}

}  // namespace telvane

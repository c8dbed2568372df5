#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Player/WindowGlide.h"

class QPropertyAnimation;

namespace telvane {

class ChildWindowPanel;

// The base of every small window on or beside a player (the overlays, the
// resize bar, the chat's handle bar, the plugin shelf): it owns the window,
// places it, slides it with the chat drawer, and tears it down once. Frames
// are in the rules' space (y up). A subclass builds its content, attaches,
// and releases what it holds in willTearDown(). The owner calls tearDown()
// before it lets a panel go.
class ChildPanel {
public:
    ChildPanel() = default;
    ChildPanel(const ChildPanel&) = delete;
    ChildPanel& operator=(const ChildPanel&) = delete;
    virtual ~ChildPanel();

    // Moves the window to `frame`; a slide heading elsewhere ends there at once.
    virtual void place(const Rect& frame);
    // Slides the window to `frame` along the chat's curve, gliding unless
    // motion is to be reduced.
    virtual void slide(const Rect& frame, PipChatSlide::Direction direction);
    // Once; a second call does nothing.
    virtual void tearDown();

    ChildWindowPanel* panel() const;
    bool torn() const { return torn_; }
    const std::optional<Rect>& slideTarget() const { return slideTarget_; }
    bool gliding() const { return glide_.has_value(); }
    // The window's frame in the rules' space; none without a window.
    std::optional<Rect> frame() const;

    // Whether slides happen at once (the desktop's wish by default).
    std::function<bool()> reducesMotion;

protected:
    // Makes the window over `player` with `content`, or only places it when
    // there is one already.
    void attachPanel(QWidget* player, QWidget* content, const Rect& frame, bool ignoresMouse, double opacity);
    // The subclass releases its views and callbacks and stops its timers.
    virtual void willTearDown() {}

private:
    void settleAnimation(const Rect& frame);
    bool reduced() const;

    QPointer<ChildWindowPanel> panel_;
    std::shared_ptr<GlideWindow> surface_;
    bool torn_ = false;
    std::optional<Rect> slideTarget_;
    std::optional<WindowGlide::Ticket> glide_;
    QPointer<QPropertyAnimation> animation_;
    // Completions of slides hold the panel through this, weakly.
    std::shared_ptr<ChildPanel*> self_ = std::make_shared<ChildPanel*>(this);
};

}  // namespace telvane

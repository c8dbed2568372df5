#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Player/PipFullScreen.h"
#include "TelvaneCore/Player/PipInputAdapter.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// What filling a screen asks of the player window. Frames in the rules' space.
class PipFullScreenHost {
public:
    virtual ~PipFullScreenHost() = default;

    virtual std::string videoId() const = 0;
    virtual bool hasPanel() const = 0;
    virtual bool tornOrClosing() const = 0;
    virtual Rect panelFrame() const = 0;
    // Stops a running move first.
    virtual void setPanelFrame(const Rect& frame) = 0;
    // Moves the window over `PipFullScreen::seconds` along its curve; `ended`
    // may never come, and comes at most once.
    virtual void animatePanelFrame(const Rect& frame, std::function<void()> ended) = 0;
    virtual bool reducesMotion() const = 0;
    // The whole frames of the connected screens, in the platform's order.
    virtual std::vector<Rect> platformScreenFrames() const = 0;
    virtual bool platformAppActive() const = 0;
    virtual bool pinned() const = 0;
    virtual bool hasChatWindow() const = 0;
    // While the window fills its screen: `onTop` for it and its child windows,
    // no moves, drags or resizes, a black backdrop, the companions hidden.
    virtual void showFilling(bool onTop) = 0;
    // Back to the window policy of the pinned state and its own backdrop;
    // laid out again with the companions shown.
    virtual void showWindowed() = 0;
    // Screen changes, application activation and pointer moves reported, or no longer.
    virtual void watchDesktop(bool on) = 0;
    virtual bool pointerInsidePanel() const = 0;
    virtual void setPointerHidden(bool hidden) = 0;
    // The pointer went idle or woke: the audience polling decides again.
    virtual void pointerIdleChanged() = 0;
    // Brings a window left off every screen back onto one.
    virtual void rescueAfterScreenChange() = 0;
};

// A player window filling the screen it overlaps most, without becoming a
// desktop full-screen window: the phases, the animated moves (only the
// latest move's landing counts), the exits and their reasons, the idle
// pointer and the level that follows which program is active.
class PipFullScreenState {
public:
    using Phase = PipFullScreen::Phase;
    using ExitReason = PipFullScreen::ExitReason;

    PipFullScreenState(PipScheduler& scheduler, PipFullScreenHost& host) : scheduler_(scheduler), host_(host) {}
    PipFullScreenState(const PipFullScreenState&) = delete;
    PipFullScreenState& operator=(const PipFullScreenState&) = delete;

    // Replace the platform's screens and activation; unset in the application.
    std::function<std::vector<Rect>()> screensProvider;
    std::function<bool()> appActiveProvider;

    Phase phase() const { return phase_; }
    bool windowed() const { return phase_ == Phase::windowed; }
    const std::optional<Rect>& restoreFrame() const { return restoreFrame_; }
    const std::optional<Rect>& filling() const { return filling_; }
    const std::optional<Rect>& landingTarget() const { return landingTarget_; }
    int generation() const { return generation_; }
    bool pointerIdle() const { return pointerIdle_; }
    bool hasAfterExit() const { return static_cast<bool>(afterExit_); }

    std::vector<Rect> screenFrames() const;
    bool appActive() const;

    // A key-down before any other key handling; true when consumed. A text
    // field with the keyboard keeps the key.
    bool handleKey(const PipInputAdapter::KeyInput& key, bool isRepeat, bool textHasFocus);
    void enter();
    void exit(ExitReason reason, bool animated);
    // A chrome button pressed while filling the screen: `action` runs once the
    // window is back. False (nothing stored) while windowed.
    bool deferUntilExited(std::function<void()> action);
    // The window is closing: cleared at once, not moved back.
    void dropForClose();
    // Level, movability and companions while not windowed; also after the
    // pinning or a new child window.
    void refreshWindow();
    void screensChanged();
    void pointerMoved();

private:
    void moveTo(const Rect& frame, bool animated);
    void land(int generation);
    void finishExit();
    void stopWatching();
    void armPointerCheck();
    void pointerCheckFired();

    PipScheduler& scheduler_;
    PipFullScreenHost& host_;
    Phase phase_ = Phase::windowed;
    std::optional<Rect> restoreFrame_;
    std::optional<Rect> filling_;
    int generation_ = 0;
    std::optional<Rect> landingTarget_;
    std::function<void()> afterExit_;
    bool watching_ = false;
    PipWorkItem pointerWork_;
    PipWorkItem backstop_;
    bool pointerIdle_ = false;
    // Held weakly by the moves' completions.
    std::shared_ptr<PipFullScreenState*> self_ = std::make_shared<PipFullScreenState*>(this);
};

}  // namespace telvane

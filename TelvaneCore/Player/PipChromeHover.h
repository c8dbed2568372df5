#pragma once

#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// When a player's chrome shows: at once when the pointer comes over the
// window, and 0.3 s after it leaves, unless it came back, is over the
// stream picker, or still lies within the window's frame (over a child
// window on the player), in which case the linger starts again.
class PipChromeHover {
public:
    class Host {
    public:
        virtual void setChromeShown(bool shown) = 0;
        virtual void tellPageHover(bool hovering) = 0;
        // The mouse lies inside the player window's frame.
        virtual bool pointerWithinFrame() const = 0;
        virtual void hideVolumeDisplay() {}

    protected:
        ~Host() = default;
    };

    PipChromeHover(PipScheduler& scheduler, Host& host) : scheduler_(scheduler), host_(host) {}

    void pointerEntered();
    void pointerLeft();
    // The window came on screen with its chrome shown: it hides after the
    // linger, as after a hover, unless the pointer is over the window.
    void windowShown();
    void pickerEntered() { overPicker_ = true; }
    void pickerLeft();
    // The window is going: nothing more fires.
    void stop() { linger_.cancel(); }

    bool pointerInside() const { return inside_; }
    bool pointerOverPicker() const { return overPicker_; }
    bool lingering() const { return linger_.pending(); }

private:
    void scheduleHide();
    void lingerEnded();

    PipScheduler& scheduler_;
    Host& host_;
    PipWorkItem linger_;
    bool inside_ = false;
    bool overPicker_ = false;
};

// Which of the chrome's views show with it. The arrows need more than one
// stream and no failure card; the heart and the chip their own rules.
struct PipChromeViews {
    bool bar = false;
    bool arrows = false;
    bool like = false;
    bool liveChip = false;

    struct Inputs {
        bool shown = false;
        bool failure = false;
        int pageCount = 0;
        bool likeHidden = true;
        bool chipHasFrame = false;
        bool chipWanted = false;
    };
    static PipChromeViews of(const Inputs& in);

    bool operator==(const PipChromeViews&) const = default;
};

}  // namespace telvane

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Alerts/ToastQueue.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneCore/Model/ScreenSpace.h"
#include "TelvaneCore/Settings/AppSettings.h"
#include "TelvaneUI/Alerts/ToastTimers.h"
#include "TelvaneUI/Alerts/ToastView.h"

namespace telvane {

// The in-app toasts: at most one card on screen, in a frameless window that
// never takes focus, in the chosen corner of the display the user's rule
// picks. Later alerts wait in the toast queue and follow one by one; each
// card slides in, stays for its dwell, and slides out.
class ToastController : public QObject {
    Q_OBJECT

public:
    // The displays as the layout rules see them, and the flip into Qt's space.
    struct ScreenState {
        std::vector<DisplayInfo> displays;
        Point pointer;
        std::optional<Rect> mainVisible;
        ScreenSpace space{0};
    };

    explicit ToastController(std::unique_ptr<ToastTimers> timers = nullptr, QObject* parent = nullptr);
    ~ToastController() override;

    // Opens a player window for a toast's stream; unset, play controls do nothing.
    std::function<void(const ChannelStatus&)> onPlay;
    // A toast that offers to play has shown.
    std::function<void()> onPlayOffered;
    // The pointer came onto a toast that offers to play: a player may open soon.
    std::function<void()> onPlayNear;
    // Opens a page of the site in the browser.
    std::function<void(const std::string&)> openURL;
    // The shared name style, menu clock and theme the cards are built with.
    std::function<ToastLook()> look;
    // Where the screens and the pointer are; the connected screens by default.
    std::function<ScreenState()> screens;
    // The desktop's request for less motion: toasts then only fade.
    std::function<bool()> reduceMotion;
    // The time a card is built at.
    std::function<Date()> clock;
    ToastImageLoader imageLoader;

    // Offers one toast for a stream in the group mode that alerted it.
    void show(const ChannelStatus& status, GroupMode mode, const std::optional<std::string>& note = std::nullopt);
    // Removes every toast, shown and waiting.
    void clearAll();
    // Works out the resting place again and moves the shown toast there.
    void placeToasts();
    // The settings hand-off: dwell, corner, display rule. An armed dwell keeps its deadline.
    void applySettings(const AppSettings& settings);

    void setAutoDismissSeconds(int seconds) { autoDismissSeconds_ = seconds; }
    void setCorner(ScreenCorner corner);
    void setScreenPreference(NotificationScreen preference);

    // The key that recognises the same alert again.
    static std::string keyOf(const ChannelStatus& status, const std::optional<std::string>& note);

    const ToastQueue& queue() const { return queue_; }
    Point restingOrigin() const { return restingOrigin_; }
    // Where the toasts on screen rest, in the rules' space (a new player opens clear of them).
    std::vector<Rect> shownFrames() const;
    bool isPending(const std::string& key) const { return pending_.contains(key); }
    std::size_t pendingCount() const { return pending_.size(); }
    bool hasDwell(const std::string& key) const { return dismissWork_.contains(key); }
    bool isExiting(const std::string& key) const { return exiting_.contains(key); }
    // The window of the shown toast; none once it starts to leave.
    ToastView* panel(const std::string& key) const;

private:
    void present(const std::string& key);
    void forget(const std::string& key);
    void armDwell(const std::string& key);
    void dismiss(const std::string& key);
    void dismiss(const std::string& key, bool animated, bool advance);
    void finishExit(const std::string& key, QPointer<ToastView> panel, bool advance);
    void animateSlide(ToastView* panel, bool enter, double alpha, const Rect& frame, bool movesFrame);
    void cancelDwell(const std::string& key);
    ScreenState currentScreenState() const;

    std::unique_ptr<ToastTimers> timers_;
    ToastQueue queue_{ToastQueue::defaultCapacity};
    std::map<std::string, ChannelStatus> pending_;
    std::map<std::string, GroupMode> pendingModes_;
    std::map<std::string, std::string> pendingNotes_;
    std::map<std::string, QPointer<ToastView>> panels_;
    std::map<std::string, ToastTimers::Handle> dismissWork_;
    Point restingOrigin_;
    int autoDismissSeconds_ = 0;
    ScreenCorner corner_ = ScreenCorner::topRight;
    NotificationScreen screenPreference_ = NotificationScreen::followPointer;
    std::map<std::string, std::function<void()>> exiting_;
    ScreenSpace space_{0};
};

}  // namespace telvane

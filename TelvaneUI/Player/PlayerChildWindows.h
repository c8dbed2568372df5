#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipChatSlide.h"
#include "TelvaneCore/Player/PipChromeHover.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QParallelAnimationGroup;
class QWidget;

namespace telvane {

class ChildPanel;
class PipAudioOnlyOverlay;
class PipBufferingOverlay;
class PlayerWindow;
class ResizeHandleBar;
class WindowDragHostingView;

// What lies around a player's video, for its session: the child windows
// (laid out again after every move or resize, given the pin policy, torn
// down with the window), the resize bar and its drag, which keeps the
// window's aspect and its top-left corner where its screen's work area has
// room (else grows toward the free side), and the chrome that shows while the
// pointer is over the window and fades 0.3 s after it leaves. The rules are
// the core's (PipResizeBar, PipWindowPolicy, PipChromeHover); this applies them.
class PlayerChildWindows final : public QObject, private PipChromeHover::Host {
    Q_OBJECT

public:
    struct Needs {
        std::function<bool()> pinned;
        std::function<void(bool hovering)> tellPageHover;
        std::function<void()> hideVolumeDisplay;
        // After a resize-bar drag: the preferences' save, the drawer's sync.
        std::function<void()> resizeEnded;
        // The chat drawer's frame the resize bar lines up with; none while it is shut.
        std::function<std::optional<Rect>()> chatFrame;
        // The chat's windows, which take the player's level too.
        std::function<std::vector<QWidget*>()> chatPanels;
        // The work area of the window's screen, which a resize keeps it in; none: no bound.
        std::function<std::optional<Rect>()> workArea;
    };

    // What the overlays over the picture ask of the session.
    struct OverlayNeeds {
        std::function<bool()> audioOnly;
        std::function<std::string()> audioOnlyText;
        // A buffering overlay was made: its still and its setting.
        std::function<void(PipBufferingOverlay&)> bufferingMade;
    };

    PlayerChildWindows(PlayerWindow& window, PipScheduler& scheduler, PipAspect aspect, Needs needs);
    ~PlayerChildWindows() override;

    // `settle`: after a move or resize (the chat follows); without it the first showing.
    void relayout(bool settle);
    // The child windows in their order; absent ones skipped.
    std::vector<ChildPanel*> childPanels() const;
    void applyWindowPolicy();
    // While the player fills its screen: every child window at the level
    // `onTop` asks, no drags or resizes, the resize bar hidden and passing
    // the pointer on; none goes back to the window policy.
    void setFilling(std::optional<bool> onTop);
    // The chrome view that drags the window: the policy allows its drags only while not pinned.
    void setDragHost(WindowDragHostingView* host);
    // Once, when the window closes.
    void tearDown();

    void setOverlayNeeds(OverlayNeeds needs) { overlayNeeds_ = std::move(needs); }
    // Makes the buffering overlay on first need and places it: over the whole
    // picture while it covers it, else the small box centred there.
    void showBufferingOverlay();
    PipBufferingOverlay* buffering() const { return buffering_.get(); }
    // The audio-only cover over the picture while the window plays audio only; removed otherwise.
    void showAudioOnlyOverlay();
    PipAudioOnlyOverlay* audioOnlyOverlay() const { return audioOnly_.get(); }

    void placeResizeBar();
    // During a hand pull of the chat drawer: the bar beside the drawer's frame, without a slide.
    void placeResizeBarBeside(const Rect& chat, PipChatDock::Side side);
    bool resizeDragUnderway() const { return resizeAnchor_.has_value(); }
    ResizeHandleBar* resizeBar() const { return resizeBar_.get(); }
    void resizeDragBegan();
    void resizeDragChanged(double offset);
    void resizeDragEnded();
    // The bar slides with the chat drawer: `chat` the column's frame.
    void moveResizeBar(const std::optional<Rect>& chat, PipChatDock::Side side, PipChatSlide::Direction direction);

    // A view that fades with the chrome; `visibleWhen` decides from whether the chrome shows.
    void addChromeView(QWidget* view, std::function<bool(bool shown)> visibleWhen);
    void setChromeShown(bool shown);
    bool chromeShown() const { return chromeShown_; }
    PipChromeHover& hover() { return hover_; }

    void applyPalette(const ThemePalette& palette);

    // The session's own child windows (the stream picker), placed under the same policy.
    std::function<std::vector<ChildPanel*>()> sessionPanels;
    // After every change of the chrome's showing.
    std::function<void(bool shown)> chromeShownChanged;

private:
    // PipChromeHover::Host
    void tellPageHover(bool hovering) override;
    bool pointerWithinFrame() const override;
    void hideVolumeDisplay() override;

    Rect playerFrame() const;
    Rect resizeBarFrame(const std::optional<Rect>& chat) const;

    struct ChromeView {
        QPointer<QWidget> view;
        std::function<bool(bool)> visibleWhen;
    };

    QPointer<PlayerWindow> window_;
    PipScheduler& scheduler_;
    PipAspect aspect_;
    Needs needs_;
    PipChromeHover hover_;
    ThemePalette palette_ = ThemePalette::ember;
    std::unique_ptr<ResizeHandleBar> resizeBar_;
    OverlayNeeds overlayNeeds_;
    std::unique_ptr<PipBufferingOverlay> buffering_;
    std::unique_ptr<PipAudioOnlyOverlay> audioOnly_;
    QPointer<WindowDragHostingView> dragHost_;
    std::optional<Rect> resizeAnchor_;
    std::optional<Rect> resizeWorkArea_;
    PipChatDock::Side chatSide_ = PipChatDock::Side::right;
    std::vector<ChromeView> chromeViews_;
    using FadeTargets = std::vector<std::pair<QPointer<QWidget>, bool>>;
    QPointer<QParallelAnimationGroup> chromeFade_;
    FadeTargets chromeFadeTargets_;
    bool chromeShown_ = true;
    bool torn_ = false;
    std::optional<bool> filling_;
};

}  // namespace telvane

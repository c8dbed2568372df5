#pragma once

#include <QPointer>

#include <functional>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneUI/Player/PointerAwareView.h"

class QKeyEvent;

namespace telvane {

class FadeCover;

// One player's top-level window: frameless, a tool window that stays on top
// while pinned and takes no focus until clicked, holding the web view's
// widget with the fade cover above it. It decides nothing: its session says
// where it goes, what it holds and when it fades; it reports the desktop's
// close back.
class PlayerWindow final : public PointerAwareView {
    Q_OBJECT

public:
    explicit PlayerWindow(PipAspect aspect);

    // The web view's widget, laid over the whole window; the window owns it
    // from now on. A widget it replaces leaves the window.
    void setWebWidget(QWidget* widget);
    QWidget* webWidget() const { return web_; }
    // A widget laid over the whole window beneath the web view, unseen (a
    // page loading ahead); none takes it away.
    void setBackWidget(QWidget* widget);
    QWidget* backWidget() const { return back_; }
    FadeCover& cover() const { return *cover_; }
    // A view laid over the whole window, above the web view and its cover; it follows the window's size.
    void addFullView(QWidget* view);

    // Level and flags for the pin state; keeps the window shown when it was.
    void applyPinned(bool pinned);
    bool pinned() const { return pinned_; }

    // The `stackIndex`-th window in `corner` of the screen the preference
    // picks, clear of the windows in `keepClear` where there is room.
    void place(int stackIndex, ScreenCorner corner, NotificationScreen preference,
               const std::vector<Rect>& keepClear = {});
    // The window's frame in the rules' space, and a move and resize to another.
    Rect frame() const;
    void setFrame(const Rect& frame);

    // The desktop closed the window (not a close the session asked for).
    std::function<void()> onClosedByDesktop;
    // Moved or resized (the child windows follow), and first shown.
    std::function<void()> onGeometryChanged;
    // Moved, by the user's drag, the desktop or the program; after onGeometryChanged.
    std::function<void()> onMoved;
    std::function<void()> onShown;
    // The session is closing the window itself: no report back.
    void closeQuietly();

    // Every key-down for a widget of this window, before the widget sees it,
    // with the widget that has the keyboard; true consumes it.
    std::function<bool(const QKeyEvent& event, QWidget* focus)> onKeyDown;
    // The pointer moved over any widget of this window.
    std::function<void()> onPointerMoved;
    // A size the desktop gives the window (a user's resize) brought to the one to take.
    std::function<Size(Size proposed)> constrainSize;
    // Filling a screen: a black backdrop and `onTop`; else the dark backdrop
    // and the pin state's level.
    void setFilling(bool filling, bool onTop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setOnTop(bool onTop);

    QPointer<QWidget> web_;
    QPointer<QWidget> back_;
    FadeCover* cover_ = nullptr;
    std::vector<QPointer<QWidget>> fullViews_;
    bool pinned_ = false;
    bool closingQuietly_ = false;
    bool settingFrame_ = false;
    bool constrainQueued_ = false;
};

}  // namespace telvane

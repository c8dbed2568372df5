#pragma once

#include <QPointer>

#include <functional>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Windows/ChildPanel.h"

namespace telvane {

class ResizeHandleBarView;

// The child panel along a player's bottom edge (and its chat column's) by
// which the player is resized. It passes its view's drag reports on; the
// session turns them into a size and says where the bar goes.
class ResizeHandleBar final : public ChildPanel {
public:
    std::function<void()> onDragBegan;
    std::function<void(double offset)> onDragChanged;
    std::function<void()> onDragEnded;

    // Makes the view and its window beside `player` once; later only places it.
    void attach(QWidget* player, PipChatDock::Side side, const Rect& frame, double playerWidth,
                const ThemePalette& palette);
    void place(const Rect& frame, PipChatDock::Side side, double playerWidth);
    using ChildPanel::place;
    // The side and the player width a slide of the drawer brings.
    void setSideAndWidth(PipChatDock::Side side, double playerWidth);
    // Off while the player is pinned: no grip, no help, no drags.
    void setInteractive(bool interactive);
    void applyPalette(const ThemePalette& palette);

    ResizeHandleBarView* view() const { return view_; }

protected:
    void willTearDown() override;

private:
    QPointer<ResizeHandleBarView> view_;
};

}  // namespace telvane

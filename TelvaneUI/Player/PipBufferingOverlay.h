#pragma once

#include <QPointer>

#include <functional>

#include "TelvaneCore/Player/PipBufferingCovers.h"
#include "TelvaneUI/Windows/ChildPanel.h"

namespace telvane {

class BufferingOverlay;

// The buffering overlay as a child window over the player's picture: the
// view draws the covers, this holds its window and asks its owner to place it
// again whenever what it covers changes (the small box or the whole area).
class PipBufferingOverlay final : public ChildPanel {
public:
    explicit PipBufferingOverlay(PipScheduler& scheduler) : scheduler_(scheduler) {}
    // The view's callbacks point here: they go with it.
    ~PipBufferingOverlay() override { tearDown(); }

    // After every change of the covers; the owner places the panel again.
    std::function<void()> onNeedsLayout;

    // Makes the view and its window over `player` once; later only places it.
    void attach(QWidget* player, const Rect& frame);
    // Places the window and lays the view out for its size.
    void place(const Rect& frame) override;

    BufferingOverlay* view() const;
    // None before the attach and after the tear-down.
    PipBufferingCovers* covers() const;

protected:
    void willTearDown() override;

private:
    // The window is up only while its view shows something.
    void showWindow(bool shown);

    PipScheduler& scheduler_;
    QPointer<BufferingOverlay> view_;
};

}  // namespace telvane

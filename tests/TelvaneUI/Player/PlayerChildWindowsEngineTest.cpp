#include <gtest/gtest.h>

#include "PlayerEngineRig.h"
#include "TelvaneUI/Player/BufferingOverlay.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ResizeHandleBar.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane::test {
namespace {

using PlayerChildWindowsEngine = StandInSiteSuite;

TEST_F(PlayerChildWindowsEngine, ADragOfTheResizeBarKeepsTheAspectAndTheTopEdgeAndAMoveCarriesThePanels) {
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("liveChildWindows");
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); }, 20000)) << "no reveal";
    PlayerWindow& window = *session.window();
    PlayerChildWindows& children = *session.children();
    ASSERT_NE(children.resizeBar(), nullptr) << "the first showing lays the bar out";
    const auto barUnderPlayer = [&] {
        const QRect bar = children.resizeBar()->panel()->geometry();
        const QRect player = window.geometry();
        return bar.top() == player.bottom() + 1 && bar.left() == player.left() && bar.width() == player.width() + 16;
    };
    EXPECT_TRUE(barUnderPlayer());
    // Out of the corner it opened in, so the screen has room to its right and below.
    window.move(40, 40);
    ASSERT_TRUE(waitUntil(barUnderPlayer));
    const QRect before = window.geometry();

    // Dragged down 90 points: taller and wider on 16:9, the top edge where it was.
    children.resizeDragBegan();
    children.resizeDragChanged(-90);
    children.resizeDragEnded();
    const QRect after = window.geometry();
    EXPECT_EQ(after.top(), before.top());
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.height(), before.height() + 90);
    EXPECT_NEAR(static_cast<double>(after.width()) / after.height(), 16.0 / 9.0, 0.01);
    EXPECT_TRUE(barUnderPlayer());

    // A move of the player carries every child window along.
    window.move(window.pos() + QPoint(-37, 23));
    ASSERT_TRUE(waitUntil(barUnderPlayer));
    for (ChildPanel* child : children.childPanels()) {
        // An idle buffering overlay keeps its window down.
        const bool idle = child == session.buffering() && session.buffering()->view()->isHidden();
        EXPECT_EQ(child->panel()->isVisible(), !idle);
    }
}

}  // namespace
}  // namespace telvane::test

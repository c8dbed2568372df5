/*
 * Tests AppActivation, which turns open players, open app windows and the updater into an
 * activation role and hands each change of role to an applier callback. The fixture records every
 * role applied, so the tests can check that recompute starts from accessory and applies only
 * changes. One test replaces the window list, panel list and bring-to-front hook to check the
 * order in which players are raised. The last test uses the default applier, which writes the role
 * as a property on the application object.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QWindow>

#include "TelvaneUI/AppModel/AppActivation.h"

using namespace telvane;

namespace {

struct ActivationFixture : ::testing::Test {
    std::vector<ActivationRole> applied;
    // The applier runs only when recompute finds a role different from the current one, so applied
    // holds the transitions, not one entry per recompute.
    AppActivation activation{[this](ActivationRole role) { applied.push_back(role); }};
};

}  // namespace

TEST_F(ActivationFixture, StartsAccessoryAndAppliesOnlyChanges) {
    EXPECT_EQ(activation.role(), ActivationRole::accessory);
    activation.recompute();
    EXPECT_TRUE(applied.empty());

    activation.openPips = 1;  // a player opens
    activation.recompute();
    activation.openAppWindows.insert(AppWindow::settings);  // settings open: no change
    activation.recompute();
    // The role stays regular because settings is still in openAppWindows; it drops back only when
    // the players and the windows are both gone.
    activation.openPips = 0;  // the player closes: a window is still open
    activation.recompute();
    // Three recomputes after the first change added nothing: only the first player opening changed
    // the role.
    EXPECT_EQ(applied, (std::vector<ActivationRole>{ActivationRole::regular}));
    activation.openAppWindows.erase(AppWindow::settings);
    activation.recompute();
    EXPECT_EQ(applied, (std::vector<ActivationRole>{ActivationRole::regular, ActivationRole::accessory}));
}

TEST_F(ActivationFixture, SecondWindowOrRepeatedInsertKeepsRole) {
    activation.openAppWindows.insert(AppWindow::settings);
    activation.recompute();
    activation.openAppWindows.insert(AppWindow::savedVideos);
    // The second insert of the same window adds nothing, and erasing a window that is not open
    // below is no change either.
    activation.openAppWindows.insert(AppWindow::savedVideos);
    activation.recompute();
    activation.openAppWindows.erase(AppWindow::installQuestion);  // not there
    activation.recompute();
    // Only the first insert moved the role from accessory to regular, so exactly one role was
    // applied.
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(ActivationFixture, UpdaterWindowAlone) {
    activation.updaterShowing = true;
    activation.recompute();
    activation.updaterShowing = false;
    activation.recompute();
    EXPECT_EQ(applied, (std::vector<ActivationRole>{ActivationRole::regular, ActivationRole::accessory}));
}

TEST_F(ActivationFixture, RaisesPlayersAboveEverythingKeepingTheirStacking) {
    QWindow other, a, b, c, d;
    activation.panels = [&] { return QList<QWindow*>{&a, &b, &c, &d}; };
    activation.windowList = [&] { return QList<QWindow*>{&other, &a, &b, &c}; };  // front to back; D unlisted
    std::vector<QWindow*> raised;
    activation.bringToFront = [&](QWindow* w) { raised.push_back(w); };

    activation.raisePanels();  // an accessory raises nothing
    EXPECT_TRUE(raised.empty());

    activation.openPips = 4;
    activation.recompute();
    activation.raisePanels();
    // The unlisted d is raised first, then the listed panels from back to front (c, b, a). Each
    // later raise lands above the earlier ones, so a ends frontmost and the panels keep their
    // order.
    EXPECT_EQ(raised, (std::vector<QWindow*>{&d, &c, &b, &a}));
}

TEST(AppActivation, PlatformApplierSetsTheRoleProperty) {
    AppActivation activation;  // the platform applier
    activation.openAppWindows.insert(AppWindow::settings);
    activation.recompute();
    EXPECT_EQ(qGuiApp->property("activationRole").toString(), "regular");
    activation.openAppWindows.clear();
    activation.recompute();
    EXPECT_EQ(qGuiApp->property("activationRole").toString(), "accessory");
}

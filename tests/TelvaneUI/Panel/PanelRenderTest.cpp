// The panel rendered offscreen for fixture menus, written as pictures to be
// looked at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QQuickWidget>

#include "../../TelvaneCore/Watcher/WatcherFixture.h"
#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PanelHost.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// A followed channel named "<handle> Channel" in the live group, with the given snapshot and
// phase.
ChannelStatus row(const std::string& handle, StreamPhase phase, const LiveSnapshot& snapshot) {
    return ChannelStatus(FollowedChannel(handle, channelIdOf(handle), handle + " Channel", 0, "live"), snapshot,
                         phase, 60, std::nullopt);
}

// The host's clock is fixed at kT0; the view is 420 wide and at least 220 high, and events are
// processed once so QML lays out before the framebuffer is grabbed.
QImage render(AppModel& model) {
    PanelHost host(model, [] { return kT0; });
    EXPECT_TRUE(host.errors().isEmpty()) << host.errors().toStdString();
    host.widget()->resize(420, static_cast<int>(std::max(220.0, host.popover()->fittedHeight())));
    host.widget()->show();
    QCoreApplication::processEvents();
    return host.widget()->grabFramebuffer();
}

}  // namespace

TEST(PanelRender, ASectionOfCards) {
    AppModel model(kT0);
    // One card per phase: live since ten minutes before kT0, upcoming 90 minutes after, and
    // offline.
    const std::vector<ChannelStatus> rows{
        row("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0 - 600)),
        row("bravo", StreamPhase::upcoming, upcoming("bravo", "bravoVid01", kT0 + 5400)),
        row("charlie", StreamPhase::offline, offline("charlie")),
    };
    // All three rows go into one live section.
    const MenuSection section{ChannelGroup::live(), rows};
    model.setMenu(MenuModel(StreamPhase::live, rows, "1 live now", {section}, kT0));
    const QImage picture = render(model);
    EXPECT_EQ(picture.width(), 420);
    picture.save(QString::fromUtf8(TELVANE_TEST_OUTPUT) + QStringLiteral("/panel-probe.png"));
}

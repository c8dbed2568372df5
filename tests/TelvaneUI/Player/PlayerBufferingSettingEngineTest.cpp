#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDBusConnection>
#include <QNetworkInformation>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>

#include "MemoryDefaults.h"
#include "PlayerEngineRig.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsWindow.h"
#include "TelvaneUI/Shell/AppController.h"

namespace telvane::test {
namespace {

class PlayerBufferingSettingEngine : public StandInSiteSuite {
protected:
    // The application's controller on the stand-in site, as far as players and
    // settings go: it is not started, so it polls nothing and shows no tray.
    std::shared_ptr<AppController> makeController() {
        AppController::Environment e;
        e.stateDirectory = StateDirectory{state_.path()};
        e.origins = standInOrigins(origin());
        e.defaults = std::make_shared<MemoryDefaults>();
        e.networkLoader = [] { return static_cast<QNetworkInformation*>(nullptr); };
        e.bus = QDBusConnection(QStringLiteral("telvane-test-no-bus"));
        e.installSignalSources = false;
        e.trayHost = true;
        e.imageLoader = [](const std::string&, QObject*, std::function<void(QImage)> done) { done(QImage()); };
        auto controller = AppController::make(std::move(e));
        controller->player.shared().scripts = &programScripts();
        // What the start does for the windows' edits.
        controller->model.setActions(controller);
        return controller;
    }

    static int watchRequests(const std::string& videoId) {
        int count = 0;
        for (const auto& r : site_->requests()) {
            if (r.path == "/watch" && r.query == "v=" + videoId) ++count;
        }
        return count;
    }
};

// The page's spinners on screen while the page stalls (its player element in
// its buffering state, as the page puts it there on "waiting").
const QString pageSpinnersShown = QStringLiteral(
    "(() => { document.getElementById('movie_player').classList.add('buffering-mode');"
    " return [...document.querySelectorAll('.ytp-spinner')]"
    ".filter((s) => getComputedStyle(s).display !== 'none').length; })()");

void clickBox(QCheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    clickOn(box, indicator.center());
}

// "Buffering indicator" in the Player pane switches, in every open player at
// once and without a reload, between the window's own indicator (the page's
// spinner hidden) and the page's spinner (the window's own off): one at a time.
TEST_F(PlayerBufferingSettingEngine, ThePlayerPanesSwitchReachesEveryOpenPageAtOnce) {
    auto controller = makeController();
    const std::vector<std::string> ids{"liveSpinnerA", "liveSpinnerB"};
    std::vector<PipSession*> sessions;
    for (const auto& id : ids) {
        controller->openPlayer(playerRow("alpha" + id, id), PipOpenTrace::Source::tray);
        sessions.push_back(controller->player.session(id));
        ASSERT_NE(sessions.back(), nullptr);
    }
    for (PipSession* session : sessions) {
        ASSERT_TRUE(waitUntil([&] { return session->opening().revealed(); }, 20000)) << session->videoId();
        EXPECT_TRUE(session->showsBuffering);
        EXPECT_TRUE(EngineRig::waitForAnswer(*session, pageSpinnersShown, Json(0))) << session->videoId();
    }

    controller->openSettingsWindow();
    auto* settings = qobject_cast<SettingsWindow*>(controller->settingsWindow.data());
    ASSERT_NE(settings, nullptr);
    settings->showPane(SettingsPane::player);
    auto* box = settings->findChild<QCheckBox*>(QStringLiteral("player.buffering"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());

    clickBox(*box);
    EXPECT_FALSE(controller->model.settings().showBufferingIndicator);
    for (PipSession* session : sessions) {
        EXPECT_FALSE(session->showsBuffering) << session->videoId();
        EXPECT_TRUE(EngineRig::waitForAnswer(*session, pageSpinnersShown, Json(1))) << session->videoId();
    }

    clickBox(*box);
    EXPECT_TRUE(controller->model.settings().showBufferingIndicator);
    for (PipSession* session : sessions) {
        EXPECT_TRUE(session->showsBuffering) << session->videoId();
        EXPECT_TRUE(EngineRig::waitForAnswer(*session, pageSpinnersShown, Json(0))) << session->videoId();
    }
    for (const auto& id : ids) EXPECT_EQ(watchRequests(id), 1) << "no page loaded again for " << id;

    settings->close();
    controller->player.closeAllAtQuit();
    controller.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace telvane::test

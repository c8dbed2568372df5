#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "../Shell/ControllerFixture.h"
#include "PlayerEngineRig.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane::test {
namespace {

using telvane::testing::ControllerFixture;
using telvane::testing::spinUntil;

std::string frameText(const QRect& r) { return fmt::format("{},{} {}x{}", r.x(), r.y(), r.width(), r.height()); }
std::string frameText(const PipRect& r) { return fmt::format("{},{} {}x{}", r.x, r.y, r.width, r.height); }
std::string frameText(const Rect& r) { return frameText(PipRect{r.x, r.y, r.width, r.height}); }

// The application with its player windows on the real engine, playing from
// the stand-in watch page; it quits as the program does and starts again on
// the same state folder.
struct PlayerQuitInTheApp : ControllerFixture {
    LoopbackSite site;

    void SetUp() override {
        serveStandInWatchPage(site, std::string(TELVANE_FIXTURES) + "/clips");
        site.start();
    }

    // Channel "alpha" live on `videoId`, however the ticks ask.
    void liveOn(const std::string& videoId) {
        writeRoster({telvane::testing::channel("alpha")});
        catalog->script([&](telvane::testing::ScriptedCatalog::Answers& a) {
            const LiveSnapshot onAir = telvane::testing::live("alpha", videoId, clock - 600);
            a.discover["alpha"] = std::vector<LiveSnapshot>{onAir};
            a.refresh[videoId] = onAir;
        });
    }
    // Channel "alpha" in a group of daily uploads, its latest upload `videoId`.
    void uploadOn(const std::string& videoId) {
        writeRoster({telvane::testing::channel("alpha", "uploads")});
        ASSERT_TRUE(GroupStore(state()).save(
            {ChannelGroup::live(), telvane::testing::group("uploads", GroupMode::dailyUploads), ChannelGroup::idle()}));
        catalog->script([&](telvane::testing::ScriptedCatalog::Answers& a) {
            a.latestUpload["alpha"] = telvane::testing::upload("alpha", videoId, clock - 3600);
        });
    }

    // A start of the program, through its first tick.
    void launch() {
        make([&](AppController::Environment& e) {
            e.origins = standInOrigins(site.origin());
            e.playerWebViews = nullptr;  // the real engine's
            e.showsWindows = true;       // a page never shown is held back by its engine
        });
        controller->player.shared().scripts = &programScripts();
        bool ticked = false;
        const auto connection =
            QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] { ticked = true; });
        controller->start();
        const bool done = spinUntil([&] { return ticked; }, 30000);
        QObject::disconnect(connection);
        ASSERT_TRUE(done);
    }
    // The program's quit, to its end: the windows it closed go before the
    // controller whose shared state their pages' late answers reach into.
    void quit() {
        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FileWriteQueue::shared().flush();
    }
    void TearDown() override {
        if (controller) quit();
        ControllerFixture::TearDown();
    }

    // Opens the window of alpha's row as the panel does, once it plays.
    PipSession* openAlpha() {
        const auto row = telvane::testing::rowFor(controller->model.menu(), "alpha");
        if (!row || !row->snapshot.videoId) return nullptr;
        controller->openPlayer(*row, PipOpenTrace::Source::tray);
        PipSession* session = controller->player.session(*row->snapshot.videoId);
        if (!session || !waitUntil([&] { return session->opening().revealed(); }, 30000)) return nullptr;
        return session;
    }
    std::string lines() const { return fmt::format("{}", fmt::join(log.messages(), "\n")); }
};

// A window filling its screen keeps the frame it would go back to, not the
// screen, whether the quit closes it or its own close button does before the
// quit: the channel's window opens there at the next start.
TEST_F(PlayerQuitInTheApp, AWindowClosedWhileFillingTheScreenComesBackAtItsOwnFrame) {
    struct Case {
        const char* name;
        bool byItsButton;
    };
    for (const Case& c : {Case{"closed by the quit", false}, Case{"closed by its button", true}}) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        log.clear();
        const std::string video = "liveFilled1";
        liveOn(video);
        ASSERT_NO_FATAL_FAILURE(launch());
        PipSession* session = openAlpha();
        ASSERT_NE(session, nullptr) << lines();
        const QRect placed(96, 120, 400, 225);
        session->window()->setGeometry(placed);
        const Rect frame = session->window()->frame();
        // Shift+Return, to the widget with the keyboard in the player's window.
        session->window()->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return session->window()->isActiveWindow(); }, 5000));
        if (!QApplication::focusWidget()) session->window()->setFocus();
        ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() != nullptr; }, 5000));
        QKeyEvent fill(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &fill);
        ASSERT_TRUE(waitUntil([&] { return session->fullScreen().phase() == PipFullScreen::Phase::full; })) << lines();
        ASSERT_NE(frameText(session->window()->geometry()), frameText(placed)) << "the window fills its screen";
        if (c.byItsButton) {
            bool torn = false;
            QObject::connect(session, &PipSession::tornDown, [&] { torn = true; });
            session->chrome()->button(PipChromeBar::Button::close)->click();
            ASSERT_TRUE(waitUntil([&] { return torn; })) << lines();
        }

        ASSERT_NO_FATAL_FAILURE(quit());
        const auto remembered = PipMemoryStore(state()).loadIfReadable();
        ASSERT_TRUE(remembered && remembered->contains("alpha"));
        ASSERT_TRUE(remembered->at("alpha").frame);
        EXPECT_EQ(frameText(*remembered->at("alpha").frame), frameText(frame));

        // Still live at the next start: a window left open at the quit comes
        // back by itself, one closed before opens from the panel (clear of the
        // channel's toast, so only its size is sure), as it was, not as the screen.
        ASSERT_NO_FATAL_FAILURE(launch());
        if (c.byItsButton) {
            const auto row = telvane::testing::rowFor(controller->model.menu(), "alpha");
            ASSERT_TRUE(row);
            controller->openPlayer(*row, PipOpenTrace::Source::tray);
        }
        ASSERT_TRUE(spinUntil([&] { return controller->player.session(video) != nullptr; })) << lines();
        const QRect reopened = controller->player.session(video)->window()->geometry();
        EXPECT_EQ(frameText(QRect(placed.topLeft(), reopened.size())), frameText(placed)) << frameText(reopened);
        if (!c.byItsButton) {
            EXPECT_EQ(frameText(reopened), frameText(placed));
        }
        ASSERT_NO_FATAL_FAILURE(quit());
    }
}

// The user closes an upload's window with its close button, and the quit
// comes while the window still asks its page where it stands: the window is
// not recorded as open, and the next start does not bring it back.
TEST_F(PlayerQuitInTheApp, AnUploadClosedByItsButtonJustBeforeTheQuitStaysClosed) {
    const std::string video = "longClosed1";
    ASSERT_NO_FATAL_FAILURE(uploadOn(video));
    ASSERT_NO_FATAL_FAILURE(launch());
    PipSession* session = openAlpha();
    ASSERT_NE(session, nullptr) << lines();
    ASSERT_TRUE(session->resumable());
    const auto recorded = OpenPipStore(state()).load();
    ASSERT_TRUE(recorded && recorded->pips.size() == 1u);

    session->chrome()->button(PipChromeBar::Button::close)->click();
    ASSERT_FALSE(session->closing().fading()) << "the window waits for its page's answer";
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(log.contains("close: " + video + " reason=userX")) << lines();
    EXPECT_FALSE(OpenPipStore(state()).load());

    log.clear();
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(log.contains("restore: begins")) << lines();
    EXPECT_TRUE(controller->player.openSessions().empty());
}

}  // namespace
}  // namespace telvane::test

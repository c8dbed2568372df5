#include <gtest/gtest.h>

#include <QPointer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlayerEngineRig.h"
#include "TelvaneCore/Player/PipSpare.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane::test {
namespace {

// The player controller over fake web views, every timer (the spare's too)
// on a clock the test moves, and no memory pressure to read.
struct SpareViewsController {
    AppActivation activation{[](ActivationRole) {}};
    PlayerController player{activation, [] { return Date(800'000'000); }};
    std::vector<FakeScheduler*> clocks;
    std::vector<FakeWebView*> made;
    FakeScheduler* spareClock = nullptr;

    SpareViewsController() {
        player.showsWindows = false;
        player.setSite(standInOrigins("http://127.0.0.1:8123"));
        player.setWebViewMaker([this] {
            auto view = std::make_unique<FakeWebView>();
            made.push_back(view.get());
            return PlayerWebView{std::move(view), nullptr};
        });
        player.shared().makeScheduler = [this] {
            auto clock = std::make_unique<FakeScheduler>();
            clocks.push_back(clock.get());
            return clock;
        };
        player.memoryPressureFile = fixture("pressure/absent.txt");
        player.spare();
        spareClock = clocks.back();
    }
    ~SpareViewsController() { player.closeAllAtQuit(); }

    PipSession& open(const std::string& videoId) {
        player.open(playerRow("chan" + videoId, videoId), PipOpenTrace::Source::tray);
        PipSession* session = player.session(videoId);
        if (!session) std::abort();
        return *session;
    }
};

TEST(PipSpareWeb, AnOpenTakesTheWarmViewAndTheNextIsBuiltAfter) {
    SpareViewsController rig;
    PipSpareWeb& spare = rig.player.spare();
    spare.warmUp();
    EXPECT_TRUE(rig.made.empty()) << "nothing before the start-up wiring";

    spare.start();
    rig.spareClock->advance(60);
    EXPECT_TRUE(rig.made.empty()) << "no spare before the user shows intent";
    spare.warmUp();  // the panel shows
    rig.spareClock->advance(PipSpare::replaceDelaySeconds);
    ASSERT_EQ(rig.made.size(), 1U);
    FakeWebView* warm = rig.made[0];
    EXPECT_EQ(spare.spareView(), warm);
    EXPECT_EQ(warm->handlerNames(), QStringList{QStringLiteral("telEmbed")});
    EXPECT_TRUE(warm->userScripts().isEmpty());
    EXPECT_TRUE(warm->mediaPlaysWithoutGesture());
    EXPECT_EQ(warm->htmlLoads(), QStringList{QString()});
    QUrl warmedAt;
    QObject::connect(warm, &WebView::loadStarted, [&](const QUrl& url) { warmedAt = url; });
    spare.warmUp();
    EXPECT_EQ(warm->htmlLoads().last(), toQString(PipSpare::document(true, "http://127.0.0.1:8123")));
    EXPECT_EQ(warmedAt, QUrl(QStringLiteral("http://127.0.0.1:8123/")));
    // The spare's sink swallows what a page posts.
    EXPECT_TRUE(warm->post(QStringLiteral("telEmbed"), Json("ready"), QUrl(QStringLiteral("http://127.0.0.1:8123"))));

    LogCapture log;
    PipSession& first = rig.open("spareTaken1");
    EXPECT_EQ(first.web(), warm) << "the window took the warm view";
    EXPECT_EQ(rig.made.size(), 1U) << "and made none of its own";
    EXPECT_GE(warm->stops(), 1);
    EXPECT_EQ(spare.spareView(), nullptr);
    EXPECT_TRUE(log.contains("open: web spare=1 spareTaken1 +0ms"));
    // The window's own scripts and handler: its page's "ready" reaches it.
    EXPECT_EQ(warm->userScripts().size(), 2);
    while (warm->storeCookie()) {
    }
    ASSERT_FALSE(warm->loads().isEmpty());
    EXPECT_EQ(warm->loads().last().path(), QStringLiteral("/watch"));
    EXPECT_TRUE(warm->post(QStringLiteral("telEmbed"), Json("ready"), QUrl(QStringLiteral("http://127.0.0.1:8123"))));
    EXPECT_TRUE(first.bridge().pageReady);

    // The next spare four seconds after the take.
    rig.spareClock->advance(3.9);
    EXPECT_EQ(rig.made.size(), 1U);
    rig.spareClock->advance(0.1);
    ASSERT_EQ(rig.made.size(), 2U);
    EXPECT_EQ(spare.spareView(), rig.made[1]);

    // Two opens in a row: the second finds no spare and makes its own view.
    PipSession& second = rig.open("spareTaken2");
    PipSession& third = rig.open("spareMissed");
    EXPECT_EQ(second.web(), rig.made[1]);
    ASSERT_EQ(rig.made.size(), 3U);
    EXPECT_EQ(third.web(), rig.made[2]);
    EXPECT_TRUE(log.contains("open: web spare=0 spareMissed +0ms"));

    // The quit drops the pending build: no spare appears after it.
    rig.player.closeAllAtQuit();
    rig.spareClock->advance(60);
    EXPECT_EQ(rig.made.size(), 3U);
    EXPECT_EQ(spare.spareView(), nullptr);
}

// One spare on its own, its timers on a clock the test moves.
struct LoneSpare {
    PlayerShared shared;
    QPointer<FakeWebView> view;
    FakeScheduler* clock = nullptr;
    std::unique_ptr<PipSpareWeb> spare;

    explicit LoneSpare(const std::filesystem::path& pressure) {
        shared.site = PlayerSite(standInOrigins("http://127.0.0.1:8123"));
        shared.makeWebView = [this] {
            auto made = std::make_unique<FakeWebView>();
            view = made.get();
            return PlayerWebView{std::move(made), nullptr};
        };
        auto owned = std::make_unique<FakeScheduler>();
        clock = owned.get();
        spare = std::make_unique<PipSpareWeb>(shared, std::move(owned), pressure);
        // The panel shows at the start.
        spare->start();
        spare->warmUp();
    }
};

TEST(PipSpareWeb, MemoryPressureReleasesTheSpare) {
    TempDir dir;
    const auto pressure = dir / "memory";
    const auto writeStall = [&](std::uint64_t some) {
        std::ofstream(pressure) << "some avg10=0.00 avg60=0.00 avg300=0.00 total=" << some << "\n";
    };
    writeStall(0);
    LoneSpare rig(pressure);
    rig.clock->advance(6);
    ASSERT_TRUE(rig.view);
    writeStall(8'000'000);  // 8 s of the next 10 with a task waiting on memory
    LogCapture log;
    rig.clock->advance(4);
    EXPECT_FALSE(rig.view) << "the view is released";
    EXPECT_EQ(rig.spare->spareView(), nullptr);
    EXPECT_TRUE(log.contains("open: spare web view dropped under memory pressure"));
    EXPECT_FALSE(rig.spare->take().has_value());
}

TEST(PipSpareWeb, ASpareNobodyTakesIsReleased) {
    LoneSpare rig(fixture("pressure/absent.txt"));
    rig.clock->advance(PipSpare::replaceDelaySeconds);
    ASSERT_TRUE(rig.view);
    LogCapture log;
    rig.clock->advance(PipSpare::idleDropSeconds - 1);
    EXPECT_TRUE(rig.view);
    rig.clock->advance(1);
    EXPECT_FALSE(rig.view) << "the view and its renderer are let go";
    EXPECT_EQ(rig.spare->spareView(), nullptr);
    EXPECT_TRUE(log.contains("open: spare web view dropped unused after 180 s"));
}

// A spare let go while no window is open was the last view: what it held is
// handed back as after a last window's close, at once and again once the
// engine has let go of its page. With a window open, that window's close
// does it.
TEST(PipSpareWeb, ASpareLetGoWithNoWindowOpenGivesBackWhatItHeld) {
    SpareViewsController rig;
    int released = 0;
    rig.player.releaseMemory = [&released] { ++released; };
    PipSpareWeb& spare = rig.player.spare();
    spare.start();
    spare.warmUp();
    rig.spareClock->advance(PipSpare::replaceDelaySeconds);
    ASSERT_EQ(rig.made.size(), 1U);
    rig.spareClock->advance(PipSpare::idleDropSeconds);
    ASSERT_EQ(spare.spareView(), nullptr);
    EXPECT_EQ(released, 1);
    for (FakeScheduler* clock : rig.clocks) clock->advance(PlayerController::releaseAgainSeconds);
    EXPECT_EQ(released, 2) << "once more after the engine let go of the page";

    spare.warmUp();
    rig.spareClock->advance(PipSpare::replaceDelaySeconds);
    ASSERT_EQ(rig.made.size(), 2U);
    rig.open("heldOpen001");
    rig.spareClock->advance(PipSpare::replaceDelaySeconds);
    ASSERT_EQ(rig.made.size(), 3U) << "the next spare, built after the take";
    rig.spareClock->advance(PipSpare::idleDropSeconds);
    ASSERT_EQ(spare.spareView(), nullptr);
    EXPECT_EQ(released, 2) << "a window is open";
}

}  // namespace
}  // namespace telvane::test

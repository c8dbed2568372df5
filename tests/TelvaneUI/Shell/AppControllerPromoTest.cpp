/*
 * Tests drive an AppController from ControllerFixture against a loopback server that serves the
 * promo feed, checking what reaches the model and the popover, and when the feed is asked again or
 * not at all. FeedSite holds the status and body its handler reads, and counts the feed requests
 * the server recorded. AppControllerPromo points the controller's promo origin at that server and
 * wraps ticks, fetch settling and shutdown. A fetch finishes on Qt's global thread pool after its
 * tick, so tests call settleFetch before counting requests or reading the model's promos.
 */
#include "ControllerFixture.h"

#include <atomic>

#include <QThreadPool>

#include "LoopbackSite.h"
#include "TelvaneCore/Promo/PromoBannerStore.h"
#include "TelvaneCore/Promo/PromoRotation.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Promo/PromoBannerModel.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// The two items the feed serves, in this order; the first test expects the model's promos to equal
// exactly this pair.
const PromoItem lampItem{"lamp",       "Lamp Post", "New", "Light for the desk", "$9", "https://telvane.app/lamp",
                         std::nullopt, "#A1B2C3"};
const PromoItem ledgerItem{"ledger",     "Ledger Line", "", "Books for one", "", "https://shop.telvane.app/ledger",
                           std::nullopt, "#1F5F4A"};

// Each item goes through toJSON with DateForm::referenceSeconds, wrapped in an object with version
// 1, so the body has the shape the controller parses.
std::string feedBytes(const std::vector<PromoItem>& items) {
    Json elements = Json::array();
    for (const auto& i : items) elements.push_back(i.toJSON(DateForm::referenceSeconds));
    return Json{{"version", 1}, {"items", elements}}.dump();
}

// The maker's site as a loopback server: the feed, answered with `status`.
struct FeedSite {
    // Atomic because the handler reads it on the server's thread while a test sets it on the main
    // thread; 500 makes every fetch fail.
    std::atomic<int> status{200};
    std::string body = feedBytes({lampItem, ledgerItem});
    // Last, so it stops before what its handler reads goes.
    test::LoopbackSite site;

    FeedSite() {
        // The handler captures this, which is why site is the last member: it is destroyed first,
        // before status and body go.
        site.server().Get("/promos.json", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status.load();
            res.set_content(body, "application/json");
        });
        site.start();
    }
    // Only requests for the feed path count, so other requests the site recorded leave the number
    // unchanged.
    std::size_t asked() const {
        std::size_t n = 0;
        for (const auto& r : site.requests()) n += r.path == "/promos.json" ? 1u : 0u;
        return n;
    }
};

struct AppControllerPromo : ControllerFixture {
    FeedSite feed;

    // adjust runs after the origin is set, so a test can still override any field, the origin
    // included.
    void makeOnSite(const std::function<void(AppController::Environment&)>& adjust = {}) {
        make([&](AppController::Environment& e) {
            e.promoOrigin = feed.site.origin();
            if (adjust) adjust(e);
        });
    }
    // Starts the controller and waits for its first tick.
    void startAndTick() {
        runTick([this] { controller->start(); });
    }
    // A forced tick, waited for.
    void tickOnce() {
        runTick([this] { controller->pollNow(); });
    }
    // The feed's fetch runs off the main thread, apart from the tick that
    // started it: waits until it has ended and its items were handed over.
    void settleFetch() {
        // Waits up to 60 seconds for every pool task, then drains events so the queued handover of
        // the fetched items runs on the main thread.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(60000));
        drainEvents();
    }
    // The connection exists before begin runs, so a tick that finishes at once is still seen; it
    // is dropped before the assert so the lambda never outlives ticked.
    void runTick(const std::function<void()>& begin) {
        bool ticked = false;
        const auto connection =
            QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] { ticked = true; });
        begin();
        const bool done = spinUntil([&] { return ticked; });
        QObject::disconnect(connection);
        ASSERT_TRUE(done);
    }
    // Ends this controller, so a test can make another.
    void finish() {
        // Waits for webCachesPurged before the reset, so the controller is not destroyed while its
        // shutdown is still running.
        controller->shutDown();
        spinUntil([&] { return controller->webCachesPurged; });
        controller.reset();
    }
};

}  // namespace

TEST_F(AppControllerPromo, TheFeedOnTheSiteReachesThePanelOnceAndIsCached) {
    makeOnSite();
    startAndTick();
    const std::vector<PromoItem> items{lampItem, ledgerItem};
    // Polled, because the fetch hands its items over only after the first tick has finished.
    ASSERT_TRUE(spinUntil([&] { return controller->model.promos() == items; }));
    EXPECT_EQ(feed.asked(), 1u);
    ASSERT_NE(controller->panelHost, nullptr);
    PopoverModel& popover = *controller->panelHost->popover();
    EXPECT_EQ(popover.promo()->slideList(), PromoRotation::lap(items));
    EXPECT_TRUE(popover.promoShown());
    // The fetched feed is kept in the state folder as promos.json.
    EXPECT_TRUE(hasState("promos.json"));

    // A day on the same feed comes again: fetched, not published again.
    int published = 0;
    QObject::connect(&controller->model, &AppModel::promosChanged, controller.get(), [&] { ++published; });
    // 86400 seconds is one day: the tick fetches again, but the same items raise no promosChanged.
    clock += 86400;
    tickOnce();
    settleFetch();
    EXPECT_EQ(feed.asked(), 2u);
    EXPECT_EQ(published, 0);
}

TEST_F(AppControllerPromo, AFailedFetchIsRetriedAfterMinutesNotADay) {
    // Set before the controller is made, so the launch fetch already fails and the model keeps
    // PromoFeed::fallback.
    feed.status = 500;
    makeOnSite();
    startAndTick();
    // The failed attempt has had its answer before the feed mends.
    settleFetch();
    EXPECT_EQ(feed.asked(), 1u);
    EXPECT_EQ(controller->model.promos(), PromoFeed::fallback());

    feed.status = 200;
    // 299 seconds after the failure, the tick asks nothing; one more second makes 300, and the
    // next tick fetches and publishes the two items.
    clock += 299;
    tickOnce();
    settleFetch();
    EXPECT_EQ(feed.asked(), 1u);
    clock += 1;
    tickOnce();
    settleFetch();
    EXPECT_EQ(controller->model.promos(), (std::vector<PromoItem>{lampItem, ledgerItem}));
    EXPECT_EQ(feed.asked(), 2u);
}

TEST_F(AppControllerPromo, NothingIsAskedOfflineOrWithTheBannerOff) {
    struct Case {
        const char* label;
        std::function<void(AppModel&)> setUp;
    };
    const Case cases[] = {
        {"offline, a forced tick", [](AppModel& model) { model.setNetworkOnline(false); }},
        {"banner switched off",
         [](AppModel& model) {
             AppSettings settings = model.settings();
             settings.showsPromoBanner = false;
             model.setSettings(settings);
         }},
    };
    // Every fetch fails, so the launch fetch leaves the back-off running; the 3600 seconds added
    // later are far past it.
    feed.status = 500;
    for (const Case& c : cases) {
        const std::size_t before = feed.asked();
        makeOnSite();
        startAndTick();
        settleFetch();
        // feed is shared across cases, so before carries the count from the previous case.
        ASSERT_EQ(feed.asked(), before + 1) << c.label;
        c.setUp(controller->model);
        // Long past the back-off: only the case keeps the feed from being asked.
        clock += 3600;
        tickOnce();
        settleFetch();
        EXPECT_EQ(feed.asked(), before + 1) << c.label;
        // Each case needs a fresh controller, built again by makeOnSite.
        finish();
    }
}

TEST_F(AppControllerPromo, AStandInStateFolderNeverAsksTheMakersSite) {
    // Built with make alone, so promoOrigin is not pointed at the feed; the controller makes no
    // refresher and shows the fallback.
    make();
    startAndTick();
    drainEvents();
    EXPECT_EQ(controller->promoRefresher, nullptr);
    EXPECT_EQ(controller->model.promos(), PromoFeed::fallback());
}

TEST_F(AppControllerPromo, TheStoredChoiceDecidesTheStripAtLaunch) {
    struct Case {
        std::optional<bool> stored;
        bool collapsed;
    };
    // No stored choice behaves like a stored true: the strip starts collapsed; only a stored false
    // starts it open.
    for (const Case c : {Case{std::nullopt, true}, Case{false, false}, Case{true, true}}) {
        // Fresh defaults each case, so the choice stored by the previous case's expand does not
        // carry over.
        defaults = std::make_shared<test::MemoryDefaults>();
        if (c.stored) PromoBannerStore{*defaults}.setChoice(*c.stored);
        make();
        startAndTick();
        EXPECT_EQ(controller->model.promoCollapsed(), c.collapsed);
        EXPECT_EQ(controller->panelHost->popover()->promoFolded(), c.collapsed);
        // Expanding stores the choice for the next launch.
        controller->panelHost->popover()->expandPromo();
        // Expanding a collapsed strip stores false; a strip already open leaves the stored false
        // as it was.
        EXPECT_EQ(PromoBannerStore{*defaults}.choice(), c.collapsed ? std::optional(false) : c.stored);
        EXPECT_FALSE(controller->panelHost->popover()->promoFolded());
        finish();
    }
}

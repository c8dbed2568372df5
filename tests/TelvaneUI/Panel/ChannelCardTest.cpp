// The channel card's glue: presses reaching the controller, the pager, the
// card drag committing its order, and the thumbnails through the panel's
// image provider and the process's thumbnail cache.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QThreadPool>

#include "CardFixture.h"
#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Panel/ThumbImageProvider.h"
#include "TelvaneUI/Support/TrayThumbCache.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::live;
using telvane::testing::offline;
using telvane::testing::upcoming;
using telvane::testing::upload;

namespace {

ChannelGroup liveGroup() { return ChannelGroup::live(); }
// An uploads section in daily-uploads mode, whose rows carry the group id "uploads".
ChannelGroup uploadsGroup() { return telvane::testing::group("uploads", GroupMode::dailyUploads); }

// A live channel with two streams, an upload, a history row and an offline channel.
std::vector<MenuSection> pressSections() {
    // Stored with capitals: the card reports the handle as stored, not its key.
    const auto first = live("Alpha", "alphaVid01", kT0 - 600);
    // The second stream started 300 seconds before kT0. Paging row 0 forward once shows it
    // (alphaVid02).
    const auto second = live("Alpha", "alphaVid02", kT0 - 300);
    return {
        {liveGroup(),
         {cardRow("Alpha", StreamPhase::live, first, {first, second}),
          cardRow("charlie", StreamPhase::offline, offline("charlie"))}},
        {uploadsGroup(),
         {cardRow("bravo", StreamPhase::upcoming, upload("bravo", "bravoVid01", kT0 - 3600), {}, true, "uploads")}},
    };
}

}  // namespace

// A table of presses. Each case builds a fresh panel, so the recorded calls and opened addresses
// hold that press's results alone.
TEST(ChannelCardPress, EachChipReachesTheController) {
    // One press: the section's group id, the row, the chip name, the controller calls and opened
    // addresses expected, and the reason printed on failure.
    struct Case {
        std::string group;
        int row;
        std::string chip;
        std::vector<std::string> calls;
        std::vector<std::string> opened;
        std::string why;
    };
    const Case cases[] = {
        {"live", 0, "channel", {"afterTrayDismissed"}, {"https://www.youtube.com/@Alpha"}, "the channel page"},
        {"live", 0, "watch", {"afterTrayDismissed"}, {"https://www.youtube.com/watch?v=alphaVid01"}, "the watch page"},
        {"live", 0, "pip", {"afterTrayDismissed", "openPlayer"}, {}, "the player, once the panel closed"},
        {"live", 0, "tweet", {"composeTweet"}, {}, "the post draft"},
        {"live", 0, "save", {}, {}, "saving is switched off"},
        {"live", 0, "seen", {"markSeen"}, {}, "the controller marks uploads only; the card shows no button here"},
        {"uploads", 0, "seen", {"markSeen"}, {}, "an upload is marked seen"},
        {"live", 1, "channel", {"afterTrayDismissed"}, {"https://www.youtube.com/@charlie"}, "the compact card's name"},
        {"live", 1, "watch", {}, {}, "an offline row has nothing to watch"},
    };
    for (const auto& c : cases) {
        CardPanel panel(pressSections());
        // The press goes through the card model of the named section, as a tap on the card would.
        panel.cards(c.group)->press(c.row, QString::fromStdString(c.chip));
        // Marking seen is a task of its own, after the press.
        QCoreApplication::processEvents();
        EXPECT_EQ(panel.actions->calls, c.calls) << c.why;
        EXPECT_EQ(panel.opened, c.opened) << c.why;
        // None of these chips may leave a removal waiting for confirmation.
        EXPECT_TRUE(panel.host->popover()->confirmHandle().isEmpty()) << c.why;
    }
}

TEST(ChannelCardPress, RemoveAsksThePanelWithTheHandleAsStoredEvenWithoutController) {
    // Run with the controller and, after panel.actions is reset, without it.
    for (const bool controller : {true, false}) {
        CardPanel panel(pressSections());
        if (!controller) panel.actions.reset();
        panel.cards("live")->press(0, "remove");
        // The handle is reported as stored, with its capital, rather than as its key.
        EXPECT_EQ(panel.host->popover()->confirmHandle(), "Alpha");
        // Everything else needs the controller.
        panel.cards("live")->press(0, "watch");
        // Watch opens one address only while the controller is there.
        EXPECT_EQ(panel.opened.size(), controller ? 1U : 0U);
    }
}

TEST(ChannelCardPress, PlayerAndPostFollowThePagedStream) {
    CardPanel panel(pressSections());
    auto* cards = panel.cards("live");
    // Pages row 0 to its second stream. Pip, tweet and watch must then all use alphaVid02 instead
    // of the first stream.
    cards->step(0, 1);
    cards->press(0, "pip");
    cards->press(0, "tweet");
    cards->press(0, "watch");
    EXPECT_EQ(panel.actions->played, std::vector<std::string>{"alphaVid02"});
    EXPECT_EQ(panel.actions->posted, std::vector<std::string>{"alphaVid02"});
    EXPECT_EQ(panel.opened, std::vector<std::string>{"https://www.youtube.com/watch?v=alphaVid02"});
}

// Three streams on one row. The label is the one-based position over the count.
TEST(ChannelCardPager, StepsWrapAndSurviveANewMenu) {
    std::vector<LiveSnapshot> streams;
    for (const char* id : {"deltaVid01", "deltaVid02", "deltaVid03"}) streams.push_back(live("delta", id, kT0 - 60));
    const std::vector<MenuSection> sections{{liveGroup(), {cardRow("delta", StreamPhase::live, streams[0], streams)}}};
    CardPanel panel(sections);
    auto* cards = panel.cards("live");
    const auto label = [&] { return panel.role("live", 0, CardListModel::PositionLabelRole).toString(); };
    const auto title = [&] { return panel.role("live", 0, CardListModel::TitleRole).toString(); };
    // Trace: 1/3, then +1 gives 2/3, two more give 1/3 (wrapping past 3/3), and -1 wraps back to
    // 3/3.
    EXPECT_EQ(label(), "1/3");
    EXPECT_TRUE(panel.role("live", 0, CardListModel::ShowsPagerRole).toBool());
    cards->step(0, 1);
    EXPECT_EQ(label(), "2/3");
    EXPECT_EQ(title(), "Stream deltaVid02");
    cards->step(0, 1);
    cards->step(0, 1);
    EXPECT_EQ(label(), "1/3");
    cards->step(0, -1);
    EXPECT_EQ(label(), "3/3");
    // A new menu keeps the stream the user paged to.
    panel.setSections(sections, kT0 + 60);
    EXPECT_EQ(label(), "3/3");
    EXPECT_EQ(title(), "Stream deltaVid03");
}

// A row with a single stream shows no pager.
TEST(ChannelCardPager, OneStreamShowsNoPager) {
    CardPanel panel({{liveGroup(), {cardRow("echo", StreamPhase::live, live("echo", "echoVid001", kT0))}}});
    EXPECT_FALSE(panel.role("live", 0, CardListModel::ShowsPagerRole).toBool());
}

namespace {

// Three live rows in the order alpha, bravo, charlie, each tagged with the given group's id.
std::vector<MenuSection> threeLive(const ChannelGroup& group) {
    return {{group,
             {cardRow("alpha", StreamPhase::live, live("alpha", "alphaVid01", kT0), {}, true, group.id),
              cardRow("bravo", StreamPhase::live, live("bravo", "bravoVid01", kT0), {}, true, group.id),
              cardRow("charlie", StreamPhase::live, live("charlie", "charlieV01", kT0), {}, true, group.id)}}};
}

}  // namespace

TEST(ChannelCardDrag, DropCommitsTheOrderAndSettles) {
    CardPanel panel(threeLive(liveGroup()));
    auto* cards = panel.cards("live");
    // The distance between the tops of neighbouring cards in the classic layout.
    const double pitch = TrayGeometry::classic.expandedCardHeight + TrayGeometry::classic.cardGap;
    const auto offsetOf = [&](int row) { return panel.role("live", row, CardListModel::DragOffsetRole).toDouble(); };
    // The settle is the test's to run, so a slow turn of the loop never runs it early.
    std::vector<std::function<void()>> settles;
    // Replaces the popover's delayed-call hook so the settle is stored instead of timed, and
    // checks that the delay asked for is the drag settle time.
    panel.host->popover()->after = [&](double seconds, std::function<void()> step) {
        EXPECT_DOUBLE_EQ(seconds, TrayDragMotion::settleSeconds);
        settles.push_back(std::move(step));
    };

    // Row 0 moved a pitch plus 10 has passed bravo's slot, so bravo moves up one pitch and charlie
    // stays where it is.
    cards->dragChanged(0, pitch + 10);
    EXPECT_TRUE(panel.host->popover()->reordering()) << "the panel clock holds still";
    EXPECT_TRUE(panel.role("live", 0, CardListModel::IsDraggingRole).toBool());
    EXPECT_FALSE(panel.role("live", 0, CardListModel::AnimatesOffsetRole).toBool()) << "follows the pointer";
    EXPECT_EQ(offsetOf(0), pitch + 10);
    EXPECT_EQ(offsetOf(1), -pitch) << "steps aside";
    EXPECT_EQ(offsetOf(2), 0);

    // Ending the drag commits the new order; alpha's offset then becomes exactly one pitch, its
    // new slot, and animates there.
    cards->dragEnded();
    // The model hands the order on in a task of its own.
    ASSERT_TRUE(settle([&] { return !panel.actions->calls.empty(); }));
    EXPECT_EQ(panel.actions->calls, std::vector<std::string>{"setOrder bravo alpha charlie in live"});
    EXPECT_EQ(offsetOf(0), pitch) << "springs into its slot";
    EXPECT_TRUE(panel.role("live", 0, CardListModel::AnimatesOffsetRole).toBool());

    // The model takes the order; after the settle the cards stand in it, unmoved.
    auto sections = threeLive(liveGroup());
    // Hands back rows in the committed order, as the controller would after setOrder.
    std::swap(sections[0].rows[0], sections[0].rows[1]);
    panel.setSections(sections);
    EXPECT_TRUE(panel.host->popover()->reordering()) << "until the settle";
    ASSERT_EQ(settles.size(), 1U);
    // Runs the held settle by hand. Only after it does the reordering end, leaving the keys in the
    // new order and every offset at zero.
    settles[0]();
    ASSERT_TRUE(settle([&] { return !panel.host->popover()->reordering(); }));
    EXPECT_EQ(cards->keys(), (std::vector<std::string>{"bravo", "alpha", "charlie"}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(offsetOf(row), 0);
}

// Row 2 is dragged 30 away and then back to 0. Ending the drag still commits the unchanged order,
// and the row returns to offset 0.
TEST(ChannelCardDrag, ADragThatGoesNowhereStillSavesAndSpringsBack) {
    CardPanel panel(threeLive(liveGroup()));
    auto* cards = panel.cards("live");
    cards->dragChanged(2, 30);
    cards->dragChanged(2, 0);
    cards->dragEnded();
    ASSERT_TRUE(settle([&] { return !panel.actions->calls.empty(); }));
    EXPECT_EQ(panel.actions->calls, std::vector<std::string>{"setOrder alpha bravo charlie in live"});
    EXPECT_EQ(panel.role("live", 2, CardListModel::DragOffsetRole).toDouble(), 0);
}

// Shows and live-streams sections order themselves. A drag there starts no reordering, commits
// nothing and moves no card.
TEST(ChannelCardDrag, SectionsThatSortThemselvesTakeNoDrag) {
    for (const auto& group : {telvane::testing::group("shows", GroupMode::shows),
                              telvane::testing::group("idle", GroupMode::liveStreams)}) {
        CardPanel panel(threeLive(group));
        auto* cards = panel.cards(group.id);
        cards->dragChanged(0, 200);
        EXPECT_FALSE(panel.host->popover()->reordering()) << group.id;
        cards->dragEnded();
        // Lets any queued order task run before the check that no call was made.
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel.actions->calls.empty()) << group.id;
        EXPECT_EQ(panel.role(group.id, 0, CardListModel::DragOffsetRole).toDouble(), 0) << group.id;
    }
}

// ---- Thumbnails ----

TEST(ThumbImageProvider, SourcesRoundTrip) {
    using Request = ThumbImageProvider::Request;
    // Each request is an address, a video id and whether the still is live. The second case has a
    // query with & and /, and an id with - and _. The last two cases leave out the video id or the
    // address.
    const Request requests[] = {
        {"https://i.ytimg.com/vi/abc/hqdefault.jpg", "", false},
        {"https://i.ytimg.com/vi/abc/mqdefault_live.jpg?t=17&x=a/b", "abc-_01", true},
        {"https://i.ytimg.com/vi/abc/hqdefault.jpg", "abc", false},
        {"", "abc", false},
    };
    const QString prefix = QStringLiteral("image://thumbs/");
    for (const auto& request : requests) {
        const QString source = ThumbImageProvider::source(request);
        ASSERT_TRUE(source.startsWith(prefix)) << source.toStdString();
        // As Qt Quick hands it over: the address's text after the provider's name.
        const QString id = QUrl(source).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        EXPECT_EQ(ThumbImageProvider::parse(id), request) << source.toStdString();
    }
    // Empty, incomplete, over-long and unknown-form ids must all fail to parse.
    for (const char* bad : {"", "cached/", "a/b/c/d", "a/b/later"})
        EXPECT_EQ(ThumbImageProvider::parse(bad), std::nullopt) << bad;
}

namespace {

// One request through the provider, answered on this (the GUI) thread.
struct Answer {
    // The decoded image, or a null image when the response gave none.
    QImage image;
    // Empty when the request succeeded.
    QString error;
};

// Builds the id as the engine would, asks the provider, and waits until the response finishes. It
// then reads the error and the texture factory's image; the factory is owned here and deleted on
// return.
Answer ask(ThumbImageProvider& provider, const ThumbImageProvider::Request& request) {
    const QString id = ThumbImageProvider::source(request).mid(QStringLiteral("image://thumbs/").size());
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, {}));
    bool finished = false;
    QObject::connect(response.get(), &QQuickImageResponse::finished, [&] { finished = true; });
    EXPECT_TRUE(settle([&] { return finished; }));
    Answer answer{{}, response->errorString()};
    if (std::unique_ptr<QQuickTextureFactory> factory{response->textureFactory()}) answer.image = factory->image();
    return answer;
}

std::shared_ptr<TrayThumbCache> emptyCache() {
    // No pre-loader, and a clock that always reads kT0.
    return std::make_shared<TrayThumbCache>(nullptr, [] { return kT0; });
}

}  // namespace

TEST(ThumbImageProvider, LoadsOnceStoresScaledDownAndRefreshesLiveStills) {
    StandInPictures pictures;
    const auto cache = emptyCache();
    ThumbImageProvider provider(cache, pictures.loader());
    const std::string address = "https://i.ytimg.com/vi/vid0000001/hqdefault.jpg";

    const Answer first = ask(provider, {address, "vid0000001", false});
    EXPECT_TRUE(first.error.isEmpty());
    // 480 × 360 covers the card's 304 × 192 pixels at 304 × 228.
    EXPECT_EQ(first.image.size(), QSize(304, 228));
    ASSERT_TRUE(cache->image("vid0000001"));
    EXPECT_EQ(cache->image("vid0000001")->size(), QSize(304, 228));
    // A stored shown picture costs the fixed standard amount, whatever its pixel size.
    EXPECT_EQ(cache->cost(), TrayThumbCache::shownCost);

    // A card built again gets the held picture without a load.
    EXPECT_FALSE(ask(provider, {address, "vid0000001", false}).image.isNull());
    EXPECT_FALSE(ask(provider, {"", "vid0000001", false}).image.isNull());
    EXPECT_EQ(pictures.asked.size(), 1U);

    // A live still is always loaded, and the newer one replaces the cached one.
    const std::string newer = "https://i.ytimg.com/vi/vid0000001/mqdefault_live.jpg?t=99";
    // A live still loads even though a picture for this video is held. The pixel checks show the
    // cache now holds the newer picture.
    const Answer live = ask(provider, {newer, "vid0000001", true});
    EXPECT_EQ(pictures.asked.size(), 2U);
    EXPECT_EQ(cache->image("vid0000001")->pixel(10, 10), live.image.pixel(10, 10));
    EXPECT_NE(live.image.pixel(10, 10), first.image.pixel(10, 10));
}

TEST(ThumbImageProvider, FailuresAndVideolessLoadsLeaveTheCacheAlone) {
    StandInPictures pictures;
    const auto cache = emptyCache();
    ThumbImageProvider provider(cache, pictures.loader());

    // A failed load comes back as an error.
    EXPECT_FALSE(
        ask(provider, {"https://i.ytimg.com/vi/missing001/hqdefault.jpg", "missing001", false}).error.isEmpty());
    EXPECT_FALSE(ask(provider, {"", "never", false}).error.isEmpty()) << "nothing held";
    // A request without a video id loads and answers, but has nothing to store under.
    EXPECT_TRUE(ask(provider, {"https://i.ytimg.com/vi/x/hqdefault.jpg", "", false}).error.isEmpty());
    EXPECT_FALSE(ThumbImageProvider::parse("cached/"));
    EXPECT_EQ(cache->count(), 0U);
    // The provider's failed load leaves no failure record in the cache.
    EXPECT_FALSE(cache->failure("missing001")) << "a card's failed load is not a pre-load's";
}

TEST(ThumbImageProvider, ARequestOnItsWayAsTheViewGoesIsAnsweredAndLetGo) {
    // The load waits, as on a slow site, while the view and its engine go.
    std::function<void(QImage)> held;
    // The loader keeps the completion and never calls it, so the request stays unanswered until
    // the test answers it.
    auto* provider = new ThumbImageProvider(
        emptyCache(), [&](const std::string&, QObject*, std::function<void(QImage)> done) { held = std::move(done); });
    const QPointer<ThumbImageProvider> watched(provider);
    // A shared counter of responses still waiting, readable after the provider is gone.
    const auto unanswered = provider->unanswered();
    auto engine = std::make_unique<QQmlEngine>();
    // The engine takes ownership of the provider here.
    engine->addImageProvider(QString::fromLatin1(ThumbImageProvider::name), provider);
    auto component = std::make_unique<QQmlComponent>(engine.get());
    const QString source =
        ThumbImageProvider::source({"https://i.ytimg.com/vi/slow000001/hqdefault.jpg", "slow000001", false});
    component->setData(("import QtQuick\nImage { source: \"" + source + "\" }").toUtf8(), QUrl());
    std::unique_ptr<QObject> image(component->create());
    ASSERT_TRUE(image) << component->errorString().toStdString();
    ASSERT_TRUE(settle([&] { return bool(held); })) << "the request reached the load";

    image.reset();
    component.reset();
    engine.reset();  // Qt Quick's loader thread ends with the answer to come
    // One response is still open after the engine is gone.
    ASSERT_EQ(*unanswered, 1);
    ASSERT_FALSE(watched.isNull()) << "the response holds the provider";

    // Answering it lets the response finish and be deleted, and the provider goes with it.
    held(madeUpPicture("slow"));
    EXPECT_TRUE(settle([&] { return *unanswered == 0; })) << "the response went once answered";
    EXPECT_TRUE(settle([&] { return watched.isNull(); })) << "and the provider with it";
}

namespace {

// The site's image host on the loopback: a missing thumbnail is its grey
// picture with a 404, as the real site answers.
struct ImageSite {
    LoopbackSite site;
    // Runs the picture loads. The destructor waits for it, so no load outlives the site.
    QThreadPool pool;

    ImageSite() {
        // Matches /vi/<id>/ followed by anything and captures the id.
        site.server().Get(R"(/vi/([^/]+)/.*)", [](const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.matches[1];
            // Ids beginning with "gone" get this 120 × 90 grey PNG with status 404. Every other id
            // gets madeUpPicture(id) with status 200.
            QImage grey(120, 90, QImage::Format_RGB32);
            grey.fill(QColor(0xAA, 0xAA, 0xAA));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            (id.starts_with("gone") ? grey : madeUpPicture(id)).save(&buffer, "PNG");
            response.status = id.starts_with("gone") ? 404 : 200;
            response.set_content(bytes.toStdString(), "image/png");
        });
        site.start();
    }
    ~ImageSite() { pool.waitForDone(); }

    // Builds a loader whose transport sends image addresses to the loopback site's origin. It
    // loads on this site's pool.
    PictureLoader loader() {
        SiteOrigins origins;
        origins.image = site.origin();
        return [this, transport = CatalogTransport(origins)](const std::string& url, QObject* context,
                                                             std::function<void(QImage)> done) {
            loadPicture(transport, url, pool, {}, context, std::move(done));
        };
    }
};

}  // namespace

TEST(ThumbnailMend, TheSitesMissingPictureIsNeverCachedOnAnyPath) {
    ImageSite images;
    const PictureLoader load = images.loader();
    QObject context;

    // The pre-load after a tick.
    TrayThumbCache cache(
        [&](const std::string& url, std::function<void(QImage)> done) { load(url, &context, std::move(done)); },
        [] { return kT0; });
    // The pre-load path: one picture the site has and one it answers with 404.
    cache.warm({{"gone000001", "https://i.ytimg.com/vi/gone000001/hqdefault.jpg"},
                {"here000001", "https://i.ytimg.com/vi/here000001/hqdefault.jpg"}});
    ASSERT_TRUE(settle([&] { return !cache.isInFlight("gone000001") && !cache.isInFlight("here000001"); }));
    EXPECT_FALSE(cache.image("gone000001")) << "a 404's body is no thumbnail";
    ASSERT_TRUE(cache.failure("gone000001"));
    // Exactly one failed attempt is recorded for the 404.
    EXPECT_EQ(cache.failure("gone000001")->attempts, 1);
    ASSERT_TRUE(cache.image("here000001"));
    EXPECT_EQ(cache.image("here000001")->size(), QSize(304, 228));

    // A card's own load through the panel's provider.
    const auto shown = emptyCache();
    // The card path: the provider loads through the same site into its own cache.
    ThumbImageProvider provider(shown, load);
    EXPECT_FALSE(
        ask(provider, {"https://i.ytimg.com/vi/gone000002/hqdefault.jpg", "gone000002", false}).error.isEmpty());
    // The live still of the missing video also fails, and nothing is cached for it.
    EXPECT_FALSE(ask(provider, {"https://i.ytimg.com/vi/gone000002/mqdefault_live.jpg?t=1", "gone000002", true})
                     .error.isEmpty());
    EXPECT_FALSE(shown->image("gone000002"));
    EXPECT_TRUE(
        ask(provider, {"https://i.ytimg.com/vi/here000002/hqdefault.jpg", "here000002", false}).error.isEmpty());
    EXPECT_TRUE(shown->image("here000002"));
    // Five requests: two from the pre-load and three from the provider.
    EXPECT_EQ(images.site.requestCount(), 5U) << "every load reached the stand-in site, nothing else";
}

TEST(TrayThumbCacheStore, ShownPicturesKeepOrReplaceAndCostAStandardThumbnail) {
    const auto cache = emptyCache();
    const QImage first = madeUpPicture("first");
    const QImage second = madeUpPicture("second");
    // A second non-live store for the same id keeps the first picture. A live store replaces it.
    cache->storeShown(first, "vid", false);
    cache->storeShown(second, "vid", false);
    EXPECT_EQ(cache->image("vid")->pixel(5, 5), TrayThumbCache::fitted(first).pixel(5, 5)) << "kept";
    cache->storeShown(second, "vid", true);
    EXPECT_EQ(cache->image("vid")->pixel(5, 5), TrayThumbCache::fitted(second).pixel(5, 5)) << "replaced";
    // A picture with an empty id is not stored, so the count stays at one.
    cache->storeShown(first, "", true);
    EXPECT_EQ(cache->count(), 1U);
    EXPECT_EQ(cache->cost(), TrayThumbCache::shownCost);
    // 24 MiB hold 36 of them; the 37th pushes the oldest out.
    for (int i = 0; i < 36; ++i) cache->storeShown(first, "more" + std::to_string(i), false);
    EXPECT_EQ(cache->count(), 36U);
    EXPECT_FALSE(cache->image("vid"));
}

// Pictures are scaled to cover 304 × 192. For 1280 × 720 the factor is max(304/1280, 192/720) =
// 0.2667, which gives 341.3 × 192, stored as 342 × 192. For 320 × 180 the factor would be above 1,
// so the picture keeps its size, as does 200 × 100.
TEST(TrayThumbCacheStore, PicturesAreScaledToCoverTheCardNeverEnlarged) {
    struct Case {
        QSize source;
        QSize stored;
    };
    const Case cases[] = {
        {{480, 360}, {304, 228}}, {{1280, 720}, {342, 192}}, {{320, 180}, {320, 180}}, {{200, 100}, {200, 100}}};
    for (const auto& c : cases) {
        QImage image(c.source, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_EQ(TrayThumbCache::fitted(image).size(), c.stored) << c.source.width();
    }
    // A pre-loaded picture costs its stored pixels.
    TrayThumbCache cache(nullptr, [] { return kT0; });
    QImage wide(1280, 720, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    cache.storeWarmed(wide, "wide");
    // 342 × 192 pixels at 4 bytes each.
    EXPECT_EQ(cache.cost(), 342U * 192U * 4U);
}

// An empty image stored as warmed records a failed attempt, timed by the cache's clock.
TEST(TrayThumbCacheStore, TheFailureCapDropsTheRecordTriedLongestAgo) {
    Date now = kT0;
    TrayThumbCache cache(nullptr, [&] { return now; });
    for (int i = 0; i < 64; ++i) {
        now = kT0 + i;
        cache.storeWarmed({}, "id" + std::to_string(i));
    }
    // The first record fails again: it is now the newest.
    now = kT0 + 100;
    // Retried at kT0 + 100, id0 gets a second attempt and becomes the most recent record.
    cache.storeWarmed({}, "id0");
    now = kT0 + 101;
    // This record takes the count past what the cap allows, so id1, now the record tried longest
    // ago, is dropped.
    cache.storeWarmed({}, "id64");
    EXPECT_TRUE(cache.failure("id0"));
    EXPECT_EQ(cache.failure("id0")->attempts, 2);
    EXPECT_FALSE(cache.failure("id1"));
    EXPECT_TRUE(cache.failure("id64"));
}

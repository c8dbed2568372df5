// The tray program's controller against the stand-in site, its alerts going
// to a notification service on a session bus of the test's own: a channel
// running several streams at once is announced as the alerts say, once.
#include "../Shell/BannersFixture.h"

#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "tests/TelvaneCore/Catalog/CatalogSiteStub.h"

namespace telvane {
namespace {

using namespace telvane::testing;

struct ChannelAlertsFromTheSite : BannersFixture {
    test::CatalogSite site;

    // The controller with the real site client, on the test's clock.
    void makeOnTheSite() {
        make([this](AppController::Environment& e) {
            onTheBus(e);
            SiteOrigins origins;
            origins.web = origins.dataAPI = origins.image = site.site.origin();
            e.origins = origins;
            e.catalog = [this, origins](const std::optional<std::string>& key) -> std::shared_ptr<CatalogClient> {
                auto session = std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 16});
                return std::make_shared<YouTubeCatalog>(key, session, true, nullptr, nullptr, origins,
                                                        [this] { return clock; });
            };
        });
    }
};

// The channel's /streams page and its live tab are the real ones, in the
// layout before lockups: six streams live, one scheduled hours ago. The site
// does not say where the channel's live page leads, so the first tick's probe
// fails and the next one reads the channel's pages.
TEST_F(ChannelAlertsFromTheSite, SeveralLiveStreamsAreAnnouncedOnce) {
    const std::string page =
        test::readFile(test::fixture("html/ylc_channel-page_streams_live-and-scheduled_Firstpost_2025-10.html"));
    site.answer("/@Firstpost/streams", {200, page, "text/html"});
    site.answer("/youtubei/v1/browse", {200, *embeddedJSONObject("var ytInitialData = ", page)});
    writeRoster({FollowedChannel("Firstpost", std::string("UCz8QaiQxApLq8sLNcszYyJw"), std::string("Firstpost"))});
    makeOnTheSite();
    started();
    ASSERT_TRUE(delivered());
    EXPECT_TRUE(server.received.empty());
    EXPECT_EQ(site.count("/@Firstpost/streams"), 0u);

    // One alert for the channel going live, carrying its six streams; the
    // ticks after it read the live tab, find every stream there and raise nothing.
    for (int tick = 2; tick <= 4; ++tick) {
        clock = clock + 130;
        controller->tickIfIdle(/*forceDiscover=*/false, /*pageScrape=*/true);
        ASSERT_TRUE(waitForTicks(tick));
        ASSERT_TRUE(delivered());
        EXPECT_EQ(summaries(), std::vector<std::string>{"Firstpost is live"}) << "tick " << tick;
        const auto& rows = controller->model.menu().rows;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].phase, StreamPhase::live) << "tick " << tick;
        EXPECT_EQ(rows[0].liveStreamCount(clock), 6u) << "tick " << tick;
    }
    EXPECT_EQ(site.count("/@Firstpost/streams"), 1u);
    EXPECT_GE(site.count("/youtubei/v1/browse"), 1u);
}

}  // namespace
}  // namespace telvane

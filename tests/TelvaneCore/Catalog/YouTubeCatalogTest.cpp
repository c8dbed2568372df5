#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stop_token>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"

using namespace telvane;
using namespace std::chrono_literals;
using telvane::test::LoopbackSite;

TEST(YouTubeCatalog, AStoppableCopyEndsItsRequestsOnEitherToken) {
    LoopbackSite site;
    std::atomic<int> arrived{0};
    site.server().new_task_queue = [] { return new httplib::ThreadPool(8); };
    site.server().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++arrived;
        arrived.notify_all();
        site.pause(1h);
        res.status = 500;
    });
    site.start();
    const FollowedChannel channel("somebody", "UCaaaaaaaaaaaaaaaaaaaaaa", std::nullopt, 0, "live");

    for (const bool stopTheCopy : {true, false}) {
        SCOPED_TRACE(stopTheCopy ? "the copy's token" : "the catalog's own token");
        std::stop_source own;
        std::stop_source tick;
        auto catalog = std::make_shared<YouTubeCatalog>(std::nullopt, std::make_shared<URLSession>(), true, nullptr,
                                                        nullptr, *SiteOrigins::loopback(site.origin()));
        catalog->setStopToken(own.get_token());
        const auto copy = std::dynamic_pointer_cast<YouTubeCatalog>(catalog->stoppableCopy(tick.get_token()));
        ASSERT_TRUE(copy);
        // Copies share what the catalog remembers.
        EXPECT_EQ(copy->botWall(), catalog->botWall());
        EXPECT_EQ(copy->uploadsGate(), catalog->uploadsGate());
        EXPECT_EQ(copy->transport().holds(), catalog->transport().holds());

        const int before = arrived.load();
        auto pending = std::async(std::launch::async, [&] { return copy->latestUpload(channel); });
        arrived.wait(before);
        (stopTheCopy ? tick : own).request_stop();
        if (pending.wait_for(30s) != std::future_status::ready) {
            ADD_FAILURE() << "the request was not ended";
            own.request_stop();
            tick.request_stop();
        }
        EXPECT_FALSE(pending.get());
    }
}

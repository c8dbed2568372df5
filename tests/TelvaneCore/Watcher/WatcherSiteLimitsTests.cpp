#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stop_token>
#include <vector>

#include <fmt/format.h>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Support/Json.h"
#include "UnreadableSite.h"
#include "WatcherFixture.h"
#include "tests/TelvaneCore/Catalog/CatalogSiteStub.h"

using namespace telvane;
using namespace telvane::testing;
using namespace std::chrono_literals;
using telvane::test::LoopbackSite;

namespace {

// Runs one forced tick on a thread of its own and waits for it, at most
// `bound`; a tick still running then is stopped through `quit` (which the
// catalog's requests also heed), so a test that fails never hangs.
TickResult tickWithin(Watcher& watcher, std::stop_source& quit, Date now, std::chrono::seconds bound = 45s) {
    auto pending = std::async(std::launch::async, [&watcher, now] { return watcher.tick(now, true, true, 0); });
    if (pending.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << "the tick still waits on the site after " << bound.count() << " s";
        quit.request_stop();
    }
    return pending.get();
}

// The stand-in site answering every request one way.
class StandIn {
public:
    enum class Answer { never, drip, tooManyRequests };

    explicit StandIn(Answer answer) {
        const auto handler = [this, answer](const httplib::Request&, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                holding_ = true;
            }
            held_.notify_all();
            switch (answer) {
                case Answer::never:
                    site.pause(1h);
                    res.status = 500;
                    break;
                case Answer::drip:
                    res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                        return site.pause(100ms) && sink.write("{", 1);
                    });
                    break;
                case Answer::tooManyRequests:
                    res.status = 429;
                    res.set_header("Retry-After", "120");
                    break;
            }
        };
        // Room for every request the client may hold open.
        site.server().new_task_queue = [] { return new httplib::ThreadPool(48); };
        site.server().Get(".*", handler);
        site.server().Post(".*", handler);
        site.start();
    }

    // A tick's deadline whose time passes once the site holds a request, so
    // a slow machine's late first request still meets the deadline.
    StopLink::DeadlineWait deadlineOnceHolding() {
        return [this](std::stop_token cancelled) {
            std::unique_lock lock(mutex_);
            held_.wait(lock, cancelled, [this] { return holding_; });
        };
    }

private:
    // Before the site, whose handlers use them until it stops.
    std::mutex mutex_;
    std::condition_variable_any held_;
    bool holding_ = false;

public:
    LoopbackSite site;
};

// A roster of `count` channels, one of them live.
WatcherInput rosterOf(int count) {
    WatcherInput in;
    for (int i = 0; i < count; ++i) in.channels.push_back(channel("chan" + std::to_string(100 + i)));
    in.snapshots["chan100"] = live("chan100", "abcdefghijk", kT0 - 600);
    in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{{"chan100", {in.snapshots["chan100"]}}};
    return in;
}

// The roster's watcher on a stand-in site, the catalog and the watcher wired
// to one quit switch as the application wires them.
struct SiteRoster {
    std::stop_source quit;
    std::atomic<double> clock{kT0.unixSeconds()};
    std::shared_ptr<YouTubeCatalog> catalog;
    std::unique_ptr<Watcher> watcher;

    SiteRoster(const StandIn& standIn, const WatcherInput& in) {
        // Patient, so only the tick's own limits can end a wait.
        auto session = std::make_shared<URLSession>(URLSessionConfiguration{30, 3600, 4});
        catalog = std::make_shared<YouTubeCatalog>(std::nullopt, session, true, nullptr, nullptr,
                                                   *SiteOrigins::loopback(standIn.site.origin()),
                                                   [this] { return Date::fromUnix(clock.load()); });
        catalog->setStopToken(quit.get_token());
        watcher = in.make(catalog);
        watcher->setStopToken(quit.get_token());
        watcher->setTickDeadline(2);
    }

    void setClock(Date now) { clock = now.unixSeconds(); }
};

// The same tick result and state as a watcher left without any answer: no
// event, and only what held state gives.
void expectNothingLearnt(Watcher& watcher, const TickResult& result, Watcher& reference, const TickResult& expected) {
    EXPECT_TRUE(result.events.empty());
    EXPECT_EQ(result.model, expected.model);
    EXPECT_EQ(watcher.currentPollCaches(), reference.currentPollCaches());
    const Watcher::State& s = watcher.state();
    const Watcher::State& r = reference.state();
    EXPECT_EQ(s.nextDue, r.nextDue);
    EXPECT_EQ(s.lastDiscover, r.lastDiscover);
    EXPECT_EQ(s.lastPageDiscover, r.lastPageDiscover);
    EXPECT_EQ(s.lastOfflineReconcile, r.lastOfflineReconcile);
    EXPECT_EQ(s.probeFailed, r.probeFailed);
    EXPECT_EQ(s.liveTabStrikes, r.liveTabStrikes);
    EXPECT_EQ(s.confirmedLive, r.confirmedLive);
    EXPECT_EQ(s.lastPhase, r.lastPhase);
    EXPECT_EQ(rowFor(result.model, "chan100")->phase, StreamPhase::live);
}

}  // namespace

TEST(WatcherSiteLimits, ATickEndsAtItsDeadlineAgainstASiteThatNeverAnswers) {
    for (const auto answer : {StandIn::Answer::never, StandIn::Answer::drip}) {
        SCOPED_TRACE(answer == StandIn::Answer::never ? "never answers" : "drips");
        StandIn standIn(answer);
        const WatcherInput in = rosterOf(20);
        SiteRoster roster(standIn, in);
        roster.watcher->setTickDeadline(2, standIn.deadlineOnceHolding());
        const auto unreached = in.make(nullptr);
        const TickResult expected = unreached->tick(kT0 + 30, true, true, 0);

        const TickResult result = tickWithin(*roster.watcher, roster.quit, kT0 + 30);
        EXPECT_GT(standIn.site.requestCount(), 0u);
        expectNothingLearnt(*roster.watcher, result, *unreached, expected);
    }
}

TEST(WatcherSiteLimits, AHostThatAnswered429IsLeftAloneUntilTheTimeItGave) {
    StandIn standIn(StandIn::Answer::tooManyRequests);
    const WatcherInput in = rosterOf(5);
    SiteRoster roster(standIn, in);
    const TickResult first = tickWithin(*roster.watcher, roster.quit, kT0);
    const std::size_t asked = standIn.site.requestCount();
    EXPECT_GT(asked, 0u);
    EXPECT_TRUE(first.events.empty());

    roster.setClock(kT0 + 119);
    const TickResult held = tickWithin(*roster.watcher, roster.quit, kT0 + 119);
    EXPECT_EQ(standIn.site.requestCount(), asked);
    EXPECT_TRUE(held.events.empty());
    EXPECT_EQ(rowFor(held.model, "chan100")->phase, StreamPhase::live);

    roster.setClock(kT0 + 121);
    (void)tickWithin(*roster.watcher, roster.quit, kT0 + 121);
    EXPECT_GT(standIn.site.requestCount(), asked);
}

// A site whose every answer is something other than its own tells the
// watcher nothing: the held live stream, which no refresh confirms, is not
// struck off for a live tab that could not be read, a quiet channel stays
// as it was, and nothing is announced.
TEST(WatcherSiteLimits, AnswersThatAreNotTheSitesStrikeNothing) {
    for (const auto& answer : test::unreadableAnswers()) {
        SCOPED_TRACE(answer.name);
        test::UnreadableSite site(answer);
        std::atomic<double> clock{kT0.unixSeconds()};
        auto catalog = std::make_shared<YouTubeCatalog>(std::nullopt, nullptr, true, nullptr, nullptr,
                                                        *SiteOrigins::loopback(site.site.origin()),
                                                        [&clock] { return Date::fromUnix(clock.load()); });
        const auto watcher = rosterOf(2).make(catalog);
        for (int i = 0; i < 4; ++i) {
            const Date now = kT0 + 300.0 * i;
            clock = now.unixSeconds();
            const TickResult result = watcher->tick(now, false, true, 0);
            EXPECT_TRUE(result.events.empty()) << i;
            EXPECT_EQ(rowFor(result.model, "chan100")->phase, StreamPhase::live) << i;
            EXPECT_EQ(rowFor(result.model, "chan101")->phase, StreamPhase::offline) << i;
        }
        EXPECT_TRUE(watcher->state().liveTabStrikes.empty());
        const auto requests = site.site.requests();
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) {
            return r.path == "/youtubei/v1/browse";
        })) << "the live tab was never asked";
    }
}

namespace {

// Discovery answers at once, except for the channels named slow, whose calls
// wait until their copy's stop token is requested (or the test lets them go);
// so does the live tab of the channels named slowTab.
class SlowCatalog final : public CatalogClient {
public:
    struct Shared {
        std::set<std::string> slow;
        std::set<std::string> slowTab;
        std::mutex mutex;
        std::condition_variable_any changed;
        bool letGo = false;
    };

    explicit SlowCatalog(std::shared_ptr<Shared> shared, std::stop_token stop = {})
        : shared_(std::move(shared)), stop_(std::move(stop)) {}

    void letGo() {
        std::lock_guard lock(shared_->mutex);
        shared_->letGo = true;
        shared_->changed.notify_all();
    }

    CatalogResult<FollowedChannel> resolve(const FollowedChannel& c) override { return c; }
    CatalogResult<LiveSnapshot> discover(const FollowedChannel& c) override {
        auto all = discoverAll(c, false);
        if (!all) return std::unexpected(all.error());
        return all->front();
    }
    using CatalogClient::discoverAll;
    CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel& c, bool) override {
        if (shared_->slow.contains(c.handle)) {
            waitForStop();
            return std::unexpected(TelvaneError::network("no answer"));
        }
        return std::vector<LiveSnapshot>{live(c.handle, "v" + c.handle, kT0 - 30)};
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel& c) override {
        if (shared_->slowTab.contains(c.handle)) waitForStop();
        return std::nullopt;
    }
    CatalogResult<LiveSnapshot> refresh(const std::string&, const FollowedChannel&) override {
        return std::unexpected(TelvaneError::missingVideo());
    }
    std::shared_ptr<CatalogClient> stoppableCopy(std::stop_token stop) const override {
        return std::make_shared<SlowCatalog>(shared_, std::move(stop));
    }

private:
    void waitForStop() {
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait(lock, stop_, [this] { return shared_->letGo; });
    }

    std::shared_ptr<Shared> shared_;
    std::stop_token stop_;
};

// Runs one forced tick; past `bound` the catalog's calls are let go, so a
// test that fails never hangs.
TickResult tickLettingGoAfter(Watcher& watcher, SlowCatalog& catalog, Date now) {
    auto pending = std::async(std::launch::async, [&watcher, now] { return watcher.tick(now, true, true, 0); });
    if (pending.wait_for(45s) != std::future_status::ready) {
        ADD_FAILURE() << "the tick waited past its deadline";
        catalog.letGo();
    }
    return pending.get();
}

}  // namespace

TEST(WatcherSiteLimits, LoadsInByTheDeadlineCountAndTheRestKeepWhatIsHeld) {
    auto shared = std::make_shared<SlowCatalog::Shared>();
    shared->slow = {"slowone"};
    auto catalog = std::make_shared<SlowCatalog>(shared);
    WatcherInput in;
    in.channels = {channel("quickone"), channel("slowone")};
    const auto watcher = in.make(catalog);
    watcher->setTickDeadline(1);

    const TickResult result = tickLettingGoAfter(*watcher, *catalog, kT0);

    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].kind, WatchEvent::Kind::wentLive);
    EXPECT_EQ(result.events[0].status.channel.handle, "quickone");
    EXPECT_EQ(rowFor(result.model, "slowone")->phase, StreamPhase::offline);
    const Watcher::State& s = watcher->state();
    EXPECT_TRUE(s.lastDiscover.contains("quickone"));
    EXPECT_FALSE(s.lastDiscover.contains("slowone"));
}

TEST(WatcherSiteLimits, ALookForMoreStreamsCutByTheDeadlineIsMadeAgain) {
    auto shared = std::make_shared<SlowCatalog::Shared>();
    shared->slowTab = {"liveone"};
    auto catalog = std::make_shared<SlowCatalog>(shared);
    WatcherInput in;
    in.channels = {channel("liveone")};
    const auto watcher = in.make(catalog);
    watcher->setTickDeadline(1);

    const TickResult result = tickLettingGoAfter(*watcher, *catalog, kT0);
    EXPECT_EQ(rowFor(result.model, "liveone")->phase, StreamPhase::live);
    EXPECT_FALSE(watcher->state().enumeratedFor.contains("liveone"));
}

// A stream set stored by a build from before sets were bounded, hundreds of
// live streams long, with a Data API key: the tick's batch asks about no
// more of them than a channel holds, in one call, where the whole set took
// one call for every fifty; and the channel's refresh, asking for the same
// streams, needs nothing more of the site.
TEST(WatcherSiteLimits, AStoredSetPastTheBoundIsAskedOfTheDataAPIWithinTheBound) {
    constexpr std::size_t stored = 400;
    for (const GroupMode mode : {GroupMode::liveStreams, GroupMode::shows}) {
        SCOPED_TRACE(textOf(mode));
        std::mutex mutex;
        std::vector<std::size_t> idsAsked;  // the ids of each call
        test::CatalogSite site;
        site.on("/youtube/v3/videos", [&](const httplib::Request& req) {
            Json items = Json::array();
            std::size_t ids = 0;
            const std::string list = req.get_param_value("id") + ",";
            for (std::size_t start = 0, end; (end = list.find(',', start)) != std::string::npos; start = end + 1) {
                ++ids;
                items.push_back({{"id", list.substr(start, end - start)},
                                 {"snippet", {{"channelId", channelIdOf("flooded")}, {"liveBroadcastContent", "live"}}},
                                 {"liveStreamingDetails", {{"actualStartTime", "2026-12-12T11:00:00Z"}}}});
            }
            std::lock_guard lock(mutex);
            idsAsked.push_back(ids);
            return test::SiteAnswer{200, Json{{"items", items}}.dump()};
        });
        WatcherInput in;
        in.groups.push_back(group("episodes", GroupMode::shows));
        in.channels = {channel("flooded", mode == GroupMode::shows ? "episodes" : "live")};
        std::vector<LiveSnapshot> set;
        for (std::size_t i = 0; i < stored; ++i)
            set.push_back(live("flooded", fmt::format("stored{:05}", i), kT0 - 3600 - static_cast<double>(i)));
        in.snapshots["flooded"] = set.front();
        in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{{"flooded", set}};
        // A session of its own: its connections close with it, before the site stops.
        auto catalog = std::make_shared<YouTubeCatalog>(
            std::string("AIzaTestKey"), std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 16}), true, nullptr,
            nullptr, *SiteOrigins::loopback(site.site.origin()), [] { return kT0; });
        const auto watcher = in.make(catalog);

        const TickResult result = watcher->tick(kT0, false, true, 0);
        EXPECT_EQ(rowFor(result.model, "flooded")->phase, StreamPhase::live);
        std::lock_guard lock(mutex);
        EXPECT_EQ(idsAsked, std::vector<std::size_t>{maxChannelStreams});
        EXPECT_EQ(site.count("/youtubei/v1/player"), 0u) << ::testing::PrintToString(site.paths());
        EXPECT_EQ(site.count("/watch"), 0u);
    }
}

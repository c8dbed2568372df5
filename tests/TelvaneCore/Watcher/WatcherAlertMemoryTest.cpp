#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"
#include "UnreadableSite.h"
#include "WatcherFixture.h"

using namespace telvane;
using namespace telvane::testing;

// What the watcher announced is stored, so that no stream is announced twice
// for one kind of alert: not after a restart over damaged caches, not after
// an outage, not when the site drops a stream and lists it again.

namespace {

using Kind = WatchEvent::Kind;

// One announcement as the test counts it: kind, channel and video.
struct Told {
    Kind kind;
    std::string handle;
    std::string videoId;
    bool operator==(const Told&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Told& told) {
    return out << textOf(told.kind) << " " << told.handle << " " << told.videoId;
}

class AlertMemory : public ::testing::Test {
protected:
    void SetUp() override {
        folder.channels({channel("alpha"), channel("beta"), channel("gamma", "daily")})
            .groups({ChannelGroup::live(), group("daily", GroupMode::dailyUploads), ChannelGroup::idle()});
        start();
    }

    // As the application starts: load the folder, build the watcher.
    void start() {
        LogCapture quiet;
        const AppState state = AppState::load(folder.directory(), now);
        watcher = state.makeWatcher(client ? client : catalog, std::nullopt, now);
    }

    // One tick as the poll loop runs it, saving what the application saves,
    // and every event counted.
    void tick(bool force = false) {
        LogCapture quiet;
        const TickResult result = watcher->tick(now, force, false, 0);
        folder.pollCaches(watcher->currentPollCaches());
        for (const WatchEvent& event : result.events)
            told.push_back({event.kind, event.status.channel.handle, event.status.snapshot.videoId.value_or("")});
        now = now + 300;
    }

    void answer(const std::string& handle, const LiveSnapshot& snapshot) {
        catalog->script([&](ScriptedCatalog::Answers& a) {
            a.discover[handle] = std::vector<LiveSnapshot>{snapshot};
            if (snapshot.videoId) a.refresh[*snapshot.videoId] = snapshot;
        });
    }
    // The site out of reach: every request fails, and the application has
    // the watcher forget its confirmations.
    void outage() {
        catalog->script([&](ScriptedCatalog::Answers& a) {
            for (const char* handle : {"alpha", "beta"}) {
                a.discover[handle] = std::unexpected(TelvaneError::network("offline"));
            }
            a.refresh.clear();
            a.latestUpload.erase("gamma");
        });
        watcher->forgetConfirmations();
    }
    // One byte of a cache file changed, as a crash or a disk might leave it.
    void damage(const std::string& name) {
        std::string bytes = test::readFile(folder.path() / name);
        ASSERT_FALSE(bytes.empty()) << name;
        bytes[bytes.size() / 2] = '\x01';
        folder.raw(name, bytes);
    }
    // Every cache file made unreadable for the next start: a folder in its
    // place, which no one can read, root included.
    void makeCachesUnreadable() {
        for (const char* name : cacheFiles) {
            fs::remove(folder.path() / name);
            fs::create_directory(folder.path() / name);
        }
    }
    // And readable again, so the caches can be saved after the start.
    void makeCachesWritable() {
        for (const char* name : cacheFiles) fs::remove(folder.path() / name);
    }

    static constexpr const char* cacheFiles[] = {"snapshots.json", "streamsets.json", "seen.json",
                                                 "episodes.json",  "history.json",    "livestreamids.json",
                                                 "announced.json"};

    StateFolder folder;
    std::shared_ptr<ScriptedCatalog> catalog = std::make_shared<ScriptedCatalog>();
    std::shared_ptr<CatalogClient> client;  // when set, the watcher's catalog instead
    std::unique_ptr<Watcher> watcher;
    Date now = kT0;
    std::vector<Told> told;
};

}  // namespace

TEST_F(AlertMemory, AnOutageARestartOverDamagedCachesAndRelistingsAnnounceEachStreamOnce) {
    const Date betaStart = kT0 + 6 * 3600;
    const auto streamsOn = [&] {
        answer("alpha", live("alpha", "alphaLive1", kT0 - 900));
        answer("beta", upcoming("beta", "betaSched1", betaStart));
        catalog->script(
            [&](ScriptedCatalog::Answers& a) { a.latestUpload["gamma"] = upload("gamma", "gammaUp01", kT0 - 600); });
    };
    streamsOn();
    for (int i = 0; i < 4; ++i) tick();

    // The network goes: ticks answer nothing for a while.
    outage();
    for (int i = 0; i < 4; ++i) tick();

    // The program restarts over damaged caches while the network is still down.
    damage("snapshots.json");
    damage("streamsets.json");
    start();
    tick();

    // Back, with the refresh the network's return forces: the same streams are still on.
    streamsOn();
    tick(/*force=*/true);
    for (int i = 0; i < 3; ++i) tick();

    // A forced discovery drops the scheduled stream and the live one, the
    // next lists them again.
    answer("beta", offline("beta"));
    answer("alpha", offline("alpha"));
    tick(/*force=*/true);
    answer("beta", upcoming("beta", "betaSched1", betaStart));
    answer("alpha", live("alpha", "alphaLive1", kT0 - 900));
    tick(/*force=*/true);
    for (int i = 0; i < 2; ++i) tick();

    // A plain restart, caches intact.
    start();
    for (int i = 0; i < 2; ++i) tick();

    // Real news: alpha's stream ends and a new one starts; beta goes live.
    answer("alpha", ended("alpha", "alphaLive1", kT0 - 900, now - 60));
    tick();
    answer("alpha", live("alpha", "alphaLive2", now - 30));
    answer("beta", live("beta", "betaSched1", now - 30));
    for (int i = 0; i < 3; ++i) tick();

    EXPECT_EQ(told, (std::vector<Told>{
                        {Kind::wentLive, "alpha", "alphaLive1"},
                        {Kind::becameUpcoming, "beta", "betaSched1"},
                        {Kind::newDailyUpload, "gamma", "gammaUp01"},
                        {Kind::ended, "alpha", "alphaLive1"},
                        {Kind::wentLive, "alpha", "alphaLive2"},
                        {Kind::wentLive, "beta", "betaSched1"},
                    }));
}

// A start over caches that could not be read, the record of announcements
// among them: what is on at the first tick was told before and is only
// noted; what changes afterwards is told.
TEST_F(AlertMemory, AStartOverCachesThatCannotBeReadTellsNothingAgain) {
    const Date betaStart = kT0 + 6 * 3600;
    answer("alpha", live("alpha", "alphaLive1", kT0 - 900));
    answer("beta", upcoming("beta", "betaSched1", betaStart));
    catalog->script(
        [&](ScriptedCatalog::Answers& a) { a.latestUpload["gamma"] = upload("gamma", "gammaUp01", kT0 - 600); });
    for (int i = 0; i < 2; ++i) tick();

    makeCachesUnreadable();
    start();
    makeCachesWritable();
    for (int i = 0; i < 3; ++i) tick(/*force=*/i == 0);

    // A plain restart after that: the record was saved again.
    start();
    tick(/*force=*/true);

    answer("beta", live("beta", "betaSched1", now - 30));
    for (int i = 0; i < 2; ++i) tick(/*force=*/i == 0);

    EXPECT_EQ(told, (std::vector<Told>{
                        {Kind::wentLive, "alpha", "alphaLive1"},
                        {Kind::becameUpcoming, "beta", "betaSched1"},
                        {Kind::newDailyUpload, "gamma", "gammaUp01"},
                        {Kind::wentLive, "beta", "betaSched1"},
                    }));
}

namespace {

// The stand-in site behind a captive portal: while the portal holds, every
// request gets its sign-in page. Otherwise Lofi Girl is live, and the other
// channel is quiet until it goes live with a stream of its own.
class PortalSite {
public:
    static constexpr const char* lofiId = "UCSJ4gkVC6NrvII8umztf0Ow";

    PortalSite() {
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            if (portal_) {
                const test::UnreadableAnswer& page = test::unreadableAnswers().front();
                res.set_content(page.body, page.type);
                return;
            }
            const auto body = nlohmann::json::parse(req.body, nullptr, false);
            if (req.path == "/youtubei/v1/navigation/resolve_url") {
                const bool lofi = body.value("url", "").find("/@LofiGirl/") != std::string::npos;
                if (lofi || otherLive_) {
                    const std::string id = lofi ? lofiVideo : otherVideo;
                    res.set_content(R"({"endpoint":{"watchEndpoint":{"videoId":")" + id + R"("}}})",
                                    "application/json");
                } else {
                    res.set_content(
                        R"({"endpoint":{"browseEndpoint":{"browseId":")" + channelIdOf("hotelband") + R"("}}})",
                        "application/json");
                }
            } else if (req.path == "/youtubei/v1/player" && body.value("videoId", "") == lofiVideo) {
                res.set_content(player_, "application/json");
            } else if (req.path == "/youtubei/v1/player" && body.value("videoId", "") == otherVideo) {
                res.set_content(replaced(replaced(player_, lofiVideo, otherVideo), lofiId, channelIdOf("hotelband")),
                                "application/json");
            } else {
                res.status = 404;
            }
        };
        site.server().Get(".*", handler);
        site.server().Post(".*", handler);
        site.start();
    }

    void portal(bool holds) {
        std::lock_guard lock(mutex_);
        portal_ = holds;
    }
    void otherGoesLive() {
        std::lock_guard lock(mutex_);
        otherLive_ = true;
    }

    test::LoopbackSite site;

private:
    static constexpr const char* lofiVideo = "jfKfPfyJRdk";
    static constexpr const char* otherVideo = "DWcJFNfaw9c";

    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }

    std::mutex mutex_;
    bool portal_ = false;
    bool otherLive_ = false;
    const std::string player_ = test::mockBody("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json");
};

}  // namespace

// A start over caches that could not be read, behind a network that answers
// every request with its sign-in page: the ticks before the portal lets go
// read nothing, so the first that reads the channels only notes what is on,
// and only what changes after it is told.
TEST_F(AlertMemory, ATickThatReadNothingKeepsTheHoldOnAnnouncements) {
    PortalSite site;
    folder.channels({FollowedChannel("lofigirl", PortalSite::lofiId, "Lofi Girl", 3, "live"), channel("hotelband")})
        .groups({ChannelGroup::live()});
    client = std::make_shared<YouTubeCatalog>(std::nullopt, nullptr, true, nullptr, nullptr,
                                              *SiteOrigins::loopback(site.site.origin()), [this] { return now; });
    start();
    tick(/*force=*/true);
    ASSERT_EQ(told, (std::vector<Told>{{Kind::wentLive, "LofiGirl", "jfKfPfyJRdk"}}));

    site.portal(true);
    makeCachesUnreadable();
    start();
    makeCachesWritable();
    const std::size_t before = site.site.requestCount();
    for (int i = 0; i < 2; ++i) tick(/*force=*/i == 0);
    EXPECT_GT(site.site.requestCount(), before);

    site.portal(false);
    for (int i = 0; i < 2; ++i) tick(/*force=*/i == 0);

    site.otherGoesLive();
    tick(/*force=*/true);

    EXPECT_EQ(told, (std::vector<Told>{
                        {Kind::wentLive, "LofiGirl", "jfKfPfyJRdk"},
                        {Kind::wentLive, "hotelband", "DWcJFNfaw9c"},
                    }));
}

/*
 * Tests `Watcher::completeConcurrentStreams`, which takes the streams a channel's load found and
 * may list the channel's live streams to find others running at the same time. `Lister` gives each
 * test a watcher whose catalog is swapped for `ListingCatalog`, plus a mutex the test holds around
 * each call. The watcher's state records the expected live count per channel in `highWaterLive`
 * and the leading video last searched for in `enumeratedFor`. Together these decide whether a
 * listing is asked at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PassesTestSupport.h"
#include "TelvaneCore/Catalog/CatalogClient.h"

namespace telvane {
namespace {

using passes::liveSince;
using passes::makeWatcher;
using passes::now;
using passes::scheduledAt;

// This shares the handle `passes::stream` gives by default, so the stream builders produce this
// channel's streams.
const FollowedChannel someChannel("somechan");

// Answers the two live-stream listings as scripted, notes each call, and
// notes whether the caller's lock was free while it was asked.
class ListingCatalog final : public CatalogClient {
public:
    // Left as nullopt, a listing answers nothing unless a test scripts one.
    std::optional<std::vector<LiveSnapshot>> freeAnswer;
    std::optional<std::vector<LiveSnapshot>> knownAnswer;
    std::mutex* callerLock = nullptr;

    // Records "free" or "known" per listing request, in call order.
    std::vector<std::string> calls;
    // The `known` list handed to each `enumerateLiveStreams` call, kept so tests can check what
    // the watcher passed in.
    std::vector<std::vector<LiveSnapshot>> knownGiven;
    bool askedUnderLock = false;

    // Only the two listings matter to these tests; `refresh` always fails with a missing-video
    // error.
    CatalogResult<FollowedChannel> resolve(const FollowedChannel& c) override { return c; }
    CatalogResult<LiveSnapshot> discover(const FollowedChannel& c) override { return LiveSnapshot::offline(c.handle); }
    CatalogResult<LiveSnapshot> refresh(const std::string&, const FollowedChannel&) override {
        return std::unexpected(TelvaneError::missingVideo());
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel&) override {
        note("free");
        return freeAnswer;
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreams(const FollowedChannel&,
                                                                  const std::vector<LiveSnapshot>& known) override {
        note("known");
        knownGiven.push_back(known);
        return knownAnswer;
    }

private:
    // Records the call, then probes the caller's mutex. If `try_lock` succeeds, the mutex is
    // released at once; if it fails, someone holds it and the request is flagged as made under the
    // lock.
    void note(std::string call) {
        calls.push_back(std::move(call));
        if (callerLock == nullptr) return;
        if (callerLock->try_lock()) {
            callerLock->unlock();
        } else {
            askedUnderLock = true;
        }
    }
};

struct Lister {
    std::unique_ptr<Watcher> watcher = makeWatcher({someChannel});
    std::shared_ptr<ListingCatalog> catalog = std::make_shared<ListingCatalog>();
    std::mutex mutex;

    // `makeWatcher` builds with a null catalog, so the listing catalog is put into the watcher's
    // state afterwards.
    Lister() {
        watcher->state().catalog = catalog;
        catalog->callerLock = &mutex;
    }
    // Takes the lock before the call, as the watcher's caller would. The watcher may release it
    // around requests, but it must hold it again on return.
    std::vector<LiveSnapshot> complete(const std::vector<LiveSnapshot>& streams, const ChannelLoad* load = nullptr,
                                       Date at = now) {
        std::unique_lock lock(mutex);
        auto out = watcher->completeConcurrentStreams(lock, streams, someChannel, load, at);
        EXPECT_TRUE(lock.owns_lock()) << "the lock is held again on return";
        return out;
    }
    // Uses `at`, so this throws if the watcher never recorded a count for the channel.
    int highWater() const { return watcher->state().highWaterLive.at("somechan"); }
};

// A snapshot without a video shows as "-".
std::vector<std::string> idsOf(const std::vector<LiveSnapshot>& streams) {
    std::vector<std::string> ids;
    for (const auto& s : streams) ids.push_back(s.videoId.value_or("-"));
    return ids;
}

// Builds a load that carries nothing but a live-tab answer; nullopt stands for a tab that could
// not be read.
ChannelLoad loadWithTab(std::optional<std::vector<LiveSnapshot>> tab) {
    ChannelLoad load;
    load.liveTab = LiveTabAnswer::answered(std::move(tab));
    return load;
}

// Three live streams with distinct start times, ten, five and under two minutes before `now`.
const LiveSnapshot a = liveSince("a", now - 600);
const LiveSnapshot b = liveSince("b", now - 300);
const LiveSnapshot c = liveSince("c", now - 100);

// The first call asks the free listing and then the known one, passing {a}. Neither answers, so
// the expected count becomes 1. With "a" recorded as the leading video, the second call asks
// nothing.
TEST(WatcherConcurrentStreams, SearchesOncePerLeadingVideo) {
    Lister s;
    EXPECT_EQ(idsOf(s.complete({a})), std::vector<std::string>{"a"});
    EXPECT_EQ(s.catalog->calls, (std::vector<std::string>{"free", "known"}));
    EXPECT_FALSE(s.catalog->askedUnderLock) << "the lock is released around each request";
    EXPECT_EQ(s.catalog->knownGiven, std::vector<std::vector<LiveSnapshot>>{{a}});
    EXPECT_EQ(s.highWater(), 1);

    s.catalog->calls.clear();
    (void)s.complete({a});
    EXPECT_TRUE(s.catalog->calls.empty()) << "same leading video: no second search";
    EXPECT_EQ(s.watcher->state().enumeratedFor.at("somechan"), "a");
}

// Two live streams meet the expected count of 2, so no listing is asked.
TEST(WatcherConcurrentStreams, NoSearchWhenAsManyLiveAsExpected) {
    Lister s;
    s.watcher->state().highWaterLive["somechan"] = 2;
    EXPECT_EQ(idsOf(s.complete({a, b})), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(s.catalog->calls.empty());
}

// With 3 expected and 2 live, each call searches again. Once the known listing returns exactly {a,
// b}, the count drops to 2 and the searching stops.
TEST(WatcherConcurrentStreams, BelowTheHighWaterMarkTheSearchRepeatsUntilAMergeResetsIt) {
    Lister s;
    s.watcher->state().highWaterLive["somechan"] = 3;
    (void)s.complete({a, b});
    (void)s.complete({a, b});
    EXPECT_EQ(s.catalog->calls, (std::vector<std::string>{"free", "known", "free", "known"}));
    EXPECT_EQ(s.highWater(), 3);

    s.catalog->knownAnswer = std::vector<LiveSnapshot>{a, b};
    (void)s.complete({a, b});
    EXPECT_EQ(s.highWater(), 2) << "a completed list resets the expected count";
    s.catalog->calls.clear();
    (void)s.complete({a, b});
    EXPECT_TRUE(s.catalog->calls.empty());
}

// The tab's streams are merged without any request: "a" stays first, "b" follows, and the count
// becomes 2.
TEST(WatcherConcurrentStreams, TheLoadsLiveTabIsUsedWithoutAsking) {
    Lister s;
    const ChannelLoad load = loadWithTab(std::vector<LiveSnapshot>{b, a});
    EXPECT_EQ(idsOf(s.complete({a}, &load)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(s.catalog->calls.empty());
    EXPECT_EQ(s.highWater(), 2);
}

// An unreadable tab skips the free listing and asks only the known one. When that answers, its
// order a, c, b is kept and the count becomes 3.
TEST(WatcherConcurrentStreams, AnUnreadableTabFallsBackToTheKnownListing) {
    Lister s;
    const ChannelLoad load = loadWithTab(std::nullopt);
    EXPECT_EQ(idsOf(s.complete({a}, &load)), std::vector<std::string>{"a"});
    EXPECT_EQ(s.catalog->calls, std::vector<std::string>{"known"});

    Lister found;
    found.catalog->knownAnswer = std::vector<LiveSnapshot>{a, c, b};
    EXPECT_EQ(idsOf(found.complete({a}, &load)), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(found.highWater(), 3);
}

// The free listing holds only an upcoming stream and the known listing answers nothing, so "u" is
// merged. The count stays at 1 because "u" is not live.
TEST(WatcherConcurrentStreams, AFreeListingWithoutLiveStreamsIsMergedWhenNothingElseAnswers) {
    Lister s;
    s.catalog->freeAnswer = std::vector<LiveSnapshot>{scheduledAt("u", now + 3600)};
    EXPECT_EQ(idsOf(s.complete({a})), (std::vector<std::string>{"a", "u"}));
    EXPECT_EQ(s.catalog->calls, (std::vector<std::string>{"free", "known"}));
    EXPECT_EQ(s.highWater(), 1);

    Lister empty;
    empty.catalog->freeAnswer = std::vector<LiveSnapshot>{};
    empty.catalog->knownAnswer = std::vector<LiveSnapshot>{};
    EXPECT_EQ(idsOf(empty.complete({a})), std::vector<std::string>{"a"}) << "an empty answer changes nothing";
}

// Three things happen in the merge. The retitled "a" from the tab is replaced by the known
// snapshot. "c", ended by the API, is skipped. The offline entry without a video is dropped.
TEST(WatcherConcurrentStreams, TheMergeKeepsKnownStreamsAndSkipsEndedOnes) {
    Lister s;
    LiveSnapshot retitled = a;
    retitled.title = "new title";
    LiveSnapshot noVideo = LiveSnapshot::offline("somechan");
    ChannelLoad load = loadWithTab(std::vector<LiveSnapshot>{retitled, b, c});
    load.apiEnded = {"c"};
    const auto merged = s.complete({a, noVideo}, &load);
    ASSERT_EQ(idsOf(merged), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(merged[0], a) << "a known stream keeps its known snapshot";
    EXPECT_EQ(s.highWater(), 2);
}

// If the best stream is upcoming or offline, no listing is asked and the count of 0 is left alone.
TEST(WatcherConcurrentStreams, NothingIsAskedUnlessTheBestStreamIsLive) {
    Lister s;
    s.watcher->state().highWaterLive["somechan"] = 0;
    const std::vector<LiveSnapshot> upcoming{scheduledAt("u", now + 600)};
    EXPECT_EQ(s.complete(upcoming), upcoming);
    EXPECT_EQ(s.complete({LiveSnapshot::offline("somechan")}),
              std::vector<LiveSnapshot>{LiveSnapshot::offline("somechan")});
    EXPECT_TRUE(s.catalog->calls.empty());
    EXPECT_EQ(s.highWater(), 0);

    // A channel that ran two streams and is now quiet forgets its leading video.
    s.watcher->state().highWaterLive["somechan"] = 2;
    s.watcher->state().enumeratedFor["somechan"] = "a";
    (void)s.complete(upcoming);
    // The leading video is forgotten, while the expected count of 2 survives.
    EXPECT_FALSE(s.watcher->state().enumeratedFor.contains("somechan"));
    EXPECT_EQ(s.highWater(), 2);
}

}  // namespace
}  // namespace telvane

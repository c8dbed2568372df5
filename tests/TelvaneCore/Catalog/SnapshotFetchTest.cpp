/*
 * Checks mapSnapshotsConcurrently, which runs a fetch for each item on an asio thread pool and
 * stores each present answer in a map keyed by the item's position. Recorder supplies the fetch:
 * each call logs its start under one mutex, counts the calls in flight and parks on a condition
 * variable, so the most calls ever in flight shows how far the function overlaps them. Tests cover
 * the bound and its clamping, empty input, absent answers, repeated positions, and a call made
 * from inside a task of the same one-thread pool.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "TelvaneCore/Catalog/SnapshotFetch.h"

using namespace telvane;

namespace {

// The videoId echoes the request, so each result can be matched back to the item that asked for
// it.
LiveSnapshot answerFor(const std::string& videoId) {
    LiveSnapshot s{"chan"};
    s.videoId = videoId;
    return s;
}

// A fetch that records the order of starts and the most fetches in flight;
// each fetch holds until `holdUntil` are in flight or all have started.
class Recorder {
public:
    Recorder(int holdUntil, int total) : holdUntil_(holdUntil), total_(total) {}

    SnapshotFetch fetch() {
        return [this](const std::string& videoId) -> std::optional<LiveSnapshot> {
            std::unique_lock lock(mutex_);
            started_.push_back(videoId);
            ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_, inFlight_);
            // Waking waiters here lets parked fetches see the new count; the fetch that brings it
            // to holdUntil releases them all.
            changed_.notify_all();
            // The bound only keeps a wrong implementation from hanging the test.
            changed_.wait_for(lock, std::chrono::seconds(10),
                              [&] { return inFlight_ >= holdUntil_ || static_cast<int>(started_.size()) >= total_; });
            --inFlight_;
            changed_.notify_all();
            if (videoId.starts_with("none")) return std::nullopt;
            return answerFor(videoId);
        };
    }
    std::vector<std::string> started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int maxInFlight() const {
        std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
    int holdUntil_;
    int total_;
};

std::vector<SnapshotFetchItem> itemsNamed(int count) {
    std::vector<SnapshotFetchItem> items;
    for (int i = 0; i < count; ++i) items.push_back({i, "video" + std::to_string(i)});
    return items;
}

}  // namespace

TEST(SnapshotFetch, BoundsTheFetchesInFlight) {
    const struct {
        int items, maxConcurrent, expectedMax;
    } cases[] = {{3, 4, 3}, {10, 4, 4}, {5, 1, 1}, {5, 0, 1}, {5, -3, 1}, {1, 4, 1}};
    for (const auto& c : cases) {
        asio::thread_pool pool(8);
        // holdUntil is clamped the same way, so under a bound of 0 a fetch waits for one in
        // flight, which is true at once.
        Recorder recorder(std::max(c.maxConcurrent, 1), c.items);
        std::map<int, LiveSnapshot> results;
        const auto items = itemsNamed(c.items);
        mapSnapshotsConcurrently(pool, items, recorder.fetch(), c.maxConcurrent, results);
        EXPECT_EQ(recorder.maxInFlight(), c.expectedMax) << c.items << " by " << c.maxConcurrent;
        ASSERT_EQ(results.size(), static_cast<std::size_t>(c.items));
        for (const auto& item : items) EXPECT_EQ(results.at(item.position).videoId, item.videoId);
        // Items start in list order.
        std::vector<std::string> expectedOrder;
        for (const auto& item : items) expectedOrder.push_back(item.videoId);
        // Start order is checked only when fetches run one at a time; with overlap the pool may
        // start them in any order.
        if (c.expectedMax == 1) {
            EXPECT_EQ(recorder.started(), expectedOrder);
        }
        // Waits for tasks still on the pool before the recorder, declared after the pool and so
        // destroyed first, goes away.
        pool.join();
    }
}

TEST(SnapshotFetch, NoItemsLeaveTheResultsAlone) {
    asio::thread_pool pool(1);
    Recorder recorder(1, 0);
    // The entry already at position 7 must survive, so the function adds to results without
    // clearing them.
    std::map<int, LiveSnapshot> results{{7, answerFor("held")}};
    mapSnapshotsConcurrently(pool, {}, recorder.fetch(), 4, results);
    EXPECT_TRUE(recorder.started().empty());
    EXPECT_EQ(results.size(), 1u);
}

TEST(SnapshotFetch, AbsentAnswersLeaveNoEntryAndRepeatedPositionsTakeTheLast) {
    asio::thread_pool pool(2);
    Recorder recorder(1, 4);
    std::map<int, LiveSnapshot> results;
    // With a bound of 1 the fetches run in list order, so "second" is stored after "first" and
    // replaces it at position 0; "none-1" gives no answer, leaving position 1 absent and two
    // entries in all.
    const std::vector<SnapshotFetchItem> items = {{0, "first"}, {1, "none-1"}, {0, "second"}, {2, "third"}};
    mapSnapshotsConcurrently(pool, items, recorder.fetch(), 1, results);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(results.at(0).videoId, "second");
    EXPECT_EQ(results.at(2).videoId, "third");
}

// A fan-out started from a task of a one-thread pool, onto that same pool,
// must finish: the waiting task does the work itself.
TEST(SnapshotFetch, NestedFanOutOnAOneThreadPoolFinishes) {
    asio::thread_pool pool(1);
    std::promise<std::map<int, LiveSnapshot>> done;
    auto result = done.get_future();
    asio::post(pool, [&] {
        std::map<int, LiveSnapshot> results;
        mapSnapshotsConcurrently(
            pool, itemsNamed(6), [](const std::string& id) { return std::optional(answerFor(id)); }, 4, results);
        done.set_value(std::move(results));
    });
    // The 20 s bound turns a deadlock into a failed test instead of a hang.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(result.get().size(), 6u);
    pool.join();
}

/*
 * Tests PromoRefresher, which shows promo items from a cache file or a built-in fallback list and
 * decides when to fetch the feed again. Each test builds the refresher over a store in a temporary
 * folder, with a clock and a fetch that the test controls through Rig. It then calls current() and
 * refreshIfDue() while moving the clock. refreshIfDue() returns the new items after a fetch that
 * parsed. It returns nullopt when it made no fetch, or when the fetch or its parse failed. The
 * tests also check what reached the cache file, what was logged and how many fetches ran.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "TelvaneCore/Promo/PromoRefresher.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

// Exact text logged under the "network" category when a fetch fails or its body is not a readable
// feed; the back-off test compares against it verbatim.
constexpr const char* failedLine = "promo feed: fetch failed or unreadable; keeping what we had";

// Item that passes the store's checks, with empty kicker and line, no image and a price, so whole
// lists can be compared against it.
const PromoItem lamp{"lamp", "Lamp", "", "", "$9", "https://telvane.app/lamp", std::nullopt, "#A1B2C3"};

// Builds a version 1 feed body with items in the same toJSON form a fetch returns; an empty vector
// gives a feed with no items.
std::string feedOf(const std::vector<PromoItem>& items) {
    Json elements = Json::array();
    for (const auto& i : items) elements.push_back(i.toJSON(DateForm::referenceSeconds));
    return Json{{"version", 1}, {"items", elements}}.dump();
}

// A clock and a fetch the test steers.
struct Rig {
    TempDir dir;
    // Read by the refresher on every call; tests move it forward across the one-day and back-off
    // limits.
    Date now{800'000'000};
    // Defaults to a failure, so a test that sets no feed sees every fetch fail.
    Result<std::string> answer = failure("offline");
    // Each URL the fetch was called with, in order; its size is the number of fetch attempts.
    std::vector<std::string> asked;

    // A new store each call over the same folder, so load() reads what the refresher wrote to
    // disk.
    PromoStore store() const { return PromoStore(StateDirectory{dir.path()}); }
    // The closures capture this, so later changes to now and answer reach a refresher already
    // made, and the Rig must stay in place while that refresher lives.
    PromoRefresher make() {
        return PromoRefresher(
            store(), [this] { return now; },
            [this](const std::string& url) {
                asked.push_back(url);
                return answer;
            });
    }
};

}  // namespace

TEST(PromoRefresher, WithoutACacheShowsTheBuiltInListAndFetches) {
    Rig rig;
    rig.answer = feedOf({lamp});
    auto refresher = rig.make();
    // No cache file yet, so the fallback list shows before any fetch.
    EXPECT_EQ(refresher.current(), PromoFeed::fallback());
    EXPECT_EQ(refresher.refreshIfDue(), std::vector<PromoItem>{lamp});
    EXPECT_EQ(rig.asked, std::vector<std::string>{"https://telvane.app/promos.json"});
    EXPECT_EQ(refresher.current(), std::vector<PromoItem>{lamp});
    // The cache is written with fetchedAt set to the clock value at the fetch.
    EXPECT_EQ(rig.store().load(), (PromoCache{rig.now, {lamp}}));
    // Fresh now: nothing more until a day has passed.
    rig.now += 86399;
    // At 86399 seconds after the fetch nothing is fetched; at exactly 86400 it is due again.
    EXPECT_EQ(refresher.refreshIfDue(), std::nullopt);
    rig.now += 1;
    EXPECT_TRUE(refresher.refreshIfDue());
    EXPECT_EQ(rig.asked.size(), 2u);
}

// A fetchedAt given as text, or an item without a price, makes the whole file unreadable, so the
// refresher starts as if there were no cache.
TEST(PromoRefresher, UnreadableCacheFilesShowTheBuiltInList) {
    const std::string files[] = {
        R"({"fetchedAt":"2024-05-01T00:00:00Z","items":[]})",
        R"({"fetchedAt":1,"items":[{"color":"#000000","id":"a","kicker":"","line":"","name":"A","url":"https://telvane.app/a"}]})",
    };
    for (const auto& bytes : files) {
        Rig rig;
        writeFile(rig.dir / "promos.json", bytes);
        auto refresher = rig.make();
        EXPECT_EQ(refresher.current(), PromoFeed::fallback());
        LogCapture quiet;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt);  // the fetch fails
        // An unreadable cache counts as due, so one fetch was attempted.
        EXPECT_EQ(rig.asked.size(), 1u);
    }
}

TEST(PromoRefresher, AYoungEmptyCacheIsShownAsIs) {
    Rig rig;
    ASSERT_TRUE(rig.store().save(PromoCache{rig.now - 600, {}}));
    auto refresher = rig.make();
    // An empty list read from a cache is shown as empty and is not replaced by the fallback.
    EXPECT_EQ(refresher.current(), std::vector<PromoItem>{});
    // Saved 600 seconds ago, so it is not due and no fetch runs.
    EXPECT_EQ(refresher.refreshIfDue(), std::nullopt);
    EXPECT_TRUE(rig.asked.empty());
}

TEST(PromoRefresher, CachedItemsThatNoLongerPassAreDropped) {
    Rig rig;
    PromoItem moved = lamp;
    moved.id = "moved";
    moved.url = "https://old.example.com/x";
    ASSERT_TRUE(rig.store().save(PromoCache{rig.now, {moved, lamp}}));
    // The item whose URL host the checks no longer accept is dropped on load, while the rest of
    // the cache stays usable.
    EXPECT_EQ(rig.make().current(), std::vector<PromoItem>{lamp});
}

TEST(PromoRefresher, ADayOldCacheIsReplacedByAnEmptyFeed) {
    Rig rig;
    ASSERT_TRUE(rig.store().save(PromoCache{rig.now - 86400, {lamp}}));
    rig.answer = std::string(R"({"version":1,"items":[]})");
    auto refresher = rig.make();
    EXPECT_EQ(refresher.current(), std::vector<PromoItem>{lamp});
    // An empty feed returns an empty vector rather than nullopt, so "the feed is now empty"
    // differs from "nothing new".
    EXPECT_EQ(refresher.refreshIfDue(), std::vector<PromoItem>{});
    EXPECT_EQ(refresher.current(), std::vector<PromoItem>{});
    EXPECT_EQ(rig.store().load(), (PromoCache{rig.now, {}}));
}

// A fetchedAt two hours ahead of the clock counts as due, so one fetch runs and fails on the
// default answer.
TEST(PromoRefresher, ACacheFromTheFutureIsDueAtOnce) {
    Rig rig;
    ASSERT_TRUE(rig.store().save(PromoCache{rig.now + 7200, {lamp}}));
    auto refresher = rig.make();
    LogCapture quiet;
    EXPECT_EQ(refresher.refreshIfDue(), std::nullopt);
    EXPECT_EQ(rig.asked.size(), 1u);
}

TEST(PromoRefresher, AFailedOrUnreadableFetchKeepsTheItemsAndRetriesAfterABackOff) {
    // A failed transport and a body whose version is not 1 must behave the same.
    const std::pair<const char*, Result<std::string>> answers[] = {
        {"fetch error", failure("timed out")},
        {"not a feed", std::string(R"({"version":2,"items":[]})")},
    };
    for (const auto& [label, answer] : answers) {
        Rig rig;
        // Saved 90000 seconds ago, past the daily limit, so the first call fetches.
        ASSERT_TRUE(rig.store().save(PromoCache{rig.now - 90000, {lamp}}));
        // Saved bytes, used to prove that a failure leaves the file untouched.
        const std::string before = readFile(rig.dir / "promos.json");
        rig.answer = answer;
        auto refresher = rig.make();
        LogCapture capture;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        EXPECT_EQ(capture.messages("network"), std::vector<std::string>{failedLine}) << label;
        EXPECT_EQ(refresher.current(), std::vector<PromoItem>{lamp}) << label;
        EXPECT_EQ(readFile(rig.dir / "promos.json"), before) << label;

        // Five minutes after the first failure, ten after the second.
        rig.now += 299;
        // Trace: after the first failure, +299 s gives no fetch and +300 s runs fetch two, which
        // fails. Then +599 s gives no fetch and +600 s runs fetch three, which succeeds.
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        EXPECT_EQ(rig.asked.size(), 1u) << label;
        rig.now += 1;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        EXPECT_EQ(rig.asked.size(), 2u) << label;
        rig.answer = feedOf({});
        rig.now += 599;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        EXPECT_EQ(rig.asked.size(), 2u) << label;
        rig.now += 1;
        EXPECT_EQ(refresher.refreshIfDue(), std::vector<PromoItem>{}) << label;
        EXPECT_EQ(rig.asked.size(), 3u) << label;
        // A success puts the feed back on its daily round.
        rig.now += 86399;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        EXPECT_EQ(rig.asked.size(), 3u) << label;
        // ...and the next failure waits five minutes again, not twenty.
        rig.answer = answer;
        rig.now += 1;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        rig.now += 300;
        EXPECT_EQ(refresher.refreshIfDue(), std::nullopt) << label;
        // Fetch four fails a day after the success and fetch five runs 300 seconds later, so the
        // back-off started over.
        EXPECT_EQ(rig.asked.size(), 5u) << label;
    }
}

TEST(PromoRefresher, AFailedWriteStillReturnsTheNewItems) {
    TempDir dir;
    // A regular file stands where the state folder should be, so saving cannot succeed.
    writeFile(dir / "blocker", "a file where the state folder should be");
    const PromoStore store(dir / "blocker" / "promos.json");
    // Read first and compared as a difference, so the check does not depend on failures counted
    // earlier in the process.
    const long before = Persist::failureCount("promos.json");
    PromoRefresher refresher(
        store, [] { return Date{1000}; }, [](const std::string&) -> Result<std::string> { return feedOf({lamp}); });
    LogCapture capture;
    // The fetched items are returned and kept as current even though the write failed.
    EXPECT_EQ(refresher.refreshIfDue(), std::vector<PromoItem>{lamp});
    EXPECT_EQ(refresher.current(), std::vector<PromoItem>{lamp});
    EXPECT_EQ(Persist::failureCount("promos.json"), before + 1);
    EXPECT_TRUE(capture.contains("promos.json write failed"));
}

TEST(PromoRefresher, OnlyOneFetchIsInFlight) {
    TempDir dir;
    std::promise<void> entered;
    std::promise<void> release;
    auto released = release.get_future().share();
    int fetches = 0;
    PromoRefresher refresher(
        PromoStore(StateDirectory{dir.path()}), [] { return Date{1000}; },
        [&](const std::string&) -> Result<std::string> {
            ++fetches;
            // Tells the test thread the fetch is running; a second fetch would call set_value
            // again, which throws.
            entered.set_value();
            released.wait();
            return feedOf({lamp});
        });
    auto first = std::async(std::launch::async, [&] { return refresher.refreshIfDue(); });
    entered.get_future().wait();
    // While the first fetch is blocked, a second call returns nullopt without fetching, and the
    // fallback still shows because nothing is stored yet.
    EXPECT_EQ(refresher.refreshIfDue(), std::nullopt);
    EXPECT_EQ(refresher.current(), PromoFeed::fallback());
    release.set_value();
    EXPECT_EQ(first.get(), std::vector<PromoItem>{lamp});
    EXPECT_EQ(fetches, 1);
}

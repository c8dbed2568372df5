#include "TelvaneCore/Store/StateDirectoryWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

// These tests use real folders and real time. They wait for calls with wide
// margins and assert on how many came and in what order, never on how long
// anything took. That no further call comes is asked of the watcher itself,
// after it has read every change made so far.

namespace telvane {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

constexpr auto callTimeout = 15s;

// Counts the watcher's calls; shared so it can outlive a watcher.
class Calls {
public:
    void record() {
        std::lock_guard guard(mutex_);
        ++count_;
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }
    bool waitFor(int n) {
        std::unique_lock guard(mutex_);
        return changed_.wait_for(guard, callTimeout, [&] { return count_ >= n; });
    }
    int count() const {
        std::lock_guard guard(mutex_);
        return count_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard guard(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    std::vector<std::thread::id> threads_;
};

// As the stores write: a temporary file renamed over the old one.
void writeAtomically(const fs::path& file, const std::string& bytes) {
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    test::writeFile(temporary, bytes);
    fs::rename(temporary, file);
}

class StateDirectoryWatcherTest : public ::testing::Test {
protected:
    TempDir temp;
    fs::path folder = temp / "Telvane";
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    LogCapture capture;

    std::unique_ptr<StateDirectoryWatcher> makeWatcher(double interval, fs::path directory = {}) {
        return std::make_unique<StateDirectoryWatcher>(directory.empty() ? folder : directory, interval,
                                                       [calls = calls] { calls->record(); });
    }

    // Lets every report already due arrive; afterwards no call comes
    // until the next change.
    void drain(StateDirectoryWatcher& watcher) {
        for (;;) {
            const int seen = calls->count();
            if (!watcher.reportPendingForTesting()) return;
            ASSERT_TRUE(calls->waitFor(seen + 1));
        }
    }
};

TEST_F(StateDirectoryWatcherTest, BurstOfChangesGivesOneCallAfterTheLast) {
    auto watcher = makeWatcher(1.0);
    ASSERT_TRUE(watcher->start());
    for (int i = 0; i < 10; ++i) writeAtomically(folder / ("file" + std::to_string(i) + ".json"), "{}");
    EXPECT_EQ(calls->count(), 0) << "no call while the burst is still going";

    ASSERT_TRUE(calls->waitFor(1));
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 1);
    EXPECT_NE(calls->threads().front(), std::this_thread::get_id());
    EXPECT_TRUE(capture.messages("store").empty());
}

TEST_F(StateDirectoryWatcherTest, EachKindOfChangeIsSeenOnce) {
    const fs::path existing = folder / "settings.json";
    test::writeFile(existing, "{}");
    auto watcher = makeWatcher(0.3);
    ASSERT_TRUE(watcher->start());

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"replaced by rename", [&] { writeAtomically(existing, R"({"a":1})"); }},
        {"rewritten in place", [&] { test::writeFile(existing, R"({"a":2})"); }},
        {"new file", [&] { test::writeFile(folder / "groups.json", "[]"); }},
        {"renamed", [&] { fs::rename(folder / "groups.json", folder / "groups.json.old"); }},
        {"deleted", [&] { fs::remove(folder / "groups.json.old"); }},
        {"folder attributes", [&] { fs::permissions(folder, fs::perms::others_read, fs::perm_options::remove); }},
    };
    int expected = 0;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        ASSERT_TRUE(calls->waitFor(++expected));
    }
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), expected);
}

TEST_F(StateDirectoryWatcherTest, StopCancelsAPendingCallAndStartResumes) {
    auto watcher = makeWatcher(1.0);
    ASSERT_TRUE(watcher->start());
    writeAtomically(folder / "seen.json", "{}");
    ASSERT_TRUE(watcher->reportPendingForTesting()) << "noticed, not yet due";
    watcher->stop();
    writeAtomically(folder / "seen.json", "{\"x\":1}");
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 0);

    ASSERT_TRUE(watcher->start());
    writeAtomically(folder / "seen.json", "{}");
    EXPECT_TRUE(calls->waitFor(1));
}

TEST_F(StateDirectoryWatcherTest, StartTwiceWatchesOnce) {
    auto watcher = makeWatcher(0.3);
    EXPECT_TRUE(watcher->start());
    EXPECT_TRUE(watcher->start());
    writeAtomically(folder / "history.json", "[]");
    ASSERT_TRUE(calls->waitFor(1));
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 1);

    watcher->stop();  // one stop undoes both starts
    writeAtomically(folder / "history.json", "[1]");
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 1);
}

TEST_F(StateDirectoryWatcherTest, StartCreatesAMissingFolder) {
    const fs::path nested = temp / "a" / "b" / "Telvane";
    auto watcher = makeWatcher(0.3, nested);
    ASSERT_TRUE(watcher->start());
    EXPECT_TRUE(fs::is_directory(nested));
    writeAtomically(nested / "quota.json", "{}");
    EXPECT_TRUE(calls->waitFor(1));
}

TEST_F(StateDirectoryWatcherTest, StartFailsWhereNoFolderCanBeAndMayBeRetried) {
    const fs::path blocker = temp / "blocker";
    test::writeFile(blocker, "not a folder");
    auto watcher = makeWatcher(0.3, blocker / "Telvane");

    EXPECT_FALSE(watcher->start());
    EXPECT_FALSE(watcher->start());
    const std::vector<std::string> line(2, "could not watch the state directory for other-machine edits");
    EXPECT_EQ(capture.messages("store"), line);
    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].level, LogLevel::error);
    watcher->stop();  // harmless after a failed start

    fs::remove(blocker);
    EXPECT_TRUE(watcher->start());
    EXPECT_EQ(capture.messages("store").size(), 2u);
    writeAtomically(blocker / "Telvane" / "promos.json", "{}");
    EXPECT_TRUE(calls->waitFor(1));
}

TEST_F(StateDirectoryWatcherTest, StopIsHarmlessAndReleaseMakesNoLateCall) {
    auto watcher = makeWatcher(1.0);
    watcher->stop();  // never started
    ASSERT_TRUE(watcher->start());
    watcher->stop();
    watcher->stop();

    ASSERT_TRUE(watcher->start());
    writeAtomically(folder / "openpips.json", "[]");
    ASSERT_TRUE(watcher->reportPendingForTesting());
    watcher.reset();  // released with a call pending and without stop(); its thread is gone
    EXPECT_EQ(calls->count(), 0);
}

TEST_F(StateDirectoryWatcherTest, StopFromInsideTheCallback) {
    std::unique_ptr<StateDirectoryWatcher> watcher;
    watcher = std::make_unique<StateDirectoryWatcher>(folder, 0.3, [&watcher, calls = calls] {
        calls->record();
        watcher->stop();
    });
    ASSERT_TRUE(watcher->start());
    writeAtomically(folder / "pip.json", "{}");
    ASSERT_TRUE(calls->waitFor(1));
    writeAtomically(folder / "pip.json", "{\"a\":1}");
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 1);
}

// A sync tool may delete the folder and make it anew: the watcher reports
// both and then watches the new folder.
TEST_F(StateDirectoryWatcherTest, FollowsAFolderDeletedAndRecreated) {
    test::writeFile(folder / "channels.json", "[]");
    auto watcher = makeWatcher(0.3);
    ASSERT_TRUE(watcher->start());

    fs::remove_all(folder);
    ASSERT_TRUE(calls->waitFor(1)) << "the deletion is a change";
    fs::create_directory(folder);
    ASSERT_TRUE(calls->waitFor(2)) << "so is the new folder";
    writeAtomically(folder / "channels.json", "[]");
    ASSERT_TRUE(calls->waitFor(3)) << "and what is written into it";
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 3);
    EXPECT_TRUE(capture.messages("store").empty());
}

// ...or move it aside and move another into its place: the one moved aside is
// no longer the state folder.
TEST_F(StateDirectoryWatcherTest, FollowsThePathWhenTheFolderIsMovedAndReplaced) {
    const fs::path aside = temp / "Telvane.old";
    const fs::path incoming = temp / "Telvane.new";
    test::writeFile(incoming / "channels.json", "[]");
    auto watcher = makeWatcher(0.3);
    ASSERT_TRUE(watcher->start());

    fs::rename(folder, aside);
    ASSERT_TRUE(calls->waitFor(1));
    fs::rename(incoming, folder);
    ASSERT_TRUE(calls->waitFor(2));

    writeAtomically(aside / "channels.json", "[1]");
    EXPECT_FALSE(watcher->reportPendingForTesting());
    EXPECT_EQ(calls->count(), 2) << "the old folder is no longer watched";

    writeAtomically(folder / "channels.json", "[2]");
    EXPECT_TRUE(calls->waitFor(3));
}

TEST_F(StateDirectoryWatcherTest, FollowsAFolderWhoseParentsWereRemovedToo) {
    const fs::path nested = temp / "a" / "b" / "Telvane";
    auto watcher = makeWatcher(0.3, nested);
    ASSERT_TRUE(watcher->start());

    fs::remove_all(temp / "a");
    ASSERT_TRUE(calls->waitFor(1));
    fs::create_directories(nested);
    ASSERT_TRUE(calls->waitFor(2));
    drain(*watcher);

    const int before = calls->count();
    writeAtomically(nested / "episodes.json", "{}");
    EXPECT_TRUE(calls->waitFor(before + 1));
    EXPECT_TRUE(capture.messages("store").empty());
}

// The parents come back while the watcher walks up to the nearest folder
// there is: "a" appears just after the walk found it missing, so its creation
// is never reported. The walk must notice "a" is there and come back down.
TEST_F(StateDirectoryWatcherTest, FindsParentsRecreatedDuringItsWalk) {
    const fs::path nested = temp / "a" / "b" / "Telvane";
    auto watcher = makeWatcher(0.3, nested);
    ASSERT_TRUE(watcher->start());
    watcher->setWalkStepForTesting([recreated = false, a = temp / "a"](const fs::path& folder) mutable {
        if (recreated || folder != a) return;
        recreated = true;
        fs::create_directory(a);
    });

    fs::remove_all(temp / "a");
    ASSERT_TRUE(calls->waitFor(1));
    fs::create_directories(nested);
    ASSERT_TRUE(calls->waitFor(2)) << "the folder's return is seen";
    writeAtomically(nested / "channels.json", "[]");
    ASSERT_TRUE(calls->waitFor(3)) << "and what is written into it";
    EXPECT_TRUE(capture.messages("store").empty());
}

}  // namespace
}  // namespace telvane

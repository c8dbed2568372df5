#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;

TEST(FileWriteQueue, EqualDeferredWritesAreSkipped) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "snapshots.json";
    EXPECT_TRUE(queue.write("one", file));
    EXPECT_FALSE(queue.write("one", file));
    EXPECT_TRUE(queue.write("two", file));
    queue.flush();
    EXPECT_EQ(readFile(file), "two");
}

TEST(FileWriteQueue, EncodedWritesWithEqualBytesWriteOnce) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "seen.json";
    int encodes = 0;
    auto encode = [&]() -> Result<std::string> {
        ++encodes;
        return std::string("same");
    };
    queue.write(file, encode);
    queue.flush();
    fs::remove(file);  // a second write would recreate it
    queue.write(file, encode);
    queue.flush();
    EXPECT_EQ(encodes, 2);
    EXPECT_FALSE(fs::exists(file));
}

TEST(FileWriteQueue, WriteNowAlwaysWritesAndRecords) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "history.json";
    ASSERT_TRUE(queue.write("a", file));
    queue.flush();
    fs::remove(file);
    ASSERT_TRUE(queue.writeNow("a", file).has_value());
    EXPECT_EQ(readFile(file), "a");
    EXPECT_FALSE(queue.write("a", file));  // recorded by the synchronous write
}

TEST(FileWriteQueue, CreatesMissingFolders) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "a" / "b" / "quota.json";
    ASSERT_TRUE(queue.writeNow("{}", file).has_value());
    EXPECT_EQ(readFile(file), "{}");
}

TEST(FileWriteQueue, FailedWriteIsRetriedAndCounted) {
    TempDir dir;
    FileWriteQueue queue;
    test::writeFile(dir / "blocker", "a file where a folder should be");
    const fs::path file = dir / "blocker" / "episodes.json";
    LogCapture capture;
    EXPECT_TRUE(queue.write("B", file));
    queue.flush();
    EXPECT_TRUE(queue.write("B", file));  // not left recorded, so attempted again
    queue.flush();
    EXPECT_EQ(Persist::failureCount("episodes.json"), 2);
    EXPECT_TRUE(capture.contains("episodes.json write failed (2 in a row)"));

    auto sync = queue.writeNow("B", file);
    EXPECT_FALSE(sync.has_value());
    EXPECT_EQ(Persist::failureCount("episodes.json"), 2);  // synchronous failures are the caller's
    EXPECT_TRUE(queue.write("B", file));
    queue.flush();
}

TEST(FileWriteQueue, FailingEncodeCountsAndWritesNothing) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "streamsets.json";
    queue.write(file, []() -> Result<std::string> { return failure("cannot encode"); });
    queue.flush();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Persist::failureCount("streamsets.json"), 1);
}

TEST(FileWriteQueue, FlushWaitsForEveryEarlierWrite) {
    TempDir dir;
    FileWriteQueue queue;
    for (int i = 0; i < 50; ++i)
        queue.write(std::string(1000, static_cast<char>('a' + i % 26)), dir / ("f" + std::to_string(i)));
    queue.flush();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(readFile(dir / ("f" + std::to_string(i))).size(), 1000u);
}

TEST(FileWriteQueue, WritesKeepTheirOrderAcrossThreads) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "order.json";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) queue.write(std::to_string(t) + ":" + std::to_string(i), file);
        });
    }
    for (auto& th : threads) th.join();
    queue.write("last", file);
    queue.flush();
    EXPECT_EQ(readFile(file), "last");
}

// A writer killed at any moment leaves the old file or the new one whole.
TEST(AtomicWrite, InterruptedWritesNeverLeaveAPartialFile) {
    TempDir dir;
    const fs::path file = dir / "snapshots.json";
    const std::string a(4 << 20, 'a');
    const std::string b(4 << 20, 'b');
    ASSERT_TRUE(writeFileAtomically(file, a).has_value());
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) (void)writeFileAtomically(file, i % 2 ? a : b);
        }
        ::usleep(static_cast<useconds_t>(20000 + round * 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = readFile(file);
        EXPECT_TRUE(now == a || now == b) << "round " << round << " size " << now.size();
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("snapshots.json.corrupt-"));
    }
}

TEST(AtomicWrite, KeepsTheExistingPermissions) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    ASSERT_TRUE(writeFileAtomically(file, "1").has_value());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeFileAtomically(file, "2").has_value());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

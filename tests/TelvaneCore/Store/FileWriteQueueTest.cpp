/*
 * Tests FileWriteQueue, which runs queued file writes in call order on its own thread, skips bytes
 * equal to the last recorded write for a path, and reports failed writes. Tests also cover
 * writeNow, a synchronous write that may run a guard on the queue first, and the hook called when
 * the queue drains. The second group tests writeFileAtomically and createFileAtomically. A writer
 * killed mid-write leaves the old or the new file whole, and writes keep or repair the owner's
 * read and write bits and follow symbolic links. Temporary names are dot-prefixed, and
 * atomicWriteTarget reads the target back from such a name.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <sys/resource.h>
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
    // write returns whether anything was queued. Bytes equal to the last ones recorded for that
    // path are dropped.
    EXPECT_TRUE(queue.write("one", file));
    EXPECT_FALSE(queue.write("one", file));
    // The comparison is only against the latest bytes, so changing them queues a new write.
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
    // With an encoder, the encode runs on each write, and only its result is compared with what
    // was recorded.
    queue.write(file, encode);
    queue.flush();
    // Removing the file makes a second physical write visible: if one happened, the file would
    // exist again.
    fs::remove(file);  // a second write would recreate it
    queue.write(file, encode);
    queue.flush();
    // The encoder ran twice, but the equal result did not reach the disk.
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
    // writeNow writes even though "a" is already recorded, which puts the removed file back.
    ASSERT_TRUE(queue.writeNow("a", file).has_value());
    EXPECT_EQ(readFile(file), "a");
    EXPECT_FALSE(queue.write("a", file));  // recorded by the synchronous write
}

TEST(FileWriteQueue, CreatesMissingFolders) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "a" / "b" / "quota.json";
    // Both missing parent folders are created before the file is written.
    ASSERT_TRUE(queue.writeNow("{}", file).has_value());
    EXPECT_EQ(readFile(file), "{}");
}

TEST(FileWriteQueue, FailedWriteIsRetriedAndCounted) {
    TempDir dir;
    FileWriteQueue queue;
    // A regular file named blocker stands where a parent folder is needed, so each write under it
    // fails.
    test::writeFile(dir / "blocker", "a file where a folder should be");
    const fs::path file = dir / "blocker" / "episodes.json";
    LogCapture capture;
    EXPECT_TRUE(queue.write("B", file));
    queue.flush();
    EXPECT_TRUE(queue.write("B", file));  // not left recorded, so attempted again
    queue.flush();
    // Persist counts failures per file name, and each failed queued write adds one.
    EXPECT_EQ(Persist::failureCount("episodes.json"), 2);
    EXPECT_TRUE(capture.contains("episodes.json write failed (2 in a row)"));

    auto sync = queue.writeNow("B", file);
    EXPECT_FALSE(sync.has_value());
    // A failed writeNow returns its error to the caller and does not add to the count.
    EXPECT_EQ(Persist::failureCount("episodes.json"), 2);  // synchronous failures are the caller's
    // The failed writeNow left nothing recorded, so the same bytes can still be queued.
    EXPECT_TRUE(queue.write("B", file));
    queue.flush();
}

TEST(FileWriteQueue, FailingEncodeCountsAndWritesNothing) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "streamsets.json";
    // The encode fails before any bytes exist, so no file is created, but the failure is counted.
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
    // One flush covers all 50 queued writes, so each file is complete when the checks run.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(readFile(dir / ("f" + std::to_string(i))).size(), 1000u);
}

TEST(FileWriteQueue, TheDrainHookRunsWhenTheLastWriteIsDoneBeforeAFlushReturns) {
    TempDir dir;
    FileWriteQueue queue;
    int drained = 0;  // read after a flush, which orders it after the queue's work
    queue.setOnDrained([&] { ++drained; });
    queue.flush();
    EXPECT_EQ(drained, 0);  // a flush alone writes nothing

    // A burst queued behind a write held open drains once, after its last write.
    std::promise<void> release;
    // A shared_future can be copied into the lambda, so the encoder blocks on the queue's thread
    // until release is set.
    const std::shared_future<void> released = release.get_future().share();
    queue.write(dir / "held", [released]() -> Result<std::string> {
        released.wait();
        return std::string("held");
    });
    // These five writes queue up behind the held one, so the whole burst is pending when it is
    // released.
    for (int i = 0; i < 5; ++i) queue.write(std::to_string(i), dir / ("f" + std::to_string(i)));
    // Releasing only after the burst is queued makes the queue empty once, after f4, which gives
    // one drain.
    release.set_value();
    queue.flush();
    EXPECT_EQ(drained, 1);
    EXPECT_EQ(readFile(dir / "f4"), "4");

    EXPECT_TRUE(queue.write("again", dir / "f4"));
    queue.flush();
    EXPECT_EQ(drained, 2);
    // A writeNow also passes through the queue and fires the drain hook once.
    EXPECT_TRUE(queue.writeNow("now", dir / "f0"));
    queue.flush();
    EXPECT_EQ(drained, 3);
    // Unchanged bytes queue nothing, so nothing drains.
    EXPECT_FALSE(queue.write("again", dir / "f4"));
    queue.flush();
    EXPECT_EQ(drained, 3);
}

TEST(FileWriteQueue, WritesKeepTheirOrderAcrossThreads) {
    TempDir dir;
    FileWriteQueue queue;
    const fs::path file = dir / "order.json";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Writes from four threads interleave in some order, but each call keeps its place in
            // the queue.
            for (int i = 0; i < 20; ++i) queue.write(std::to_string(t) + ":" + std::to_string(i), file);
        });
    }
    for (auto& th : threads) th.join();
    // This write is queued after every thread has joined, so it must be the last one applied.
    queue.write("last", file);
    queue.flush();
    EXPECT_EQ(readFile(file), "last");
}

// A writer killed at any moment leaves the old file or the new one whole.
TEST(AtomicWrite, InterruptedWritesNeverLeaveAPartialFile) {
    TempDir dir;
    const fs::path file = dir / "snapshots.json";
    // Each buffer is 4 MiB (4 << 20 = 4194304 bytes), large enough that the kill can land in the
    // middle of a write.
    const std::string a(4 << 20, 'a');
    const std::string b(4 << 20, 'b');
    ASSERT_TRUE(writeFileAtomically(file, a).has_value());
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops forever, switching between b and a, until the parent kills it, so it
            // never returns into the test framework.
            for (int i = 0;; ++i) (void)writeFileAtomically(file, i % 2 ? a : b);
        }
        ::usleep(static_cast<useconds_t>(20000 + round * 15000));
        ::kill(child, SIGKILL);
        // The delays grow by 15 ms per round, from 20 ms up to 80 ms, so the kill lands at
        // different points of a write.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = readFile(file);
        // The file must be wholly a or wholly b; the size in the message shows how a failure
        // looks.
        EXPECT_TRUE(now == a || now == b) << "round " << round << " size " << now.size();
    }
    // Writing over the file must not create a corrupt copy beside it.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("snapshots.json.corrupt-"));
    }
}

TEST(AtomicWrite, KeepsTheExistingPermissions) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    ASSERT_TRUE(writeFileAtomically(file, "1").has_value());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The replacement keeps the mode the earlier file had.
    ASSERT_TRUE(writeFileAtomically(file, "2").has_value());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A file left unreadable, or readable to others only, comes back with the
// owner's read and write added; every other bit stays.
TEST(AtomicWrite, WhatIsWrittenCanBeReadBack) {
    using P = fs::perms;
    // Each pair gives the mode before the write and the expected mode after it: owner read and
    // write are added where missing, and the group and others bits stay.
    const std::pair<P, P> cases[] = {
        {P::none, P::owner_read | P::owner_write},
        {P::owner_write, P::owner_read | P::owner_write},
        {P::owner_read | P::group_read | P::others_read,
         P::owner_read | P::owner_write | P::group_read | P::others_read},
        {P::owner_read | P::owner_write | P::group_read, P::owner_read | P::owner_write | P::group_read},
    };
    for (const auto& [before, after] : cases) {
        TempDir dir;
        const fs::path file = dir / "seen.json";
        test::writeFile(file, "{}");
        fs::permissions(file, before);
        ASSERT_TRUE(writeFileAtomically(file, "{\"a\":{}}").has_value());
        // The mode is printed as an int so that the failing case can be told apart.
        EXPECT_EQ(fs::status(file).permissions() & P::all, after) << static_cast<int>(before);
    }
    TempDir dir;
    // A file created with no permission bits requested still comes out readable and writable by
    // its owner.
    ASSERT_TRUE(createFileAtomically(dir / "made.json", "{}", P::none).has_value());
    EXPECT_EQ(fs::status(dir / "made.json").permissions() & P::all, P::owner_read | P::owner_write);
}

// The guard runs on the queue, after the writes queued before it, and
// decides whether the write happens at all.
TEST(FileWriteQueue, GuardRunsOnTheQueueAfterEarlierWrites) {
    struct Case {
        const char* name;
        bool allow;
        const char* after;  // the file afterwards
    };
    // One guard allows the write and one refuses it; the second value gives the bytes expected in
    // the file afterwards.
    const Case cases[] = {{"allowed", true, "second"}, {"refused", false, "first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FileWriteQueue queue;
        const fs::path file = dir / "groups.json";
        std::thread::id queueThread;
        // The queued encoder records the queue thread's id, so the guard's thread can be compared
        // with it.
        queue.write(file, [&]() -> Result<std::string> {
            queueThread = std::this_thread::get_id();
            return std::string("first");
        });
        std::string seen;
        std::thread::id guardThread;
        // writeNow blocks until the guard has run and, if it allowed the write, the bytes are
        // written.
        auto result = queue.writeNow("second", file, [&]() -> Result<void> {
            seen = readFile(file);
            guardThread = std::this_thread::get_id();
            if (c.allow) return {};
            return failure("refused");
        });
        // The guard saw "first", so the write queued earlier had finished before the guard ran.
        EXPECT_EQ(seen, "first");
        EXPECT_EQ(guardThread, queueThread);
        EXPECT_EQ(result.has_value(), c.allow);
        EXPECT_EQ(readFile(file), c.after);
        // A refused write is not recorded as written, so the same bytes may be queued again.
        EXPECT_EQ(queue.write("second", file), !c.allow);
        queue.flush();
        // In both cases the file ends as "second", from either the guarded write or the requeued
        // one.
        EXPECT_EQ(readFile(file), "second");
    }
}

// A state file kept elsewhere through a link stays linked: the file at the end
// of the chain gets the bytes, in its own folder.
TEST(AtomicWrite, WritesThroughSymbolicLinks) {
    struct Case {
        const char* name;
        // Each entry gives a link name in the state folder and the target it holds.
        std::vector<std::pair<std::string, std::string>> links;  // link (in "state") -> what it holds
        std::string target;                                      // where the bytes land, below the temporary folder
    };
    const Case cases[] = {
        {"absolute", {{"settings.json", "@/synced/settings.json"}}, "synced/settings.json"},
        {"relative", {{"settings.json", "../synced/settings.json"}}, "synced/settings.json"},
        {"chain",
         {{"settings.json", "settings-link.json"}, {"settings-link.json", "../synced/settings.json"}},
         "synced/settings.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path state = dir / "state";
        fs::create_directories(state);
        fs::create_directories(dir / "synced");
        // The final target already exists with owner read and write only, so the test can show the
        // write keeps that mode.
        test::writeFile(dir / c.target, "old");
        fs::permissions(dir / c.target, fs::perms::owner_read | fs::perms::owner_write);
        for (const auto& [link, to] : c.links) {
            // A leading "@" marks an absolute target, built by putting the temporary folder's path
            // in front of the rest.
            const std::string resolved = to.starts_with("@") ? (dir.path().string() + to.substr(1)) : to;
            fs::create_symlink(resolved, state / link);
        }

        ASSERT_TRUE(writeFileAtomically(state / "settings.json", "new").has_value());
        EXPECT_EQ(readFile(dir / c.target), "new");
        // The link itself is not replaced by a regular file; only the file at the end of the chain
        // changes.
        EXPECT_TRUE(fs::is_symlink(state / "settings.json"));
        EXPECT_EQ(readFile(state / "settings.json"), "new");
        EXPECT_EQ(fs::status(dir / c.target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        // The temporary names start with a dot, so no dot-file in either folder shows that no
        // temporary file was left behind.
        for (const fs::path& folder : {state, dir / "synced"}) {
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        }
    }
}

TEST(AtomicWrite, LinksThatLeadNowhereUsable) {
    TempDir dir;
    // A dangling link gets its file made, where the link points.
    fs::create_symlink("kept.json", dir / "groups.json");
    // The link points to a file that does not exist yet. The write creates kept.json, and the link
    // stays in place.
    ASSERT_TRUE(writeFileAtomically(dir / "groups.json", "[]").has_value());
    EXPECT_EQ(readFile(dir / "kept.json"), "[]");
    EXPECT_TRUE(fs::is_symlink(dir / "groups.json"));

    // A loop cannot be written through, and the links stay as they were.
    fs::create_symlink("b.json", dir / "a.json");
    fs::create_symlink("a.json", dir / "b.json");
    // a.json and b.json point at each other, so no real file can be reached and the write fails.
    EXPECT_FALSE(writeFileAtomically(dir / "a.json", "{}").has_value());
    EXPECT_EQ(fs::read_symlink(dir / "a.json"), "b.json");
    EXPECT_EQ(fs::read_symlink(dir / "b.json"), "a.json");
}

TEST(AtomicWrite, CreateNeverReplaces) {
    TempDir dir;
    // A corrupt-copy name is used here, the kind of file that is created once and must not be
    // overwritten.
    const fs::path file = dir / "channels.json.corrupt-20260101-000000";
    ASSERT_TRUE(createFileAtomically(file, "one", fs::perms::owner_read | fs::perms::owner_write).has_value());
    EXPECT_EQ(readFile(file), "one");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The second create fails because the name is taken, even with other bytes and another mode.
    EXPECT_FALSE(createFileAtomically(file, "two", fs::perms::owner_read).has_value());
    EXPECT_EQ(readFile(file), "one");
    // Only one entry remains, so the failed create left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, TemporaryNames) {
    // Each case gives a name and the target expected from atomicWriteTarget, or nullopt. A valid
    // temporary name is a dot, the target name, ".tmp-" and exactly six letters or digits.
    const std::pair<const char*, std::optional<std::string_view>> cases[] = {
        {".seen.json.tmp-a1B2c3", "seen.json"},
        {".channels.json.corrupt-20260101-000000.tmp-XyZ789", "channels.json.corrupt-20260101-000000"},
        {"seen.json.tmp-a1B2c3", std::nullopt},    // no leading dot
        {".seen.json.tmp-a1B2c", std::nullopt},    // five letters
        {".seen.json.tmp-a1B2c34", std::nullopt},  // seven
        {".seen.json.tmp-a1-2c3", std::nullopt},
        {".seen.json.tmp.a1B2c3", std::nullopt},
        {"..tmp-a1B2c3", std::nullopt},  // no name
        {".seen.json", std::nullopt},
    };
    // A target name may itself contain dots and dashes, as the corrupt-copy case shows.
    for (const auto& [name, target] : cases) EXPECT_EQ(atomicWriteTarget(name), target) << name;
}

// A write that meets the file-size limit fails whole: no part of it under the
// name, no temporary file left.
TEST(AtomicWrite, FileSizeLimitFailsWholeAndCleansUp) {
    TempDir dir;
    const fs::path file = dir / "history.json";
    ASSERT_TRUE(writeFileAtomically(file, "before").has_value());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A 64-byte limit lets the temporary file start but not hold 4096 bytes.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool replaced = writeFileAtomically(file, std::string(4096, 'x')).has_value();
        const bool created = createFileAtomically(dir / "history.json.corrupt-20260101-000000", std::string(4096, 'x'),
                                                  fs::perms::owner_read | fs::perms::owner_write)
                                 .has_value();
        ::_exit(replaced || created ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must exit normally; a death by signal would mean SIGXFSZ was not ignored.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "both writes should have failed";
    // The failed replace left the earlier bytes under the name.
    EXPECT_EQ(readFile(file), "before");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    // Only the original file remains: no corrupt copy from the failed create and no temporary file
    // from either write.
    EXPECT_EQ(names, std::vector<std::string>{"history.json"});
}

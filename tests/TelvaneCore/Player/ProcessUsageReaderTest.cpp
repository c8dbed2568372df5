/*
 * Tests a reader that derives a process's CPU time and resident memory from stat and statm files
 * under a chosen root directory. Each test writes the files into a temporary root, builds a reader
 * from the root, a tick rate and a page size, and checks the values it reads. ofProcess points the
 * reader at another process's directory under the same root. Broken or missing files give
 * std::nullopt, and the last test reads the running process through the default constructor.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "TelvaneCore/Player/ProcessUsageReader.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::TempDir;
using telvane::test::writeFile;

TEST(ProcessUsageReader, ReadsStatAndStatmUnderARoot) {
    TempDir root;
    // A command name with spaces and a parenthesis; user time 250 ticks, system time 50.
    writeFile(root / "self/stat",
              "4242 (tel (vane) x) S 1 4242 4242 0 -1 4194560 100 0 0 0 250 50 0 0 20 0 8 0 1234 100000 2500\n");
    // The second statm field, 2500, is the resident page count that memoryBytes multiplies by the
    // page size.
    writeFile(root / "self/statm", "5000 2500 300 10 0 900 0\n");
    // At 100 ticks per second, user plus system time (250 + 50) ticks is 3 s, or 3,000,000,000 ns;
    // memory is 2500 pages × 4096 bytes.
    const ProcessUsageReader reader(root.path(), 100, 4096);
    EXPECT_EQ(reader.cpuNanos(), 3'000'000'000u);
    EXPECT_EQ(reader.memoryBytes(), 2500u * 4096);
    // sample pairs the CPU nanoseconds with the value passed in, here 77.
    EXPECT_EQ(reader.sample(77), (PipProcessUsage::Sample{3'000'000'000, 77}));

    // Ticks that do not divide evenly keep their fraction.
    EXPECT_EQ(ProcessUsageReader(root.path(), 128, 4096).cpuNanos(), 300ULL * 1'000'000'000 / 128);
}

// Another process's files under the same root, and its parent.
TEST(ProcessUsageReader, ReadsAnotherProcessByItsId) {
    TempDir root;
    writeFile(root / "self/stat", "1 (self) S 0 1 1 0 -1 0 0 0 0 0 1 1\n");
    writeFile(root / "self/statm", "10 1 0 0 0 0 0\n");
    // The parent id 4100 is the field after the state, which follows the last closing parenthesis
    // even though the command name contains parentheses of its own.
    writeFile(root / "4242/stat", "4242 (Qt (Web) 1) S 4100 4242 4242 0 -1 0 0 0 0 0 250 50\n");
    writeFile(root / "4242/statm", "5000 2500 300 10 0 900 0\n");
    const ProcessUsageReader self(root.path(), 100, 4096);
    const ProcessUsageReader other = self.ofProcess(4242);
    EXPECT_EQ(other.cpuNanos(), 3'000'000'000u);
    EXPECT_EQ(other.memoryBytes(), 2500u * 4096);
    EXPECT_EQ(other.parentPid(), 4100);
    EXPECT_EQ(self.parentPid(), 0);
    // The second statm field of "self" is 1 page, so memory is one page size, 4096.
    EXPECT_EQ(self.memoryBytes(), 4096u);
    // There is no directory 7 under the root, so every read of that process gives nothing.
    EXPECT_EQ(self.ofProcess(7).cpuNanos(), std::nullopt);
    EXPECT_EQ(self.ofProcess(7).parentPid(), std::nullopt);
}

TEST(ProcessUsageReader, BrokenFilesGiveNothing) {
    // An empty file, a line that ends before the time fields, a command name without parentheses
    // and a negative user time each make CPU time unreadable.
    const char* stats[] = {"", "4242 (x) S 1 2", "4242 x S 1 4242 4242 0 -1 0 0 0 0 0 250 50",
                           "4242 (x) S 1 4242 4242 0 -1 0 0 0 0 0 -5 50"};
    for (const char* stat : stats) {
        TempDir root;
        writeFile(root / "self/stat", stat);
        // This statm holds only one field, and memoryBytes gives nothing for it.
        writeFile(root / "self/statm", "5000\n");
        const ProcessUsageReader reader(root.path(), 100, 4096);
        EXPECT_EQ(reader.cpuNanos(), std::nullopt) << stat;
        EXPECT_EQ(reader.memoryBytes(), std::nullopt);
        EXPECT_EQ(reader.sample(1), std::nullopt);
    }
    TempDir noParent;
    // A parent field of -1 gives no parent id.
    writeFile(noParent / "self/stat", "4242 (x) S -1 4242");
    EXPECT_EQ(ProcessUsageReader(noParent.path()).parentPid(), std::nullopt);
    TempDir empty;
    EXPECT_EQ(ProcessUsageReader(empty.path()).memoryBytes(), std::nullopt);
}

TEST(ProcessUsageReader, ReadsThisProcess) {
    // Real values vary, so only their presence, a positive memory size and the parent id that
    // getppid reports are checked.
    const ProcessUsageReader reader;
    ASSERT_TRUE(reader.memoryBytes().has_value());
    EXPECT_GT(*reader.memoryBytes(), 0u);
    EXPECT_TRUE(reader.cpuNanos().has_value());
    EXPECT_EQ(reader.parentPid(), ::getppid());
    EXPECT_EQ(reader.ofProcess(::getpid()).parentPid(), ::getppid());
}

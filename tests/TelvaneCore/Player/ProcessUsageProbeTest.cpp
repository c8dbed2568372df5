/*
 * Tests for ProcessUsageProbe, which samples the processor share, resident memory and GPU busy
 * percent of a process tree rooted at a pid, at a time in nanoseconds that the caller gives. The
 * first sample after construction or reset has no processor share. The tree's process list is
 * rebuilt at most every five seconds, after the reading. A process adds time only from its second
 * reading. Live tests compare the probe with the test's own /proc reading of itself and a forked
 * child. A recorded proc tree with known ticks checks the arithmetic step by step, and a written
 * sysfs tree checks the GPU figure.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TelvaneCore/Player/ProcessUsageProbe.h"
#include "TestSupport.h"

using namespace telvane;

namespace probetest {

// Nanoseconds per second. sample() takes its clock in nanoseconds, so 10 * second is 10 s.
constexpr std::uint64_t second = 1'000'000'000;

// The test's own reading of /proc: user plus system time, and resident bytes.
struct ProcFigures {
    std::uint64_t cpuNanos = 0;
    std::uint64_t residentBytes = 0;
};

// Reads /proc/<pid>/stat and statm. utime and stime, fields 14 and 15, are in clock ticks and are
// converted to nanoseconds: 250 ticks at 100 Hz gives 250 * 1e9 / 100 = 2.5e9. The second statm
// field is resident pages, multiplied by the page size.
ProcFigures procFigures(int pid) {
    ProcFigures out;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Parsing resumes after the last ')' because the command name may contain spaces or
    // parentheses. The + 2 skips ") ", so the first field read is field 3, the state.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    std::uint64_t user = 0, system = 0;
    for (int index = 3; rest >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    const auto ticks = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    // Multiplying before dividing keeps fractions of a tick from being lost.
    out.cpuNanos = (user + system) * second / ticks;
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    out.residentBytes = resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return out;
}

// The calling process's own processor time, which the child uses to measure its burn.
std::uint64_t cpuNanosOfThisProcess() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<std::uint64_t>(used.tv_sec) * second + static_cast<std::uint64_t>(used.tv_nsec);
}

// A child that, when told, spends `burnNanos` of processor time, says so and
// then waits, idle, until the test goes.
class BusyChild {
public:
    // Two pipes are used: go_ from parent to child and done_ back. The child blocks until a go
    // byte arrives, spins until it has used burnNanos of its own processor time, answers on done_,
    // then blocks again. The parent closes the ends it does not use.
    explicit BusyChild(std::uint64_t burnNanos) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            char byte = 0;
            // If the read gets no byte, for instance because the parent end was closed, the child
            // exits without burning.
            if (::read(go_[0], &byte, 1) == 1) {
                // Counted from the word to go: what the child spent before is not asked for.
                const std::uint64_t from = cpuNanosOfThisProcess();
                while (cpuNanosOfThisProcess() - from < burnNanos) {
                }
                // _exit leaves the process without running the exit handlers or flushing the
                // buffers inherited from the test process.
                if (::write(done_[1], &byte, 1) != 1) ::_exit(1);
                (void)::read(go_[0], &byte, 1);  // until the test closes its end
            }
            ::_exit(0);
        }
        ::close(go_[0]);
        ::close(done_[1]);
    }
    // The child is killed and reaped so that it leaves no process behind for later tests' trees.
    ~BusyChild() {
        ::close(go_[1]);
        ::close(done_[0]);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    int pid() const { return pid_; }
    // Blocks until the child has spent its time.
    bool burn() {
        char byte = 1;
        // Returns true only once the child has confirmed its burn, so a sample taken after this
        // sees the time spent.
        return ::write(go_[1], &byte, 1) == 1 && ::read(done_[0], &byte, 1) == 1;
    }

private:
    int pid_ = -1;
    int go_[2]{};
    int done_[2]{};
};

// The pid must appear exactly once, not merely somewhere, in the probe's list.
bool lists(const ProcessUsageProbe& probe, int pid) { return std::ranges::count(probe.processes(), pid) == 1; }

TEST(ProcessUsageProbe, FiguresForARunningChildAgreeWithProc) {
    // The child exists before the probe, so it is in the first process list.
    BusyChild child(300'000'000);
    // A sysfs root with no GPU files, so gpuPercent stays empty.
    ProcessUsageProbe probe(ProcessTree(::getpid()), "/nonexistent");
    const int self = ::getpid();

    const std::uint64_t before = procFigures(self).cpuNanos + procFigures(child.pid()).cpuNanos;
    const PipProcessUsage first = probe.sample(10 * second);
    EXPECT_FALSE(first.cpuPercent) << "the first reading has nothing to compare with";
    ASSERT_TRUE(first.memoryBytes);
    EXPECT_FALSE(first.gpuPercent);
    EXPECT_EQ(probe.processes().front(), self);
    EXPECT_TRUE(lists(probe, child.pid()));

    ASSERT_TRUE(child.burn());
    // Exactly one second later on the probe's clock, whatever time really passed, so the share is
    // processor seconds × 100: 0.3 s gives 30.
    const PipProcessUsage next = probe.sample(11 * second);
    const ProcFigures ownAfter = procFigures(self);
    const ProcFigures childAfter = procFigures(child.pid());
    const std::uint64_t after = ownAfter.cpuNanos + childAfter.cpuNanos;

    // One second on the pinned clock: the percent is the tree's processor
    // time in hundredths of a second, between the test's two readings.
    ASSERT_TRUE(next.cpuPercent);
    const double tick = 100.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    // Each reading of /proc is cut to whole clock ticks.
    EXPECT_GE(*next.cpuPercent, 30.0 - 2 * tick) << "the child burnt 0.3 s between the readings";
    // The upper bound is the tree's whole use between the test's readings, the test's own work
    // included. Nanoseconds / 1e7 is hundredths of a second, and over one second that equals the
    // percent: 0.35e9 ns gives 35.
    EXPECT_LE(*next.cpuPercent, static_cast<double>(after - before) / 1e7 + 2 * tick);
    ASSERT_TRUE(next.memoryBytes);
    const double resident = static_cast<double>(ownAfter.residentBytes + childAfter.residentBytes);
    // Resident memory is allowed to drift by 10 % between the probe's reading and the test's.
    EXPECT_NEAR(static_cast<double>(*next.memoryBytes), resident, resident * 0.1);
    EXPECT_GT(*next.memoryBytes, ownAfter.residentBytes) << "the child's memory counts too";
}

TEST(ProcessUsageProbe, ProcessesJoinAtTheNextRefreshAndAddTimeFromTheirSecondReading) {
    ProcessUsageProbe probe(ProcessTree(::getpid()), "/nonexistent");
    (void)probe.sample(10 * second);
    // This child is forked after the list was built at 10 s.
    BusyChild late(0);
    (void)probe.sample(12 * second);
    // At 12 s the list is only two seconds old, so it is not rebuilt yet.
    EXPECT_FALSE(lists(probe, late.pid())) << "the list is five seconds old at most";
    (void)probe.sample(15 * second);
    EXPECT_TRUE(lists(probe, late.pid()));

    // reset() drops the list, so the next sample starts over, with memory but no share.
    probe.reset();
    EXPECT_TRUE(probe.processes().empty());
    const PipProcessUsage afterReset = probe.sample(16 * second);
    EXPECT_FALSE(afterReset.cpuPercent);
    EXPECT_TRUE(afterReset.memoryBytes);
    // The clock did not move: no share can be given.
    EXPECT_FALSE(probe.sample(16 * second).cpuPercent);
}

// A proc file system written by the test, in the kernel's own format: each
// process's "stat" (user and system time apart), "statm" and command line.
class RecordedProc {
public:
    // One recorded process: its pid, its parent's pid, its command line and its resident pages.
    struct Process {
        int pid = 0;
        int parent = 0;
        std::string arguments;  // separated by spaces here
        std::uint64_t pages = 0;
    };

    explicit RecordedProc(std::vector<Process> processes) : processes_(std::move(processes)) {}
    const fs::path& path() const { return root_.path(); }

    // The processes in `ticks` alive with that processor time, the others gone.
    void show(const std::map<int, std::uint64_t>& ticks) {
        for (const Process& p : processes_) {
            const fs::path folder = root_ / std::to_string(p.pid);
            const auto time = ticks.find(p.pid);
            if (time == ticks.end()) {
                fs::remove_all(folder);
                continue;
            }
            const std::uint64_t system = time->second / 4;
            const std::uint64_t user = time->second - system;
            // The kernel keeps 15 characters of the program's name.
            const std::string name = fs::path(p.arguments.substr(0, p.arguments.find(' '))).filename().string();
            // The line is laid out as the kernel writes it: pid, (name), state, parent in field 4,
            // user and system ticks in fields 14 and 15, and the resident pages in field 24.
            test::writeFile(folder / "stat", std::to_string(p.pid) + " (" + name.substr(0, 15) + ") S " +
                                                 std::to_string(p.parent) + " 4100 4100 0 -1 4194560 48211 0 7 0 " +
                                                 std::to_string(user) + " " + std::to_string(system) +
                                                 " 0 0 20 0 23 0 981734 1450213376 " + std::to_string(p.pages) +
                                                 " 18446744073709551615 1 1 0 0 0 0 0 4098 17 3 0 0 0 0 0\n");
            test::writeFile(folder / "statm", "354056 " + std::to_string(p.pages) + " 21433 2 0 61244 0\n");
            // The command line is NUL-separated with a trailing NUL, in the same layout the kernel
            // uses.
            std::string commandLine = p.arguments + ' ';
            std::ranges::replace(commandLine, ' ', '\0');
            test::writeFile(folder / "cmdline", commandLine);
        }
    }

private:
    test::TempDir root_;
    std::vector<Process> processes_;
};

// The probe's arithmetic on recorded readings whose answers are known: the
// program and the web engine's processes, 100 clock ticks a second, pages of
// 4096 bytes, on a clock the test gives.
TEST(ProcessUsageProbe, RecordedReadingsGiveKnownFigures) {
    // The GPU process and the renderers are grandchildren of the program, under the zygotes, so
    // the tree must be followed beyond direct children.
    constexpr int program = 4100, zygote = 4130, sandboxedZygote = 4131, gpu = 4140, renderer = 4150,
                  laterRenderer = 4151;
    const std::string engine = "/usr/lib/qt6/libexec/QtWebEngineProcess";
    RecordedProc proc({{program, 4000, "Telvane", 30000},
                       {zygote, program, engine + " --type=zygote --no-zygote-sandbox", 5000},
                       {sandboxedZygote, program, engine + " --type=zygote", 5000},
                       {gpu, zygote, engine + " --type=gpu-process", 20000},
                       {renderer, sandboxedZygote, engine + " --type=renderer", 40000},
                       {laterRenderer, sandboxedZygote, engine + " --type=renderer", 25000}});
    // The reader takes the proc root to use, 100 clock ticks a second and 4096-byte pages.
    const ProcessTree tree(program, ProcessUsageReader(proc.path(), 100, 4096));
    ProcessUsageProbe probe(tree, "/nonexistent");

    struct Step {
        std::string what;
        std::uint64_t atMillis;
        std::map<int, std::uint64_t> ticks;  // of each process alive
        std::optional<double> percent;
        std::uint64_t pages;
        std::vector<int> listed;
        int renderers;
    };
    const std::vector<int> atFirst{program, zygote, sandboxedZygote, gpu, renderer};
    const std::vector<int> all{program, zygote, sandboxedZygote, gpu, renderer, laterRenderer};
    // Worked sums for the listed processes. At 10 s the total is 1615 ticks. At 11 s it is 1770,
    // so 155 ticks over 1 s gives 155 %. At 12.5 s, 75 ticks over 1.5 s gives 50 %. At 15 s, 100
    // over 2.5 s gives 40 %. At 16 s, 50 over 1 s gives 50 %. At 17 s, 10 + 10 + 60 gives 80 %. At
    // 18 s, the renderer's 20 is below its last 200 and counts as a first reading, leaving 20 %.
    const Step steps[] = {
        {"the first reading has nothing to compare with",
         10'000,
         {{program, 500}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 300}, {renderer, 800}},
         std::nullopt,
         100000,
         atFirst,
         1},
        {"a second on: the tree's ticks since, as a share of one core",
         11'000,
         {{program, 530}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 345}, {renderer, 880}},
         155.0,
         100000,
         atFirst,
         1},
        {"half a second late: the share of the time it covers; a new renderer is not listed yet",
         12'500,
         {{program, 545}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 345}, {renderer, 940}, {laterRenderer, 40}},
         50.0,
         100000,
         atFirst,
         2},
        {"five seconds on, the list is made again once the reading is taken",
         15'000,
         {{program, 570}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 370}, {renderer, 990}, {laterRenderer, 90}},
         40.0,
         100000,
         all,
         2},
        {"the new renderer's first reading adds nothing",
         16'000,
         {{program, 580}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 380}, {renderer, 1020}, {laterRenderer, 140}},
         50.0,
         125000,
         all,
         2},
        {"from its second reading on it counts; a renderer that ended counts no more, in time or memory",
         17'000,
         {{program, 590}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 390}, {laterRenderer, 200}},
         80.0,
         85000,
         all,
         1},
        {"an id taken again by a process whose time is lower adds nothing",
         18'000,
         {{program, 600}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 400}, {laterRenderer, 20}},
         20.0,
         85000,
         all,
         1},
        {"a reading at the same moment gives no share",
         18'000,
         {{program, 600}, {zygote, 10}, {sandboxedZygote, 5}, {gpu, 400}, {laterRenderer, 20}},
         std::nullopt,
         85000,
         all,
         1},
    };
    for (const Step& step : steps) {
        proc.show(step.ticks);
        // The step times are milliseconds and the probe's clock is nanoseconds.
        const PipProcessUsage usage = probe.sample(step.atMillis * 1'000'000);
        EXPECT_EQ(usage.cpuPercent.has_value(), step.percent.has_value()) << step.what;
        EXPECT_NEAR(usage.cpuPercent.value_or(-1), step.percent.value_or(-1), 1e-9) << step.what;
        EXPECT_EQ(usage.memoryBytes, step.pages * 4096) << step.what;
        std::vector<int> listed = probe.processes();
        std::ranges::sort(listed);
        EXPECT_EQ(listed, step.listed) << step.what;
        // At 12.5 s renderers() already counts two while the probe's list still lacks the new
        // renderer.
        EXPECT_EQ(tree.renderers(), step.renderers) << step.what;
    }
}

// The figure is the highest numeric gpu_busy_percent among cardN entries. Connector entries such
// as card1-HDMI-A-1 and render nodes are not read, and "busy" is skipped. With no files there is
// no figure. sample() reads the same root that was given to the probe.
TEST(ProcessUsageProbe, BusiestGpuFromTheKernelsFiles) {
    test::TempDir root;
    EXPECT_FALSE(ProcessUsageProbe::gpuBusyPercent(root.path()));
    const auto drm = root / "sys/class/drm";
    test::writeFile(drm / "card0/device/gpu_busy_percent", "37\n");
    test::writeFile(drm / "card1/device/gpu_busy_percent", "52\n");
    test::writeFile(drm / "card1-HDMI-A-1/device/gpu_busy_percent", "99\n");
    test::writeFile(drm / "card2/device/gpu_busy_percent", "busy\n");
    test::writeFile(drm / "renderD128/device/gpu_busy_percent", "99\n");
    EXPECT_EQ(ProcessUsageProbe::gpuBusyPercent(root.path()), 52.0);
    ProcessUsageProbe probe(ProcessTree(::getpid()), root.path());
    EXPECT_EQ(probe.sample(second).gpuPercent, 52.0);
}

}  // namespace probetest

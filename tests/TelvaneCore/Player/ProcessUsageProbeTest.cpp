#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "TelvaneCore/Player/ProcessUsageProbe.h"
#include "TestSupport.h"

using namespace telvane;

namespace probetest {

constexpr std::uint64_t second = 1'000'000'000;

// The test's own reading of /proc: user plus system time, and resident bytes.
struct ProcFigures {
    std::uint64_t cpuNanos = 0;
    std::uint64_t residentBytes = 0;
};

ProcFigures procFigures(int pid) {
    ProcFigures out;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    std::uint64_t user = 0, system = 0;
    for (int index = 3; rest >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    const auto ticks = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    out.cpuNanos = (user + system) * second / ticks;
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    out.residentBytes = resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    return out;
}

std::uint64_t cpuNanosOfThisProcess() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<std::uint64_t>(used.tv_sec) * second + static_cast<std::uint64_t>(used.tv_nsec);
}

// A child that, when told, spends `burnNanos` of processor time, says so and
// then waits, idle, until the test goes.
class BusyChild {
public:
    explicit BusyChild(std::uint64_t burnNanos) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            char byte = 0;
            if (::read(go_[0], &byte, 1) == 1) {
                // Counted from the word to go: what the child spent before is not asked for.
                const std::uint64_t from = cpuNanosOfThisProcess();
                while (cpuNanosOfThisProcess() - from < burnNanos) {
                }
                if (::write(done_[1], &byte, 1) != 1) ::_exit(1);
                (void)::read(go_[0], &byte, 1);  // until the test closes its end
            }
            ::_exit(0);
        }
        ::close(go_[0]);
        ::close(done_[1]);
    }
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
        return ::write(go_[1], &byte, 1) == 1 && ::read(done_[0], &byte, 1) == 1;
    }

private:
    int pid_ = -1;
    int go_[2]{};
    int done_[2]{};
};

bool lists(const ProcessUsageProbe& probe, int pid) { return std::ranges::count(probe.processes(), pid) == 1; }

TEST(ProcessUsageProbe, FiguresForARunningChildAgreeWithProc) {
    BusyChild child(300'000'000);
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
    EXPECT_LE(*next.cpuPercent, static_cast<double>(after - before) / 1e7 + 2 * tick);
    ASSERT_TRUE(next.memoryBytes);
    const double resident = static_cast<double>(ownAfter.residentBytes + childAfter.residentBytes);
    EXPECT_NEAR(static_cast<double>(*next.memoryBytes), resident, resident * 0.1);
    EXPECT_GT(*next.memoryBytes, ownAfter.residentBytes) << "the child's memory counts too";
}

TEST(ProcessUsageProbe, ProcessesJoinAtTheNextRefreshAndAddTimeFromTheirSecondReading) {
    ProcessUsageProbe probe(ProcessTree(::getpid()), "/nonexistent");
    (void)probe.sample(10 * second);
    BusyChild late(0);
    (void)probe.sample(12 * second);
    EXPECT_FALSE(lists(probe, late.pid())) << "the list is five seconds old at most";
    (void)probe.sample(15 * second);
    EXPECT_TRUE(lists(probe, late.pid()));

    probe.reset();
    EXPECT_TRUE(probe.processes().empty());
    const PipProcessUsage afterReset = probe.sample(16 * second);
    EXPECT_FALSE(afterReset.cpuPercent);
    EXPECT_TRUE(afterReset.memoryBytes);
    // The clock did not move: no share can be given.
    EXPECT_FALSE(probe.sample(16 * second).cpuPercent);
}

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

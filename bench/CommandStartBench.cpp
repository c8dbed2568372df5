// Start-to-exit of `telvane menu` on an empty state folder, as a process:
// wall time per run, and the largest resident set any run reached.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "TelvaneCore/Support/ProcessRunner.h"
#include "TestSupport.h"

namespace telvane {
namespace {

void BM_CommandMenuOnEmptyFolder(benchmark::State& state) {
    test::TempDir home;
    ProcessRunner::Request request;
    request.program = TELVANE_CLI_PATH;
    request.arguments = {"menu"};
    request.environment =
        std::map<std::string, std::string>{{"HOME", home.path().string()}, {"XDG_DATA_HOME", (home / "data").string()}};
    for (auto _ : state) {
        auto outcome = ProcessRunner::run(request);
        if (!outcome || !outcome->succeeded()) state.SkipWithError("telvane menu failed");
    }
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_CommandMenuOnEmptyFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace telvane

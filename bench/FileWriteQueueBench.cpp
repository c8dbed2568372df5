#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "TelvaneCore/Store/FileWriteQueue.h"

using namespace telvane;

namespace {

fs::path benchFolder() {
    static const fs::path dir = [] {
        auto p = fs::temp_directory_path() / ("telvane-bench-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return dir;
}

// An unchanged deferred write is one byte comparison, not a disk write.
void BM_UnchangedDeferredWrite(benchmark::State& state) {
    FileWriteQueue queue;
    const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
    const fs::path file = benchFolder() / "unchanged.json";
    queue.write(bytes, file);
    queue.flush();
    for (auto _ : state) benchmark::DoNotOptimize(queue.write(bytes, file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnchangedDeferredWrite)->Arg(4 << 10)->Arg(256 << 10);

// A changed file: atomic replace with fsync, through the queue.
void BM_ChangedWriteNow(benchmark::State& state) {
    FileWriteQueue queue;
    std::string bytes(static_cast<size_t>(state.range(0)), 'x');
    const fs::path file = benchFolder() / "changed.json";
    size_t n = 0;
    for (auto _ : state) {
        bytes[n++ % bytes.size()] ^= 1;
        auto result = queue.writeNow(bytes, file);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChangedWriteNow)->Arg(4 << 10)->Arg(256 << 10)->Iterations(50);

}  // namespace

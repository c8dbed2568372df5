#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "TelvaneCore/Store/FileWriteQueue.h"

using namespace telvane;

namespace {

// The run's folder, removed with everything in it when the program ends.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("telvane-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& benchFolder() {
    static const BenchFolder folder;
    return folder.path;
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

// A changed file: atomic replace with fsync, through the queue. Real time:
// the caller mostly waits on the disk, which its CPU time does not show.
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
BENCHMARK(BM_ChangedWriteNow)->Arg(4 << 10)->Arg(256 << 10)->Iterations(50)->UseRealTime();

}  // namespace

#pragma once

// A case whose figures were taken in a process of its own: registered to run
// once, its time the process's whole run (set by `report` with
// SetIterationTime), in milliseconds.

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

namespace telvane::bench {

inline void registerMeasuredCase(const std::string& name, std::function<void(benchmark::State&)> report) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(report))
        ->Iterations(1)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace telvane::bench

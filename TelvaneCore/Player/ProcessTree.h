#pragma once

#include <unistd.h>

#include <cstdint>
#include <map>
#include <vector>

#include "TelvaneCore/Player/ProcessUsageReader.h"

namespace telvane {

// One reading of a process tree.
struct TreeSample {
    std::map<int, std::uint64_t> cpuNanos;  // user + system of each process of the tree
    std::uint64_t programBytes = 0;         // resident memory of the program itself
    std::uint64_t childrenBytes = 0;        // the sum over the processes it started
    int renderers = 0;                      // of those, the web engine's renderers
};

// The program and every process it started (the web engine's zygote,
// renderers, GPU and utility processes), read from /proc (the reader's root).
class ProcessTree {
public:
    explicit ProcessTree(int root = ::getpid(), ProcessUsageReader reader = ProcessUsageReader());

    int root() const { return root_; }
    const ProcessUsageReader& reader() const { return reader_; }
    // The processes below the root, children before their own.
    std::vector<int> descendants() const;
    TreeSample sample() const;
    int renderers() const;

    // Processor time the tree spent between two samples; a process that
    // started in between counts from nothing, one that ended is left out.
    static double cpuSecondsBetween(const TreeSample& from, const TreeSample& to);

private:
    bool isRenderer(int pid) const;

    int root_;
    ProcessUsageReader reader_;
};

}  // namespace telvane

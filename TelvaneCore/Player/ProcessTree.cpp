/*
 * Walks a process tree under the reader's root: numeric directory names give the process ids, each
 * process's parent links it into the tree, and command lines pick out the web engine's renderers.
 * descendants() rebuilds the parent map on every call, so sample() and renderers() see the
 * processes alive at that moment.
 */
#include "TelvaneCore/Player/ProcessTree.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "TelvaneCore/Support/FileIO.h"

namespace telvane {

namespace {

std::vector<int> processIds(const std::filesystem::path& root) {
    std::vector<int> ids;
    std::error_code ec;
    // A read error stops the walk and keeps the ids found so far.
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int pid = 0;
        const auto [at, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Only a name that is wholly a number counts; "self" or "12a" are skipped.
        if (error == std::errc() && at == name.data() + name.size()) ids.push_back(pid);
    }
    return ids;
}

// The command line, its arguments separated by NUL characters; empty when unreadable.
std::string arguments(const std::filesystem::path& root, int pid) {
    auto bytes = readFileBytes(root / std::to_string(pid) / "cmdline");
    return bytes ? std::move(*bytes) : std::string();
}

}  // namespace

ProcessTree::ProcessTree(int root, ProcessUsageReader reader) : root_(root), reader_(std::move(reader)) {}

std::vector<int> ProcessTree::descendants() const {
    std::multimap<int, int> children;
    for (const int pid : processIds(reader_.root())) {
        if (const auto parent = reader_.ofProcess(pid).parentPid()) children.emplace(*parent, pid);
    }
    std::vector<int> out;
    std::vector<int> parents{root_};
    // Indexes, not iterators, because parents grows while it is walked; the walk is breadth-first,
    // so every child of the root comes before any grandchild.
    for (std::size_t next = 0; next < parents.size(); ++next) {
        const auto [first, last] = children.equal_range(parents[next]);
        for (auto it = first; it != last; ++it) {
            out.push_back(it->second);
            parents.push_back(it->second);
        }
    }
    return out;
}

bool ProcessTree::isRenderer(int pid) const {
    // A renderer is forked by the engine's sandboxed zygote and keeps its
    // command line, so it is told by its parent's (the other zygote, with
    // "--no-zygote-sandbox", forks GPU and utility processes).
    const auto parent = reader_.ofProcess(pid).parentPid();
    if (!parent) return false;
    const std::string own = arguments(reader_.root(), pid);
    const std::string parents = arguments(reader_.root(), *parent);
    // The command lines are NUL-separated, so a plain substring search finds a flag anywhere in
    // them.
    return own.find("--type=renderer") != std::string::npos ||
           (parents.find("--type=zygote") != std::string::npos &&
            parents.find("--no-zygote-sandbox") == std::string::npos);
}

int ProcessTree::renderers() const {
    int count = 0;
    for (const int pid : descendants()) count += isRenderer(pid) ? 1 : 0;
    return count;
}

TreeSample ProcessTree::sample() const {
    TreeSample s;
    const ProcessUsageReader program = reader_.ofProcess(root_);
    // A process whose time can't be read gets no cpuNanos entry; memory that can't be read counts
    // as zero.
    if (const auto cpu = program.cpuNanos()) s.cpuNanos[root_] = *cpu;
    s.programBytes = program.memoryBytes().value_or(0);
    for (const int pid : descendants()) {
        const ProcessUsageReader child = reader_.ofProcess(pid);
        if (const auto cpu = child.cpuNanos()) s.cpuNanos[pid] = *cpu;
        s.childrenBytes += child.memoryBytes().value_or(0);
        s.renderers += isRenderer(pid) ? 1 : 0;
    }
    return s;
}

double ProcessTree::cpuSecondsBetween(const TreeSample& from, const TreeSample& to) {
    std::uint64_t nanos = 0;
    for (const auto& [pid, cpu] : to.cpuNanos) {
        const auto before = from.cpuNanos.find(pid);
        const std::uint64_t start = before == from.cpuNanos.end() ? 0 : before->second;
        // Example: from {1: 100, 2: 50} to {1: 300, 3: 40} gives 200 + 40 = 240 ns; process 2
        // ended and is left out, and a count that went down adds nothing.
        if (cpu >= start) nanos += cpu - start;
    }
    return static_cast<double>(nanos) / 1e9;
}

}  // namespace telvane

#pragma once

// What this process's resident memory is made of: anonymous pages (heaps,
// the engine's own allocators), pages of files (code and data of the
// libraries, first touched and kept by the kernel while memory is free),
// shared memory (the frames the engine's processes hand over), and what the C
// library's heap has handed out and not had back.

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <string>

namespace telvane::bench {

struct ResidentSplit {
    double anonMB = 0;
    double fileMB = 0;
    double sharedMB = 0;
    double heapInUseMB = 0;

    static ResidentSplit now() {
        ResidentSplit split;
        std::ifstream status("/proc/self/status");
        std::string key;
        double kilobytes = 0;
        std::string unit;
        while (status >> key) {
            if (key == "RssAnon:" || key == "RssFile:" || key == "RssShmem:") {
                status >> kilobytes >> unit;
                (key == "RssAnon:"   ? split.anonMB
                 : key == "RssFile:" ? split.fileMB
                                     : split.sharedMB) += kilobytes / 1024;
            }
        }
        const struct mallinfo2 heap = ::mallinfo2();
        split.heapInUseMB = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        // TELVANE_BENCH_SMAPS=folder: each reading's memory map is kept there, to tell what grew.
        if (const char* folder = std::getenv("TELVANE_BENCH_SMAPS")) {
            static int reading = 0;
            std::ifstream smaps("/proc/self/smaps");
            std::ofstream(std::string(folder) + "/smaps-" + std::to_string(::getpid()) + "-" +
                          std::to_string(++reading) + ".txt")
                << smaps.rdbuf();
        }
        return split;
    }
};

}  // namespace telvane::bench

#pragma once

// The tray program itself run by a benchmark: offscreen, with a home folder
// of its own, on a loopback site, its log on one file; as root with
// QTWEBENGINE_DISABLE_SANDBOX=1, as the tests run it. And what it and its web
// engine's processes hold, shared pages split between their sharers.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace telvane::bench {

// Starts `program` with `home` as its home (data, cache and config below it)
// and no desktop; no session bus unless `busAddress` names one. Its standard
// output and error go to `log`. The process id, or -1 when it did not start.
pid_t startTrayProgram(const std::string& program, const std::filesystem::path& home, const std::string& origin,
                       const std::filesystem::path& log, const std::string& busAddress = {});

// The proportional set size of a process (its "Pss" in smaps_rollup), in
// bytes; none when unreadable.
std::uint64_t proportionalBytes(int pid);

}  // namespace telvane::bench

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace telvane {

// The kernel's memory pressure ("/proc/pressure/memory"), where it offers
// it: how long tasks stalled waiting for memory. "some" counts time when at
// least one task waited, "full" time when every runnable task did.
namespace MemoryPressure {

inline constexpr std::string_view kernelFile = "/proc/pressure/memory";
// Names a file read instead of the kernel's: a test desktop's program does
// not answer to what the machine running the tests is short of.
inline constexpr std::string_view fileVariable = "TELVANE_MEMORY_PRESSURE_FILE";
// How often the file is read while it is watched.
inline constexpr double pollSeconds = 10;
// Memory counts as short between two readings when tasks stalled for at
// least these shares of the time between them.
inline constexpr double someShare = 0.10;
inline constexpr double fullShare = 0.05;

struct Stall {
    double avg10 = 0;
    double avg60 = 0;
    double avg300 = 0;
    std::uint64_t totalMicros = 0;
    bool operator==(const Stall&) const = default;
};

struct Reading {
    std::optional<Stall> some;
    std::optional<Stall> full;
    bool operator==(const Reading&) const = default;
};

// None when neither line reads.
[[nodiscard]] std::optional<Reading> parse(std::string_view text);
// None when the file is absent or unreadable (the kernel was built or booted
// without it) or holds no line that reads.
[[nodiscard]] std::optional<Reading> read(const std::filesystem::path& file);
// Whether memory was short over the `seconds` between two readings; a line
// missing from either reading counts no stall.
[[nodiscard]] bool wasShort(const Reading& before, const Reading& now, double seconds);

}  // namespace MemoryPressure

}  // namespace telvane

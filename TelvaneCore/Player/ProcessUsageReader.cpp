/*
 * Reads one process's usage from proc-style text files under a root directory: "stat" gives
 * processor ticks and the parent id, "statm" gives resident pages. Every query reads its file
 * again, so nothing is cached between calls. The reader holds only the root, the process name
 * ("self" or a pid set by ofProcess), clock ticks per second and page size. statFields cuts "stat"
 * after the command name so that cpuNanos and parentPid can index fields from the state on.
 */
#include "TelvaneCore/Player/ProcessUsageReader.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "TelvaneCore/Support/FileIO.h"

namespace telvane {

namespace {

// sysconf reports -1 when it has no answer, so any non-positive value takes the fallback; for
// example, -1 with fallback 100 gives 100.
std::uint64_t positiveOr(long value, std::uint64_t fallback) {
    return value > 0 ? static_cast<std::uint64_t>(value) : fallback;
}

// The space-separated fields of a text.
std::vector<std::string_view> spaceSeparated(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \n", pos);
        if (start == std::string_view::npos) break;
        // The last field has no separator after it, so find_first_of returns npos and the min
        // clamps the end to the text's size. For example, "12  34\n" yields "12" and "34", with no
        // empty fields between runs of separators.
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        out.push_back(text.substr(start, end - start));
        pos = end;
    }
    return out;
}

// Only a whole run of decimal digits parses. A sign, trailing text, empty text or a value past 64
// bits gives nothing.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ProcessUsageReader::ProcessUsageReader(fs::path root)
    : ProcessUsageReader(std::move(root), positiveOr(::sysconf(_SC_CLK_TCK), 100),
                         positiveOr(::sysconf(_SC_PAGESIZE), 4096)) {}

// A zero tick rate becomes 100 because cpuNanos divides by it. A zero page size is kept, and
// memoryBytes then reports 0.
ProcessUsageReader::ProcessUsageReader(fs::path root, std::uint64_t ticksPerSecond, std::uint64_t pageSize)
    : root_(std::move(root)), ticksPerSecond_(ticksPerSecond == 0 ? 100 : ticksPerSecond), pageSize_(pageSize) {}

ProcessUsageReader ProcessUsageReader::ofProcess(int pid) const {
    // The copy keeps the root and both units, and only the process name changes.
    ProcessUsageReader reader = *this;
    reader.process_ = std::to_string(pid);
    return reader;
}

std::optional<std::vector<std::string>> ProcessUsageReader::statFields() const {
    const auto bytes = readFileBytes(root_ / process_ / "stat");
    if (!bytes) return std::nullopt;
    // The command name in parentheses may hold spaces and parentheses itself.
    const std::size_t close = bytes->rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::vector<std::string> fields;
    for (const auto field : spaceSeparated(std::string_view(*bytes).substr(close + 1))) fields.emplace_back(field);
    return fields;
}

std::optional<std::uint64_t> ProcessUsageReader::cpuNanos() const {
    const auto rest = statFields();
    // After the name: state is field 3, user time field 14, system time field 15.
    constexpr std::size_t userIndex = 14 - 3, systemIndex = 15 - 3;
    if (!rest || rest->size() <= systemIndex) return std::nullopt;
    const auto user = number((*rest)[userIndex]);
    const auto system = number((*rest)[systemIndex]);
    if (!user || !system) return std::nullopt;
    const std::uint64_t ticks = *user + *system;
    // Whole seconds and the remaining ticks are scaled apart so the product stays small for large
    // tick counts. For example, 250 ticks at 100 per second gives 2 × 1e9 + 50 × 1e9 / 100 =
    // 2,500,000,000 ns.
    return ticks / ticksPerSecond_ * 1'000'000'000 + ticks % ticksPerSecond_ * 1'000'000'000 / ticksPerSecond_;
}

std::optional<int> ProcessUsageReader::parentPid() const {
    const auto rest = statFields();
    // The parent is field 4.
    constexpr std::size_t parentIndex = 4 - 3;
    if (!rest || rest->size() <= parentIndex) return std::nullopt;
    const auto parent = number((*rest)[parentIndex]);
    // A parent id above int's maximum gives nothing instead of wrapping.
    if (!parent || *parent > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(*parent);
}

std::optional<std::uint64_t> ProcessUsageReader::memoryBytes() const {
    const auto bytes = readFileBytes(root_ / process_ / "statm");
    if (!bytes) return std::nullopt;
    const auto parts = spaceSeparated(*bytes);
    // The second field of "statm" is the resident page count; 1500 pages of 4096 bytes give
    // 6,144,000 bytes.
    if (parts.size() < 2) return std::nullopt;
    const auto resident = number(parts[1]);
    if (!resident) return std::nullopt;
    return *resident * pageSize_;
}

// Only processor time is read here, and nothing is returned when "stat" is unreadable; the wall
// reading is passed through unchanged.
std::optional<PipProcessUsage::Sample> ProcessUsageReader::sample(std::uint64_t wallNanos) const {
    const auto cpu = cpuNanos();
    if (!cpu) return std::nullopt;
    return PipProcessUsage::Sample{*cpu, wallNanos};
}

}  // namespace telvane

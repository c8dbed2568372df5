#pragma once

// Each case of a benchmark in a process of its own, started afresh from the
// program's file (a forked copy would not count the libraries' pages the
// parent touched), which sends its figures back as one fixed-size record.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace telvane::bench {

// The value after `flag` in the arguments, if given.
std::optional<std::string> flagValue(int argc, char** argv, std::string_view flag);
// The same, taken out of the arguments (the last one given wins).
std::optional<std::string> takeFlagValue(int& argc, char** argv, std::string_view flag);

// Runs this program with `args` and a flag naming the pipe its report goes
// to; answers what the process wrote there (empty when it wrote nothing).
std::string runSelf(const std::vector<std::string>& args);

// In the case's own process, before it starts any: the pipe its arguments
// name for the report, kept from the processes it starts (-1 without one).
int reportPipe(int argc, char** argv);
// Writes the report and closes the pipe.
bool sendReport(int pipe, const void* report, std::size_t size);

template <class Report>
std::optional<Report> runInOwnProcess(const std::vector<std::string>& args) {
    static_assert(std::is_trivially_copyable_v<Report>);
    const std::string bytes = runSelf(args);
    if (bytes.size() != sizeof(Report)) return std::nullopt;
    Report report;
    std::memcpy(&report, bytes.data(), sizeof report);
    return report;
}

template <class Report>
bool sendReport(int pipe, const Report& report) {
    static_assert(std::is_trivially_copyable_v<Report>);
    return sendReport(pipe, &report, sizeof report);
}

}  // namespace telvane::bench

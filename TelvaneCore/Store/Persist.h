#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/Result.h"

namespace telvane {

// Turns a failed save into a log line and counts failures in a row per label
// (a file's name); the third in a row also prints one console line that
// points the user at the state folder.
namespace Persist {

inline constexpr long failuresBeforeShout = 3;

// Runs the body now; true when it succeeded. The error is logged, never passed on.
bool write(std::string_view label, const std::function<Result<void>()>& body);

// Failures in a row for a label (0 when none since its last success).
long failureCount(std::string_view label);

// A label whose last write failed, with that write's error.
struct Failure {
    std::string label;
    long count = 0;  // failures in a row
    std::string error;

    bool operator==(const Failure&) const = default;
};

// A point in the run's writes, for failing(since:).
std::uint64_t mark();

// The labels whose last write failed after the mark, by label.
std::vector<Failure> failing(std::uint64_t since = 0);

// "label (error)" for each, joined with "; ".
std::string describe(const std::vector<Failure>& failures);

}  // namespace Persist

}  // namespace telvane

#pragma once

#include <functional>
#include <string>
#include <string_view>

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

}  // namespace Persist

}  // namespace telvane

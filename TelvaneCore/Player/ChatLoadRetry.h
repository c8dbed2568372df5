#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Model/PipChatDock.h"

namespace telvane {

// The retries of a chat page that failed to load: after 3, 6 and 12 s, then
// the chat watchdog takes over until a load finishes again (which sets the
// count back to 0).
namespace ChatLoadRetry {

struct Step {
    // Retry after `delay`, counting `attempt` retries so far.
    bool retries = false;
    double delay = 0;
    std::int64_t attempt = 0;
    // The log line; empty when nothing is written.
    std::string line;
};

// A failed load of `showing` (none when nothing was shown yet) after
// `attempt` retries.
Step afterFailure(std::int64_t attempt, const std::optional<std::string>& showing, PipChatDock::Mode mode);

}  // namespace ChatLoadRetry

}  // namespace telvane

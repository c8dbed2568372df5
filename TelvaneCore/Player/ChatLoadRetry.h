#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/PipChatDock.h"

namespace telvane {

// The retries of a chat page that failed to load: after 3, 6 and 12 s, then
// the chat watchdog takes over until a load finishes again.
class ChatLoadRetry {
public:
    struct Step {
        // Retry after `delay`; else `line` (when not empty) says it gave up.
        bool retries = false;
        double delay = 0;
        // The log line; empty when nothing is written.
        std::string line;
    };

    // A failed load of `showing` (none when nothing was shown yet).
    Step failed(const std::optional<std::string>& showing, PipChatDock::Mode mode);
    // A load finished: the count starts again.
    void reset() { attempt_ = 0; }
    int attempt() const { return attempt_; }

private:
    int attempt_ = 0;
};

}  // namespace telvane

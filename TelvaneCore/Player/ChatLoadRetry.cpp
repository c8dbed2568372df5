/*
 * Decides whether a failed chat page load is retried, when the retry runs and what log line it
 * writes, using ChatReload's limit and delays.
 */
#include "TelvaneCore/Player/ChatLoadRetry.h"

#include <fmt/format.h>

#include "TelvaneCore/Player/ChatReload.h"

namespace telvane::ChatLoadRetry {

Step afterFailure(std::int64_t attempt, const std::optional<std::string>& showing, PipChatDock::Mode mode) {
    // With nothing shown, or in comments mode, there is no retry and no log line, and the count
    // stays as it was.
    if (!showing || mode == PipChatDock::Mode::comments) return {.attempt = attempt};
    // With a limit of 3, a failure after 3 retries gives up with no delay and keeps the count,
    // which leaves recovery to the watchdog.
    if (attempt >= ChatReload::maxAttempts) {
        return {.retries = false,
                .delay = 0,
                .attempt = attempt,
                .line = fmt::format("chat drawer gave up on {} after {} retries — handing over to the watchdog",
                                    *showing, ChatReload::maxAttempts)};
    }
    // Example: attempt 0 gives a 3 s delay, attempt 1 and "retry 1/3 … in 3s"; attempt 2 gives 12
    // s and attempt 3.
    const double delay = ChatReload::retryDelaySeconds(static_cast<int>(attempt));
    return {.retries = true,
            .delay = delay,
            .attempt = attempt + 1,
            .line = fmt::format("chat drawer retry {}/{} for {} in {:.0f}s", attempt + 1, ChatReload::maxAttempts,
                                *showing, delay)};
}

}  // namespace telvane::ChatLoadRetry

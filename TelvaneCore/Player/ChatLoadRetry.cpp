#include "TelvaneCore/Player/ChatLoadRetry.h"

#include <fmt/format.h>

#include "TelvaneCore/Player/ChatReload.h"

namespace telvane {

ChatLoadRetry::Step ChatLoadRetry::failed(const std::optional<std::string>& showing, PipChatDock::Mode mode) {
    if (!showing || mode == PipChatDock::Mode::comments) return {};
    if (attempt_ >= ChatReload::maxAttempts) {
        return {.retries = false,
                .delay = 0,
                .line = fmt::format("chat drawer gave up on {} after {} retries — handing over to the watchdog",
                                    *showing, ChatReload::maxAttempts)};
    }
    const double delay = ChatReload::retryDelaySeconds(attempt_);
    ++attempt_;
    return {.retries = true,
            .delay = delay,
            .line = fmt::format("chat drawer retry {}/{} for {} in {:.0f}s", attempt_, ChatReload::maxAttempts,
                                *showing, delay)};
}

}  // namespace telvane

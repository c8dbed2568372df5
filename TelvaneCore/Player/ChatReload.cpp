#include "TelvaneCore/Player/ChatReload.h"

#include <algorithm>
#include <cmath>

namespace telvane {

namespace ChatReload {

double retryDelaySeconds(int attempt) {
    // Capped so a runaway count gives a long wait, not an infinity.
    return firstRetrySeconds * std::exp2(std::clamp(attempt, 0, 30));
}

bool retries(PipChatDock::Mode mode, int attempt) {
    return mode == PipChatDock::Mode::liveChat && attempt < maxAttempts;
}

}  // namespace ChatReload

}  // namespace telvane

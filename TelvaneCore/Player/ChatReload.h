#pragma once

#include "TelvaneCore/Model/PipChatDock.h"

namespace telvane {

// The retry rule of the live-chat column.
namespace ChatReload {

inline constexpr int maxAttempts = 3;
inline constexpr double firstRetrySeconds = 3;
inline constexpr double heartbeatBehindPixels = 200;

// 3, 6, 12 … seconds; a negative attempt counts as 0.
double retryDelaySeconds(int attempt);
bool retries(PipChatDock::Mode mode, int attempt);

}  // namespace ChatReload

}  // namespace telvane

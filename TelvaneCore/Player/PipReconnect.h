#pragma once

#include <optional>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Player/PlaybackFailure.h"

namespace telvane {

// What a window does when the network path goes down or comes back.
namespace PipReconnect {

inline constexpr double stallGraceSeconds = 10;
inline constexpr double reloadSettleSeconds = 8;

enum class Action { none, reload, armStallWatchdog };
enum class Verdict { wait, showNetworkFailure };

// `previousOnline` is nothing before the first report of the path.
Action actionOnPath(bool nowOnline, std::optional<bool> previousOnline, bool stalled,
                    std::optional<PlaybackFailure> failure);
Verdict stallVerdict(double stalledFor, bool online);
bool reloadsChat(std::optional<PipChatDock::Mode> onPathUp);
// Data flowing again clears the network card and no other.
bool clearsCard(std::optional<PlaybackFailure> onDataFlow);

}  // namespace PipReconnect

}  // namespace telvane

#include "TelvaneUI/Player/PipSession.h"

namespace telvane {

// The chat column is not hosted by the window yet: there is no chat to reload.
std::optional<PipChatDock::Mode> PipSession::chatMode() const { return std::nullopt; }

void PipSession::reloadChat() {}

}  // namespace telvane

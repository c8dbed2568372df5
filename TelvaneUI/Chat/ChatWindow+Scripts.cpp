// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

void ChatWindow::logHeartbeat(const ChatHeartbeat& heartbeat) { feedWatchdog(heartbeat); }

}  // namespace telvane

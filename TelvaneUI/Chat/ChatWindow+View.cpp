// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

void ChatWindow::handleViewReport(const ChatViewReport&) {}

void ChatWindow::applyPreferredView() {
    if (mode == PipChatDock::Mode::comments) return;
    if (installedView == preferredView) return;
    if (!web) return;
    installUserScripts(mode, *web);
}

}  // namespace telvane

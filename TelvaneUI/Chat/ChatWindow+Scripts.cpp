// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Player/ChatReload.h"
#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

void ChatWindow::logHeartbeat(const ChatHeartbeat& heartbeat) {
    const std::string video = shownId();
    TelLog::chat().info("chat heartbeat {} visible={} {}", video, heartbeat.visibility, heartbeat.summary());
    feedWatchdog(heartbeat);
    // A parked chat waits hidden behind the player on purpose.
    if (heartbeat.hidden && !placement.isParked()) {
        TelLog::chat().notice(
            "chat heartbeat {} says the page is HIDDEN — WebKit defers a hidden document's timers, so the "
            "conversation is not being pulled",
            video);
    }
    if (static_cast<double>(heartbeat.fromBottom) > ChatReload::heartbeatBehindPixels) {
        TelLog::chat().notice(
            "chat heartbeat {} is {}px off the bottom of its own list — the drawer looks full and is "
            "behind",
            video, heartbeat.fromBottom);
    }
}

}  // namespace telvane

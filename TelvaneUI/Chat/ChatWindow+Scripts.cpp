// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Player/ChatReload.h"
#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

// Every heartbeat is logged at info and handed to the watchdog first. Two notice lines may follow:
// one when the page reports itself hidden and the chat is not parked, and one when the list sits
// further from its bottom than ChatReload::heartbeatBehindPixels.
void ChatWindow::logHeartbeat(const ChatHeartbeat& heartbeat) {
    const std::string video = shownId();
    logForPage(LogLevel::info,
               fmt::format("chat heartbeat {} visible={} {}", video, heartbeat.visibility, heartbeat.summary()));
    feedWatchdog(heartbeat);
    // A parked chat waits hidden behind the player on purpose.
    if (heartbeat.hidden && !placement.isParked()) {
        logForPage(LogLevel::notice,
                   fmt::format("chat heartbeat {} says the page is HIDDEN — WebKit defers a hidden document's "
                               "timers, so the conversation is not being pulled",
                               video));
    }
    // fromBottom is widened to double before it is compared with the threshold.
    if (static_cast<double>(heartbeat.fromBottom) > ChatReload::heartbeatBehindPixels) {
        logForPage(LogLevel::notice,
                   fmt::format("chat heartbeat {} is {}px off the bottom of its own list — the drawer looks full "
                               "and is behind",
                               video, heartbeat.fromBottom));
    }
}

// With a web view, the line goes to that view's logForPage along with the writer it may call. With
// no view, the line is written straight to the chat log.
void ChatWindow::logForPage(LogLevel level, const std::string& line) {
    const auto write = [level](const std::string& text) { TelLog::chat().log(level, "{}", text); };
    if (web) return web->logForPage(line, write);
    write(line);
}

}  // namespace telvane

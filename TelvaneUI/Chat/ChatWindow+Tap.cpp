// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Player/ChatPageScripts.h"
#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

void ChatWindow::setTapWanted(bool wanted) {
    // The tap never runs in comments mode.
    const bool now = wanted && mode == PipChatDock::Mode::liveChat;
    if (now == tapWanted) return;
    tapWanted = now;
    if (mode == PipChatDock::Mode::comments || !web) return;
    // The next page load has the chat-tap script exactly when it is wanted.
    installUserScripts(PipChatDock::Mode::liveChat, *web);
    // And the page shown now switches at once.
    const std::string script =
        now ? ChatPageScripts::chatTapUserScript(ChatTap::script()).source : std::string(ChatTap::stopScript);
    runPageCall(script);
    TelLog::chat().notice("chat tap {} for {}", now ? "on" : "off", shownId());
}

void ChatWindow::runPageCall(const std::string& script) {
    if (!web) return;
    web->runScript(toQString(script), [script](const WebScriptResult& result) {
        if (result.kind != WebScriptResult::Kind::error) return;
        const PipBridge::CallFailure failure{.description = toStdString(result.error)};
        if (const auto line = PipBridge::failureLine(script, failure)) TelLog::chat().error("{}", *line);
    });
}

bool ChatWindow::routeTapMessage(const WebView* view, const WebMessage& message) {
    const auto batch = ChatTap::parse(message.body);
    if (!batch) return false;
    // A replaced view's batches, and batches the plugin no longer wants, are dropped.
    if (view == web.get() && tapWanted && !batch->empty() && onChatMessages) onChatMessages(*batch);
    return true;
}

}  // namespace telvane

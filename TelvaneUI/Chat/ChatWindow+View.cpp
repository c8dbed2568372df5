// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

namespace {

// What a report's handler does, one alternative each.
struct ChatViewReportLines {
    std::string video;

    void operator()(const ChatViewReport::Switched& s) const {
        TelLog::chat().notice(
            "chat view {}: switched to {} chat before the reveal (item found by {}, reload {} in {}ms)", video,
            textOf(s.view), s.how, s.outcome, s.ms);
        if (s.how == "index") {
            TelLog::chat().notice(
                "chat view {}: no item carried a readable chat type — fell back to YouTube's order (Top chat first, "
                "Live chat second)",
                video);
        }
    }
    void operator()(const ChatViewReport::Skipped& s) const {
        TelLog::chat().notice("chat view {}: no switch to {} chat — {} (by {})", video, textOf(s.wanted), s.reason,
                              s.how);
    }
    void operator()(const ChatViewReport::UserChose& u) const {
        TelLog::chat().notice(
            "chat view {}: the viewer picked {} chat (by {}) — not overridden on this page, remembered for the next",
            video, textOf(u.view), u.how);
        // The page already shows the pick: nothing reloads.
        if (u.view == ChatWindow::preferredView) return;
        ChatWindow::preferredView = u.view;
        if (ChatWindow::onViewChosen) ChatWindow::onViewChosen(u.view);
    }
};

}  // namespace

void ChatWindow::handleViewReport(const ChatViewReport& report) {
    std::visit(ChatViewReportLines{shownId()}, report.value);
}

void ChatWindow::applyPreferredView() {
    if (mode == PipChatDock::Mode::comments) return;
    if (installedView == preferredView) return;
    if (!web) return;
    installUserScripts(mode, *web);
}

}  // namespace telvane

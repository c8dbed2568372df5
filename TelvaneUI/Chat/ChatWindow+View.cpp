// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QPointer>

#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

namespace {

// What a report's handler does, one alternative each; its lines are the
// page's, held to its log budget.
struct ChatViewReportLines {
    ChatWindow& chat;
    std::string video;

    void operator()(const ChatViewReport::Switched& s) const {
        chat.logForPage(LogLevel::notice,
                        fmt::format("chat view {}: switched to {} chat before the reveal (item found by {}, reload {} "
                                    "in {}ms)",
                                    video, textOf(s.view), s.how, s.outcome, s.ms));
        if (s.how == "index") {
            chat.logForPage(LogLevel::notice,
                            fmt::format("chat view {}: no item carried a readable chat type — fell back to YouTube's "
                                        "order (Top chat first, Live chat second)",
                                        video));
        }
    }
    void operator()(const ChatViewReport::Skipped& s) const {
        chat.logForPage(LogLevel::notice, fmt::format("chat view {}: no switch to {} chat — {} (by {})", video,
                                                      textOf(s.wanted), s.reason, s.how));
    }
    void operator()(const ChatViewReport::UserChose& u) const {
        chat.logForPage(LogLevel::notice,
                        fmt::format("chat view {}: the viewer picked {} chat (by {}) — not overridden on this page, "
                                    "remembered for the next",
                                    video, textOf(u.view), u.how));
        // The page already shows the pick: nothing reloads.
        if (u.view == ChatWindow::preferredView) return;
        chat.holdViewChoice(u.view);
    }
};

}  // namespace

void ChatWindow::handleViewReport(const ChatViewReport& report) {
    std::visit(ChatViewReportLines{*this, shownId()}, report.value);
}

void ChatWindow::holdViewChoice(ChatView view) {
    // The pages open in it at once; the settings take the last pick later.
    if (!viewBeforeChoice) viewBeforeChoice = preferredView;
    preferredView = view;
    if (!scheduler) return storeViewChoice();
    if (viewChoiceWork.pending()) return;
    holdingViewChoice_.insert(this);
    viewChoiceWork.arm(scheduler, chatViewStoreSeconds, [self = QPointer<ChatWindow>(this)] {
        if (self) self->storeViewChoice();
    });
}

void ChatWindow::storeViewChoice() {
    viewChoiceWork.cancel();
    holdingViewChoice_.erase(this);
    const auto before = std::exchange(viewBeforeChoice, std::nullopt);
    // Picks that came back to the stored view change nothing.
    if (!before || *before == preferredView) return;
    if (onViewChosen) onViewChosen(preferredView);
}

void ChatWindow::storeHeldViewChoices() {
    // Each one leaves the set as it hands its pick on.
    const auto holding = holdingViewChoice_;
    for (ChatWindow* chat : holding) chat->storeViewChoice();
}

void ChatWindow::applyPreferredView() {
    if (mode == PipChatDock::Mode::comments) return;
    if (installedView == preferredView) return;
    if (!web) return;
    installUserScripts(mode, *web);
}

}  // namespace telvane

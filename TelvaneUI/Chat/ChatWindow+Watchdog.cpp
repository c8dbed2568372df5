// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QGridLayout>
#include <QWindow>

#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneUI/Chat/ChatPanel.h"
#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

namespace {

constexpr double watchdogTickSeconds = 15.0;

Date watchdogNow(const std::shared_ptr<PipScheduler>& scheduler) { return scheduler ? scheduler->now() : Date::now(); }

// The web view's widget, put back in its cell at the back of its siblings:
// the engine paints it anew.
void putBackBehind(QWidget& widget) {
    QWidget* parent = widget.parentWidget();
    if (auto* grid = parent ? qobject_cast<QGridLayout*>(parent->layout()) : nullptr) {
        grid->removeWidget(&widget);
        grid->addWidget(&widget, 0, 0);
    }
    widget.lower();
    widget.show();
}

}  // namespace

bool ChatWindow::isDrawerVisible() const {
    if (!panel || !panel->isVisible() || panel->isMinimized()) return false;
    if (QWidget* player = panel->player(); player && player->isMinimized()) return false;
    // Linux tells no occlusion: a window the server does not expose counts as unseen.
    const QWindow* handle = panel->windowHandle();
    return handle && handle->isExposed();
}

void ChatWindow::armWatchdogTimer() {
    watchdogTimer.cancel();
    if (!scheduler) return;
    watchdogTimer.arm(scheduler, watchdogTickSeconds, [self = QPointer<ChatWindow>(this)] {
        if (!self) return;
        // Again first: a tick that reloads or rebuilds keeps the timer.
        self->armWatchdogTimer();
        self->checkChatSilence();
    });
}

void ChatWindow::feedWatchdog(const ChatHeartbeat& heartbeat) {
    watchdog.parked = placement.isParked();
    const ChatWatchdog::Verdict previous = watchdog.verdict;
    const ChatWatchdog::Beat beat{.pageHidden = heartbeat.hidden,
                                  .err = heartbeat.err,
                                  .pollAge = heartbeat.poll,
                                  .raf = heartbeat.raf,
                                  .showMore = heartbeat.showMore,
                                  .typing = heartbeat.typing,
                                  .scrollAge = heartbeat.scrolled};
    const ChatWatchdog::Verdict verdict = watchdog.beat(beat, isDrawerVisible(), watchdogNow(scheduler));
    const std::string video = shownId();
    const std::string summary = heartbeat.summary();
    if (verdict != previous) {
        logForPage(LogLevel::notice,
                   fmt::format("chat watchdog {} {} → {}: {}", video, textOf(previous), textOf(verdict), summary));
    }
    if (watchdog.beats % ChatWatchdog::summaryEveryBeats == 0) {
        logForPage(LogLevel::notice,
                   fmt::format("chat watchdog {} beat {} {}: {}", video, watchdog.beats, textOf(verdict), summary));
    }
    const auto action = watchdog.action(verdict, heartbeat.typing, isDrawerVisible(), watchdogNow(scheduler));
    performWatchdog(action, textOf(verdict), summary);
}

void ChatWindow::checkChatSilence() {
    if (mode != PipChatDock::Mode::liveChat || !showing) return;
    watchdog.parked = placement.isParked();
    const auto verdict = watchdog.silence(isDrawerVisible(), watchdogNow(scheduler));
    if (!verdict) return askRenderer();
    const bool hung = watchdog.rendererHung();
    if (hung) {
        TelLog::chat().notice("chat watchdog {} → {}: its renderer answered none of the last {} checks", shownId(),
                              textOf(*verdict), ChatWatchdog::hungChecks);
    } else {
        TelLog::chat().notice("chat watchdog {} → {}: no heartbeat for {}s with the drawer visible", shownId(),
                              textOf(*verdict), static_cast<long>(ChatWatchdog::silentSeconds));
    }
    const auto action = watchdog.action(*verdict, false, isDrawerVisible(), watchdogNow(scheduler));
    performWatchdog(action, textOf(*verdict), hung ? "hung renderer" : "no beat");
}

void ChatWindow::askRenderer() {
    if (!web) return;
    // A hung renderer never answers; an answer from a view since replaced is no answer of this one.
    web->ping([self = QPointer<ChatWindow>(this), view = QPointer<WebView>(web.get()), question = watchdog.ask()] {
        if (self && view && self->web.get() == view) self->watchdog.answered(question);
    });
}

void ChatWindow::watchdogProcessDied() {
    watchdog.parked = placement.isParked();
    const auto action = watchdog.processDied(isDrawerVisible(), watchdogNow(scheduler));
    if (action == ChatWatchdog::Action::none) {
        TelLog::chat().notice(
            "chat watchdog {}: web content died while the drawer was hidden — reloading when it is seen", shownId());
    }
    performWatchdog(action, "processDied", "-");
}

bool ChatWindow::watchdogBecameVisible() {
    const auto action = watchdog.becameVisible(watchdogNow(scheduler));
    performWatchdog(action, "processDied", "seen");
    return action == ChatWatchdog::Action::reload;
}

void ChatWindow::performWatchdog(ChatWatchdog::Action action, std::string_view reason, std::string_view detail) {
    using Action = ChatWatchdog::Action;
    if (action == Action::none) return;
    const std::string line = fmt::format("chat watchdog {} {} for {}: {}", shownId(), textOf(action), reason, detail);
    // A reload or a rebuild is ours, rationed by the watchdog; the rest comes
    // with whatever the page says, as often as it says it.
    if (action == Action::reload || action == Action::rebuild) {
        TelLog::chat().notice("{}", line);
    } else {
        logForPage(LogLevel::notice, line);
    }
    switch (action) {
        case Action::reload:
            if (showing) reload(*showing);
            return;
        case Action::followNudge: runPageCall(PlayerPageScript::liveChatFollowNudgeScript()); return;
        case Action::paintNudge:
            if (webWidget && webWidget->parentWidget()) putBackBehind(*webWidget);
            return;
        case Action::rebuild: rebuildWebView(); return;
        case Action::none:
        case Action::heldForTyping:
        case Action::rationed: return;
    }
}

void ChatWindow::rebuildWebView() {
    // A view that a window shows must still be in it.
    if (!web || !showing || (webWidget && !webWidget->parentWidget())) return;
    QWidget* parent = webWidget ? webWidget->parentWidget() : nullptr;
    const QRect frame = webWidget ? webWidget->geometry() : QRect();
    const QSize room = webWidget ? frame.size() : panel ? panel->size() : QSize();
    MadeView made = makeWebView({static_cast<double>(room.width()), static_cast<double>(room.height())});
    if (!made.view) {
        // No engine for a new view: the old one loads again.
        reload(*showing);
        return;
    }
    std::unique_ptr<WebView> old = std::move(web);
    QPointer<QWidget> oldWidget = webWidget;
    old->stop();
    disconnectView(*old);
    // A hung renderer takes no stop, and would spin on unseen.
    if (watchdog.rendererHung()) old->endRenderer();
    if (parent) {
        if (auto* grid = qobject_cast<QGridLayout*>(parent->layout())) {
            if (oldWidget) grid->removeWidget(oldWidget);
            if (made.widget) grid->addWidget(made.widget, 0, 0);
        } else if (made.widget) {
            made.widget->setParent(parent);
        }
    }
    if (oldWidget) {
        oldWidget->hide();
        oldWidget->setParent(nullptr);
    }
    // The content's fades are the cover's, over whichever view: a dimmed chat stays dimmed.
    if (made.widget && parent) {
        made.widget->setGeometry(frame);
        made.widget->lower();
        made.widget->show();
    }
    web = std::move(made.view);
    webWidget = made.widget;
    // Not at once: this may run inside one of the old view's own signals.
    old.release()->deleteLater();
    reload(*showing);
}

}  // namespace telvane

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>

#include "TelvaneCore/Plugins/ChatPluginContributor.h"
#include "TelvaneCore/Plugins/ClockContributor.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Seconds added to the fade length before sound is restored, so a 2.0 s fade arms the restore at
// 2.3 s.
constexpr double restoreMargin = 0.3;

// Builds a checkable item whose data tag `sleepTimerFromMenu` reads: 0 for Off, minutes otherwise.
// The state is also stored as an int property.
QAction* sleepAction(QMenu& menu, const std::string& title, int tag, PipSession::SleepItemState state) {
    QAction* action = menu.addAction(toQString(title));
    action->setData(tag);
    action->setCheckable(true);
    action->setChecked(state == PipSession::SleepItemState::on);
    action->setProperty(PipSession::sleepStateProperty, static_cast<int>(state));
    // Qt has no mixed state for a menu item: the default length is marked apart.
    if (state == PipSession::SleepItemState::mixed) action->setText(toQString("\u2013 " + title));
    return action;
}

}  // namespace

ClockContributor* PipSession::clockContributor() const { return plugins_.first<ClockContributor>(); }

// A chat contributor gets only the drawer's message hook, and a clock gets the callbacks below;
// any other contributor is left unwired. Once the session is gone, the clock's `now` falls back to
// `Date::now()` and its window name to an empty string.
void PipSession::wireContributor(PipPluginContributor& contributor) {
    QPointer<PipSession> self(this);
    if (dynamic_cast<ChatPluginContributor*>(&contributor)) {
        drawer_.onChatMessages = [self](const std::vector<ChatTap::Message>& batch) {
            if (self) self->chatMessagesArrived(batch);
        };
        return;
    }
    auto* clock = dynamic_cast<ClockContributor*>(&contributor);
    if (!clock) return;
    clock->now = [self] { return self ? self->pluginNow() : Date::now(); };
    clock->windowName = [self] { return self ? self->report_.videoId : std::string(); };
    clock->onFadeOut = [self](int ms) {
        if (self) self->bridge_.fadeVolumeOut(ms);
    };
    clock->onClose = [self] {
        if (self) self->closeAfterPosition(PipClose::Reason::sleepTimer);
    };
    clock->onChange = [self] {
        if (self) self->refreshShelf();
    };
    clock->onAbortFade = [self](double seconds) {
        if (self) self->scheduleSoundRestore(seconds);
    };
}

std::string PipSession::sleepTimerTitle(const ClockContributor& clock) const {
    if (!clock.phase().isRunning()) return "Sleep Timer";
    // Clamped at zero so that a passed deadline never shows a negative count.
    const double left = std::max(0.0, clock.phase().deadline - clock.now());
    return "Sleep Timer \u2014 " + std::to_string(ClockPlugin::minutesLeft(left)) + " min left";
}

QMenu* PipSession::sleepTimerSubmenu(const ClockContributor& clock, QWidget* parent) {
    auto* menu = new QMenu(toQString("Sleep Timer"), parent);
    menu->setObjectName(QStringLiteral("player.menu.sleepTimer"));
    // While running, the running length is checked. Otherwise Off is checked and the default
    // length is shown as mixed.
    const bool running = clock.phase().isRunning();
    const int length = ClockPlugin::defaultLength(plugins_.config.settings);
    QPointer<PipSession> self(this);
    const auto choose = [self](QAction* action) {
        if (self) self->sleepTimerFromMenu(*action);
    };
    // Tag 0 makes `sleepTimerFromMenu` cancel the timer.
    QAction* off = sleepAction(*menu, "Off", 0, running ? SleepItemState::off : SleepItemState::on);
    connect(off, &QAction::triggered, this, [choose, off] { choose(off); });
    for (const int minutes : ClockPlugin::sleepMinutes) {
        const auto state = running ? (minutes == clock.phase().minutes ? SleepItemState::on : SleepItemState::off)
                                   : (minutes == length ? SleepItemState::mixed : SleepItemState::off);
        QAction* item = sleepAction(*menu, std::to_string(minutes) + " minutes", minutes, state);
        connect(item, &QAction::triggered, this, [choose, item] { choose(item); });
    }
    return menu;
}

void PipSession::addSleepTimerItems(QMenu& menu) {
    // Items left by an earlier call carry the identifier and are removed first, so repeated calls
    // do not stack them. `actions()` returns a copy, so removing while looping is sound.
    for (QAction* action : menu.actions()) {
        if (action->objectName() != QLatin1String(sleepTimerIdentifier)) continue;
        menu.removeAction(action);
        if (QMenu* sub = action->menu()) sub->deleteLater();
        action->deleteLater();
    }
    ClockContributor* clock = clockContributor();
    // While the clock fades, the menu shows no sleep timer items at all.
    if (!clock || clock->isFading()) return;
    const int length = ClockPlugin::defaultLength(plugins_.config.settings);
    QPointer<PipSession> self(this);
    if (!clock->phase().isRunning()) {
        // The quick start item appears only when no timer runs; it carries the default length as
        // its tag.
        QAction* start = menu.addAction(toQString("Start Sleep Timer (" + std::to_string(length) + " min)"));
        start->setObjectName(QLatin1String(sleepTimerIdentifier));
        start->setData(length);
        connect(start, &QAction::triggered, this, [self, start] {
            if (self) self->sleepTimerFromMenu(*start);
        });
    }
    QMenu* sub = sleepTimerSubmenu(*clock, &menu);
    QAction* holder = menu.addMenu(sub);
    holder->setText(toQString(sleepTimerTitle(*clock)));
    holder->setObjectName(QLatin1String(sleepTimerIdentifier));
}

void PipSession::sleepTimerFromMenu(const QAction& item) {
    const int tag = item.data().toInt();
    ClockContributor* clock = clockContributor();
    if (!clock) return;
    // A tag of zero or less cancels; a positive tag starts a timer of that many minutes.
    if (tag <= 0) {
        clock->cancel("menu");
    } else {
        clock->start(tag, "menu");
    }
}

void PipSession::clockPillClicked() {
    ClockContributor* clock = clockContributor();
    if (!clock || clock->isFading() || torn()) return;
    QMenu* menu = sleepTimerSubmenu(*clock, window_);
    // The popup menu deletes itself when it closes. Plugins may present it; otherwise it opens at
    // the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (plugins_.presentMenu) {
        plugins_.presentMenu(*menu);
    } else {
        menu->popup(QCursor::pos());
    }
}

void PipSession::scheduleSoundRestore(double seconds) {
    // No restore is armed while the session is torn or fading closed.
    if (torn() || closing_.fading()) return;
    QPointer<PipSession> self(this);
    plugins_.sleepFadeRestore.arm(*scheduler_, seconds + restoreMargin, [self] {
        if (self) self->restoreSoundAfterFade();
    });
}

void PipSession::restoreSoundAfterFade() {
    // Cancelled first so that a direct call also drops any restore still armed.
    plugins_.sleepFadeRestore.cancel();
    if (torn() || closing_.fading()) return;
    const int volume = report_.volume;
    // Sound returns at the last reported volume, and playback is resumed.
    bridge_.setVolume(volume);
    bridge_.run(PipPageCall::play());
    TelLog::plugins().notice("sleep timer: sound restored to {} on {} after the plugin went off mid-fade", volume,
                             report_.videoId);
}

}  // namespace telvane

/*
 * Keeps at most one import window, tracked by a static pointer. show either brings the open window
 * forward or builds a state, the window and its panel, and then starts the read. The window object
 * owns the state; the panel is a separate top-level widget that hosts the view. A close of the
 * panel, seen by the event filter, cancels the read and frees the panel and the window on a later
 * turn. The destructor covers direct deletion: it cancels, frees the panel, and empties the static
 * slot if it still holds this window.
 */
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Onboarding/SubscriptionImportView.h"
#include "TelvaneUI/Support/CloseKeys.h"
#include "TelvaneUI/Support/QtColor.h"

namespace telvane {

namespace {

// Never deleted at exit: the application object it needs may be gone by then.
SubscriptionImportWindow*& openImportWindow() {
    // The slot only points; it owns nothing. The window frees itself through closed or its
    // destructor, and both empty the slot.
    static SubscriptionImportWindow* window = nullptr;
    return window;
}

// The ember theme's dark look, whatever the desktop's or the user's theme.
QPalette emberLook() {
    const ThemePalette& ember = ThemePalette::ember;
    // Every role derived from these two, so nothing comes from the desktop's palette.
    QPalette look(qcolor(ember.raised), qcolor(ember.groundNS));
    look.setColor(QPalette::Window, qcolor(ember.groundNS));
    look.setColor(QPalette::Base, qcolor(ember.card));
    look.setColor(QPalette::AlternateBase, qcolor(ember.raised));
    look.setColor(QPalette::WindowText, qcolor(ember.textPrimary));
    look.setColor(QPalette::Text, qcolor(ember.textPrimary));
    look.setColor(QPalette::Button, qcolor(ember.raised));
    look.setColor(QPalette::ButtonText, qcolor(ember.textPrimary));
    look.setColor(QPalette::Highlight, qcolor(ember.accent));
    look.setColor(QPalette::HighlightedText, qcolor(ember.inkOnAccent));
    look.setColor(QPalette::ToolTipBase, qcolor(ember.raised));
    look.setColor(QPalette::ToolTipText, qcolor(ember.textPrimary));
    look.setColor(QPalette::PlaceholderText, qcolor(ember.textSecondary));
    look.setColor(QPalette::Disabled, QPalette::WindowText, qcolor(ember.textSecondary));
    look.setColor(QPalette::Disabled, QPalette::Text, qcolor(ember.textSecondary));
    look.setColor(QPalette::Disabled, QPalette::ButtonText, qcolor(ember.textSecondary));
    look.setColor(QPalette::Link, qcolor(ember.accent));
    // With all resolve bits set, each role counts as set explicitly, so none is filled from the
    // application's palette.
    look.setResolveMask(~QPalette::ResolveMask(0));
    return look;
}

}  // namespace

SubscriptionImportWindow* SubscriptionImportWindow::current() { return openImportWindow(); }

SubscriptionImportWindow& SubscriptionImportWindow::show(AppModel& model,
                                                         std::function<void(const ChannelPick&)> followAction,
                                                         std::function<void()> signIn, Environment environment) {
    // An open window is reused as it is: the callbacks and fetcher maker given now are dropped,
    // and the window is only raised when showsWindow is set.
    if (SubscriptionImportWindow* open = current()) {
        if (QWidget* panel = open->panel(); panel && environment.showsWindow) {
            panel->show();
            panel->raise();
            panel->activateWindow();
        }
        return *open;
    }
    auto state = std::make_unique<SubscriptionImportState>(std::move(followAction), std::move(signIn),
                                                           std::move(environment.makeFetcher),
                                                           std::move(environment.sessionCheck));
    // The slot is filled before the read starts, so current() already returns this window while
    // the read runs.
    openImportWindow() = new SubscriptionImportWindow(model, std::move(state), environment.showsWindow);
    SubscriptionImportWindow& window = *openImportWindow();
    // The read starts only after the view exists, so the view's own first refresh and the changed
    // signal from start both reach it.
    window.state_->start();
    return window;
}

SubscriptionImportWindow::SubscriptionImportWindow(AppModel& model, std::unique_ptr<SubscriptionImportState> state,
                                                   bool showsWindow)
    : state_(std::move(state)) {
    // Without a parent the panel is a top-level window. CustomizeWindowHint with only a title and
    // a close button leaves no minimise or maximise buttons.
    auto* panel = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    panel->setObjectName(QStringLiteral("import.window"));
    panel->setWindowTitle(QStringLiteral("Import from YouTube"));
    panel->setPalette(emberLook());
    panel->setAutoFillBackground(true);
    panel->setMinimumSize(minimumWidth, minimumHeight);
    panel->resize(windowWidth, windowHeight);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SubscriptionImportView(*state_, model, ThemePalette::ember, panel));
    panel->installEventFilter(this);
    CloseKeys::install(panel);
    panel_ = panel;
    // With showsWindow false the panel and view are built in full but left hidden and
    // unpositioned.
    if (!showsWindow) return;
    // Centres the panel on the primary screen's available area. For a 1920×1040 area at the origin
    // and a 420×560 panel, the centres are (959, 519) and (209, 279), so the panel moves to (750,
    // 240).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        panel->move(screen->availableGeometry().center() - panel->rect().center());
    panel->show();
    panel->raise();
    panel->activateWindow();
}

// The event filter is removed before the delete, so the panel's destruction sends nothing more to
// this object.
SubscriptionImportWindow::~SubscriptionImportWindow() {
    if (openImportWindow() == this) openImportWindow() = nullptr;
    state_->cancel();
    if (QWidget* panel = panel_.data()) {
        panel->removeEventFilter(this);
        delete panel;
    }
}

// A visible panel is closed as the user would close it, and its Close event reaches closed through
// the filter. A hidden or already freed panel gets no such event, so closed is called directly.
void SubscriptionImportWindow::close() {
    QWidget* panel = panel_.data();
    if (panel && panel->isVisible())
        panel->close();
    else
        closed();
}

bool SubscriptionImportWindow::eventFilter(QObject* watched, QEvent* event) {
    // The base result is returned, so the close is never blocked; this only observes it.
    if (watched == panel_.data() && event->type() == QEvent::Close) closed();
    return QObject::eventFilter(watched, event);
}

void SubscriptionImportWindow::closed() {
    // The read ends without a word; ticks already followed stay followed.
    state_->cancel();
    if (QWidget* panel = panel_.data()) {
        panel->removeEventFilter(this);
        panel->hide();
        // This runs inside the panel's own close event, so the panel is freed on a later turn and
        // not deleted here.
        panel->deleteLater();
    }
    // Clearing the pointer keeps the destructor from deleting the panel a second time.
    panel_ = nullptr;
    // Within the panel's close event: this object goes on a later turn.
    if (openImportWindow() == this) openImportWindow() = nullptr;
    deleteLater();
}

}  // namespace telvane

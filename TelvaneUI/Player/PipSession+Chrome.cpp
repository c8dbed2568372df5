// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QGraphicsOpacityEffect>
#include <QTimer>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Player/PipCornerRow.h"
#include "TelvaneUI/Player/FirstMouseWebView.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/SharePicker.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane {

namespace {

// Title of the checkable context-menu item that flips the stats overlay. Its check mark is reset
// from state_ each time the menu is about to show.
constexpr auto statsMenuTitle = "Show playback stats";
constexpr auto shareHelp = "Share";
// Point size passed with the share symbol to PipOverlayButton::setSymbol.
constexpr int shareSymbolPoints = 14;

}  // namespace

PlayerChrome* PipSession::chrome() const { return chrome_; }
// Returns null once tearDownChrome has run, because that clears shareGlyph_.
PipOverlayButton* PipSession::shareGlyph() const { return shareGlyph_; }
QMenu* PipSession::contextMenu() const { return menu_; }
FirstMouseWebView* PipSession::webInput() const { return webInput_; }

// Share items exist only while a status is present, and they are built from its headline title and
// watch URL. shareGlyphShows and shareCurrentStream both rely on this to decide whether sharing is
// possible at all.
std::optional<ShareItems> PipSession::currentShareItems() const {
    const auto& status = state_.status();
    if (!status) return std::nullopt;
    return ShareItems::make(status->headlineTitle(), status->watchURL);
}

// Local playback never counts as live. A remote session counts as live unless its status snapshot
// is a daily upload row, so a remote session with no status yet is treated as live: status is
// empty, !(false) gives true.
bool PipSession::treatsAsLive() const {
    if (state_.local()) return false;
    const auto& status = state_.status();
    return !(status && DailyUpload::isUploadRow(status->snapshot));
}

void PipSession::buildChrome() {
    // Each action captures this guarded pointer, so a button press that arrives after the session
    // is gone does nothing.
    QPointer<PipSession> self(this);
    PlayerChrome::Actions actions{
        .toggleStreamPicker =
            [self] {
                if (self) self->toggleStreamPicker();
            },
        .markSeen =
            [self] {
                if (self) self->markEpisodeSeen();
            },
        .toggleAudioOnly =
            [self] {
                // The toggle reads the current flag and sets its opposite, so the bar never needs
                // to track the value itself.
                if (self) self->setAudioOnly(!self->state_.audioOnly());
            },
        .toggleStats =
            [self] {
                if (self) self->setShowsStats(!self->state_.showsStats());
            },
        .toggleChat =
            [self] {
                if (self) self->toggleChat();
            },
        .togglePin =
            [self] {
                if (!self) return;
                // Pinning waits until full screen has been left. The inner check repeats because
                // the deferred action can run long after the click.
                self->runWhenWindowed([self] {
                    if (self) self->togglePin();
                });
            },
        .close =
            [self] {
                if (self) self->closeAfterPosition(PipClose::Reason::userX);
            },
    };
    // window_ is the parent, so the bar is deleted along with the window.
    chrome_ = new PlayerChrome(state_, std::move(actions), window_);
    // This one handler is later copied to the share glyph, the window and the web input, so
    // scrolling anywhere over the player adjusts the volume.
    chrome_->onScroll = [self](double dy, bool precise) {
        if (self) self->scrollVolume(dy, precise);
    };

    shareGlyph_ = new PipOverlayButton(window_);
    shareGlyph_->setObjectName(QStringLiteral("player.share"));
    shareGlyph_->setSymbol("square.and.arrow.up", shareSymbolPoints);
    shareGlyph_->setToolTip(QString::fromUtf8(shareHelp));
    shareGlyph_->setAccessibleName(QString::fromUtf8(shareHelp));
    // This copies the handler as it is now, so a later reassignment of chrome_->onScroll would not
    // reach the glyph.
    shareGlyph_->onScroll = chrome_->onScroll;
    connect(shareGlyph_, &QToolButton::clicked, this, [self] {
        if (self) self->shareCurrentStream();
    });

    // Each state change redraws the bar once the change is made.
    auto before = std::move(state_.willChange);
    // The earlier hook is moved out and called first, so this chains onto an existing listener
    // instead of replacing it. refreshChromeSoon merges a burst of changes into one redraw.
    state_.willChange = [self, before = std::move(before)](PlayerState::Field field) {
        if (before) before(field);
        if (self) self->refreshChromeSoon();
    };

    // The bar shows whenever the chrome layer shows. The share glyph also needs shareGlyphShows,
    // so it stays hidden without share items or room in the corner row.
    children_->addChromeView(chrome_, [](bool shown) { return shown; });
    children_->addChromeView(shareGlyph_, [self](bool shown) { return self && self->shareGlyphShows(shown); });
    children_->setDragHost(chrome_);
    applyLook();

    menu_ = new QMenu(window_);
    menu_->setObjectName(QStringLiteral("player.menu"));
    QAction* stats = menu_->addAction(QString::fromUtf8(statsMenuTitle));
    stats->setObjectName(QStringLiteral("player.menu.stats"));
    stats->setCheckable(true);
    stats->setChecked(state_.showsStats());
    // The stats check mark can change from the bar's own action, so it is re-read just before each
    // showing. The sleep-timer items are rebuilt at the same moment.
    connect(menu_, &QMenu::aboutToShow, this, [self, stats] {
        if (!self) return;
        stats->setChecked(self->state_.showsStats());
        if (self->menu_) self->addSleepTimerItems(*self->menu_);
    });
    connect(stats, &QAction::triggered, this, [self] {
        if (self) self->setShowsStats(!self->state_.showsStats());
    });
    // Builds a popup handler for one widget. The widget is held weakly, so a deleted widget drops
    // the request, and mapToGlobal turns the widget-local point into screen coordinates for popup.
    const auto showMenu = [self](QWidget* over) {
        return [self, over = QPointer<QWidget>(over)](const QPoint& at) {
            if (self && self->menu_ && over) self->menu_->popup(over->mapToGlobal(at));
        };
    };
    window_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window_, &QWidget::customContextMenuRequested, this, showMenu(window_));

    window_->onScroll = chrome_->onScroll;
    // Runs after chrome_ exists, because watchWebInput copies chrome_->onScroll and returns early
    // without it.
    watchWebInput();
    buildCornerButtons();
    // Comes last, so the geometry covers the corner buttons built just before.
    layoutChrome();
}

void PipSession::watchWebInput() {
    QWidget* web = window_ ? window_->webWidget() : nullptr;
    // Without a page widget or the bar there is nothing to hook. A later call once both exist
    // would install the hooks.
    if (!web || !chrome_) return;
    QPointer<PipSession> self(this);
    // The page's own menu gives way to the player's.
    web->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(web, &QWidget::customContextMenuRequested, this, [self, over = QPointer<QWidget>(web)](const QPoint& at) {
        if (self && self->menu_ && over) self->menu_->popup(over->mapToGlobal(at));
    });
    webInput_ = new FirstMouseWebView(*web);
    webInput_->onScroll = chrome_->onScroll;
    // Once the session is gone, the scroll never yields to the page.
    webInput_->yieldsScrollToPage = [self] { return self && self->yieldsScrollToPage(); };
}

// Pushes the shared palette to each piece that exists now. Every piece is null-checked, so this
// can run before the drawer's chat bar or the failure card are made.
void PipSession::applyLook() {
    if (chrome_) chrome_->setLook(shared_.palette, shared_.names);
    if (failureCard_) failureCard_->setPalette(shared_.palette);
    if (children_) children_->applyPalette(shared_.palette);
    if (PipChatDrawerBar* bar = drawer_.chatBar()) bar->setPalette(shared_.palette);
}

void PipSession::layoutChrome() {
    if (!window_ || !chrome_) return;
    // The bar spans the full window width along the top, at the corner row's fixed chrome height.
    chrome_->setGeometry(0, 0, window_->width(), static_cast<int>(PipCornerRow::chromeHeight));
    chrome_->raise();
    // The chat button says why it does nothing, as the handle bar does.
    chrome_->setChatUnavailable(drawer_.fits() ? std::nullopt : std::optional(drawer_.unavailableHelp()));
    layoutCornerButtons();
    if (!shareGlyph_) return;
    const Size content{static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    const auto frame = PipCornerRow::shareGlyphFrame(content, treatsAsLive());
    // With no room for the glyph it is hidden, and any opacity effect is zeroed, so a fade that is
    // under way cannot bring it back into view.
    if (!frame) {
        shareGlyph_->hide();
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(shareGlyph_->graphicsEffect())) effect->setOpacity(0);
        return;
    }
    shareGlyph_->setGeometry(QRectF(frame->x, frame->y, frame->width, frame->height).toRect());
    shareGlyph_->raise();
    // The row got or lost its link, or room came back, while the chrome shows: the glyph follows.
    if (children_ && children_->chromeShown() && shareGlyph_->isHidden() == shareGlyphShows(true)) {
        children_->setChromeShown(true);
    }
}

bool PipSession::shareGlyphShows(bool chromeShown) const {
    // Returns false while the chrome is hidden, when there is no window or when there is nothing
    // to share. Otherwise the corner row must give the glyph a frame at the current window size,
    // which depends on the live flag.
    if (!chromeShown || !window_ || !currentShareItems()) return false;
    const Size content{static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    return PipCornerRow::shareGlyphFrame(content, treatsAsLive()).has_value();
}

void PipSession::refreshChromeSoon() {
    // Coalesces refreshes: a burst of state changes in one event-loop turn queues a single
    // zero-delay refresh.
    if (chromeRefreshQueued_) return;
    chromeRefreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the torn check, so a later change can queue again even if
        // this run bails out.
        chromeRefreshQueued_ = false;
        if (torn() || !chrome_) return;
        chrome_->refresh();
        layoutChrome();
    });
}

void PipSession::togglePin() {
    state_.setPinned(!state_.pinned());
    // Pinning changes window flags, so the child windows reapply their policy before the
    // preferences are snapshotted.
    if (children_) children_->applyWindowPolicy();
    prefs_.snapshot();
}

void PipSession::setShowsStats(bool shows) {
    // Setting the value the state already holds is a no-op, so statsChanged and the log fire only
    // on a real change.
    if (state_.showsStats() == shows) return;
    state_.setShowsStats(shows);
    // A new showing starts its averages afresh, unless a plugin keeps them.
    if (!plugins_.needsStats()) {
        statsSmoother_.reset();
        lastStatsReading_.reset();
    }
    // The watch is updated before the overlay is attached or dropped.
    updateStatsWatch();
    if (shows) {
        attachStatsOverlay();
    } else {
        dropStatsOverlay();
    }
    emit statsChanged();
    refreshShelf();
    TelLog::player().info("{}: playback stats {}", report_.videoId, shows ? "shown" : "hidden");
}

void PipSession::shareCurrentStream() {
    const auto items = currentShareItems();
    if (!shareGlyph_ || !items) return;
    // Items exist only when a status does, so status() holds a value here. The glyph is passed as
    // the picker's anchor.
    SharePicker::shared().show(*items, state_.status()->headlineTitle(), shareGlyph_);
}

void PipSession::tearDownChrome() {
    if (shareGlyph_) {
        // Disconnecting first stops a click that is already queued from calling back into a
        // session that is tearing down.
        shareGlyph_->disconnect(this);
        shareGlyph_->hide();
        shareGlyph_->deleteLater();
    }
    shareGlyph_ = nullptr;
    tearDownCornerButtons();
    // The menu is only closed, not deleted. It stays parented to window_.
    if (menu_) menu_->close();
}

}  // namespace telvane

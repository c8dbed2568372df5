// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>

#include "TelvaneCore/Chat/ChatPluginNeeds.h"
#include "TelvaneCore/Player/ShelfLayout.h"
#include "TelvaneCore/Plugins/ChatPluginContributor.h"
#include "TelvaneCore/Plugins/ClockContributor.h"
#include "TelvaneCore/Plugins/PluginApply.h"
#include "TelvaneCore/Plugins/PluginIDInfo.h"
#include "TelvaneCore/Plugins/ShelfPlacement.h"
#include "TelvaneCore/Plugins/StreamStatsContributor.h"
#include "TelvaneCore/Plugins/StreamStatsPlugin.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/ReduceMotion.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

namespace {

// The eased move of the video's view: the animation runs on its own and
// its completion comes from the event loop.
void easeWidget(QWidget& view, const QRect& frame, double seconds, std::function<void()> done) {
    // The duration is rounded to milliseconds (0.35 s gives 350 ms). done is queued with a
    // zero-delay timer, so it runs after the finished signal returns. The animation is a child of
    // the view and is deleted when stopped.
    auto* animation = new QPropertyAnimation(&view, "geometry", &view);
    animation->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    animation->setEndValue(frame);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QPropertyAnimation::finished, &view, [done = std::move(done)] {
        if (done) QTimer::singleShot(0, done);
    });
    // A new ease replaces a running one.
    for (auto* running : view.findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Stops every other geometry animation on the view, never the new one.
        if (running != animation && running->propertyName() == "geometry") running->stop();
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Any ID without a case gives nullptr, which applyPlugins skips.
std::unique_ptr<PipPluginContributor> makeContributor(PluginID plugin, PipScheduler& scheduler) {
    switch (plugin) {
        case PluginID::stats: return std::make_unique<StreamStatsContributor>();
        case PluginID::clock: return std::make_unique<ClockContributor>(scheduler);
        case PluginID::chat: return std::make_unique<ChatPluginContributor>();
    }
    return nullptr;
}

}  // namespace

std::string PipSession::pluginList() const { return PluginApply::list(plugins_.plugins()); }

Date PipSession::pluginNow() const { return plugins_.clock ? plugins_.clock() : scheduler_->now(); }

// Does nothing for an unchanged config. Contributors whose plugin stays active are kept, the rest
// are stopped, and diff.create adds wired new ones. The list is then rebuilt in diff.order. A held
// contributor whose plugin is not in the order is destroyed when held goes. Example: {stats,
// clock} to {clock, chat} stops stats, keeps clock and creates chat.
void PipSession::applyPlugins(const std::set<PluginID>& active, const PluginSettings& settings) {
    const PipPluginConfig next{active, settings};
    if (next == plugins_.config) return;
    const std::set<PluginID> before = std::exchange(plugins_.config, next).active;
    const auto diff = PluginApply::diff(plugins_.plugins(), before, active);
    std::vector<std::unique_ptr<PipPluginContributor>> held;
    for (auto& contributor : plugins_.contributors) {
        if (active.contains(contributor->plugin())) {
            held.push_back(std::move(contributor));
        } else {
            contributor->stop();
        }
    }
    for (const PluginID plugin : diff.create) {
        if (auto made = makeContributor(plugin, *scheduler_)) {
            wireContributor(*made);
            held.push_back(std::move(made));
        }
    }
    plugins_.contributors.clear();
    for (const PluginID plugin : diff.order) {
        for (auto& contributor : held) {
            if (contributor && contributor->plugin() == plugin) {
                plugins_.contributors.push_back(std::move(contributor));
                break;
            }
        }
    }
    // The last stats reading is kept only while the plugins or the stats overlay want it.
    if (!plugins_.needsStats() && !state_.showsStats()) lastStatsReading_.reset();
    TelLog::plugins().notice("window {} plugins={}", report_.videoId, pluginList());
    syncChatPluginOptions();
    updateStatsWatch();
    syncPluginTicker();
    refreshShelf();
}

// An option counts as on only when its value is exactly "on". When the wishes match chatPlugin_,
// nothing changes.
void PipSession::syncChatPluginOptions() {
    std::optional<ChatPluginSettings> wanted;
    if (plugins_.config.active.contains(PluginID::chat)) {
        const auto& settings = plugins_.config.settings;
        wanted = ChatPluginSettings{.ticker = settings.option(PluginID::chat, ChatOption::ticker) == "on",
                                    .column = settings.option(PluginID::chat, ChatOption::column) == "on"};
    }
    const auto same = [](const std::optional<ChatPluginSettings>& a, const std::optional<ChatPluginSettings>& b) {
        return a.has_value() == b.has_value() && (!a || (a->ticker == b->ticker && a->column == b->column));
    };
    if (same(wanted, chatPlugin_)) return;
    // Before the window is built the reveal carries the wishes out.
    if (window_) {
        setChatPlugin(wanted);
    } else {
        chatPlugin_ = wanted;
    }
}

ChatPluginNeeds PipSession::chatPluginNeeds() const {
    const auto& settings = plugins_.config.settings;
    // Comments, a vertical window and a saved copy have no live chat to show.
    const bool hasLiveChat = !state_.commentsMode() && setup_.aspect != PipAspect::vertical && !state_.local();
    return ChatPluginNeeds::decide(plugins_.config.active.contains(PluginID::chat),
                                   settings.option(PluginID::chat, ChatOption::ticker) == "on",
                                   settings.option(PluginID::chat, ChatOption::column) == "on", hasLiveChat);
}

// The column closures check the session each time they run. A new video id clears the ticker, so
// messages from the last video do not carry over.
void PipSession::syncChatContributor() {
    auto* chat = plugins_.first<ChatPluginContributor>();
    if (!chat) return;
    QPointer<PipSession> self(this);
    chat->columnAvailable = [self] { return self && self->chatPluginNeeds().column && self->shownChat(); };
    chat->columnShown = [self] {
        const PipChatDrawerChat* shown = self ? self->shownChat() : nullptr;
        return shown && shown->isColumn();
    };
    if (chat->videoId != report_.videoId) {
        chat->videoId = report_.videoId;
        chat->ticker.reset();
    }
}

void PipSession::chatMessagesArrived(const std::vector<ChatTap::Message>& batch) {
    auto* chat = plugins_.first<ChatPluginContributor>();
    if (!chat || torn()) return;
    // The shelf is refreshed only when the ticker reports that the batch changed it.
    if (chat->ticker.accept(batch, pluginNow())) refreshShelf();
}

// Cancels when there are no contributors or the session is torn. Only one tick is pending at a
// time. Each tick re-arms before running, so ticking stops once the contributors are gone.
void PipSession::syncPluginTicker() {
    if (plugins_.contributors.empty() || torn()) {
        plugins_.ticker.cancel();
        return;
    }
    if (plugins_.ticker.pending()) return;
    QPointer<PipSession> self(this);
    plugins_.ticker.arm(*scheduler_, 1.0, [self] {
        if (!self) return;
        self->syncPluginTicker();
        self->pluginTick();
    });
}

void PipSession::pluginTick() {
    // A hidden, minimised or unexposed window does no shelf work.
    if (playerWindowVisible()) refreshShelf();
}

PipShelfContext PipSession::shelfContext() const {
    PipShelfContext context;
    const std::optional<Rect> frame = window_ ? std::optional(window_->frame()) : std::nullopt;
    context.sizeClass = ShelfPlacement::sizeClass(frame, !fullScreen_.windowed());
    context.now = pluginNow();
    const auto& status = state_.status();
    // Live only when treated as live, the status phase is live and the broadcast has not ended.
    context.isLive = treatsAsLive() && status && status->phase == StreamPhase::live && !state_.broadcastEnded();
    if (status) context.actualStart = status->snapshot.actualStart;
    context.stats = lastStatsReading_;
    context.settings = plugins_.config.settings;
    context.videoId = report_.videoId;
    return context;
}

PipShelf::FullScreenSplit PipSession::fullScreenSplit(const Rect& area) const {
    return PipShelf::fullScreenSplit(area, plugins_.bandShown, plugins_.wantsChatColumn());
}

Rect PipSession::shelfFrame(const Rect& panelFrame) const {
    const bool full = !fullScreen_.windowed();
    return ShelfPlacement::frame(panelFrame, full, full ? fullScreenSplit(panelFrame) : PipShelf::FullScreenSplit{});
}

// Does nothing without a window, once torn, or while closing. Chat is applied first. Then the
// contributors' items, widened by stats items when the stats overlay shows, become pills. No pills
// closes the shelf. The video is laid out again, except in full screen while a shelf is still
// fading. Otherwise the video is laid out for the band, and the shelf is placed, or created and
// attached.
void PipSession::refreshShelf() {
    if (!window_ || torn() || closing_.fading()) return;
    if (plugins_.config.active.contains(PluginID::chat)) {
        applyChatPlugin();
        syncChatContributor();
    }
    const PipShelfContext context = shelfContext();
    std::vector<PipShelfItem> items;
    for (const auto& contributor : plugins_.contributors) {
        auto more = contributor->shelfItems(context);
        items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    const bool statsShown = state_.showsStats() && statsOverlay_;
    if (statsShown) {
        const auto nerd = lastStatsReading_
                              ? StreamStatsPlugin::nerdItems(lastStatsReading_->stats,
                                                             lastStatsReading_->droppedWindowPercent, context.sizeClass)
                              : std::vector<PipShelfItem>{};
        items = StreamStatsPlugin::expanded(items, nerd);
    }
    const PipChatDrawerChat* chat = shownChat();
    const bool columnShowing = chat && chat->isColumn();
    const auto pills = ShelfLayout::pills(items, context.sizeClass, columnShowing);
    plugins_.bandShown = PipShelf::bandVisible(pills);
    if (pills.empty()) {
        if (auto shelf = std::move(plugins_.shelf)) closeShelf(std::move(shelf));
        setShelfShown(false);
        if (fullScreen_.windowed() || !plugins_.shelfClosing) layoutVideoForBand();
        return;
    }
    layoutVideoForBand();
    const Rect frame = shelfFrame(window_->frame());
    if (shelfCoversVideo(frame)) {
        // The end of the video's ease brings it back.
        if (auto shelf = std::move(plugins_.shelf)) closeShelf(std::move(shelf));
        return;
    }
    if (plugins_.shelf) {
        plugins_.shelf->place(frame);
    } else {
        plugins_.shelf = std::make_unique<PipPluginShelf>();
        QPointer<PipSession> self(this);
        plugins_.shelf->setOnClockClick([self] {
            if (self) self->clockPillClicked();
        });
        plugins_.shelf->attach(window_, frame);
        // The new child window joins the window's level.
        if (children_) children_->applyWindowPolicy();
    }
    const auto help = statsShown ? statsOverlay_->statsHelp(lastStatsReading_) : std::nullopt;
    plugins_.shelf->update(pills, context.sizeClass, help);
    setShelfShown(true);
}

// Only in full screen while the video is easing. It compares the view's on-screen rect with the
// shelf frame in Qt coordinates, and rects that only touch do not count.
bool PipSession::shelfCoversVideo(const Rect& frame) const {
    if (fullScreen_.windowed() || !plugins_.videoEasingTo || !window_ || !window_->webWidget()) return false;
    const QWidget* web = window_->webWidget();
    const QRect onScreen(web->mapToGlobal(QPoint(0, 0)), web->size());
    const QRect shelf = Screens::toQt(Screens::space(), frame);
    const QRect overlap = onScreen.intersected(shelf);
    return overlap.width() > 0 && overlap.height() > 0;
}

// In full screen the target is the split's video part; windowed, it is the whole content.
void PipSession::layoutVideoForBand() {
    QWidget* web = window_ ? window_->webWidget() : nullptr;
    if (!web) return;
    const bool full = !fullScreen_.windowed();
    const Size content{static_cast<double>(window_->width()), static_cast<double>(window_->height())};
    const Rect target = full ? fullScreenSplit(Rect{0, 0, content.width, content.height}).video
                             : Rect{0, 0, content.width, content.height};
    // The rules' y-up content frame as the window's own.
    const QRect qtTarget =
        QRectF(target.x, content.height - target.y - target.height, target.width, target.height).toRect();
    // While an ease runs, its target counts as the current frame, so the same ease is not started
    // twice.
    const QRect current = plugins_.videoEasingTo ? QRectF(plugins_.videoEasingTo->x, plugins_.videoEasingTo->y,
                                                          plugins_.videoEasingTo->width, plugins_.videoEasingTo->height)
                                                       .toRect()
                                                 : web->geometry();
    if (current == qtTarget) return;
    const auto ease = plugins_.easeVideo ? plugins_.easeVideo : easeWidget;
    // Full screen without reduced motion eases and records the target. Otherwise the geometry is
    // set at once, or, with easeWidget, a running ease is replaced by a zero-length one that stops
    // it.
    if (full && !ReduceMotion::desktopAsks()) {
        plugins_.videoEasingTo = Rect{static_cast<double>(qtTarget.x()), static_cast<double>(qtTarget.y()),
                                      static_cast<double>(qtTarget.width()), static_cast<double>(qtTarget.height())};
        QPointer<PipSession> self(this);
        const Rect easedTo = *plugins_.videoEasingTo;
        ease(*web, qtTarget, PipShelf::videoFrameSeconds, [self, easedTo] {
            if (self) self->videoEaseFinished(easedTo);
        });
        return;
    }
    if (!plugins_.videoEasingTo) {
        web->setGeometry(qtTarget);
        return;
    }
    plugins_.videoEasingTo.reset();
    ease(*web, qtTarget, 0, {});
}

void PipSession::videoEaseFinished(const Rect& target) {
    // A completion for a target since replaced is ignored.
    if (!plugins_.videoEasingTo || *plugins_.videoEasingTo != target) return;
    plugins_.videoEasingTo.reset();
    refreshShelf();
}

// Only one shelf fades at a time; an earlier fading shelf is torn down at once.
void PipSession::closeShelf(std::unique_ptr<PipPluginShelf> shelf) {
    if (auto previous = std::move(plugins_.shelfClosing)) previous->tearDown();
    PipPluginShelf* closing = shelf.get();
    plugins_.shelfClosing = std::move(shelf);
    QPointer<PipSession> self(this);
    closing->fadeOut([self, closing] {
        if (self) self->shelfFadedOut(closing);
    });
}

// Fade ends from a shelf that is no longer the closing one are ignored. The zero-delay timer holds
// the last owner and frees the shelf once the event loop runs it. The video layout skipped while
// the shelf faded in full screen runs now.
void PipSession::shelfFadedOut(PipPluginShelf* shelf) {
    if (plugins_.shelfClosing.get() != shelf) return;
    // Let go later: the shelf is still finishing its own fade.
    std::shared_ptr<PipPluginShelf> done(std::move(plugins_.shelfClosing));
    QTimer::singleShot(0, this, [done] {});
    if (!torn() && !closing_.fading()) layoutVideoForBand();
}

void PipSession::setShelfShown(bool shown) {
    if (shown == plugins_.shelfShown) return;
    plugins_.shelfShown = shown;
    TelLog::plugins().notice("shelf {} {} plugins={}", shown ? "shown" : "hidden", report_.videoId, pluginList());
}

// Ignored unless the plugins or the stats overlay want stats.
void PipSession::updateStats(const PipStatsSmoother::Reading& reading) {
    if (!plugins_.needsStats() && !state_.showsStats()) return;
    lastStatsReading_ = reading;
    refreshShelf();
}

void PipSession::stopPlugins() {
    plugins_.ticker.cancel();
    // Out of the list first: a contributor's stop may call back into the window.
    auto contributors = std::move(plugins_.contributors);
    plugins_.contributors.clear();
    for (auto& contributor : contributors) contributor->stop();
    if (auto shelf = std::move(plugins_.shelf)) shelf->tearDown();
    if (auto closing = std::move(plugins_.shelfClosing)) closing->tearDown();
    lastStatsReading_.reset();
    plugins_.sleepFadeRestore.cancel();
}

}  // namespace telvane

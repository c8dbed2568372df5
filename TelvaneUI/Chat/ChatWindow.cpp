// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Chat/ChatWindow.h"

#include <QDesktopServices>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

#include "TelvaneCore/Player/ChatPageScripts.h"
#include "TelvaneCore/Player/PageMessageIntake.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatColumnChrome.h"
#include "TelvaneUI/Chat/ChatPanel.h"
#include "TelvaneUI/Support/OpacityFade.h"
#include "TelvaneUI/Support/QtPipScheduler.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/RecentInput.h"
#include "TelvaneUI/Support/ReduceMotion.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Web/WebConsent.h"
#include "TelvaneUI/Windows/FadeCover.h"
#include "TelvaneUI/Windows/QtWindowGlide.h"

namespace telvane {

namespace {

// The platform's standard curves, as control points (x1, y1, x2, y2).
constexpr std::array<double, 4> easeOutCurve{0.0, 0.0, 0.58, 1.0};
// Used by fadeContentOut. The ease-out curve serves the painted fade-in and, through chatEaseOut,
// the bloom.
constexpr std::array<double, 4> easeInCurve{0.42, 0.0, 1.0, 1.0};

// Set as the timeout of every live chat request that load builds.
constexpr double chatLoadTimeoutSeconds = 60;
// The highlight line's opacity at the end of a bloom; it starts each bloom from 0.
constexpr double highlightBloomOpacity = 0.55;
constexpr double bloomSeconds = 0.28;
constexpr double paintedFadeSeconds = 0.2;
// fadeInPaintedContent keeps the cover opaque this long before its fade starts.
constexpr int paintedFadeDelayMilliseconds = 80;
constexpr double contentFadeOutSeconds = 0.12;
// Applied as the minimum size of every panel passed to attach.
constexpr int chatMinimumWidth = 300;
constexpr int chatMinimumHeight = 120;

// One cubic Bezier segment from (0,0) to (1,1). Points 0 and 1 give the first control point and
// points 2 and 3 the second, so each direction gets its own curve.
QEasingCurve chatSlideEasing(PipChatSlide::Direction direction) {
    const auto points = PipChatSlide::controlPoints(direction);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(points[0], points[1]), QPointF(points[2], points[3]), QPointF(1, 1));
    return easing;
}

// The fixed ease-out curve as a Qt easing, used for the bloom animation.
QEasingCurve chatEaseOut() {
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(easeOutCurve[0], easeOutCurve[1]), QPointF(easeOutCurve[2], easeOutCurve[3]),
                                 QPointF(1, 1));
    return easing;
}

// Null for a null widget or for an effect that is not an opacity effect. Callers then report 0 or
// skip the animation.
QGraphicsOpacityEffect* opacityEffectOf(QWidget* widget) {
    return widget ? qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()) : nullptr;
}

}  // namespace

// Fills the panel's and the content's window palette, and is given to the column chrome when it
// tears down.
const QColor ChatWindow::charcoal = QColor::fromRgbF(0.09f, 0.07f, 0.055f, 1.0f);
// The page background of every view made by makeWebView.
const QColor ChatWindow::underPage = QColor(15, 15, 15);

// Sets up default hooks: a scheduler on the wall clock, a URL opener through the desktop, a
// loader, a view factory and a reduce-motion query.
ChatWindow::ChatWindow(PipChatDock::Mode mode, QObject* parent) : QObject(parent), mode(mode) {
    RecentInput::watch();
    scheduler = std::make_shared<QtPipScheduler>([] { return Date::now(); });
    opener = [](const std::string& url) { QDesktopServices::openUrl(QUrl(toQString(url))); };
    userJustActed = [] { return RecentInput::userJustActed(); };
    loader = [this](WebView& view, const WebRequest& request) {
        // The consent cookie is stored before the request goes out. The page loads even when the
        // store refuses, and the QPointer skips the load if the view was deleted meanwhile.
        WebConsent::store(view, site, [target = QPointer<WebView>(&view), request](bool stored) {
            if (!stored) TelLog::chat().error("chat drawer: a consent cookie was refused by the web store");
            if (target) target->loadRequest(request);
        });
    };
    makeView = [] { return WebEngineModule::make(); };
    reducesMotion = [] { return ReduceMotion::desktopAsks(); };
}

// Leaving holdingViewChoice_ keeps storeViewChoices from reaching this object after it is freed.
// Disconnecting stops the view's signals, policy and handler from calling back into it.
ChatWindow::~ChatWindow() {
    holdingViewChoice_.erase(this);
    // Freeing releases the fields only; the window and the view go with them.
    if (web) disconnectView(*web);
    if (panel) panel->deleteLater();
}

// Every mode other than comments is named liveChat.
std::string_view ChatWindow::modeName(PipChatDock::Mode mode) {
    return mode == PipChatDock::Mode::comments ? "comments" : "liveChat";
}

// "-" when no video is shown, so log lines always carry an id.
std::string ChatWindow::shownId() const { return showing.value_or("-"); }

// False when no reduce-motion hook is set.
bool ChatWindow::reduced() const { return reducesMotion && reducesMotion(); }

// Returns an empty MadeView when there is no factory or it makes no view. Otherwise it sets
// limits, scripts, handler, user agent, policy, background, signals and size, in that order.
ChatWindow::MadeView ChatWindow::makeWebView(Size size) {
    MadeView made = makeView ? makeView() : MadeView{};
    if (!made.view) return made;
    WebView& view = *made.view;
    // Before the scripts: the gate goes first in every document.
    view.setMessageLimits(PageMessageLimits::chatPage());
    installUserScripts(mode, view);
    const QString name = QString::fromLatin1(messageHandlerName);
    // Removing first keeps a handler name that is already registered from being added twice.
    view.removeMessageHandler(name);
    // The handler holds the chat window weakly, and knows the view it came
    // from, so a replaced view's messages are told apart.
    view.addMessageHandler(
        name, [self = QPointer<ChatWindow>(this), from = QPointer<WebView>(&view)](const WebMessage& message) {
            if (self) self->didReceive(from.data(), message);
        });
    view.setUserAgent(toQString(YouTubeURL::embedUserAgent));
    view.setNavigationPolicy(
        [self = QPointer<ChatWindow>(this), from = QPointer<WebView>(&view)](const WebNavigationRequest& request) {
            // Once the chat window is gone, every navigation is refused.
            return self && self->decidePolicy(from.data(), request);
        });
    view.setPageBackground(underPage);
    connectView(view);
    // Fractional sizes are truncated; 300.7 becomes 300.
    if (made.widget) made.widget->resize(static_cast<int>(size.width), static_cast<int>(size.height));
    return made;
}

// Each handler gets the sending view as a pointer that becomes null once the view is deleted.
void ChatWindow::connectView(WebView& view) {
    const QPointer<WebView> from(&view);
    connect(&view, &WebView::loadFinished, this, [this, from](bool succeeded, const WebLoadError& error) {
        if (succeeded) return didFinish(from.data());
        didFail(from.data(), error);
    });
    connect(&view, &WebView::renderProcessGone, this, [this, from] { webContentProcessDidTerminate(from.data()); });
}

// Undoes connectView and the policy and handler set in makeWebView, so a replaced or torn-down
// view no longer reaches this object.
void ChatWindow::disconnectView(WebView& view) {
    disconnect(&view, nullptr, this, nullptr);
    view.setNavigationPolicy({});
    view.removeMessageHandler(QString::fromLatin1(messageHandlerName));
}

// Builds the panel's tree: a content widget whose grid stacks the web widget, the fade cover and a
// 1px highlight line in cell (0,0), with the content filling the panel.
void ChatWindow::attach(ChatPanel* newPanel, MadeView made, QWidget* player, const Rect& frame) {
    if (!newPanel) return;
    newPanel->setMinimumSize(chatMinimumWidth, chatMinimumHeight);
    QPalette colours = newPanel->palette();
    colours.setColor(QPalette::Window, charcoal);
    newPanel->setPalette(colours);
    connect(newPanel, &ChatPanel::resized, this, &ChatWindow::windowDidResize);

    auto* content = new QWidget(newPanel);
    content->setObjectName(QStringLiteral("chat.content"));
    content->setAutoFillBackground(true);
    content->setPalette(colours);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    if (made.widget) grid->addWidget(made.widget, 0, 0);
    // The engine's view cannot be made translucent: its fades are this cover's.
    auto* cover = new FadeCover(content);
    // A transparent cover leaves the content fully visible: contentOpacity is 1 minus the cover's
    // opacity.
    cover->setOpacity(0.0);
    grid->addWidget(cover, 0, 0);
    auto* line = new QWidget(content);
    line->setObjectName(QStringLiteral("chat.highlight"));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    QPalette lineColours = line->palette();
    lineColours.setColor(QPalette::Window, QColor::fromRgbF(1, 1, 1, 0.18f));
    line->setPalette(lineColours);
    line->setFixedHeight(1);
    auto* lineOpacity = new QGraphicsOpacityEffect(line);
    lineOpacity->setOpacity(0.0);
    line->setGraphicsEffect(lineOpacity);
    // Pinned to the top of the cell and invisible until a bloom raises its effect.
    grid->addWidget(line, 0, 0, Qt::AlignTop);
    // From back to front the order is web view, cover, line, so the line shows above a dimmed
    // page.
    cover->raise();
    line->raise();

    auto* fill = new QVBoxLayout(newPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(content);

    // The fields are set only once the tree is complete.
    cover_ = cover;
    highlight = line;
    panel = newPanel;
    web = std::move(made.view);
    webWidget = made.widget;
    surface_ = std::make_shared<WidgetGlideWindow>(newPanel);

    // Attached as a drawer (true), where placeAsColumn uses false. The shadow stays off until a
    // bloom or a placement turns it on.
    newPanel->attachTo(player, true);
    newPanel->setShadow(false);
    newPanel->setGeometry(Screens::toQt(Screens::space(), frame));
    // The panel is shown only when there is no player or the player is visible.
    if (!player || player->isVisible()) newPanel->show();

    observeVisibility(player);
    // Each attach starts the watchdog's recurring check.
    armWatchdogTimer();
}

// installedView records the view the scripts were built for, nullopt in comments mode, and
// applyPreferredView compares it later. Comments mode ends with no user scripts at all.
void ChatWindow::installUserScripts(PipChatDock::Mode forMode, WebView& view) {
    installedView = forMode == PipChatDock::Mode::comments ? std::nullopt : std::optional(preferredView);
    view.removeAllUserScripts();
    if (forMode == PipChatDock::Mode::comments) return;
    // Built anew each time, so the theme script carries the palette of now.
    const auto set = ChatPageScripts::liveChatUserScripts(preferredView, ThemeCenter::shared().palette(), *scripts);
    for (const auto& script : set) {
        // Anything not marked documentStart runs at document end.
        const auto time =
            script.at == ChatUserScript::At::documentStart ? WebScriptTime::documentStart : WebScriptTime::documentEnd;
        view.addUserScript({toQString(script.source), time});
    }
    // The tap script comes last, so it runs after the live chat scripts at document end.
    if (tapWanted) {
        view.addUserScript(
            {toQString(ChatPageScripts::chatTapUserScript(ChatTap::script()).source), WebScriptTime::documentEnd});
    }
}

// showing is updated before any early return, so log lines and retries name the requested video
// even when nothing loads.
void ChatWindow::load(const std::string& videoId, PipChatDock::Mode forMode) {
    showing = videoId;
    if (forMode == PipChatDock::Mode::comments) return loadComments(videoId);
    // The comments path returns above without resetting the watchdog; only live chat documents
    // restart its clock.
    cancelComments();
    // The silence clock starts with the new document.
    watchdog.documentReplaced(scheduler ? scheduler->now() : Date::now());
    const auto request = site.liveChatRequest(videoId);
    // Reinstalls the scripts when the preferred view has changed since the last install, so the
    // new document starts in it.
    applyPreferredView();
    if (!web) return;
    if (!request) {
        TelLog::chat().error("chat drawer: no {} document for video id {}", modeName(forMode), videoId);
        return;
    }
    WebRequest out;
    out.url = QUrl(toQString(request->url));
    out.timeoutSeconds = chatLoadTimeoutSeconds;
    for (const auto& [name, value] : request->headers) {
        out.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    }
    // With no loader hook, the request is built but never sent.
    if (loader) loader(*web, out);
}

// A mode change reinstalls the scripts for the new mode before loading. A pending first-load retry
// is cancelled and the current load stopped, so only this load proceeds.
void ChatWindow::reload(const std::string& videoId, std::optional<PipChatDock::Mode> newMode) {
    if (newMode && *newMode != mode) {
        mode = *newMode;
        if (web) installUserScripts(mode, *web);
    }
    retryWork.cancel();
    if (web) web->stop();
    load(videoId, mode);
}

// slidingTo records the destination for place and the completions. A glide still running is
// cancelled before a new one starts.
void ChatWindow::slide(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then) {
    if (!panel) return;
    slidingTo = frame;
    if (glide) {
        const auto ticket = std::exchange(glide, std::nullopt);
        ticket->glide->cancel(ticket->id);
    }
    if (!reduced()) {
        glide = QtWindowGlide::run(surface_, panel, frame, direction,
                                   [self = QPointer<ChatWindow>(this), frame, then = std::move(then)] {
                                       // Only the slide still heading for this frame clears the
                                       // state, so a superseded slide's completion leaves the
                                       // newer one intact. The given completion runs in either
                                       // case.
                                       if (self && self->slidingTo == frame) {
                                           self->slidingTo.reset();
                                           self->glide.reset();
                                       }
                                       if (then) then();
                                   });
        // With reduced motion, or when the glide yields no ticket, the animator takes over.
        if (glide) return;
    }
    slideByAnimator(frame, direction, std::move(then));
}

void ChatWindow::slideByAnimator(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then) {
    // A running animator slide gives way to this one; its completion still runs.
    endAnimatorSlide(true);
    auto done = [self = QPointer<ChatWindow>(this), frame, then = std::move(then)] {
        if (self && self->slidingTo == frame) self->slidingTo.reset();
        if (then) then();
    };
    const QRect target = Screens::toQt(Screens::space(), frame);
    // With reduced motion the panel jumps, and the completion still runs on a later event-loop
    // pass through singleShot(0).
    if (reduced()) {
        panel->setGeometry(target);
        QTimer::singleShot(0, this, std::move(done));
        return;
    }
    auto* animation = new QPropertyAnimation(panel, "geometry", this);
    // Seconds become rounded milliseconds; 0.25 s gives 250.
    animation->setDuration(static_cast<int>(std::lround(PipChatSlide::seconds(direction) * 1000)));
    animation->setEndValue(target);
    animation->setEasingCurve(chatSlideEasing(direction));
    slideAnimation_ = animation;
    slideAnimationDone_ = std::move(done);
    // A finished signal from an animation already replaced is ignored.
    connect(animation, &QPropertyAnimation::finished, this, [this, animation] {
        if (slideAnimation_ != animation) return;
        endAnimatorSlide(true);
    });
    animation->start();
}

// The fields are cleared and the signals disconnected before stop, so the stop's own finished
// signal cannot re-enter and the completion runs at most once.
void ChatWindow::endAnimatorSlide(bool runCompletion) {
    if (!slideAnimation_) return;
    QPropertyAnimation* animation = slideAnimation_;
    slideAnimation_ = nullptr;
    auto done = std::exchange(slideAnimationDone_, nullptr);
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    // As the platform's animator does: the completion comes on a later pass.
    if (runCompletion && done) QTimer::singleShot(0, this, std::move(done));
}

// Sliding to the same frame changes nothing. Sliding elsewhere ends the slide: a glide is settled
// at the new frame, or the animator ends with its completion and the geometry is set. With no
// slide, the geometry is set only if it differs.
void ChatWindow::place(const Rect& frame) {
    if (!panel) return;
    const QRect target = Screens::toQt(Screens::space(), frame);
    if (slidingTo) {
        if (*slidingTo == frame) return;
        slidingTo.reset();
        if (glide) {
            const auto ticket = std::exchange(glide, std::nullopt);
            ticket->glide->settle(ticket->id, frame);
            return;
        }
        endAnimatorSlide(true);
        panel->setGeometry(target);
        return;
    }
    if (panel->geometry() != target) panel->setGeometry(target);
}

// For example, a cover at 0.25 gives 0.75. With no cover this is 0.
double ChatWindow::contentOpacity() const { return cover_ ? 1.0 - cover_->opacity() : 0.0; }

double ChatWindow::highlightOpacity() const {
    const auto* effect = opacityEffectOf(highlight);
    return effect ? effect->opacity() : 0.0;
}

// Makes the cover opaque at once, then fades it out over 0.2 s after 80 ms. The token means any
// later fade, which increments contentFade_, cancels this delayed start.
void ChatWindow::fadeInPaintedContent() {
    // Before the paint, the paint hold fades the content in when it comes.
    if (!cover_ || !web || !paint.painted) return;
    const std::uint64_t fade = ++contentFade_;
    cover_->setOpacity(1.0);
    QTimer::singleShot(paintedFadeDelayMilliseconds, this, [this, fade] {
        if (fade != contentFade_ || !cover_) return;
        cover_->fadeTo(0.0, paintedFadeSeconds, easeOutCurve);
    });
}

// Incrementing the token cancels a pending delayed fade-in. The cover then reaches full opacity
// over 0.12 s.
void ChatWindow::fadeContentOut() {
    if (!cover_) return;
    ++contentFade_;
    cover_->fadeTo(1.0, contentFadeOutSeconds, easeInCurve);
}

// Turns on the shadow and fades the highlight line from 0 to 0.55 over 280 ms, stopping the
// previous bloom first.
void ChatWindow::bloom() {
    if (panel) panel->setShadow(true);
    auto* effect = opacityEffectOf(highlight);
    if (!effect) return;
    if (bloomAnimation_) {
        bloomAnimation_->stop();
        bloomAnimation_->deleteLater();
    }
    auto* animation = new OpacityFade(effect, this);
    animation->setDuration(static_cast<int>(std::lround(bloomSeconds * 1000)));
    animation->setStartValue(0.0);
    animation->setEndValue(highlightBloomOpacity);
    animation->setEasingCurve(chatEaseOut());
    bloomAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// With no panel, it tears down and calls then synchronously. Otherwise it ends the paint hold,
// stops width reports, fades the content out and stops loading, then tears down when the closing
// slide completes.
void ChatWindow::shutAfter(const Rect& frame, std::function<void()> then, bool shadowOff) {
    if (!panel) {
        tearDown();
        if (then) then();
        return;
    }
    endPaintHold();
    onWidthChanged = nullptr;
    // Widths reported by a closing panel would be remembered as a drawer width.
    disconnect(panel, &ChatPanel::resized, this, &ChatWindow::windowDidResize);
    if (shadowOff) panel->setShadow(false);
    fadeContentOut();
    if (web) web->stop();
    slide(frame, PipChatSlide::Direction::close, [self = QPointer<ChatWindow>(this), then = std::move(then)] {
        if (self) self->tearDown();
        if (then) then();
    });
}

// A retract after a drag leaves the panel's shadow as it is.
void ChatWindow::retractAfterDrag(const Rect& frame, std::function<void()> then) {
    shutAfter(frame, std::move(then), false);
}

void ChatWindow::slideShut(const Rect& frame, std::function<void()> then) { shutAfter(frame, std::move(then), true); }

// The torn flag makes a repeat call a no-op. Storing the waiting pick comes first, while the
// window still holds it.
void ChatWindow::tearDown() {
    if (torn) return;
    torn = true;
    // A pick still waiting is the viewer's: it is stored as the chat goes.
    storeViewChoice();
    endPaintHold();
    if (glide) {
        const auto ticket = std::exchange(glide, std::nullopt);
        ticket->glide->cancel(ticket->id);
    }
    onWidthChanged = nullptr;
    onChatMessages = nullptr;
    dropCommentsFetch();
    stopObservingVisibility();
    retryWork.cancel();
    watchdogTimer.cancel();
    columnChrome.reset();
    if (web) {
        web->stop();
        disconnectView(*web);
        // Loading a blank page replaces the chat document before the view is released.
        web->loadHtml(QString::fromLatin1(blankPageHTML), QUrl());
        if (webWidget) {
            webWidget->hide();
            webWidget->setParent(nullptr);
        }
        // Not at once: this may run inside one of the view's own signals.
        web.release()->deleteLater();
        webWidget = nullptr;
    }
    if (highlight) {
        highlight->hide();
        highlight->deleteLater();
        highlight = nullptr;
    }
    if (panel) {
        ChatPanel* window = panel;
        // panel is cleared before close, and the panel's signals are disconnected, so closing
        // cannot call back into a half-torn window.
        panel = nullptr;
        disconnect(window, nullptr, this, nullptr);
        window->detach();
        window->hide();
        window->close();
        window->deleteLater();
    }
    surface_.reset();
}

// onWidthChanged is cleared by shutAfter and tearDown, so no width is reported after a close
// begins.
void ChatWindow::windowDidResize() {
    // A docked column's width is its own; only a drawer's is remembered.
    if (!panel || !placement.reportsWidth() || !onWidthChanged) return;
    onWidthChanged(panel->geometry().width());
}

}  // namespace telvane

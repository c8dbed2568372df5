// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Onboarding/LogoutWaiter.h"
#include "TelvaneUI/Support/CloseKeys.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane {

namespace {

const QString signInTitle = QStringLiteral("Sign in to YouTube");

std::string hostOrMark(const QUrl& url) { return url.host().isEmpty() ? std::string("?") : toStdString(url.host()); }

}  // namespace

// environment_ holds the site rules, the optional view and problem makers, and the showsWindow
// switch; the constructor builds no window and no view, and those come only with show().
YouTubeSignInWindow::YouTubeSignInWindow(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {}

// Closes whatever is open. Because torn_ starts true and only show() and showEngineProblem() clear
// it, a window that never opened does nothing here.
YouTubeSignInWindow::~YouTubeSignInWindow() { tearDown(); }

const QString& YouTubeSignInWindow::noPasskeyScript() {
    // Built once and shared by every call. Deleting window.PublicKeyCredential and then redefining
    // it as undefined gives two chances to hide it; each step swallows its own exception so a
    // failure in one leaves the other to run.
    static const QString script = QStringLiteral(
        "try { delete window.PublicKeyCredential; } catch (e) {} try { Object.defineProperty(window, "
        "'PublicKeyCredential', { value: undefined }); } catch (e) {}");
    return script;
}

WebEngineModule::Made YouTubeSignInWindow::makeView() const {
    // A maker in the environment replaces the engine's own factory; show() and readSession() also
    // skip the engine's start check when one is given.
    return environment_.makeView ? environment_.makeView() : WebEngineModule::make();
}

// Without a window this is false, as title() is empty and setTitle() does nothing.
bool YouTubeSignInWindow::isVisible() const { return panel_ && panel_->isVisible(); }

QString YouTubeSignInWindow::title() const { return panel_ ? panel_->windowTitle() : QString(); }

void YouTubeSignInWindow::setTitle(const QString& title) {
    if (panel_) panel_->setWindowTitle(title);
}

void YouTubeSignInWindow::show() {
    // panel_ is a QPointer, so a window deleted elsewhere reads as null and a new one is built.
    // With showsWindow off, an open window is left as it is.
    if (panel_) {
        if (environment_.showsWindow) {
            panel_->show();
            panel_->raise();
            panel_->activateWindow();
        }
        return;
    }
    // The first web view waits for the check that the engine can start.
    if (!environment_.makeView && WebEngineModule::deferUntilChecked(this, [this] { show(); })) return;
    WebEngineModule::Made made = makeView();
    if (!made.view) {
        showEngineProblem();
        return;
    }
    // Cleared so tearDown() acts on this window.
    torn_ = false;
    // web_ must be set before openPanel(), which looks at it to decide whether the content is a
    // page to cover for CloseKeys.
    web_ = std::move(made.view);
    web_->addUserScript({noPasskeyScript(), WebScriptTime::documentStart, /*allFrames=*/true});
    web_->setUserAgent(toQString(YouTubeURL::embedUserAgent));
    // Every navigation goes through decide(); false refuses it.
    web_->setNavigationPolicy([this](const WebNavigationRequest& request) { return decide(request); });
    connect(web_.get(), &WebView::loadStarted, this, [this] { setTitle(QStringLiteral("Loading\u2026")); });
    connect(web_.get(), &WebView::loadFinished, this, [this](bool succeeded) {
        // A failed load shows what the view shows; the window does not react.
        if (succeeded) navigationFinished();
    });
    openPanel(made.widget, QSize(windowWidth, windowHeight));
    WebRequest request;
    request.url = QUrl(toQString(environment_.site.signInURL()));
    request.timeoutSeconds = requestTimeoutSeconds;
    web_->loadRequest(request);
}

// Used when makeView() gives no view: the window holds a failure card in place of a page.
void YouTubeSignInWindow::showEngineProblem() {
    // No page can open: the window says why and what to do, as a player's card does.
    const PlaybackFailure failure = engineProblem().value_or(PlaybackFailure::engineFailed);
    TelLog::player().error("sign-in: no web view could be made; the window says: {}",
                           PlaybackFailureClassifier::line(PlaybackFailureClassifier::copy(failure)));
    torn_ = false;
    // Made without a parent; the layout in openPanel() takes it into the window.
    auto* card = new FailureCard(ThemeCenter::shared().palette(), nullptr);
    card->setFailure(failure, /*hasWatchURL=*/false);
    openPanel(card, QSize(noticeWidth, noticeHeight));
}

std::optional<PlaybackFailure> YouTubeSignInWindow::engineProblem() const {
    return environment_.engineProblem ? environment_.engineProblem() : WebEngineModule::failure();
}

// panel_ is set before showsWindow is checked, so tests see an open but hidden window.
void YouTubeSignInWindow::openPanel(QWidget* content, QSize size) {
    // A floating window above the others, closable and resizable.
    auto* panel = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    panel->setObjectName(QStringLiteral("signIn.window"));
    panel->setWindowTitle(signInTitle);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) layout->addWidget(content);
    panel->resize(size);
    // The filter lets eventFilter() turn the user's close into tearDown().
    panel->installEventFilter(this);
    CloseKeys* keys = CloseKeys::install(panel);
    // The provider's page takes keys it gives no one back.
    if (web_ && content) keys->coverPage(content);
    panel_ = panel;
    if (!environment_.showsWindow) return;
    // Centres the window on the primary screen's free area; with no primary screen it stays where
    // it opens.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        panel->move(screen->availableGeometry().center() - panel->rect().center());
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

// The return value allows the navigation (true) or refuses it (false).
bool YouTubeSignInWindow::decide(const WebNavigationRequest& request) {
    // Pop-ups never get a window of their own; openedWindow() may load the same address in this
    // view.
    if (request.type == WebNavigationType::newWindow) {
        openedWindow(request.url);
        return false;
    }
    if (request.url.isEmpty()) return false;
    const std::string url = toStdString(request.url.toString());
    const bool allowed =
        request.mainFrame ? environment_.site.allowsMainFrame(url) : environment_.site.allowsFrame(url);
    if (allowed) return true;
    TelLog::player().notice("sign-in {} blocked: {} {}", request.mainFrame ? "document" : "subframe",
                            hostOrMark(request.url), privateValue(url));
    return false;
}

void YouTubeSignInWindow::openedWindow(const QUrl& url) {
    if (url.isEmpty()) return;
    const std::string text = toStdString(url.toString());
    // A pop-up must pass the top-level document rule, because it would replace the window's page.
    if (!environment_.site.allowsMainFrame(text)) {
        TelLog::player().notice("sign-in window.open blocked: {} {}", hostOrMark(url), privateValue(text));
        return;
    }
    // Loaded in the window itself, once the engine's question is answered.
    QTimer::singleShot(0, this, [this, url] { loadInPanel(url); });
}

void YouTubeSignInWindow::loadInPanel(const QUrl& url) {
    // The window may have been torn down between the pop-up and this turn.
    if (!web_) return;
    WebRequest request;
    request.url = url;
    request.timeoutSeconds = requestTimeoutSeconds;
    web_->loadRequest(request);
}

void YouTubeSignInWindow::navigationFinished() {
    if (!web_) return;
    const QUrl at = web_->url();
    setTitle(at.host().isEmpty() ? signInTitle : signInTitle + QStringLiteral(" \u2014 ") + at.host());
    // The cookie read and the session check answer later; self becomes null if the window is
    // deleted meanwhile, and then the answer is dropped.
    QPointer<YouTubeSignInWindow> self(this);
    web_->readCookies([self, at](const QList<QNetworkCookie>& cookies) {
        if (!self) return;
        self->checkSession(cookies, [self, at](bool signedIn) {
            if (self) self->sessionStep(signedIn, at);
        });
    });
}

void YouTubeSignInWindow::checkSession(const QList<QNetworkCookie>& cookies,
                                       std::function<void(bool)> completion) const {
    // Only each cookie's domain and name are passed on; cookie values are never read.
    std::vector<SignInSite::Cookie> pairs;
    pairs.reserve(static_cast<std::size_t>(cookies.size()));
    for (const QNetworkCookie& cookie : cookies)
        pairs.emplace_back(toStdString(cookie.domain()), toStdString(QString::fromLatin1(cookie.name())));
    const bool signedIn = environment_.site.isSignedIn(pairs);
    // Posted on the application object so that even this synchronous answer arrives on a later
    // turn, and it is still delivered if the window object goes.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [signedIn, completion = std::move(completion)] { completion(signedIn); });
}

void YouTubeSignInWindow::readSession(std::function<void(bool)> completion) const {
    // When the engine's check is pending, the read runs again once it is done. If the window is
    // gone by then, the answer is false.
    if (!environment_.makeView &&
        WebEngineModule::deferUntilChecked(QCoreApplication::instance(),
                                           [self = QPointer<const YouTubeSignInWindow>(this), completion] {
                                               if (self) return self->readSession(completion);
                                               completion(false);
                                           })) {
        return;
    }
    WebEngineModule::Made made = makeView();
    if (!made.view) {
        // No view can be made, so the answer is "signed out", still on a later turn.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [completion = std::move(completion)] { completion(false); });
        return;
    }
    // Only for the read; it goes on a later turn, never inside its own call.
    std::shared_ptr<WebView> reader(made.view.release(), [](WebView* view) { view->deleteLater(); });
    QPointer<const YouTubeSignInWindow> self(this);
    // The callback's copy of reader is the only owner left once this method returns, so the view
    // lives until the cookies arrive.
    reader->readCookies([self, reader, completion = std::move(completion)](const QList<QNetworkCookie>& cookies) {
        if (self)
            self->checkSession(cookies, completion);
        else
            completion(false);
    });
}

void YouTubeSignInWindow::sessionStep(bool signedIn, const QUrl& at) {
    // Every result is reported, even if the window then stays open.
    if (onStateChange) onStateChange(signedIn);
    if (!signedIn) return;
    // The web view's address now, or where the load that asked ended.
    const QUrl current = web_ && !web_->url().isEmpty() ? web_->url() : at;
    const QString host = current.host().toLower();
    if (host.isEmpty()) return;
    // Still on the account provider's pages: a later load on the site closes it.
    if (!environment_.site.isSiteAddress(toStdString(current.toString()))) return;
    TelLog::player().notice("sign-in: youtube session present, auto-closing at {}", toStdString(host));
    // Signed in and back on the site's own address: the window closes by itself.
    tearDown();
}

void YouTubeSignInWindow::tearDown() {
    // Makes repeated calls harmless; the destructor, a user's close and an automatic close can all
    // reach here.
    if (torn_) return;
    torn_ = true;
    if (web_) {
        web_->stop();
        // Dropping the policy and the signal connections before deletion keeps a late navigation
        // or load signal from calling into this object.
        web_->setNavigationPolicy({});
        disconnect(web_.get(), nullptr, this, nullptr);
        web_->removeAllUserScripts();
        // Its widget goes with it, on a later turn: this may run inside its signals.
        web_.release()->deleteLater();
    }
    if (QWidget* panel = panel_.data()) {
        // The filter is removed before close(), so the Close event no longer reaches
        // eventFilter().
        panel->removeEventFilter(this);
        panel->hide();
        panel->close();
        // Cleared before deleteLater(), so isOpen() is false at once.
        panel_ = nullptr;
        panel->deleteLater();
    }
}

bool YouTubeSignInWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own Close event counts. The base class result lets the close go on.
    if (watched == panel_.data() && event->type() == QEvent::Close) tearDown();
    return QObject::eventFilter(watched, event);
}

}  // namespace telvane

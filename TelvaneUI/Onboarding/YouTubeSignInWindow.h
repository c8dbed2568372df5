#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneUI/Web/WebEngineModule.h"
#include "TelvaneUI/Web/WebView.h"

class QWidget;

namespace telvane {

class LogoutWaiter;

// The application's one sign-in object: it owns the floating sign-in window
// (a web view on the shared profile, kept on the site's and the account
// provider's pages), reports after every page load whether the site's
// session cookies are present, and closes the window itself once the user
// is signed in and back on the site. It also signs out (+SignOut). It reads
// only the domains and names of cookies, never what the user types. Where
// the web engine cannot start, the window shows the player's card instead,
// which says why and what to do.
class YouTubeSignInWindow : public QObject {
    Q_OBJECT

public:
    using ViewMaker = std::function<WebEngineModule::Made()>;

    struct Environment {
        SignInSite site;
        // Makes the window's and the sign-out's web views; none: the engine's.
        ViewMaker makeView;
        // The window never shows (tests).
        bool showsWindow = true;
        // How long the sign-out waits for the site's sign-out page.
        int signOutFallbackMs = 8000;
        // Why no web view can be made; none: the engine's own verdict.
        std::function<std::optional<PlaybackFailure>()> engineProblem;
    };

    static constexpr int windowWidth = 640;
    static constexpr int windowHeight = 780;
    // The window that says why no page can open.
    static constexpr int noticeWidth = 420;
    static constexpr int noticeHeight = 300;
    static constexpr double requestTimeoutSeconds = 60;

    explicit YouTubeSignInWindow(Environment environment, QObject* parent = nullptr);
    YouTubeSignInWindow() : YouTubeSignInWindow(Environment{}) {}
    ~YouTubeSignInWindow() override;

    // Opens the window, or brings the open one to the front.
    void show();
    // Closes the window and drops its web view; nothing when already closed.
    void tearDown();
    // Deletes the site's session from the shared profile (+SignOut).
    void signOut();
    // A sign-out still waiting for the site's sign-out page stops waiting
    // and clears the session now (at quit, before the engine goes).
    void finishSignOut();

    // Whether the cookies hold the site's session; the answer always comes
    // on a later turn of the event loop.
    void checkSession(const QList<QNetworkCookie>& cookies, std::function<void(bool)> completion) const;
    // The session check over the shared cookie store as it is now.
    void readSession(std::function<void(bool)> completion) const;

    // The session state after every page load and every sign-out.
    std::function<void(bool signedIn)> onStateChange;
    // A sign-out may delete the consent cookies the player pages set once.
    std::function<void()> onConsentCleared;

    // ---- Read by the controller and the tests ----
    bool isOpen() const { return panel_ != nullptr; }
    bool isVisible() const;
    QWidget* panel() const { return panel_.data(); }
    WebView* web() const { return web_.get(); }
    bool torn() const { return torn_; }
    WebView* signOutScratch() const { return signOutScratch_.get(); }
    QString title() const;
    const SignInSite& site() const { return environment_.site; }

    // The script every frame of the window runs before the page's own: the
    // pages find no web-authentication interface.
    static const QString& noPasskeyScript();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WebEngineModule::Made makeView() const;
    std::optional<PlaybackFailure> engineProblem() const;
    void showEngineProblem();
    // Makes the window around `content` and shows it where it shows windows.
    void openPanel(QWidget* content, QSize size);
    bool decide(const WebNavigationRequest& request);
    void openedWindow(const QUrl& url);
    void loadInPanel(const QUrl& url);
    void navigationFinished();
    void sessionStep(bool signedIn, const QUrl& at);
    void setTitle(const QString& title);
    void clearAfterSignOut(const std::shared_ptr<WebView>& scratch);
    void reportAfterSignOut(const std::shared_ptr<WebView>& scratch);

    Environment environment_;
    QPointer<QWidget> panel_;
    std::unique_ptr<WebView> web_;
    bool torn_ = true;
    std::shared_ptr<WebView> signOutScratch_;
    std::shared_ptr<LogoutWaiter> signOutWaiter_;
};

}  // namespace telvane

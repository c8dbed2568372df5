// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "SignInRig.h"
#include "TelvaneUI/Web/FakeWebView.h"

namespace telvane::test {

namespace {

// Builds a cookie with the placeholder value "v", path "/", and the domain exactly as written, so
// a test can append it straight to the shared jar; the mixed-case ".YouTube.com" used later is not
// normalised here.
QNetworkCookie jarCookie(const char* domain, const char* name) {
    QNetworkCookie cookie(name, "v");
    cookie.setDomain(QString::fromLatin1(domain));
    cookie.setPath(QStringLiteral("/"));
    return cookie;
}

// The sign-in object over fake views sharing one cookie jar, the window never shown.
struct FakeSignIn {
    // One list shared by every FakeWebView that makeView creates, so cookies appended by a test
    // are seen by the window's views, and removals made through a view show up in jarNames.
    std::shared_ptr<QList<QNetworkCookie>> jar = std::make_shared<QList<QNetworkCookie>>();
    // Every view the window asked for, in creation order; QPointer turns an entry null instead of
    // dangling once the window destroys that view.
    std::vector<QPointer<FakeWebView>> views;
    // Each value passed to onStateChange, in order, so a test can compare the whole sequence of
    // reports.
    std::vector<bool> states;
    int consentCleared = 0;
    // Declared last so it is destroyed first: the lambdas that capture `this` can no longer run
    // once jar, views and states are gone.
    std::unique_ptr<YouTubeSignInWindow> window;

    // The 8000 default keeps the sign-out fallback out of the way; a test that wants the fallback
    // to race the page passes a small value such as 20.
    explicit FakeSignIn(int signOutFallbackMs = 8000) {
        YouTubeSignInWindow::Environment env;
        env.showsWindow = false;
        env.signOutFallbackMs = signOutFallbackMs;
        env.makeView = [this] {
            auto view = std::make_unique<FakeWebView>();
            view->jar = jar;
            views.emplace_back(view.get());
            return WebEngineModule::Made{std::move(view), nullptr};
        };
        window = std::make_unique<YouTubeSignInWindow>(std::move(env));
        window->onStateChange = [this](bool s) { states.push_back(s); };
        window->onConsentCleared = [this] { ++consentCleared; };
    }
    // The static_cast holds only because makeView makes nothing but FakeWebView; web() is null
    // before show and after tearDown, so call this only while the window is open.
    FakeWebView* panelView() const { return static_cast<FakeWebView*>(window->web()); }
    // A page of the window loads at `url`; waits for the state it reports.
    bool pageLoaded(const char* url) {
        const std::size_t before = states.size();
        panelView()->load(QUrl(QString::fromLatin1(url)));
        panelView()->commit(QUrl(QString::fromLatin1(url)));
        panelView()->finish();
        return waitFor([&] { return states.size() > before; });
    }
    // Each cookie becomes "domain name"; the set drops order and duplicates, so a test compares
    // contents only.
    std::set<std::string> jarNames() const {
        std::set<std::string> out;
        for (const auto& c : *jar) out.insert(toStdString(c.domain()) + " " + c.name().toStdString());
        return out;
    }
};

}  // namespace

// Covers what show() sets up: only the first of two calls makes a view, which asks for the
// provider's ServiceLogin page with a 60-second timeout and carries a single all-frames user
// script. tearDown before any show, and a second tearDown, change nothing further.
TEST(YouTubeSignInWindow, OpensOneWindowOnTheSignInPage) {
    FakeSignIn rig;
    rig.window->tearDown();  // never shown: nothing
    EXPECT_TRUE(rig.window->torn());
    rig.window->show();
    // A second show while open must reuse the window; the check below expects one view in total.
    rig.window->show();
    EXPECT_EQ(rig.views.size(), 1U);
    ASSERT_TRUE(rig.window->isOpen());
    EXPECT_FALSE(rig.window->torn());
    const auto* view = rig.panelView();
    ASSERT_EQ(view->requests().size(), 1);
    EXPECT_EQ(view->requests()[0].url.host(), QStringLiteral("accounts.google.com"));
    EXPECT_EQ(view->requests()[0].url.path(), QStringLiteral("/ServiceLogin"));
    EXPECT_EQ(view->requests()[0].timeoutSeconds, 60);
    ASSERT_EQ(view->userScripts().size(), 1);
    EXPECT_TRUE(view->userScripts()[0].allFrames);
    EXPECT_EQ(view->userScripts()[0].source, YouTubeSignInWindow::noPasskeyScript());
    EXPECT_EQ(rig.window->title(), QStringLiteral("Loading\u2026"));
    rig.window->tearDown();
    rig.window->tearDown();
    EXPECT_FALSE(rig.window->isOpen());
    EXPECT_EQ(rig.window->web(), nullptr);
}

// Top-level documents may be https pages on the provider or the site only, and subframes may also
// come from gstatic. A plain-http provider address is refused. Each refusal writes exactly one
// "player" log line naming the host; an allowed navigation writes none.
TEST(YouTubeSignInWindow, KeepsItsFramesOnTheSiteAndTheProvider) {
    struct Case {
        const char* url;
        bool mainFrame;
        bool allowed;
        const char* logged;  // the line a refusal writes, or nothing
    };
    const Case cases[] = {
        {"https://accounts.google.com/v3/signin/identifier", true, true, nullptr},
        {"https://www.youtube.com/", true, true, nullptr},
        {"https://example.com/phish", true, false, "sign-in document blocked: example.com"},
        {"https://www.gstatic.com/frame.html", false, true, nullptr},
        {"https://ads.example/frame", false, false, "sign-in subframe blocked: ads.example"},
        {"http://accounts.google.com/", true, false, "sign-in document blocked: accounts.google.com"},
    };
    FakeSignIn rig;
    rig.window->show();
    for (const auto& c : cases) {
        // A fresh capture per case, so the message count covers only that case's navigation.
        LogCapture log;
        const bool allowed =
            rig.panelView()->navigate({QUrl(QString::fromLatin1(c.url)), c.mainFrame, WebNavigationType::link});
        EXPECT_EQ(allowed, c.allowed) << c.url;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.url;
        }
        EXPECT_EQ(log.messages("player").size(), c.logged ? 1U : 0U) << c.url;
    }
}

// A newWindow navigation is always refused in the view. A provider address is then loaded into the
// same view as its second request, while any other host is logged and dropped. Neither creates a
// second view.
TEST(YouTubeSignInWindow, AWindowOpenLoadsInTheWindowItselfOrNowhere) {
    FakeSignIn rig;
    rig.window->show();
    LogCapture log;
    EXPECT_FALSE(rig.panelView()->navigate(
        {QUrl(QStringLiteral("https://accounts.google.com/popup")), true, WebNavigationType::newWindow}));
    EXPECT_FALSE(
        rig.panelView()->navigate({QUrl(QStringLiteral("https://evil.example/")), true, WebNavigationType::newWindow}));
    // The popup address is loaded only after pending events run, so the request count is read
    // after this.
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.panelView()->requests().size(), 2);
    EXPECT_EQ(rig.panelView()->requests()[1].url, QUrl(QStringLiteral("https://accounts.google.com/popup")));
    EXPECT_TRUE(log.contains("sign-in window.open blocked: evil.example"));
    EXPECT_EQ(rig.views.size(), 1U);
}

TEST(YouTubeSignInWindow, ReportsEveryLoadAndClosesOnceSignedInOnTheSite) {
    FakeSignIn rig;
    rig.window->show();
    ASSERT_TRUE(rig.pageLoaded("https://accounts.google.com/ServiceLogin"));
    EXPECT_EQ(rig.window->title(), QStringLiteral("Sign in to YouTube \u2014 accounts.google.com"));
    // The provider's cookies alone are no session.
    rig.jar->append(jarCookie(".google.com", "SID"));
    ASSERT_TRUE(rig.pageLoaded("https://accounts.google.com/CheckCookie"));
    // Signed in, still on the provider's page: the window stays.
    rig.jar->append(jarCookie(".YouTube.com", "LOGIN_INFO"));
    ASSERT_TRUE(rig.pageLoaded("https://accounts.google.com/CheckCookie"));
    EXPECT_TRUE(rig.window->isOpen());
    LogCapture log;
    ASSERT_TRUE(rig.pageLoaded("https://www.youtube.com/"));
    EXPECT_EQ(rig.states, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(rig.window->isOpen());
    EXPECT_TRUE(log.contains("sign-in: youtube session present, auto-closing at www.youtube.com"));
}

// Fills the jar with 4 domains × 9 names = 36 cookies. After sign-out, 24 remain: the five consent
// and preference names on each of the three site and provider domains, plus all nine on
// .other.example. Finish, failure and the 20 ms fallback all race to start the clearing, which
// must run once.
TEST(YouTubeSignInWindow, SigningOutClearsTheSitesSessionOnce) {
    FakeSignIn rig(/*signOutFallbackMs=*/20);
    for (const char* domain : {".youtube.com", "www.youtube.com", ".google.com", ".other.example"}) {
        for (const char* name : {"SID", "SAPISID", "__Secure-1PSID", "LOGIN_INFO", "CONSENT", "SOCS", "PREF",
                                 "VISITOR_INFO1_LIVE", "VISITOR_PRIVACY_METADATA"})
            rig.jar->append(jarCookie(domain, name));
    }
    rig.window->signOut();
    EXPECT_EQ(rig.consentCleared, 1);
    ASSERT_EQ(rig.views.size(), 1U);
    // The window was never shown, so the first view made is the sign-out scratch page.
    FakeWebView* scratch = rig.views[0];
    EXPECT_EQ(rig.window->signOutScratch(), scratch);
    ASSERT_EQ(scratch->requests().size(), 1);
    EXPECT_EQ(scratch->requests()[0].url, QUrl(QStringLiteral("https://www.youtube.com/logout")));
    // The page finishes, then fails; the fallback fires too: one clearing.
    scratch->commit(QUrl(QStringLiteral("https://www.youtube.com/logout")));
    scratch->finish();
    scratch->fail({WebLoadError::Domain::connection, -106, false});
    // Exactly one pending script call shows the finish, the failure and the fallback started a
    // single clearing.
    ASSERT_TRUE(waitFor([&] { return scratch->pendingCalls() == 1; }));
    EXPECT_TRUE(scratch->scriptsRun()[0].contains(QStringLiteral("localStorage.clear()")));
    // Answering the storage-clearing script is what lets sign-out complete, report false and drop
    // the scratch view.
    scratch->answerCall({});
    ASSERT_TRUE(waitFor([&] { return !rig.states.empty(); }));
    EXPECT_EQ(rig.states, std::vector<bool>{false});
    EXPECT_EQ(rig.window->signOutScratch(), nullptr);
    std::set<std::string> kept;
    for (const char* domain : {".youtube.com", "www.youtube.com", ".google.com"}) {
        for (const char* name : {"CONSENT", "SOCS", "PREF", "VISITOR_INFO1_LIVE", "VISITOR_PRIVACY_METADATA"})
            kept.insert(std::string(domain) + " " + name);
    }
    for (const char* name : {"SID", "SAPISID", "__Secure-1PSID", "LOGIN_INFO", "CONSENT", "SOCS", "PREF",
                             "VISITOR_INFO1_LIVE", "VISITOR_PRIVACY_METADATA"})
        kept.insert(std::string(".other.example ") + name);
    EXPECT_EQ(rig.jarNames(), kept);
    // Past the fallback: still one report.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.states.size(), 1U);
}

// A redirect off the allowed hosts is refused and logged, and the clearing starts at once rather
// than waiting for the fallback. The jar still ends empty: the lone SID on .youtube.com is
// removed.
TEST(YouTubeSignInWindow, ARefusedSignOutRedirectStartsTheClearingAtOnce) {
    FakeSignIn rig;
    rig.jar->append(jarCookie(".youtube.com", "SID"));
    LogCapture log;
    rig.window->signOut();
    FakeWebView* scratch = rig.views[0];
    EXPECT_FALSE(
        scratch->navigate({QUrl(QStringLiteral("https://tracker.example/out")), true, WebNavigationType::redirect}));
    EXPECT_TRUE(log.contains("sign-out navigation blocked: tracker.example"));
    // The page never reached the site: its data is not touched.
    ASSERT_TRUE(waitFor([&] { return !rig.states.empty(); }));
    EXPECT_EQ(rig.states, std::vector<bool>{false});
    EXPECT_TRUE(rig.jar->isEmpty());
}

}  // namespace telvane::test

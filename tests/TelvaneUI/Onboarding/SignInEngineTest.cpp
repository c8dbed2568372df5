// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include "../Support/Pictures.h"
#include "SignInRig.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"

namespace telvane::test {

namespace {

using Kind = SubscriptionFetcher::Outcome::Kind;

struct SignInEngine : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(emptyCookieStore()); }
};

std::vector<std::string> idsOf(const std::vector<ChannelPick>& picks) {
    std::vector<std::string> ids;
    for (const auto& pick : picks) ids.push_back(pick.channelId);
    return ids;
}

std::vector<std::string> standInIds(std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back(StandInAccountSite::channelId(i));
    return ids;
}

}  // namespace

TEST_F(SignInEngine, SigningInSetsTheSessionAndTheWindowClosesItself) {
    LogCapture log;
    SignInRig rig;
    ASSERT_TRUE(rig.openWindow());
    // The provider's page: signed out, the window stays and names its host.
    EXPECT_EQ(rig.states, std::vector<bool>{false});
    ASSERT_TRUE(rig.window->isOpen());
    EXPECT_EQ(rig.window->title(), QStringLiteral("Sign in to YouTube \u2014 localhost"));
    // A page finds no web-authentication interface.
    const auto passkeys = rig.run(*rig.window->web(), QStringLiteral("typeof window.PublicKeyCredential"));
    EXPECT_EQ(passkeys.value, Json("undefined"));

    for (const char* look : {"light", "dark"}) {
        const QPalette before = QApplication::palette();
        if (std::string_view(look) == "dark") {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
            dark.setColor(QPalette::WindowText, Qt::white);
            QApplication::setPalette(dark);
        }
        QImage picture;
        waitFor([&] {
            picture = rig.window->panel()->grab().toImage();
            return !isOneColour(picture);
        });
        EXPECT_FALSE(isOneColour(picture));
        EXPECT_TRUE(savePicture(std::string("sign-in-window-") + look, picture));
        QApplication::setPalette(before);
    }

    rig.run(*rig.window->web(), QStringLiteral("document.getElementById('next').click(); null"));
    ASSERT_TRUE(waitFor([&] { return !rig.window->isOpen(); }, 60000));
    EXPECT_EQ(rig.states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(rig.window->torn());
    EXPECT_TRUE(log.contains("sign-in: youtube session present, auto-closing at 127.0.0.1"));
    EXPECT_TRUE(profileCookies().contains("127.0.0.1 SID"));
}

// Escape on the provider's page closes the window, as on every secondary
// window, also when the page keeps every key for itself; while one of the
// page's fields is being edited it only ends the edit, and the next closes.
TEST_F(SignInEngine, EscapeOnThePageClosesTheWindowUnlessAFieldIsBeingEdited) {
    const auto press = [](QWidget* target) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    };
    struct Case {
        const char* name;
        bool takesKeys;
        const char* editing;  // the field being edited; none: the page itself has the keys
    };
    const Case cases[] = {
        {"a page that gives keys back", false, nullptr},
        {"a page that keeps every key", true, nullptr},
        {"its text field", true, "email"},
        {"its password field", true, "password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignInRig rig(StandInAccountOptions{.takesKeys = c.takesKeys});
        ASSERT_TRUE(rig.openWindow());
        QWidget* panel = rig.window->panel();
        ASSERT_NE(panel, nullptr);
        panel->show();
        panel->activateWindow();
        ASSERT_TRUE(waitFor([&] { return panel->isActiveWindow(); }));
        auto* web = static_cast<EngineWebView*>(rig.window->web())->widget();
        web->setFocus();
        QWidget* target = web->focusProxy() != nullptr ? web->focusProxy() : web;
        ASSERT_TRUE(waitFor([&] { return target->hasFocus(); }));
        if (c.editing) {
            rig.run(*rig.window->web(),
                    QStringLiteral("document.getElementById('%1').focus(); null").arg(QLatin1String(c.editing)));
            ASSERT_TRUE(waitFor([&] {
                return target->inputMethodQuery(Qt::ImEnabled).toBool() ||
                       Qt::InputMethodHints(target->inputMethodQuery(Qt::ImHints).toInt()).testFlag(Qt::ImhHiddenText);
            }));
            press(target);
            EXPECT_TRUE(rig.window->isOpen());
            EXPECT_FALSE(target->hasFocus());
            target = panel;
        }
        press(target);
        EXPECT_TRUE(waitFor([&] { return !rig.window->isOpen(); }, 30000));
    }
}

TEST_F(SignInEngine, SigningOutDeletesTheSiteSessionAndKeepsEverythingElse) {
    SignInRig rig;
    ASSERT_TRUE(rig.signIn());
    // Another site's cookie of the same name.
    EngineWebView other;
    std::optional<bool> stored;
    QNetworkCookie elsewhere("SID", "other-site");
    elsewhere.setDomain(QStringLiteral("elsewhere.example"));
    elsewhere.setPath(QStringLiteral("/"));
    other.setCookie(elsewhere, QUrl(QStringLiteral("https://elsewhere.example/")), [&](bool s) { stored = s; });
    ASSERT_TRUE(waitFor([&] { return stored.has_value(); }));
    ASSERT_TRUE(*stored);

    rig.states.clear();
    rig.window->signOut();
    ASSERT_TRUE(waitFor([&] { return !rig.states.empty(); }, 60000));
    EXPECT_EQ(rig.states, std::vector<bool>{false});
    EXPECT_EQ(rig.window->signOutScratch(), nullptr);
    const auto left = profileCookies();
    for (const char* gone : {"127.0.0.1 SID", "127.0.0.1 SAPISID", "127.0.0.1 LOGIN_INFO", "127.0.0.1 HSID"})
        EXPECT_FALSE(left.contains(gone)) << gone;
    for (const char* kept : {"127.0.0.1 PREF", "127.0.0.1 VISITOR_INFO1_LIVE", "elsewhere.example SID"})
        EXPECT_TRUE(left.contains(kept)) << kept;
}

TEST_F(SignInEngine, TheFetcherReadsTheSubscriptionsPageByPage) {
    struct Case {
        const char* name;
        StandInAccountSite::Options options;
        bool cutShort;  // the budget is spent after the first page
        std::size_t count;
        bool capped;
        bool partial;
    };
    // Only the hanging list is about the deadline, and the test spends it
    // once the first page is in: nine pages read slowly are still read whole,
    // and a first page read slowly is still kept.
    const Case cases[] = {
        {"complete", {41, 20, false}, false, 41, false, false},
        {"capped at 500", {530, 60, false}, false, 500, true, false},
        {"cut short by the deadline", {41, 20, true}, true, 20, false, true},
    };
    SignInRig rig;
    ASSERT_TRUE(rig.signIn());
    for (const auto& c : cases) {
        rig.site.setOptions(c.options);
        const auto outcome = rig.fetch(c.cutShort);
        ASSERT_TRUE(outcome.has_value()) << c.name;
        EXPECT_EQ(outcome->kind, Kind::channels) << c.name;
        EXPECT_EQ(idsOf(outcome->channels), standInIds(c.count)) << c.name;
        EXPECT_EQ(outcome->capped, c.capped) << c.name;
        EXPECT_EQ(outcome->partial, c.partial) << c.name;
    }
}

// A subscriptions page that posts answers of 20 MB, past what a page of
// thousands of channels needs: its gate refuses each one unread, and the
// read goes on waiting for the page it asked for.
TEST_F(SignInEngine, ASubscriptionsPagePostingHugeAnswersIsRefusedInThePage) {
    SignInRig rig({41, 20, true});
    ASSERT_TRUE(rig.signIn());
    SubscriptionFetcher fetcher(rig.fetchEnvironment());
    bool listed = false;
    fetcher.start([&](int) { listed = true; }, [](SubscriptionFetcher::Outcome) {});
    ASSERT_TRUE(waitFor([&] { return listed; }, SignInRig::fetchGuardMs));
    const PageMessageIntake& intake = static_cast<EngineWebView&>(*fetcher.web()).messageIntake();
    constexpr int posted = 8;
    const auto flood = rig.run(*fetcher.web(), QStringLiteral("var big = 'x'.repeat(20 << 20);"
                                                              "for (var i = 0; i < %1; i++)"
                                                              "  window.webkit.messageHandlers.%2.postMessage("
                                                              "{call: 0, value: big});"
                                                              "null")
                                                   .arg(posted)
                                                   .arg(QString::fromLatin1(SubscriptionFetcher::answerHandler)));
    ASSERT_EQ(flood.kind, WebScriptResult::Kind::value) << toStdString(flood.error);
    ASSERT_TRUE(waitFor([&] { return intake.tally().refused >= posted; }, 60000)) << intake.tally().refused;
    EXPECT_EQ(intake.tally(), (PageMessageTally{0, 0, posted}));
    EXPECT_TRUE(fetcher.running());
    fetcher.cancel();
}

TEST_F(SignInEngine, AFetchWithoutTheSessionEndsSignedOut) {
    SignInRig rig;
    const auto outcome = rig.fetch();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Kind::signedOut);
    EXPECT_TRUE(outcome->channels.empty());
}

}  // namespace telvane::test

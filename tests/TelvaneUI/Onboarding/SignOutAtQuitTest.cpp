// A sign-out still under way when the program quits, through the controller
// on the real web engine, then the next start on the same profile. Each run
// is a process of its own, as the program's runs are: this test program run
// again for this one test, told by a variable which run it plays. The
// stand-in site is this process's, and its sign-out page never answers.

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "../Shell/ControllerFixture.h"
#include "SignInRig.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"

namespace telvane::test {

namespace {

// Which run this process plays: none, the test itself; else one of the two below.
constexpr const char* runVariable = "TELVANE_TEST_SIGN_OUT_RUN";
constexpr const char* quittingRun = "quitting";
constexpr const char* nextStartRun = "next start";
// What the runs share: the user's folders, the site, and what the quitting run leaves open.
constexpr const char* homeVariable = "TELVANE_TEST_SIGN_OUT_HOME";
constexpr const char* siteVariable = "TELVANE_TEST_SIGN_OUT_SITE";
constexpr const char* pageLeftVariable = "TELVANE_TEST_SIGN_OUT_PAGE_LEFT";
// The quit's backstop ends the quitting run with this status.
constexpr int cutByBackstop = 75;

// The names of a request's cookies.
std::set<std::string> cookieNames(const std::string& header) {
    std::set<std::string> names;
    for (const QString& pair : toQString(header).split(u';', Qt::SkipEmptyParts))
        names.insert(toStdString(pair.section(u'=', 0, 0).trimmed()));
    return names;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Before the profile is first asked for, which reads them.
void useSharedFolders() {
    const std::string home = variable(homeVariable);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
}

struct SignOutAtQuit : telvane::testing::ControllerFixture {
    // Signed in through the sign-in window, a subscription import reading
    // (its further pages never answer), a sign-out waiting for the site's
    // page, then Quit; the event loop runs until the quit ends it.
    void quittingRunPlays() {
        useSharedFolders();
        const auto origins = SiteOrigins::loopback(variable(siteVariable));
        ASSERT_TRUE(origins.has_value());
        make([&](AppController::Environment& e) {
            e.origins = *origins;
            // The engine lets go of its pages and profile, then the application quits.
            e.terminate = nullptr;
            e.hardExit = [] { std::_Exit(cutByBackstop); };
        });
        started();

        YouTubeSignInWindow& window = controller->signInWindow();
        std::vector<bool> states;
        window.onStateChange = [&states, report = window.onStateChange](bool signedIn) {
            states.push_back(signedIn);
            report(signedIn);
        };
        controller->signIn();
        ASSERT_TRUE(waitFor([&] { return !states.empty(); }, 60000));
        scriptAnswer(*window.web(), QStringLiteral("document.getElementById('next').click(); null"),
                     [](const std::function<bool()>& done) { return waitFor(done); });
        ASSERT_TRUE(waitFor([&] { return !window.isOpen(); }, 60000));
        ASSERT_TRUE(controller->model.youtubeSignedIn());

        controller->openSubscriptionImport();
        ASSERT_TRUE(waitFor(
            [] {
                const SubscriptionImportWindow* import = SubscriptionImportWindow::current();
                return import != nullptr && import->state().readSoFar() > 0;
            },
            SignInRig::fetchGuardMs));
        // A page nothing of the program's holds: the engine's release waits for it in vain.
        std::unique_ptr<EngineWebView> forgotten;
        if (!variable(pageLeftVariable).empty()) {
            forgotten = std::make_unique<EngineWebView>();
            forgotten->load(QUrl(toQString(variable(siteVariable) + "/logout")));
        }
        controller->signOut();
        ASSERT_NE(window.signOutScratch(), nullptr);

        controller->quitApp();
        QCoreApplication::exec();
        controller.reset();
        EXPECT_TRUE(log.contains("quit: web engine let go"));
        // Every page of the program's was gone in time for the profile to go too.
        if (!forgotten) {
            EXPECT_TRUE(WebProfile::released());
        }
    }

    // The next start on the same profile opens a page of the site, which
    // is sent whatever session the profile still holds.
    void nextStartPlays() {
        useSharedFolders();
        EngineWebView page;
        bool loaded = false;
        QObject::connect(&page, &WebView::loadFinished, [&] { loaded = true; });
        page.load(QUrl(toQString(variable(siteVariable) + "/")));
        EXPECT_TRUE(waitFor([&] { return loaded; }, 60000));
    }

    // Runs this test again in a process of its own, as `run`.
    static std::string runAs(const char* run, const QProcessEnvironment& shared, int& status) {
        QProcessEnvironment environment = shared;
        environment.insert(QString::fromLatin1(runVariable), QString::fromLatin1(run));
        environment.remove(QStringLiteral("GTEST_OUTPUT"));
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=%1.%2")
                           .arg(QString::fromLatin1(self->test_suite_name()), QString::fromLatin1(self->name()))});
        // A guard only: the engine's start under the sanitizers takes its time.
        const bool ended = process.waitForFinished(600000);
        const std::string output = process.readAll().toStdString();
        status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return output;
    }
};

}  // namespace

TEST_F(SignOutAtQuit, ASignOutUnderWayAtTheQuitLeavesNoSessionAtTheNextStart) {
    const std::string run = variable(runVariable);
    if (run == quittingRun) return quittingRunPlays();
    if (run == nextStartRun) return nextStartPlays();

    struct Case {
        const char* name;
        bool pageLeftOpen;
    };
    for (const Case c : {Case{"every page the program's", false}, Case{"a page nobody closes", true}}) {
        SCOPED_TRACE(c.name);
        StandInAccountSite site({.hangContinuations = true, .hangsSignOut = true});
        const TempDir folders;
        QProcessEnvironment shared = QProcessEnvironment::systemEnvironment();
        shared.insert(QString::fromLatin1(homeVariable), QString::fromStdString(folders.path().string()));
        shared.insert(QString::fromLatin1(siteVariable), QString::fromStdString(site.siteOrigin()));
        if (c.pageLeftOpen) shared.insert(QString::fromLatin1(pageLeftVariable), QStringLiteral("1"));

        int status = 0;
        const std::string quitting = runAs(quittingRun, shared, status);
        EXPECT_NE(status, cutByBackstop) << "the quit's backstop cut the engine's end short";
        EXPECT_TRUE(status == 0 && quitting.find("[  PASSED  ] 1 test") != std::string::npos) << quitting;

        const std::size_t asked = site.requests().size();
        const std::string next = runAs(nextStartRun, shared, status);
        ASSERT_EQ(status, 0) << next;
        const auto requests = site.requests();
        const auto homePage = std::find_if(requests.begin() + static_cast<std::ptrdiff_t>(asked), requests.end(),
                                           [](const ReceivedRequest& r) { return r.path == "/"; });
        ASSERT_NE(homePage, requests.end()) << next;
        const std::set<std::string> sent = cookieNames(homePage->header("cookie"));
        // A cookie the sign-out keeps: the profile was read.
        EXPECT_TRUE(sent.contains("PREF")) << homePage->header("cookie");
        for (const char* gone : {"SID", "SAPISID", "LOGIN_INFO", "HSID"})
            EXPECT_FALSE(sent.contains(gone)) << gone << " in " << homePage->header("cookie");
    }
}

}  // namespace telvane::test

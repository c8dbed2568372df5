/*
 * Tests the controller's sign-in and subscription-import paths in a build without a web engine.
 * Adding a channel in the import window still makes the controller follow it and run a tick. The
 * sign-in window's state callback writes straight into the model. The launch decides whether the
 * user is signed in by reading the web profile's cookie database as a file, unless the sign-in
 * window has reported since then. The fixture closes any import window left open and waits until
 * it is gone.
 */
#include "ControllerFixture.h"

#include "EngineCookieDatabase.h"
#include "TelvaneCore/Store/ProfileCookieDatabase.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

struct ControllerSignIn : ControllerFixture {
    // The import window lives on as the current instance until closed. The teardown waits for
    // current() to become null so the next test does not find the old window.
    void TearDown() override {
        if (auto* open = SubscriptionImportWindow::current()) open->close();
        spinUntil([] { return SubscriptionImportWindow::current() == nullptr; });
        ControllerFixture::TearDown();
    }
};

}  // namespace

// This program has no web engine: the read asks nothing, and a tick in the
// window still follows exactly that channel, in the quiet group.
TEST_F(ControllerSignIn, ATickInTheImportWindowFollowsThatChannelAlone) {
    writeRoster({channel("someone")});
    started();
    controller->openSubscriptionImport();
    SubscriptionImportWindow* window = SubscriptionImportWindow::current();
    ASSERT_NE(window, nullptr);
    // The window reaches the noWebEngine phase asynchronously, so the test spins for it.
    ASSERT_TRUE(spinUntil([&] { return window->state().phase().kind == SubscriptionImportPhase::Kind::noWebEngine; }));
    // A second open brings back the same window instead of making another.
    controller->openSubscriptionImport();
    EXPECT_EQ(SubscriptionImportWindow::current(), window);

    const ChannelPick pick(channelIdOf("picked"), "Picked", "picked", std::nullopt, std::nullopt);
    const int before = ticks;
    // Adding a pick starts a tick. The picked channel is added after the existing one and goes
    // into the "imported" group.
    window->state().add(pick);
    ASSERT_TRUE(waitForTicks(before + 1));
    const auto roster = controller->model.roster();
    ASSERT_EQ(roster.size(), 2U);
    EXPECT_EQ(roster[0].handle, "someone");
    EXPECT_EQ(roster[1].channelId, std::optional(pick.channelId));
    EXPECT_EQ(roster[1].groupId, "imported");
}

TEST_F(ControllerSignIn, TheSignInObjectReportsIntoTheModel) {
    started();
    YouTubeSignInWindow& signIn = controller->signInWindow();
    // Each call to signInWindow returns the same object.
    EXPECT_EQ(&controller->signInWindow(), &signIn);
    // The flag is set to false first, so the true reported next can be seen to take effect.
    controller->model.setYoutubeSignedIn(false);
    ASSERT_TRUE(signIn.onStateChange);
    signIn.onStateChange(true);
    EXPECT_TRUE(controller->model.youtubeSignedIn());
    signIn.onStateChange(false);
    EXPECT_FALSE(controller->model.youtubeSignedIn());
}

namespace {

struct ControllerSignInState : ControllerSignIn {
    // Asks for fresh setup inputs and spins until the callback answers. If it never answers, this
    // fails the expectation and returns false.
    bool setupSaysSignedIn() {
        std::optional<SetupInputs> got;
        controller->refreshSetupInputs([&](SetupInputs inputs) { got = inputs; });
        EXPECT_TRUE(spinUntil([&] { return got.has_value(); }));
        return got.has_value() && got->signedIn;
    }
};

}  // namespace

// This program has no web engine: the profile's cookie database is read as a file.
TEST_F(ControllerSignInState, TheWebProfileSaysAtStartWhetherTheUserIsSignedIn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> profile;
        bool signedIn;
        const char* logged;
    };
    // Each case writes these cookie rows into the profile's database before the restart, so the
    // launch's read sees them.
    const auto cookies = [this](std::vector<test::EngineCookie> rows) {
        return [this, rows](const fs::path& database) {
            ASSERT_TRUE(test::writeEngineCookies(database, rows, clock - 3600));
        };
    };
    const Case cases[] = {
        {"signed in", cookies({{".youtube.com", "PREF", clock + 86400}, {".youtube.com", "SID", clock + 86400}}), true,
         "sign-in state at launch: signed in"},
        {"the session expired", cookies({{".youtube.com", "SID", clock}}), false,
         "sign-in state at launch: signed out"},
        {"signed out", cookies({{".youtube.com", "PREF", clock + 86400}}), false,
         "sign-in state at launch: signed out"},
        {"damaged", [](const fs::path& database) { test::writeFile(database, std::string(4096, '\x5a')); }, false,
         "web profile: cookie database unreadable: file is not a database; no cookies read from it"},
        {"never made", [](const fs::path& database) { fs::remove(database); }, false,
         "web profile: no cookie database; no cookies read from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.profile(ProfileCookieDatabase::location(webProfile()));
        ASSERT_TRUE(restartedOnTheProfile());
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(controller->model.youtubeSignedIn(), c.signedIn);
        EXPECT_EQ(setupSaysSignedIn(), c.signedIn);
        // The database is removed after each case, so the next case starts with no profile state.
        fs::remove(ProfileCookieDatabase::location(webProfile()));
    }
}

// The profile's files trail the engine's store: once the sign-in window has
// reported, its word stands, at start and in the setup's facts.
TEST_F(ControllerSignInState, TheSignInWindowsWordStandsOverTheProfilesFiles) {
    // The profile says signed in, with a session cookie valid for a day.
    ASSERT_TRUE(test::writeEngineCookies(ProfileCookieDatabase::location(webProfile()),
                                         {{".youtube.com", "SID", clock + 86400}}, clock - 3600));
    make();
    controller->start();
    // A sign-out seen before the launch's read answers.
    controller->signInWindow().onStateChange(false);
    ASSERT_TRUE(spinUntil([&] { return log.contains("sign-in state at launch: "); }));
    EXPECT_TRUE(
        log.contains("sign-in state at launch: the web profile says signed in, the sign-in window has told since"));
    EXPECT_FALSE(controller->model.youtubeSignedIn());
    EXPECT_FALSE(setupSaysSignedIn());

    // After a restart the window has not reported yet, so the profile's signed-in state applies
    // again.
    ASSERT_TRUE(restartedOnTheProfile());
    EXPECT_TRUE(controller->model.youtubeSignedIn());
    // A sign-out the engine has not yet written to the profile.
    controller->signInWindow().onStateChange(false);
    EXPECT_FALSE(controller->model.youtubeSignedIn());
    EXPECT_FALSE(setupSaysSignedIn());
}

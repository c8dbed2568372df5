// A restart on the profile the sign-in window signed in on the real engine:
// the next start reads the profile's files, without the engine.
#include "../Shell/ControllerFixture.h"
#include "SignInRig.h"
#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneCore/Store/ProfileCookieDatabase.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneUI/Player/PlayerController.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

struct SignInRestart : ControllerFixture {
    test::SignInRig rig;

    void SetUp() override { ASSERT_TRUE(test::emptyCookieStore()); }

    // The engine writes its cookie changes to the profile's database at most
    // 30 s after they are made; this only guards against one that never comes.
    static constexpr int engineWriteGuardMs = 180000;

    std::optional<std::vector<ProfileCookieDatabase::Cookie>> profileCookies() const {
        auto read =
            ProfileCookieDatabase::read(ProfileCookieDatabase::location(TelvaneSupport::webDataFolder()), clock);
        if (!read) return std::nullopt;
        return std::move(*read);
    }
    // Waits for the engine to have written the profile signed in, or out.
    bool engineWrote(bool signedIn) {
        const SignInSite site = SignInSite::fromOrigins(rig.site.origins());
        return spinUntil(
            [&] {
                const auto cookies = profileCookies();
                return cookies && site.isSignedIn(*cookies) == signedIn;
            },
            engineWriteGuardMs);
    }

    // A controller started anew as the program starts one, on the user's web
    // profile; waits for its launch read.
    bool restarted() {
        return restartedOnTheProfile([&](AppController::Environment& e) {
            e.origins = rig.site.origins();
            e.websiteData.reset();
        });
    }
};

}  // namespace

TEST_F(SignInRestart, TheNextStartKnowsWhetherTheProfileHoldsTheSession) {
    ASSERT_TRUE(rig.signIn());
    // The engine's cookies last from the wall clock's now.
    clock = Date::now();
    ASSERT_TRUE(engineWrote(true));

    ASSERT_TRUE(restarted());
    EXPECT_TRUE(log.contains("sign-in state at launch: signed in"));
    EXPECT_TRUE(controller->model.youtubeSignedIn());
    // Known before the controller made any web view.
    EXPECT_TRUE(controller->signInObject.isNull());
    EXPECT_TRUE(controller->player.windows().isEmpty());

    rig.states.clear();
    rig.window->signOut();
    ASSERT_TRUE(test::waitFor([&] { return !rig.states.empty(); }, 60000));
    ASSERT_TRUE(engineWrote(false));
    // The site's consent cookies stay: the profile holds the site's cookies, not its session.
    const auto left = profileCookies();
    ASSERT_TRUE(left.has_value());
    EXPECT_NE(std::find(left->begin(), left->end(), ProfileCookieDatabase::Cookie{"127.0.0.1", "PREF"}), left->end());

    ASSERT_TRUE(restarted());
    EXPECT_TRUE(log.contains("sign-in state at launch: signed out"));
    EXPECT_FALSE(controller->model.youtubeSignedIn());
}

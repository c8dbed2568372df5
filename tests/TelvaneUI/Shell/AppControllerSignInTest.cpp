#include "ControllerFixture.h"

#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

struct ControllerSignIn : ControllerFixture {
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
    ASSERT_TRUE(spinUntil([&] { return window->state().phase().kind == SubscriptionImportPhase::Kind::noWebEngine; }));
    controller->openSubscriptionImport();
    EXPECT_EQ(SubscriptionImportWindow::current(), window);

    const ChannelPick pick(channelIdOf("picked"), "Picked", "picked", std::nullopt, std::nullopt);
    const int before = ticks;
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
    EXPECT_EQ(&controller->signInWindow(), &signIn);
    controller->model.setYoutubeSignedIn(false);
    ASSERT_TRUE(signIn.onStateChange);
    signIn.onStateChange(true);
    EXPECT_TRUE(controller->model.youtubeSignedIn());
    signIn.onStateChange(false);
    EXPECT_FALSE(controller->model.youtubeSignedIn());
}

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "../Support/Pictures.h"
#include "SignInRig.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/SubscriptionPickPages.h"

namespace telvane::test {

namespace {

// Each test starts with no cookies, so any session comes only from the test's own sign-in.
// Teardown closes the single import window that `current()` tracks and waits until it is gone, so
// the next test's `show` builds a new one.
struct ImportEngine : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(emptyCookieStore()); }
    void TearDown() override {
        if (auto* open = SubscriptionImportWindow::current()) open->close();
        waitFor([] { return SubscriptionImportWindow::current() == nullptr; });
    }
};

// Both lambdas hold `rig` by reference, so the rig must outlive the window and any fetcher it
// makes.
SubscriptionImportWindow::Environment importEnvironment(SignInRig& rig) {
    SubscriptionImportWindow::Environment env;
    env.makeFetcher = [&rig] { return std::make_unique<SubscriptionFetcher>(rig.fetchEnvironment()); };
    env.sessionCheck = [&rig](std::function<void(bool)> done) { rig.window->readSession(std::move(done)); };
    return env;
}

// Any phase other than loading counts as settled, whether that is a list, an empty list or signed
// out.
bool settled(const SubscriptionImportWindow& window) {
    return window.state().phase().kind != SubscriptionImportPhase::Kind::loading;
}

}  // namespace

TEST_F(ImportEngine, TheWindowListsTheSubscriptionsAndFollowsOnlyWhatIsTicked) {
    SignInRig rig;
    ASSERT_TRUE(rig.signIn());
    AppModel model;
    std::vector<std::string> followed;
    int signIns = 0;
    auto& window = SubscriptionImportWindow::show(
        model, [&](const ChannelPick& pick) { followed.push_back(pick.channelId); }, [&] { ++signIns; },
        importEnvironment(rig));
    ASSERT_TRUE(waitFor([&] { return settled(window); }, 90000));
    EXPECT_EQ(window.state().phase(), SubscriptionImportPhase::loaded(false, false));
    ASSERT_EQ(window.state().channels().size(), 41U);

    // Showing it again raises it and starts nothing.
    auto& again = SubscriptionImportWindow::show(model, {}, {}, importEnvironment(rig));
    EXPECT_EQ(&again, &window);
    // The finished read has let go of its fetcher, and the second `show` did not start another.
    EXPECT_EQ(window.state().fetcher(), nullptr);

    auto* list = window.panel()->findChild<SubscriptionPickPages*>();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->pages().empty());
    const auto boxes = list->pages().front()->findChildren<QCheckBox*>();
    ASSERT_GE(boxes.size(), 3);
    boxes[0]->click();
    boxes[2]->click();
    // A second tick of the same channel follows nothing more.
    window.state().add(window.state().channels()[0]);
    EXPECT_EQ(followed, (std::vector<std::string>{StandInAccountSite::channelId(0), StandInAccountSite::channelId(2)}));
    EXPECT_TRUE(boxes[0]->isChecked());
    EXPECT_FALSE(boxes[0]->isEnabled());
    EXPECT_FALSE(boxes[1]->isChecked());
    EXPECT_EQ(signIns, 0);
}

// With no sign-in and an empty cookie store the window settles as signed out, and its sign-in
// button calls the callback exactly once.
TEST_F(ImportEngine, SignedOutTheWindowOffersTheSignIn) {
    SignInRig rig;
    AppModel model;
    int signIns = 0;
    auto& window = SubscriptionImportWindow::show(
        model, {}, [&] { ++signIns; }, importEnvironment(rig));
    ASSERT_TRUE(waitFor([&] { return settled(window); }, 90000));
    EXPECT_EQ(window.state().phase().kind, SubscriptionImportPhase::Kind::signedOut);
    auto* signIn = window.panel()->findChild<QPushButton*>(QStringLiteral("import.signIn"));
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->isVisible());
    signIn->click();
    EXPECT_EQ(signIns, 1);
}

}  // namespace telvane::test

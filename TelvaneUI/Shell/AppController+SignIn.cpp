// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <memory>

#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Onboarding/SubscriptionFetcher.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"

namespace telvane {

// Builds the sign-in window on first use, parented to the controller, and returns that same window
// on every later call. Its callbacks hold weak pointers, so a report that arrives after the
// controller is gone is dropped.
YouTubeSignInWindow& AppController::signInWindow() {
    if (signInObject) return *signInObject;
    YouTubeSignInWindow::Environment env;
    env.site = SignInSite::fromOrigins(environment_.origins);
    env.showsWindow = environment_.showsWindows;
    signInObject = new YouTubeSignInWindow(std::move(env), this);
    std::weak_ptr<AppController> weak = weak_from_this();
    signInObject->onStateChange = [weak](bool signedIn) {
        if (auto self = weak.lock()) {
            // Marks that the window itself has reported a state, as distinct from the signed-in
            // value the model already held.
            self->signInReported = true;
            self->model.setYoutubeSignedIn(signedIn);
        }
    };
    signInObject->onConsentCleared = [weak] {
        // When the window reports cleared consent, the player's shared loads forget theirs as
        // well.
        if (auto self = weak.lock()) self->player.shared().loads.forgetConsent();
    };
    return *signInObject;
}

void AppController::signIn() {
    if (didShutDown) return;
    signInWindow().show();
}

void AppController::signOut() {
    if (didShutDown) return;
    signInWindow().signOut();
}

// Opens the import window with a fetcher factory, a session check answered by the sign-in window,
// and callbacks for picks and sign-in requests. The session check answers false once the
// controller is gone.
void AppController::openSubscriptionImport() {
    if (didShutDown) return;
    std::weak_ptr<AppController> weak = weak_from_this();
    SubscriptionImportWindow::Environment env;
    // The origins are captured by value, so the factory does not need the controller to be alive.
    env.makeFetcher = [origins = environment_.origins] {
        SubscriptionFetcher::Environment fetch;
        fetch.origins = origins;
        return std::make_unique<SubscriptionFetcher>(std::move(fetch));
    };
    env.sessionCheck = [weak](std::function<void(bool)> done) {
        if (auto self = weak.lock())
            self->signInWindow().readSession(std::move(done));
        else
            done(false);
    };
    env.showsWindow = environment_.showsWindows;
    SubscriptionImportWindow::show(
        model,
        [weak](const ChannelPick& pick) {
            if (auto self = weak.lock()) self->importPick(pick);
        },
        [weak] {
            if (auto self = weak.lock()) self->showSignIn();
        },
        std::move(env));
}

}  // namespace telvane

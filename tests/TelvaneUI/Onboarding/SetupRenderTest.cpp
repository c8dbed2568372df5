/*
 * Renders each onboarding page in a light and a dark palette, plus the states that change what the
 * channels and alerts pages show. Each shot runs the rig's event loop a few rounds, grabs its
 * window, checks the image and saves it under a name built from the page, the state and the look.
 * Pages are reached by typing into the rig or by setting the model's step.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "SetupRig.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Support/Pictures.h"

using namespace telvane;
using test::SetupRig;

namespace {

// Pairs the name used in each picture's file name with the palette the rig is built with.
struct Look {
    const char* name;
    const ThemePalette* palette;
};
const std::vector<Look> looks{{"light", &ThemePalette::paper}, {"dark", &ThemePalette::ember}};

QImage picture(SetupRig& rig) {
    // Layouts settle on the event loop, as they do on screen before a frame.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return rig.window->grab().toImage();
}

// EXPECT rather than ASSERT, so a wrong size or a flat image is still saved for inspection; `name`
// labels each failure.
void checkAndSave(const std::string& name, const QImage& image) {
    EXPECT_EQ(image.size(), QSize(600, 520)) << name;
    EXPECT_FALSE(isOneColour(image)) << name;
    EXPECT_TRUE(savePicture(name, image)) << name;
}

}  // namespace

// Every page in each look, and the states that change what a page shows.
TEST(SetupRender, EveryPageLightAndDark) {
    for (const Look& look : looks) {
        {
            SetupRig rig({}, true, StarterPack::sections(), *look.palette);
            checkAndSave(fmt::format("setup-channels-{}", look.name), picture(rig));
        }
        {
            SetupInputs inputs;
            inputs.signedIn = true;
            inputs.followedIds = {"lofigirl"};
            SetupRig rig(inputs, false, test::rigSections(), *look.palette);
            // A handle, then a channel id, each followed by Return, before the "added" shot; the
            // next text is typed without Return for the "paste" shot.
            rig.type("@pasted_channel");
            rig.key(Qt::Key_Return);
            rig.type("UCbbbbbbbbbbbbbbbbbbbbbb");
            rig.key(Qt::Key_Return);
            checkAndSave(fmt::format("setup-channels-added-{}", look.name), picture(rig));
            rig.type("@another_one");
            checkAndSave(fmt::format("setup-channels-paste-{}", look.name), picture(rig));
            rig.type("cooking shows");
            // ASSERT stops the whole test, the remaining looks included, if the search never ends,
            // so no half-loaded search is saved.
            ASSERT_TRUE(rig.searchEnds());
            checkAndSave(fmt::format("setup-channels-search-{}", look.name), picture(rig));
        }
        {
            SetupRig rig({}, false, test::rigSections(), *look.palette);
            checkAndSave(fmt::format("setup-channels-none-{}", look.name), picture(rig));
        }
        for (const auto authorization :
             {SetupNotificationAuthorization::authorized, SetupNotificationAuthorization::denied}) {
            SetupInputs inputs;
            inputs.notifications = authorization;
            inputs.loginItemEnabled = true;
            SetupRig rig(inputs, true, StarterPack::sections(), *look.palette);
            rig.model().setStep(OnboardingStep::alerts);
            // Any value other than denied is named "allowed" in the file name.
            const char* state = authorization == SetupNotificationAuthorization::denied ? "denied" : "allowed";
            checkAndSave(fmt::format("setup-alerts-{}-{}", state, look.name), picture(rig));
        }
        {
            SetupRig rig({}, true, StarterPack::sections(), *look.palette);
            rig.model().setStep(OnboardingStep::menuBar);
            checkAndSave(fmt::format("setup-menubar-{}", look.name), picture(rig));
        }
    }
}

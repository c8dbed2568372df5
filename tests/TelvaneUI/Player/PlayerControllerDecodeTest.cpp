/*
 * Tests how PlayerController turns the decode setting and the machine's decode signals into what
 * each window's page is told and when its cap is decided again. ControllerRig builds a controller
 * with its windows hidden, on a local site, with a web view maker that remembers the last fake
 * page it made. The tests open windows through the rig, feed DecodeSignals with setDecodeSignals,
 * and read either the page's start scripts or each session's governor. hardwareDecodeOnly is a
 * static flag shared by every controller, so the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayerRig.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Player/PlayerController.h"

namespace telvane::test {
namespace {

// The player controller over fake web views: the last one made is the page of the last window.
struct ControllerRig {
    // Activation requests are ignored; these tests only need an AppActivation to build the
    // controller.
    AppActivation activation{[](ActivationRole) {}};
    PlayerController player{activation};
    FakeWebView* page = nullptr;

    ControllerRig() {
        player.showsWindows = false;
        player.setSite(standInOrigins("http://127.0.0.1:8123"));
        // Every new window's view replaces page, so page always refers to the most recently opened
        // window.
        player.setWebViewMaker([this] {
            auto view = std::make_unique<FakeWebView>();
            page = view.get();
            return PlayerWebView{std::move(view), nullptr};
        });
    }
    ~ControllerRig() {
        // Windows closed at quit are deleted later; delivering the deferred deletes here makes
        // them go before the controller itself is destroyed.
        player.closeAllAtQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PipSession& open(const std::string& videoId) {
        // The handle is derived from the video id, so two opens with different ids are different
        // channels.
        player.open(playerRow("alpha" + videoId, videoId), PipOpenTrace::Source::tray);
        return *player.session(videoId);
    }
    // Whether the page refuses AV1 at its start.
    bool refusesAV1() const { return page->userScripts().front().source.contains(QStringLiteral("\"av01\"")); }
};

// "Hardware decode only" never leaves nothing to play: where the probe finds
// no hardware decoder the page may decode in software.
TEST(PlayerControllerDecode, HardwareDecodeOnlyHoldsWhereAHardwareDecoderAnswers) {
    struct Case {
        const char* name;
        bool setting;
        bool answered;
        std::optional<DecodeSignals::HardwareDecode> vaapi;
        bool refused;
    };
    // With the setting on, AV1 is refused only where the probe has not answered yet or a hardware
    // decoder answered without AV1; with no decoder found the page may decode in software, and
    // with the setting off nothing is refused.
    const Case cases[] = {
        {"no hardware decoder found", true, true, std::nullopt, false},
        {"a decoder without AV1", true, true, DecodeSignals::HardwareDecode{false, true}, true},
        {"a decoder with AV1", true, true, DecodeSignals::HardwareDecode{true, true}, false},
        {"before the probe answered", true, false, std::nullopt, true},
        {"the setting off", false, true, DecodeSignals::HardwareDecode{false, false}, false},
    };
    // Saved here and restored after the loop so later tests see the flag as it was.
    const bool saved = PlayerController::hardwareDecodeOnly;
    for (const auto& c : cases) {
        // A fresh rig per case, so the page read is the one this case opened.
        ControllerRig rig;
        PlayerController::hardwareDecodeOnly = c.setting;
        DecodeSignals machine;
        machine.hardwareAnswered = c.answered;
        machine.vaapi = c.vaapi;
        rig.player.setDecodeSignals(machine);
        rig.open("abcdefghijk");
        EXPECT_EQ(rig.refusesAV1(), c.refused) << c.name;
    }
    PlayerController::hardwareDecodeOnly = saved;
}

TEST(PlayerControllerDecode, EveryWindowKnowsHowManyAreOpen) {
    ControllerRig rig;
    PipSession& first = rig.open("abcdefghijk");
    EXPECT_EQ(first.governor().decode.openWindows, 1);
    PipSession& second = rig.open("bcdefghijkl");
    EXPECT_EQ(first.governor().decode.openWindows, 2);
    EXPECT_EQ(second.governor().decode.openWindows, 2);
    // Opening a second window leaves the first one a cap decision to make.
    EXPECT_TRUE(first.governor().capPending());
    // Closing the second window brings the first one's count back to one.
    second.close(false, PipClose::Reason::userX);
    EXPECT_EQ(first.governor().decode.openWindows, 1);
}

// Heat and power saving have every streaming window look at its cap again; other changes do not.
TEST(PlayerControllerDecode, HeatAndPowerSavingChangesScheduleCapDecisions) {
    struct Case {
        const char* name;
        DecodeSignals next;
        bool decides;
    };
    const Case cases[] = {
        {"warmer", DecodeSignals{.thermal = ThermalState::serious}, true},
        {"power saving", DecodeSignals{.powerProfile = "power-saver"}, true},
        {"on battery", DecodeSignals{.upowerOnBattery = true}, false},
        {"the hardware answered", DecodeSignals{.hardwareAnswered = true}, false},
    };
    ControllerRig rig;
    PipSession& session = rig.open("abcdefghijk");
    // A window has decided its cap when none is pending.
    const auto decided = [&] { return !session.governor().capPending(); };
    // Opening schedules a decision of its own; it is waited out so each case starts with nothing
    // pending.
    ASSERT_TRUE(waitUntil(decided)) << "the open's own request";
    for (const auto& c : cases) {
        rig.player.setDecodeSignals(c.next);
        // Read right after the change, before any event runs, so only a decision the change itself
        // scheduled counts.
        EXPECT_EQ(session.governor().capPending(), c.decides) << c.name;
        // Going back to the default signals and waiting for any decision that schedules puts every
        // case on the same footing.
        rig.player.setDecodeSignals({});
        ASSERT_TRUE(waitUntil(decided)) << c.name;
    }
}

}  // namespace
}  // namespace telvane::test

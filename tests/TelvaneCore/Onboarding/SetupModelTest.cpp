/*
 * Tests SetupModel, which drives the onboarding pages. It keeps the current step and an
 * OnboardingSelection, sends commits, fixes and switch changes to a SetupProbe, and applies the
 * SetupInputs that refreshes return. Each test wires a RecordingSetupProbe into a ModelRig,
 * performs page moves or switch changes, and compares the lines the probe recorded and the
 * onChanged and onFinish counts. The probe is shared through a pointer, so tests can destroy
 * either side and check that late answers and a released probe cause no failure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordingSetupProbe.h"
#include "TelvaneCore/Onboarding/SetupModel.h"

using namespace telvane;

namespace {

using Lines = std::vector<std::string>;

// One pre-ticked section of two channels and one section of one.
std::vector<StarterSection> setupSections() {
    // Handles are lowercase, so commit lines read like "commit alpha beta", in section order.
    return {
        {"coders", "Coders", GroupMode::liveStreams, {{"alpha", "Alpha"}, {"beta", "Beta"}}, true},
        {"music", "Music", GroupMode::liveStreams, {{"gamma", "Gamma"}}, false},
    };
}

// Counts onChanged and onFinish calls. probe is declared before model because members initialise
// in declaration order and the model's constructor takes the probe.
struct ModelRig {
    std::shared_ptr<test::RecordingSetupProbe> probe = std::make_shared<test::RecordingSetupProbe>();
    SetupModel model;
    int changes = 0;
    int finishes = 0;

    explicit ModelRig(bool firstRun = true) : model(probe, firstRun, setupSections()) {
        model.onChanged = [this] { ++changes; };
        model.onFinish = [this] { ++finishes; };
    }
    // Toggles every listing of the handle inside editSelection, so the change goes through the
    // model's own selection.
    void tick(const std::string& handle) {
        model.editSelection([&](OnboardingSelection& s) {
            for (const auto& section : s.sections()) {
                for (const auto& channel : section.channels) {
                    if (channel.handle == handle) s.toggle(channel);
                }
            }
        });
    }
};

}  // namespace

TEST(SetupModel, ANewModelStartsOnTheChannelsPage) {
    ModelRig rig;
    EXPECT_EQ(rig.model.step(), OnboardingStep::channels);
    EXPECT_TRUE(rig.model.movedForward());
    EXPECT_TRUE(rig.model.pickerShown());
    EXPECT_FALSE(rig.model.alertsAsked());
    EXPECT_TRUE(rig.model.inputs().bannersEnabled);
    EXPECT_EQ(rig.model.steps(),
              (std::vector{OnboardingStep::channels, OnboardingStep::alerts, OnboardingStep::menuBar}));
    EXPECT_EQ(rig.model.step(-1), std::nullopt);
    EXPECT_EQ(rig.model.step(+1), OnboardingStep::alerts);
    EXPECT_TRUE(rig.probe->calls.empty());
}

// The pages forward and back, with what each move asks of the probe.
TEST(SetupModel, ProgressionCommitsWhenLeavingTheChannelsPageAndFinishesOnTheLast) {
    struct Move {
        std::string action;  // "advance", "back", "same", "tick <handle>"
        OnboardingStep step;
        bool forward;
        Lines calls;  // made by this move
    };
    struct Case {
        std::string name;
        bool firstRun;
        std::vector<Move> moves;
        int finishes;
    };
    using enum OnboardingStep;
    // Moving forward off the channels page commits what is ticked and not yet committed. Advancing
    // on the last page sends openTray and calls onFinish. Setting the current step again counts as
    // not moving forward. Cases that never advance past the last page finish zero times.
    const std::vector<Case> cases{
        {"every pre-ticked pick goes in one commit, then the finish opens the tray",
         true,
         {{"advance", alerts, true, {"commit alpha beta"}},
          {"advance", menuBar, true, {}},
          {"advance", menuBar, true, {"fix openTray"}}},
         1},
        {"back and forward again commits nothing new",
         true,
         {{"advance", alerts, true, {"commit alpha beta"}},
          {"back", channels, false, {}},
          {"advance", alerts, true, {}}},
         0},
        {"a new tick after coming back commits only that pick",
         true,
         {{"advance", alerts, true, {"commit alpha beta"}},
          {"back", channels, false, {}},
          {"tick gamma", channels, false, {}},
          {"advance", alerts, true, {"commit gamma"}}},
         0},
        {"nothing ticked reaches nobody",
         false,
         {{"advance", alerts, true, {}}, {"advance", menuBar, true, {}}, {"advance", menuBar, true, {"fix openTray"}}},
         1},
        {"assigning the page on show goes back and commits nothing",
         true,
         {{"same", channels, false, {}}, {"advance", alerts, true, {"commit alpha beta"}}, {"same", alerts, false, {}}},
         0},
        {"a pick made on the last page's way back is committed by the finish",
         false,
         {{"advance", alerts, true, {}},
          {"back", channels, false, {}},
          {"tick gamma", channels, false, {}},
          {"advance", alerts, true, {"commit gamma"}},
          {"back", channels, false, {}},
          {"tick alpha", channels, false, {}},
          {"advance", alerts, true, {"commit alpha"}},
          {"advance", menuBar, true, {}},
          {"advance", menuBar, true, {"fix openTray"}}},
         1},
    };
    for (const auto& c : cases) {
        ModelRig rig(c.firstRun);
        for (const auto& move : c.moves) {
            const std::size_t before = rig.probe->calls.size();
            if (move.action == "advance") {
                rig.model.advance();
            } else if (move.action == "back") {
                // "back" uses step(-1), the page before the current one.
                rig.model.setStep(*rig.model.step(-1));
            } else if (move.action == "same") {
                rig.model.setStep(rig.model.step());
            } else {
                rig.tick(move.action.substr(5));
            }
            // Only the lines this move added are compared, by slicing from the size taken before
            // it.
            const Lines made(rig.probe->calls.begin() + static_cast<long>(before), rig.probe->calls.end());
            EXPECT_EQ(made, move.calls) << c.name << ": " << move.action;
            EXPECT_EQ(rig.model.step(), move.step) << c.name << ": " << move.action;
            EXPECT_EQ(rig.model.movedForward(), move.forward) << c.name << ": " << move.action;
        }
        EXPECT_EQ(rig.finishes, c.finishes) << c.name;
    }
}

// Two direct commits send a single line, because the second finds nothing new.
TEST(SetupModel, CommitsOnlyOnceThePickerWasShownAndNeverTwice) {
    ModelRig rig;
    rig.model.commitPicks();
    rig.model.commitPicks();
    EXPECT_EQ(rig.probe->calls, (Lines{"commit alpha beta"}));
    // Without onFinish the finish stops after the tray.
    rig.model.onFinish = nullptr;
    // Jumping straight to the last page and advancing still opens the tray with onFinish cleared.
    rig.model.setStep(OnboardingStep::menuBar);
    rig.model.advance();
    EXPECT_EQ(rig.probe->calls.back(), "fix openTray");
}

// Refreshes are answered late through answerAll. onChanged fires only when the applied inputs
// differ from what the model already holds.
TEST(SetupModel, AppliesOnlyWhatChangedAndDropsAnswersAfterItHasGone) {
    ModelRig rig(false);
    rig.model.refresh();
    rig.model.refresh();
    ASSERT_EQ(rig.probe->pendingRefreshes.size(), 2u);
    SetupInputs fresh;
    // Reset after construction so that only the effect of the answers is counted.
    rig.changes = 0;
    rig.probe->answerAll(fresh);
    EXPECT_EQ(rig.changes, 0);  // equal to the initial facts

    // A channel followed meanwhile shows as locked: one change of the inputs, one of the selection.
    fresh.followedIds = {"gamma"};
    fresh.channelCount = 1;
    rig.model.apply(fresh);
    EXPECT_EQ(rig.changes, 2);
    EXPECT_TRUE(rig.model.selection().isLocked(StarterChannel("gamma", "Gamma")));
    // Applying the same inputs again changes nothing, so the count stays at 2.
    rig.model.apply(fresh);
    EXPECT_EQ(rig.changes, 2);

    // A model destroyed with a refresh still pending. Answering it afterwards must not reach the
    // model.
    auto probe = std::make_shared<test::RecordingSetupProbe>();
    {
        SetupModel gone(probe, false, setupSections());
        gone.refresh();
    }
    probe->answerAll(fresh);  // nothing to apply to, and no crash
    // Only the refresh line was recorded, so the late answer produced no further calls.
    EXPECT_EQ(probe->calls, (Lines{"refresh"}));
}

// Authorized or provisional with banners is on. notDetermined is on only once the switch was
// asked, and only if banners are enabled. Denied is never on, and only denied turns the control
// into an open-settings button.
TEST(SetupModel, TheAlertsSwitchFollowsThePermissionAndTheBannerSetting) {
    using enum SetupNotificationAuthorization;
    struct Case {
        SetupNotificationAuthorization authorization;
        bool banners;
        bool asked;
        bool on;
    };
    const std::vector<Case> cases{
        {authorized, true, false, true},     {authorized, false, true, false},  {provisional, true, false, true},
        {notDetermined, true, false, false}, {notDetermined, true, true, true}, {notDetermined, false, true, false},
        {denied, true, true, false},
    };
    for (const auto& c : cases) {
        ModelRig rig;
        SetupInputs inputs;
        inputs.notifications = c.authorization;
        inputs.bannersEnabled = c.banners;
        rig.model.apply(inputs);
        if (c.asked) {
            // setAlertsOn starts a refresh, which answerAll then completes with this case's
            // inputs.
            rig.model.setAlertsOn(true);
            // The banner setting reads back as the test says, not as the switch asked.
            rig.probe->answerAll(inputs);
        }
        EXPECT_EQ(rig.model.alertsOn(), c.on)
            << static_cast<int>(c.authorization) << " banners " << c.banners << " asked " << c.asked;
        const bool opensSettings = rig.model.alertsControl().kind == SetupModel::AlertsControl::Kind::openSettings;
        EXPECT_EQ(opensSettings, c.authorization == denied);
    }
}

// Each switch sends its own call and then a refresh. Switching alerts off clears the asked flag
// and reads off before any answer arrives.
TEST(SetupModel, SwitchesAskTheProbeThenReadTheFactsAgain) {
    ModelRig rig;
    rig.model.setAlertsOn(true);
    EXPECT_TRUE(rig.model.alertsAsked());
    rig.model.setAlertsOn(false);
    EXPECT_FALSE(rig.model.alertsAsked());
    EXPECT_FALSE(rig.model.alertsOn());  // off at once
    rig.model.setLoginItem(true);
    EXPECT_EQ(rig.probe->calls, (Lines{"alerts on", "refresh", "alerts off", "refresh", "login on", "refresh"}));
}

// The button performs the notifications row's fix: the settings pane when denied, the request when
// notDetermined, and no call at all when authorized.
TEST(SetupModel, TheNotificationSettingsButtonCarriesTheRowsFix) {
    using enum SetupNotificationAuthorization;
    const std::vector<std::pair<SetupNotificationAuthorization, Lines>> cases{
        {denied, {"fix openPane " + std::string(SetupChecklist::notificationsPaneURL)}},
        {notDetermined, {"fix requestNotifications"}},
        {authorized, {}},
    };
    for (const auto& [authorization, calls] : cases) {
        ModelRig rig;
        SetupInputs inputs;
        inputs.notifications = authorization;
        rig.model.apply(inputs);
        rig.model.openNotificationSettings();
        EXPECT_EQ(rig.probe->calls, calls) << static_cast<int>(authorization);
    }
}

// With the probe released, advancing on the last page, refreshing and switching alerts all
// complete without failing, and onFinish still runs once.
TEST(SetupModel, AGoneProbeIsNeverCalled) {
    auto probe = std::make_shared<test::RecordingSetupProbe>();
    SetupModel model(probe, true, setupSections());
    int finishes = 0;
    model.onFinish = [&] { ++finishes; };
    probe.reset();
    model.setStep(OnboardingStep::menuBar);
    model.advance();
    model.refresh();
    model.setAlertsOn(true);
    EXPECT_EQ(finishes, 1);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/PipDecodeGovernor.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_decode_governor_test {

using Why = PipDecode::Reason;

// A player window as the governor sees it: its visibility and the machine's
// signals set by the test, its pushes carried out by the decode state, the
// page calls kept.
struct Window : PipDecodeGovernorHost {
    PipDecodeGovernor* governor = nullptr;
    bool audioOnly = false;
    bool savedCopy = false;
    bool visible = true;
    bool watched = false;
    DecodeSignals machine;
    PipDecodeState::Window facts{.pixelSpan = 1280};
    std::vector<std::string> calls;
    int noteRefreshes = 0;

    bool decodeAudioOnly() const override { return audioOnly; }
    bool playsSavedCopy() const override { return savedCopy; }
    bool hasPlayerWindow() const override { return true; }
    bool playerWindowVisible() const override { return visible; }
    PipDecode::Inputs decodeInputs() const override {
        auto f = facts;
        f.audioOnly = audioOnly;
        return governor->decode.inputs(f, machine);
    }
    void pushQuality(const std::string& level, PipDecode::Reason reason, bool hold) override {
        if (const auto call = governor->decode.push(level, reason, hold, facts)) {
            ++noteRefreshes;
            calls.push_back(call->script);
        }
    }
    void refreshDecodeNote() override { ++noteRefreshes; }
    void watchPlayerWindow(bool on) override { watched = on; }
};

// A window playing "hd720" at a span of 1280 on a calm machine.
struct Rig {
    test::FakeScheduler clock;
    PipDecodeGovernor governor{clock};
    Window window;

    Rig() {
        window.governor = &governor;
        governor.attach(&window);
        governor.decode.applied = "hd720";
        governor.decode.playing = "hd720";
    }
    void hide() {
        window.visible = false;
        governor.occlusionChanged();
    }
    void show() {
        window.visible = true;
        governor.occlusionChanged();
    }
};

std::string playback(const std::string& quality, bool hold = false) {
    return "setEmbedPlayback(null, '" + quality + "', " + (hold ? "'" + quality + "'" : "null") + ")";
}

constexpr auto keeping = "PiP fully occluded \u2014 keeping quality, audio uninterrupted (nothing is short)";
constexpr auto nothingToRestore = "PiP revealed \u2014 nothing to restore";

// A window hidden for a while and shown again, on machines short of
// nothing, of power, or of heat headroom.
TEST(PipDecodeGovernor, HiddenAndShownAgain) {
    struct Case {
        const char* name;
        double hiddenFor;
        bool lowPower;
        ThermalState thermal;
        bool onBattery;
        std::vector<std::string> logged;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"uncovered before the check", 1.9, true, ThermalState::critical, false, {}, {}},
        {"nothing is short", 2, false, ThermalState::nominal, false, {keeping, nothingToRestore}, {}},
        {"warm on battery is not short", 2, false, ThermalState::fair, true, {keeping, nothingToRestore}, {}},
        {"low power, refused by the steering",
         2,
         true,
         ThermalState::fair,
         false,
         {"steering off: buried would have pushed tiny, left at hd720", nothingToRestore},
         {}},
        {"serious heat, refused by the steering",
         2,
         false,
         ThermalState::serious,
         false,
         {"steering off: buried would have pushed tiny, left at hd720", nothingToRestore},
         {}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        Rig rig;
        rig.window.machine.powerProfile = c.lowPower ? "power-saver" : "balanced";
        rig.window.machine.thermal = c.thermal;
        rig.window.machine.upowerOnBattery = c.onBattery;
        rig.hide();
        rig.clock.advance(c.hiddenFor);
        rig.show();
        rig.clock.advance(30);
        EXPECT_EQ(log.messages("player"), c.logged) << c.name;
        EXPECT_EQ(rig.window.calls, c.calls) << c.name;
        EXPECT_EQ(rig.governor.decode.applied, "hd720") << c.name;
        EXPECT_FALSE(rig.governor.decode.buriedLowPower) << c.name;
    }
}

TEST(PipDecodeGovernor, ARefusedDropIsNotedAndLoggedOncePerReason) {
    LogCapture log;
    Rig rig;
    rig.window.machine.powerProfile = "power-saver";
    rig.hide();
    rig.clock.advance(2);
    EXPECT_TRUE(rig.governor.decode.buriedLowPower);
    EXPECT_FALSE(rig.governor.decode.buriedDropped);
    EXPECT_EQ(rig.governor.decode.note, (PipDecodeNote{"tiny", Why::buried, false, false}));
    EXPECT_EQ(rig.window.noteRefreshes, 1);
    // Later cap decisions while hidden look for the drop again and are refused again, quietly.
    rig.governor.scheduleQualityCap();
    rig.clock.advance(0.5);
    rig.governor.evaluateCap(rig.clock.now());
    EXPECT_EQ(rig.window.noteRefreshes, 3);
    EXPECT_EQ(log.messages("player"),
              std::vector<std::string>{"steering off: buried would have pushed tiny, left at hd720"});
    EXPECT_TRUE(rig.window.calls.empty());
}

// Critically warm: the hidden window drops to the audio-only level, and on
// the reveal it decides at once and checks 10 s later that the picture has
// left the floor, pinning the level from before the drop (no higher than
// the governor's) and relaxing the pin 5 s after.
TEST(PipDecodeGovernor, DropWhileHiddenAndRestoreOnTheReveal) {
    LogCapture log;
    Rig rig;
    rig.window.machine.thermal = ThermalState::critical;
    rig.hide();
    rig.clock.advance(2);
    EXPECT_TRUE(rig.governor.decode.buriedDropped);
    EXPECT_EQ(rig.governor.decode.qualityBeforeDrop, "hd720");
    EXPECT_EQ(rig.window.calls, std::vector<std::string>{playback("tiny")});
    rig.governor.decode.playing = "tiny";  // the page follows

    // Cooler by the reveal: the immediate decision is refused, and the floor check lifts the picture.
    rig.window.machine.thermal = ThermalState::fair;
    rig.show();
    EXPECT_TRUE(rig.governor.floorCheckPending());
    rig.clock.advance(9.9);
    EXPECT_EQ(rig.window.calls.size(), 1U);
    rig.clock.advance(0.1);
    EXPECT_EQ(rig.window.calls.back(), playback("hd720", true));
    rig.clock.advance(5);
    EXPECT_EQ(rig.window.calls.back(), playback("hd720"));
    EXPECT_EQ(log.messages("player"), (std::vector<std::string>{
                                          "PiP fully occluded \u2014 dropping to low power, audio stays on "
                                          "(thermal critical)",
                                          "quality push hd720 -> tiny (buried, span 1280)",
                                          "PiP revealed \u2014 restoring quality",
                                          "steering off: window would have pushed hd720, left at tiny",
                                          "PiP revealed \u2014 still on the floor after 10s, pinning hd720",
                                          "quality push none -> hd720 (window, span 1280)",
                                          "quality push none -> hd720 (window, span 1280)",
                                      }));
}

TEST(PipDecodeGovernor, StillCriticalAtTheRevealTheCapDecisionPushesAndThePinStaysUnderIt) {
    Rig rig;
    rig.window.machine.thermal = ThermalState::critical;
    rig.hide();
    rig.clock.advance(2);
    rig.governor.decode.playing = "tiny";
    rig.show();
    // Critical heat caps at "medium", which the decision pushes at once.
    EXPECT_EQ(rig.window.calls, (std::vector<std::string>{playback("tiny"), playback("medium")}));
    rig.clock.advance(15);
    // The page still plays the floor: pinned at the lower of "hd720" before the drop and "medium".
    EXPECT_EQ(rig.window.calls, (std::vector<std::string>{playback("tiny"), playback("medium"),
                                                          playback("medium", true), playback("medium")}));
}

TEST(PipDecodeGovernor, NoFloorCheckPushOnceThePictureLeftTheFloor) {
    Rig rig;
    rig.window.machine.thermal = ThermalState::critical;
    rig.hide();
    rig.clock.advance(2);
    rig.window.machine.thermal = ThermalState::fair;
    rig.show();
    rig.governor.decode.playing = "hd720";
    rig.clock.advance(30);
    EXPECT_EQ(rig.window.calls, std::vector<std::string>{playback("tiny")});
    EXPECT_EQ(rig.governor.decode.qualityBeforeDrop, std::nullopt);
}

TEST(PipDecodeGovernor, InAudioOnlyModeVisibilityAndDecisionsDoNothing) {
    LogCapture log;
    Rig rig;
    rig.window.audioOnly = true;
    rig.window.machine.thermal = ThermalState::critical;
    rig.hide();
    EXPECT_FALSE(rig.governor.hiddenCheckPending());
    rig.clock.advance(3);
    rig.show();
    rig.governor.scheduleQualityCap();
    rig.clock.advance(1);
    EXPECT_TRUE(rig.window.calls.empty());
    EXPECT_TRUE(log.messages("player").empty());
}

// A hidden window that turns audio-only is revealed at once, quietly.
TEST(PipDecodeGovernor, AudioOnlyOverADropClearsItWithoutAFloorCheck) {
    LogCapture log;
    Rig rig;
    rig.window.machine.thermal = ThermalState::critical;
    rig.hide();
    rig.clock.advance(2);
    rig.window.audioOnly = true;
    rig.governor.revealed();
    rig.governor.cancelRestore();
    EXPECT_FALSE(rig.governor.decode.buriedLowPower);
    EXPECT_FALSE(rig.governor.decode.buriedDropped);
    EXPECT_FALSE(rig.governor.floorCheckPending());
    EXPECT_EQ(rig.window.calls.size(), 1U);
    EXPECT_EQ(log.messages("player").back(), "PiP revealed \u2014 restoring quality");
}

TEST(PipDecodeGovernor, CapDecisions) {
    struct Case {
        const char* name;
        ThermalState thermal;
        bool savedCopy;
        std::vector<std::string> calls;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"serious heat is refused",
         ThermalState::serious,
         false,
         {},
         {"steering off: thermal would have pushed hd720, left at hd720"}},
        {"critical heat is pushed",
         ThermalState::critical,
         false,
         {playback("medium")},
         {"quality push hd720 -> medium (thermal, span 1280)"}},
        {"a saved copy is never decided", ThermalState::critical, true, {}, {}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        Rig rig;
        rig.window.machine.thermal = c.thermal;
        rig.window.savedCopy = c.savedCopy;
        rig.governor.scheduleQualityCap();
        rig.clock.advance(0.4);
        EXPECT_TRUE(rig.window.calls.empty()) << c.name;
        rig.clock.advance(0.1);
        EXPECT_EQ(rig.window.calls, c.calls) << c.name;
        EXPECT_EQ(log.messages("player"), c.logged) << c.name;
    }
}

TEST(PipDecodeGovernor, ADroppedFrameReportCountsForOneDecision) {
    Rig rig;
    rig.window.machine.thermal = ThermalState::critical;
    rig.governor.decode.lastDropped = PipDecode::DroppedWindow{0.2, 600};
    rig.governor.evaluateCap(rig.clock.now());
    EXPECT_EQ(rig.governor.decode.lastDropped, std::nullopt);
    EXPECT_EQ(rig.governor.decode.governor.droppedRung, 1);
    // Past the step's cool-down, a decision without a new report steps no further.
    rig.clock.advance(60);
    rig.governor.evaluateCap(rig.clock.now());
    EXPECT_EQ(rig.governor.decode.governor.droppedRung, 1);
}

// Out of audio-only mode the next decision brings back the level from before
// the drop, no higher than its own, held, and relaxes to its own 5 s later.
TEST(PipDecodeGovernor, APendingRestoreIsPushedHeldThenRelaxed) {
    Rig rig;
    rig.window.machine.thermal = ThermalState::critical;
    rig.governor.decode.applied.reset();
    rig.governor.decode.restorePending = true;
    rig.governor.decode.qualityBeforeDrop = "small";
    rig.governor.evaluateCap(rig.clock.now());
    EXPECT_EQ(rig.window.calls, std::vector<std::string>{playback("small", true)});
    EXPECT_FALSE(rig.governor.decode.restorePending);
    rig.clock.advance(5);
    EXPECT_EQ(rig.window.calls.back(), playback("medium"));
}

TEST(PipDecodeGovernor, WatchesOnceAndNothingAfterTheHostIsGone) {
    Rig rig;
    rig.governor.observeOcclusion();
    rig.governor.observeOcclusion();
    EXPECT_TRUE(rig.window.watched);
    rig.window.machine.thermal = ThermalState::critical;
    rig.hide();
    rig.governor.scheduleQualityCap();
    rig.governor.stop();
    EXPECT_FALSE(rig.window.watched);
    EXPECT_FALSE(rig.governor.hiddenCheckPending());
    EXPECT_FALSE(rig.governor.capPending());

    rig.governor.attach(nullptr);
    rig.hide();
    rig.governor.scheduleQualityCap();
    rig.governor.evaluateCap(rig.clock.now());
    rig.clock.advance(30);
    EXPECT_TRUE(rig.window.calls.empty());
}

}  // namespace pip_decode_governor_test

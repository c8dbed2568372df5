/*
 * Checks PipDecodeState, the per-player record of decode quality that turns a requested level, the
 * window's span and any ceilings into setEmbedPlayback page scripts and "player" log lines. Each
 * case builds a fresh state, sets its public fields directly, calls one method, and compares the
 * returned call or level, the logged lines, and which fields were changed or cleared. Across a
 * load the pieces are used in turn: loadBegan clears per-load state, takeReports brings in page
 * reports, qualityAtReady and settle choose a level, and push sends later changes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipDecodeState.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_decode_state_test {

using Why = PipDecode::Reason;

// Reduces an optional page call to its script text, or nullopt when no call was made, so
// expectations can be plain strings.
std::optional<std::string> scriptOf(const std::optional<PipPageCall>& call) {
    return call ? std::optional(call->script) : std::nullopt;
}

TEST(PipDecodeState, Push) {
    // One push: applied is the level already sent, ceiling the recovery ceiling, level the one
    // asked for, hold whether the level also fills the third argument, sent the expected script
    // and logged the expected "player" lines.
    struct Case {
        const char* name;
        std::optional<std::string> applied;
        std::optional<std::string> ceiling;
        std::string level;
        bool hold;
        std::optional<std::string> sent;
        std::vector<std::string> logged;
    };
    // In the third case the hd720 ceiling lowers hd1080 to hd720, which equals the level already
    // applied, so no call is built and nothing is logged. The last level is not a known quality
    // name, so it is neither sent nor logged.
    const Case cases[] = {
        {"the first push names no previous level",
         std::nullopt,
         std::nullopt,
         "hd1080",
         false,
         "setEmbedPlayback(null, 'hd1080', null)",
         {"quality push none -> hd1080 (window, span 1280)"}},
        {"the recovery ceiling lowers the level and names itself",
         "tiny",
         "hd720",
         "hd1080",
         false,
         "setEmbedPlayback(null, 'hd720', null)",
         {"quality push tiny -> hd720 (recovery, span 1280)"}},
        {"the level applied after the ceiling sends nothing", "hd720", "hd720", "hd1080", false, std::nullopt, {}},
        {"a hold passes the level twice",
         "small",
         std::nullopt,
         "hd720",
         true,
         "setEmbedPlayback(null, 'hd720', 'hd720')",
         {"quality push small -> hd720 (window, span 1280)"}},
        {"no quality token is sent or logged", "small", std::nullopt, "hd720');alert(1", false, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // A fresh capture and state per case keep one push's applied level and note out of the
        // next.
        LogCapture log;
        PipDecodeState decode;
        decode.applied = c.applied;
        // forcedH264 is set so the note can be seen carrying it over when a call is sent.
        decode.forcedH264 = true;
        // The 1280.7 span shows up in the log as 1280. In the recovery case the logged reason is
        // recovery although every push here is asked with Why::window.
        const PipDecodeState::Window window{.pixelSpan = 1280.7, .recoveryCeiling = c.ceiling};
        EXPECT_EQ(scriptOf(decode.push(c.level, Why::window, c.hold, window)), c.sent) << c.name;
        EXPECT_EQ(log.messages("player"), c.logged) << c.name;
        // A sent call leaves a note marked applied with forcedH264 copied, and applied moves to
        // the note's level; when nothing is sent, applied keeps its old value and no note is made.
        if (c.sent) {
            EXPECT_EQ(decode.note->applied, true) << c.name;
            EXPECT_EQ(decode.note->forcedH264, true) << c.name;
            EXPECT_EQ(decode.applied, decode.note->level) << c.name;
        } else {
            EXPECT_EQ(decode.applied, c.applied) << c.name;
            EXPECT_EQ(decode.note, std::nullopt) << c.name;
        }
    }
}

TEST(PipDecodeState, WindowPixelSpan) {
    // The expectations fit the longer side times the scale, with a scale under one or NaN counted
    // as one: 640 x 2 = 1280, while 640 at 0.5 and 640 at NaN both stay 640.
    EXPECT_EQ(PipDecodeState::pixelSpan(640, 360, 2), 1280);
    EXPECT_EQ(PipDecodeState::pixelSpan(360, 640, 0.5), 640);
    EXPECT_EQ(PipDecodeState::pixelSpan(640, 360, std::numeric_limits<double>::quiet_NaN()), 640);
}

TEST(PipDecodeState, InputsTakeTheProvidersOverTheMachine) {
    PipDecodeState decode;
    // machine holds the signals read from the system; inputs uses them only where no provider is
    // set.
    DecodeSignals machine;
    // No power information at all counts as mains.
    EXPECT_FALSE(decode.inputs({}, machine).onBattery);
    // A "power-saver" profile reads as low power, and the UPower flag reads as battery.
    machine.thermal = ThermalState::serious;
    machine.powerProfile = "power-saver";
    machine.upowerOnBattery = true;
    const auto fromMachine = decode.inputs({}, machine);
    EXPECT_EQ(fromMachine.thermal, ThermalState::serious);
    EXPECT_TRUE(fromMachine.lowPower);
    EXPECT_TRUE(fromMachine.onBattery);
    // Each provider, once set, wins over the machine signals even where they disagree: critical
    // replaces serious, and both power flags turn false.
    decode.thermalProvider = [] { return ThermalState::critical; };
    decode.lowPowerProvider = [] { return false; };
    decode.onBatteryProvider = [] { return false; };
    const auto provided = decode.inputs({}, machine);
    EXPECT_EQ(provided.thermal, ThermalState::critical);
    EXPECT_FALSE(provided.lowPower);
    EXPECT_FALSE(provided.onBattery);
}

TEST(PipDecodeState, QualityForTheWindow) {
    // applied and userPick stand in for earlier pushes; the window's pixel span caps levels, with
    // 640 giving medium and 1280 giving hd720.
    struct Case {
        const char* name;
        bool audioOnly;
        bool buriedDropped;
        std::optional<std::string> applied;
        std::optional<std::string> userPick;
        PipDecodeState::Window window;
        std::string level;
    };
    // Audio-only and a drop made while hidden both force tiny. Before anything was applied, a
    // chosen quality is kept even beyond the span, while an unchosen one is capped; once applied
    // is set, the user's hd1440 pick is capped too. A recovery ceiling of large overrides the
    // chosen hd1080.
    const Case cases[] = {
        {"audio-only", true, false, std::nullopt, std::nullopt, {.quality = "hd1080"}, "tiny"},
        {"dropped while hidden", false, true, std::nullopt, std::nullopt, {.quality = "hd1080"}, "tiny"},
        {"at open a chosen level stands",
         false,
         false,
         std::nullopt,
         std::nullopt,
         {.quality = "hd1080", .qualityChosen = true, .pixelSpan = 640},
         "hd1080"},
        {"at open an unchosen one is capped by the span",
         false,
         false,
         std::nullopt,
         std::nullopt,
         {.quality = "hd1080", .pixelSpan = 640},
         "medium"},
        {"after a push the pick is capped by the span",
         false,
         false,
         "hd1080",
         "hd1440",
         {.quality = "hd1080", .qualityChosen = true, .pixelSpan = 1280},
         "hd720"},
        {"under the recovery ceiling",
         false,
         false,
         std::nullopt,
         std::nullopt,
         {.quality = "hd1080", .qualityChosen = true, .recoveryCeiling = "large"},
         "large"},
    };
    for (const auto& c : cases) {
        PipDecodeState decode;
        decode.buriedDropped = c.buriedDropped;
        decode.applied = c.applied;
        decode.userPick = c.userPick;
        // The case's window is copied so audioOnly can be laid over it from the case flag.
        auto window = c.window;
        window.audioOnly = c.audioOnly;
        EXPECT_EQ(decode.qualityForWindow(window), c.level) << c.name;
    }
}

TEST(PipDecodeState, TheSettlePushComesOncePerLoad) {
    PipDecodeState decode;
    const PipDecodeState::Window audioOnly{.audioOnly = true, .pixelSpan = 640};
    // The first settle marks the load settled even though audio-only yields no level to send.
    EXPECT_EQ(decode.settle(audioOnly), std::nullopt);
    EXPECT_TRUE(decode.settled);
    EXPECT_EQ(decode.settle({.pixelSpan = 640}), std::nullopt) << "the load settled already";
    // Only loadBegan clears settled, so the next settle yields a level again: medium for span 640.
    decode.loadBegan(Date{100}, std::nullopt);
    EXPECT_EQ(decode.settle({.pixelSpan = 640}), "medium");
}

TEST(PipDecodeState, UserPick) {
    PipDecodeState decode;
    // With the second argument true the pick is refused and nothing is stored; with false it
    // becomes both the user pick and the applied level and counts as fresh.
    EXPECT_FALSE(decode.adoptUserPick("hd1080", true));
    EXPECT_EQ(decode.userPick, std::nullopt);
    EXPECT_TRUE(decode.adoptUserPick("hd1080", false));
    EXPECT_EQ(decode.userPick, "hd1080");
    EXPECT_EQ(decode.applied, "hd1080");
    EXPECT_TRUE(decode.pickIsFresh);
}

TEST(PipDecodeState, QualityAtReady) {
    struct Case {
        const char* name;
        std::optional<double> rate;
        std::optional<std::string> ceiling;
        std::optional<std::string> beforeDrop;  // with a restore pending
        std::optional<std::string> sent;
        std::optional<std::string> relaxTo;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Span 1280 gives hd720. Rates are clamped to 0.25 through 2.0 and printed with at least one
    // decimal, and NaN becomes 1.0. A ceiling that is not a level sends a null quality, and with
    // no rate as well there is no call at all. On a restore, hd1080 is lowered to the hd720 target
    // and sent in both quality slots, while small, already under it, is sent as it is; relaxTo is
    // hd720 either way.
    const Case cases[] = {
        {"no rate", std::nullopt, std::nullopt, std::nullopt, "setEmbedPlayback(null, 'hd720', null)", std::nullopt},
        {"normal rate", 1, std::nullopt, std::nullopt, "setEmbedPlayback(1.0, 'hd720', null)", std::nullopt},
        {"a quarter", 0.25, std::nullopt, std::nullopt, "setEmbedPlayback(0.25, 'hd720', null)", std::nullopt},
        {"too fast", 3, std::nullopt, std::nullopt, "setEmbedPlayback(2.0, 'hd720', null)", std::nullopt},
        {"too slow", 0.1, std::nullopt, std::nullopt, "setEmbedPlayback(0.25, 'hd720', null)", std::nullopt},
        {"not a number", nan, std::nullopt, std::nullopt, "setEmbedPlayback(1.0, 'hd720', null)", std::nullopt},
        {"no rate and no valid quality", std::nullopt, "not a level", std::nullopt, std::nullopt, std::nullopt},
        {"a rate without a valid quality", 1.5, "not a level", std::nullopt, "setEmbedPlayback(1.5, null, null)",
         std::nullopt},
        {"back from audio-only, lowered to the target", std::nullopt, std::nullopt, "hd1080",
         "setEmbedPlayback(null, 'hd720', 'hd720')", "hd720"},
        {"back from audio-only under the target", std::nullopt, std::nullopt, "small",
         "setEmbedPlayback(null, 'small', 'small')", "hd720"},
    };
    for (const auto& c : cases) {
        PipDecodeState decode;
        // A stale applied level, dropped report and governor rung are set so every case can show
        // qualityAtReady clearing them along with the restore bookkeeping.
        decode.applied = "tiny";
        decode.lastDropped = PipDecode::DroppedWindow{0.5, 100};
        decode.governor.droppedRung = 3;
        if (c.beforeDrop) {
            decode.restorePending = true;
            decode.qualityBeforeDrop = c.beforeDrop;
        }
        const PipDecodeState::Window window{.pixelSpan = 1280, .recoveryCeiling = c.ceiling, .playbackRate = c.rate};
        const auto ready = decode.qualityAtReady(true, window);
        EXPECT_EQ(scriptOf(ready.call), c.sent) << c.name;
        EXPECT_EQ(ready.relaxTo, c.relaxTo) << c.name;
        EXPECT_EQ(decode.governor, PipDecode::Governor{}) << c.name;
        EXPECT_EQ(decode.lastDropped, std::nullopt) << c.name;
        EXPECT_FALSE(decode.restorePending) << c.name;
        EXPECT_EQ(decode.qualityBeforeDrop, std::nullopt) << c.name;
    }
}

// Once something was applied, the remembered level is capped by the span even when chosen.
TEST(PipDecodeState, QualityAtReadyLogsWhatItChose) {
    LogCapture log;
    PipDecodeState decode;
    decode.applied = "small";
    // Span 853.9 caps the remembered, chosen hd1080 to large and is logged truncated to 853.
    decode.qualityAtReady(false, {.quality = "hd1080", .qualityChosen = true, .pixelSpan = 853.9});
    // With its first argument true and no chosen quality, this call logs none as the previous
    // level and picks medium for span 640, which becomes applied.
    decode.qualityAtReady(true, {.pixelSpan = 640});
    EXPECT_EQ(log.messages("player"), (std::vector<std::string>{
                                          "quality at ready small -> large (span 853, remembered hd1080, chosen true)",
                                          "quality at ready none -> medium (span 640, remembered none, chosen false)",
                                      }));
    EXPECT_EQ(decode.applied, "medium");
}

TEST(PipDecodeState, ALoadStartsTheRecordAfresh) {
    PipDecodeState decode;
    // Per-load flags, the dropped report and the governor are set to non-default values so
    // loadBegan can be seen clearing them.
    decode.settled = true;
    decode.buriedLowPower = true;
    decode.buriedDropped = true;
    decode.lastDropped = PipDecode::DroppedWindow{0.5, 100};
    decode.governor.applied = "small";
    decode.applied = "small";
    // A second argument of true marks the pick fresh; the nullopt at the second load leaves it not
    // fresh.
    decode.loadBegan(Date{100}, true);
    EXPECT_EQ(decode.loadedAt, Date{100});
    EXPECT_FALSE(decode.settled);
    EXPECT_TRUE(decode.pickIsFresh);
    EXPECT_FALSE(decode.buriedLowPower);
    EXPECT_FALSE(decode.buriedDropped);
    EXPECT_EQ(decode.lastDropped, std::nullopt);
    EXPECT_EQ(decode.governor, PipDecode::Governor{});
    EXPECT_EQ(decode.applied, "small") << "what the page was asked stays";
    decode.loadBegan(Date{200}, std::nullopt);
    EXPECT_FALSE(decode.pickIsFresh);
}

TEST(PipDecodeState, TakesTheReportsAndADroppedReportOnce) {
    PipDecodeState decode;
    PipReportState reports;
    reports.playing = "hd720";
    reports.softwareRefused = YouTubeURL::CodecReport{true, false};
    reports.lastDropped = PipDecode::DroppedWindow{0.1, 120};
    // takeReports copies the playing level and moves the dropped report out of reports, leaving it
    // empty there, so one report feeds at most one decision.
    decode.takeReports(reports);
    EXPECT_EQ(decode.playing, "hd720");
    EXPECT_EQ(decode.lastDropped, (PipDecode::DroppedWindow{0.1, 120}));
    EXPECT_EQ(reports.lastDropped, std::nullopt);
    decode.lastDropped.reset();  // a decision used it
    // A second take finds no dropped report in reports, so the cleared value stays cleared.
    decode.takeReports(reports);
    EXPECT_EQ(decode.lastDropped, std::nullopt);
    // The parts of the line are joined by a middle dot.
    EXPECT_EQ(decode.decodeLine(YouTubeURL::CodecReport{false, true}), "hw vp9 \u00B7 soft av1 refused");
}

}  // namespace pip_decode_state_test

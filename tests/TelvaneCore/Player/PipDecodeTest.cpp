/*
 * Checks the pure decode-quality rules. PipDecode::ceiling maps Inputs (window span, user pick,
 * heat, power, open windows and recovery ceiling) plus a count of dropped-frame rungs to a level
 * and the reason that chose it. PipDecode::Governor wraps that with time-based hysteresis and
 * keeps its own rung counter, fed by dropped-frame reports. Smaller helpers decide whether a
 * reason may push mid-play, describe drops made while hidden, parse enum names and rank levels,
 * and DecodePolicy builds codec reject lists and their JSON.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Player/DecodePolicy.h"
#include "TelvaneCore/Player/PipDecode+Governor.h"
#include "TelvaneCore/Player/PipDecode.h"

using namespace telvane;
using PipDecode::Inputs;
using PipDecode::Reason;
using DecodeVerdict = PipDecode::Verdict;

namespace {

// Inputs with only a span set; the default 6000 is wide enough that the window alone allows the
// top level, hd2880.
Inputs bigWindow(double span = 6000) {
    Inputs in;
    in.windowPixelSpan = span;
    return in;
}

}  // namespace

TEST(PipDecode, Ceiling) {
    struct Case {
        const char* name;
        Inputs in;
        int rungs;
        DecodeVerdict expected;
    };
    // Starts each case from bigWindow so it edits only the fields it is about.
    auto with = [](auto edit) {
        Inputs in = bigWindow();
        edit(in);
        return in;
    };
    const Case cases[] = {
        {"audio only wins over everything",
         with([](Inputs& i) {
             // Audio-only beats everything, including an off-ladder recovery ceiling and critical
             // heat.
             i.audioOnly = true;
             i.recoveryCeiling = "weird";
             i.thermal = ThermalState::critical;
         }),
         5,
         {"tiny", Reason::audioOnly}},
        {"stale pick capped by the window",
         with([](Inputs& i) {
             // Span 1000 caps a stale pick to hd720, but a fresh pick is returned above the window
             // with reason pick.
             i.windowPixelSpan = 1000;
             i.userPick = "hd2160";
         }),
         0,
         {"hd720", Reason::window}},
        {"fresh pick goes above the window",
         with([](Inputs& i) {
             i.windowPixelSpan = 1000;
             i.userPick = "hd2160";
             i.pickIsFresh = true;
         }),
         0,
         {"hd2160", Reason::pick}},
        {"pick off the ladder is ignored, even fresh",
         with([](Inputs& i) {
             i.windowPixelSpan = 1000;
             // A pick off the ladder is dropped without falling back to remembered, which stands
             // in only when no pick is given.
             i.userPick = "best";
             i.remembered = "small";
             i.pickIsFresh = true;
         }),
         0,
         {"hd720", Reason::window}},
        {"remembered stands in for a missing pick",
         with([](Inputs& i) { i.remembered = "large"; }),
         0,
         {"large", Reason::pick}},
        {"thermal and low power tie: thermal first",
         with([](Inputs& i) {
             // Serious heat gives hd720, fair gives hd1080, and critical or any higher value gives
             // medium. When heat and low power give the same level, the reason is thermal.
             i.thermal = ThermalState::serious;
             i.lowPower = true;
         }),
         0,
         {"hd720", Reason::thermal}},
        {"fair heat", with([](Inputs& i) { i.thermal = ThermalState::fair; }), 0, {"hd1080", Reason::thermal}},
        {"critical heat", with([](Inputs& i) { i.thermal = ThermalState::critical; }), 0, {"medium", Reason::thermal}},
        {"a state above critical counts as critical",
         with([](Inputs& i) { i.thermal = static_cast<ThermalState>(7); }),
         0,
         {"medium", Reason::thermal}},
        {"battery ties with the window: battery first",
         with([](Inputs& i) {
             // At span 1920 both the battery and the window give hd1080, and the reason names
             // battery.
             i.windowPixelSpan = 1920;
             i.onBattery = true;
         }),
         0,
         {"hd1080", Reason::battery}},
        {"one window shares nothing", with([](Inputs& i) { i.openWindows = 1; }), 0, {"hd2880", Reason::window}},
        {"two windows, span 1400",
         with([](Inputs& i) {
             // With several windows open, the reason is shared only when sharing lowers the level:
             // span 1400 drops to hd720, while at span 1300 the verdict is hd1080 with reason
             // window.
             i.openWindows = 2;
             i.windowPixelSpan = 1400;
         }),
         0,
         {"hd720", Reason::shared}},
        {"two windows, span 1300: under the fair width",
         with([](Inputs& i) {
             i.openWindows = 2;
             i.windowPixelSpan = 1300;
         }),
         0,
         {"hd1080", Reason::window}},
        {"three windows", with([](Inputs& i) { i.openWindows = 3; }), 0, {"large", Reason::shared}},
        {"four windows: fair width exactly 960",
         with([](Inputs& i) { i.openWindows = 4; }),
         0,
         {"large", Reason::shared}},
        {"dropped rungs count down from the window",
         with([](Inputs& i) { i.windowPixelSpan = 1920; }),
         2,
         {"large", Reason::dropped}},
        {"dropped rungs stop at small",
         with([](Inputs& i) { i.windowPixelSpan = 1920; }),
         9,
         {"small", Reason::dropped}},
        {"no dropped candidate at small",
         with([](Inputs& i) { i.windowPixelSpan = 400; }),
         3,
         {"small", Reason::window}},
        {"no dropped candidate at tiny", with([](Inputs& i) { i.windowPixelSpan = 200; }), 3, {"tiny", Reason::window}},
        {"recovery ceiling on the ladder",
         with([](Inputs& i) { i.recoveryCeiling = "hd720"; }),
         0,
         {"hd720", Reason::recovery}},
        {"recovery ceiling off the ladder is the verdict",
         with([](Inputs& i) {
             // A recovery ceiling is returned as it is, even off the ladder and under critical
             // heat.
             i.recoveryCeiling = "odd";
             i.thermal = ThermalState::critical;
         }),
         0,
         {"odd", Reason::recovery}},
        {"no window: top level", with([](Inputs& i) { i.windowPixelSpan = 0; }), 0, {"hd2880", Reason::window}},
    };
    // The second argument is the dropped rung count. At span 1920 the window gives hd1080, and two
    // rungs step down through hd720 to large; nine rungs stop at small, and where the span already
    // gives small or tiny the reason stays window.
    for (const auto& c : cases) EXPECT_EQ(PipDecode::ceiling(c.in, c.rungs), c.expected) << c.name;
}

TEST(PipDecode, MidPlayPushAndBuriedReason) {
    using S = PipDecode::Steering;
    // With full steering at nominal heat, and with openAndUserOnly at critical heat, every reason
    // may push; at serious heat with openAndUserOnly only audioOnly, recovery and pick may.
    for (const auto r : allCases<Reason>()) {
        EXPECT_TRUE(PipDecode::allowsMidPlayPush(r, ThermalState::nominal, S::full));
        EXPECT_TRUE(PipDecode::allowsMidPlayPush(r, ThermalState::critical, S::openAndUserOnly));
        const bool always = r == Reason::audioOnly || r == Reason::recovery || r == Reason::pick;
        EXPECT_EQ(PipDecode::allowsMidPlayPush(r, ThermalState::serious, S::openAndUserOnly), always) << textOf(r);
    }

    Inputs in;
    // Default Inputs and fair heat give no reason. Low power and critical heat each add a part,
    // joined by ", ", and an unnamed thermal value is printed as its number.
    EXPECT_EQ(PipDecode::buriedDropReason(in), std::nullopt);
    in.thermal = ThermalState::fair;
    EXPECT_EQ(PipDecode::buriedDropReason(in), std::nullopt);
    in.lowPower = true;
    EXPECT_EQ(PipDecode::buriedDropReason(in), "low power mode");
    in.thermal = ThermalState::critical;
    EXPECT_EQ(PipDecode::buriedDropReason(in), "low power mode, thermal critical");
    in.lowPower = false;
    in.thermal = static_cast<ThermalState>(5);
    EXPECT_EQ(PipDecode::buriedDropReason(in), "thermal unknown(5)");
}

TEST(PipDecode, ReasonAndSteeringTexts) {
    // Text lookup matches case exactly, so "LowPower" finds nothing.
    EXPECT_EQ(enumFromText<Reason>("lowPower"), Reason::lowPower);
    EXPECT_EQ(enumFromText<Reason>("LowPower"), std::nullopt);
    EXPECT_EQ(enumFromText<PipDecode::Steering>("openAndUserOnly"), PipDecode::Steering::openAndUserOnly);
    EXPECT_EQ(PipDecode::steering, PipDecode::Steering::openAndUserOnly);
    // hd2880 ranks 8, and a name off the ladder, such as upper-case "HD720", ranks 9, one past it.
    EXPECT_EQ(PipDecode::rank("hd2880"), 8);
    EXPECT_EQ(PipDecode::rank("HD720"), 9);
}

// Each step: seconds after the start, the window's span and thermal state,
// and what accept returns.
TEST(PipDecodeHysteresis, Timeline) {
    struct Step {
        double at;
        double span;
        ThermalState thermal;
        std::optional<DecodeVerdict> returned;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // At span 1920 serious heat gives hot (hd720, thermal) and nominal heat gives cool (hd1080,
    // window).
    const auto T = ThermalState::serious;
    const auto N = ThermalState::nominal;
    const DecodeVerdict hot{"hd720", Reason::thermal};
    const DecodeVerdict cool{"hd1080", Reason::window};
    // A lowering or a resize applies at once, while a raise waits 45 s. In the restart case, fair
    // heat at 1 s waits for hd1080, then nominal at 30 s waits for hd2880, so it lands at 30 + 45
    // = 75. Going back to hot at 20 s cancels the wait begun at 10 s, so the raise lands at 50 +
    // 45 = 95. A raise first seen at 41 s lands at 86, not at 85. A clock that steps back behind
    // the wait's start counts the wait as over.
    const std::vector<Case> cases = {
        {"first accept applies; same inputs then return nothing", {{0, 1920, N, cool}, {1, 1920, N, std::nullopt}}},
        {"a raise waits 45 s",
         {{0, 1920, T, hot}, {0, 1920, N, std::nullopt}, {44, 1920, N, std::nullopt}, {45, 1920, N, cool}}},
        {"the wait restarts when the waiting level changes",
         {{0, 1920, T, hot},
          {0, 6000, T, std::nullopt},  // a resize to the same level changes nothing
          {1, 6000, ThermalState::fair, std::nullopt},
          {30, 6000, N, std::nullopt},
          {74, 6000, N, std::nullopt},
          {75, 6000, N, DecodeVerdict{"hd2880", Reason::window}}}},
        {"an equal verdict ends the wait",
         {{0, 1920, T, hot},
          {10, 1920, N, std::nullopt},
          {20, 1920, T, std::nullopt},
          {50, 1920, N, std::nullopt},
          {94, 1920, N, std::nullopt},
          {95, 1920, N, cool}}},
        {"a lowering applies at once", {{0, 1920, N, cool}, {1, 1920, T, hot}}},
        {"a resize applies a raise at once",
         {{0, 1000, N, DecodeVerdict{"hd720", Reason::window}}, {1, 1920, N, cool}}},
        {"a raise also waits 45 s after the last change",
         {{0, 1920, N, cool},
          {40, 1920, T, hot},
          {41, 1920, N, std::nullopt},
          {85, 1920, N, std::nullopt},
          {86, 1920, N, cool}}},
        {"a clock step back counts as passed",
         {{100, 1920, T, hot}, {150, 1920, N, std::nullopt}, {10, 1920, N, cool}}},
    };
    // Steps are given as seconds from a fixed base date; the clock-back case goes from base + 150
    // to base + 10.
    const Date base{800000000};
    for (const auto& c : cases) {
        // One governor per case, carried through that case's steps.
        PipDecode::Governor g;
        for (const auto& s : c.steps) {
            Inputs in = bigWindow(s.span);
            in.thermal = s.thermal;
            EXPECT_EQ(g.accept(in, base + s.at), s.returned) << c.name << " at " << s.at;
        }
    }
}

TEST(PipDecodeHysteresis, DroppedRung) {
    struct Report {
        // at is the report time, ratio the dropped share, frames the frames counted, and rungAfter
        // the expected droppedRung.
        double at;
        double ratio;
        std::int64_t frames;
        int rungAfter;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Reports under 60 frames or with a NaN ratio are ignored. 60 frames at 0.05 step one rung,
    // and 0.03 neither steps nor forgives. A repeated 0.2 steps again only 20 s or more after the
    // last step, or at once when the clock goes back, and 0.01 clears every rung.
    const std::vector<Case> cases = {
        {"59 frames are ignored", {{0, 0.5, 59, 0}}},
        {"a ratio that is not a number is ignored", {{0, nan, 600, 0}}},
        {"a middling ratio changes nothing", {{0, 0.05, 60, 1}, {30, 0.03, 600, 1}}},
        {"19 s apart: one step", {{0, 0.2, 100, 1}, {19, 0.2, 100, 1}}},
        {"20 s apart: two steps", {{0, 0.2, 100, 1}, {20, 0.2, 100, 2}}},
        {"a good report forgives every rung", {{0, 0.2, 100, 1}, {20, 0.2, 100, 2}, {21, 0.01, 60, 0}}},
        {"clock back steps at once", {{100, 0.2, 100, 1}, {50, 0.2, 100, 2}}},
    };
    for (const auto& c : cases) {
        PipDecode::Governor g;
        for (const auto& r : c.reports) {
            Inputs in = bigWindow(1920);
            in.dropped = PipDecode::DroppedWindow{r.ratio, r.frames};
            (void)g.accept(in, Date{r.at});
            EXPECT_EQ(g.droppedRung, r.rungAfter) << c.name << " at " << r.at;
        }
    }
    PipDecode::Governor g;
    // Twelve fully dropped reports 20 s apart would step twelve times, but the counter stops at 9,
    // which takes span 1920 down to small with reason dropped.
    for (int i = 0; i < 12; ++i) {
        Inputs in = bigWindow(1920);
        in.dropped = PipDecode::DroppedWindow{1, 100};
        (void)g.accept(in, Date{i * 20.0});
    }
    EXPECT_EQ(g.droppedRung, 9);
    EXPECT_EQ(g.currentLevel(), "small");
    EXPECT_EQ(g.currentReason(), Reason::dropped);
}

TEST(PipDecodeHysteresis, SpanThatIsNotANumberIsNoResize) {
    PipDecode::Governor g;
    // A NaN span is not taken as a change of size, so cooling after serious heat is held back like
    // any other raise.
    Inputs in = bigWindow(std::numeric_limits<double>::quiet_NaN());
    in.thermal = ThermalState::serious;
    ASSERT_TRUE(g.accept(in, Date{0}));
    in.thermal = ThermalState::nominal;
    EXPECT_EQ(g.accept(in, Date{1}), std::nullopt);  // still a raise that waits
}

TEST(DecodePolicy, CodecLists) {
    using V = std::vector<std::string>;
    // A false first flag gives no rejects at all. With it true, the list holds av01 and every vp9
    // form; a true second flag removes av01, and a true third flag as well leaves only the vp09.02
    // and vp9.2 entries.
    EXPECT_EQ(DecodePolicy::codecRejects(true, false, false), (V{"av01", "vp09", "vp9", "vp09.02", "vp9.2"}));
    EXPECT_EQ(DecodePolicy::codecRejects(true, true, true), (V{"vp09.02", "vp9.2"}));
    EXPECT_EQ(DecodePolicy::codecRejects(true, true, false), (V{"vp09", "vp9", "vp09.02", "vp9.2"}));
    EXPECT_EQ(DecodePolicy::codecRejects(false, false, false), V{});
    // A single regular expression is returned only when asked for.
    EXPECT_EQ(DecodePolicy::rejectPatterns(false), V{});
    EXPECT_EQ(DecodePolicy::rejectPatterns(true), V{R"(av01\.\d+\.\d+[mhMH]\.10)"});

    // Backslashes and quotes are escaped and non-ASCII UTF-8 passes through. A list holding any
    // invalid UTF-8 byte becomes an empty array, not the list without that entry.
    EXPECT_EQ(DecodePolicy::rejectsJSON({}), "[]");
    EXPECT_EQ(DecodePolicy::rejectsJSON(DecodePolicy::rejectPatterns(true)), R"(["av01\\.\\d+\\.\\d+[mhMH]\\.10"])");
    EXPECT_EQ(DecodePolicy::rejectsJSON({"av01", "vp9"}), R"(["av01","vp9"])");
    EXPECT_EQ(DecodePolicy::rejectsJSON({"a\"b", "é"}), "[\"a\\\"b\",\"é\"]");
    EXPECT_EQ(DecodePolicy::rejectsJSON({"ok", "\xff"}), "[]");
}

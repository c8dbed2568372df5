/*
 * Tests the stateless resume rules and the resume state. These decide whether a remembered
 * position applies to a video, whether a reported one may replace the held one, when a seek has
 * landed or must be repeated, and when to save. They also cover how arming and reasserts count and
 * which channels have a video in progress. Times are fixed offsets from one moment, so no page or
 * host is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TelvaneCore/Player/PipResume.h"
#include "TelvaneCore/Player/PipResumeState.h"

using namespace telvane;
using R = PipResume::PositionReason;

namespace {

const Date pipResumeNow{800000000};
const double pipResumeNotANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Every field but the last three is fixed; the last three hold the remembered video id, seconds
// and time.
PipPrefs remembered(std::string videoId, std::optional<double> seconds, std::optional<Date> at) {
    return PipPrefs(100, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                    std::nullopt, std::move(videoId), seconds, at);
}

}  // namespace

TEST(PipResume, Applies) {
    struct Case {
        std::optional<std::string> id;
        std::optional<double> seconds;
        std::optional<double> expected;
    };
    // Only a finite position above 10 s for the asked id applies. A value of 10.0, infinity, NaN,
    // another or missing id, and missing seconds all give nothing.
    const Case cases[] = {
        {"vid00001", 10.0, std::nullopt},         {"vid00001", 10.5, 10.5},         {"vid00001", inf, std::nullopt},
        {"vid00001", pipResumeNotANumber, std::nullopt},   {"other001", 50.0, std::nullopt}, {std::nullopt, 50.0, std::nullopt},
        {"vid00001", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipResume::applies(c.id, c.seconds, "vid00001"), c.expected) << c.seconds.value_or(-1);
    }
    // The prefs overload gives nothing when there are no prefs, and the remembered seconds
    // otherwise.
    EXPECT_EQ(PipResume::applies(std::optional<PipPrefs>{}, "vid00001"), std::nullopt);
    EXPECT_EQ(PipResume::applies(remembered("vid00001", 42.0, std::nullopt), "vid00001"), 42.0);
}

TEST(PipResume, Accepts) {
    struct Case {
        const char* name;
        std::optional<double> saved;
        std::optional<std::string> savedId;
        double proposed;
        std::string proposedId;
        R reason;
        std::optional<double> armed;
        bool expected;
    };
    // With no held position, no held id, or a held position for another video, anything is
    // accepted. A tick may step back 30 s but not 30.5; a user seek may step back any distance.
    // With a target armed, a tick at 12 is refused even though it is only 8 s behind the held 20,
    // while a pause 25 s short of 600 is taken.
    const Case cases[] = {
        {"nothing held", std::nullopt, std::nullopt, 0, "v", R::tick, std::nullopt, true},
        {"no held id", 100.0, std::nullopt, 0, "v", R::tick, std::nullopt, true},
        {"other video", 100.0, "w", 0, "v", R::tick, std::nullopt, true},
        {"30 s back", 100.0, "v", 70, "v", R::tick, std::nullopt, true},
        {"30.5 s back", 100.0, "v", 69.5, "v", R::tick, std::nullopt, false},
        {"seek back", 400.0, "v", 100, "v", R::seeked, std::nullopt, true},
        {"short of the armed target", 20.0, "v", 12, "v", R::tick, 600.0, false},
        {"near the armed target", 20.0, "v", 575, "v", R::pause, 600.0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipResume::accepts(c.saved, c.savedId, c.proposed, c.proposedId, c.reason, c.armed), c.expected)
            << c.name;
    }
}

TEST(PipResume, ReachedAndReassert) {
    // No target counts as reached. A report 3 s past the target counts, and 3.5 s past does not.
    EXPECT_TRUE(PipResume::reached(std::nullopt, 5));
    EXPECT_TRUE(PipResume::reached(100.0, 103));
    EXPECT_FALSE(PipResume::reached(100.0, 103.5));

    struct Case {
        std::optional<double> target;
        double reported;
        int left;
        bool armed, landed, expected;
    };
    // A reassert needs a target, arming and reasserts left. Before landing, 140 asks for one while
    // 97, within 3 s, does not. After landing, only falling back to 50 asks for one; going ahead
    // to 140 does not.
    const Case cases[] = {
        {100.0, 140, 3, true, true, false},        {100.0, 140, 3, true, false, true},
        {100.0, 10, 0, true, false, false},        {100.0, 10, 3, false, false, false},
        {std::nullopt, 10, 3, true, false, false}, {100.0, 97, 3, true, false, false},
        {100.0, 50, 3, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipResume::needsReassert(c.target, c.reported, c.left, c.armed, c.landed), c.expected)
            << c.reported << " left " << c.left << " landed " << c.landed;
    }
    EXPECT_TRUE(PipResume::refusalLooksLikeAnAd(600, 30));
    EXPECT_FALSE(PipResume::refusalLooksLikeAnAd(600, 600));
}

TEST(PipResume, ShouldPersist) {
    // A save is due with no earlier save, at 15 s or more since it, or when the earlier save lies
    // after now; 14.9 s is too soon.
    EXPECT_TRUE(PipResume::shouldPersist(std::nullopt, pipResumeNow, 15));
    EXPECT_FALSE(PipResume::shouldPersist(pipResumeNow - 14.9, pipResumeNow, 15));
    EXPECT_TRUE(PipResume::shouldPersist(pipResumeNow - 15, pipResumeNow, 15));
    EXPECT_TRUE(PipResume::shouldPersist(pipResumeNow + 5, pipResumeNow, 15));
}

TEST(PipResumeState, ArmingAndReasserts) {
    PipResumeState state;
    state.pendingSeconds = 600;
    EXPECT_EQ(state.armedTarget(pipResumeNow), std::nullopt);
    // The second armIfNeeded leaves the end at +20 even though +25 is past it. extendArming sets
    // the end to the given time plus 20, and isArmed holds only strictly before the end.
    state.armIfNeeded(pipResumeNow);
    state.armIfNeeded(pipResumeNow + 25);
    EXPECT_EQ(state.armedUntil, pipResumeNow + 20);
    EXPECT_TRUE(state.isArmed(pipResumeNow + 19.9));
    EXPECT_FALSE(state.isArmed(pipResumeNow + 20));
    EXPECT_EQ(state.armedTarget(pipResumeNow + 1), 600);
    state.extendArming(pipResumeNow + 25);
    EXPECT_EQ(state.armedUntil, pipResumeNow + 45);

    // There is no floor: four spends from the default reach −1, and each one counts a seek.
    for (int i = 0; i < 4; ++i) state.spendReassert();
    EXPECT_EQ(state.reassertsLeft, -1);
    EXPECT_EQ(state.seeks, 4);
    state.reset();
    EXPECT_EQ(state, PipResumeState{});
}

TEST(PipResume, InProgressFromMemory) {
    const std::map<std::string, PipPrefs> memory{
        {"a", remembered("vid00001", 42.0, pipResumeNow)},
        {"b", remembered("vid00002", 0.0, pipResumeNow)},
        {"c", remembered("", 42.0, pipResumeNow)},
        {"d", remembered("vid00004", pipResumeNotANumber, pipResumeNow)},
        {"e", PipPrefs(50, false)},
    };
    // Only a is in progress; 0 s, an empty id, NaN and prefs with no position all drop out. The
    // result maps each key to its video id.
    EXPECT_EQ(PipResume::inProgressVideoIds(memory), (std::map<std::string, std::string>{{"a", "vid00001"}}));
}

TEST(PipResume, InProgressWithOpenWindows) {
    const double window = PipResume::openWindowResumeWindow;
    const std::map<std::string, PipPrefs> memory{
        {"recent", remembered("vid00001", 42.0, pipResumeNow - window)},
        {"stale", remembered("vid00002", 42.0, pipResumeNow - window - 1)},
        {"future", remembered("vid00003", 42.0, pipResumeNow + 60)},
        {"unstamped", remembered("vid00004", 42.0, std::nullopt)},
        {"done", remembered("vid00005", 0.0, pipResumeNow)},
        {"name", remembered("vid00006", 90.0, pipResumeNow - window - 100)},
    };
    const std::vector<PipResume::OpenWindow> open{
        {"done", "vid00005"},     // played to its end: the channel drops out
        {" @Name ", "vid00007"},  // no remembered position for this video: in progress
        {"", "vid00008"},         // no handle
        {"fresh", ""},            // no video
    };
    // Stored positions count when stamped at most the window ago, boundary included, or after now;
    // stale and unstamped ones drop out. ' @Name ' is matched as name, so its window puts vid00007
    // in place of the stale entry. The windows with no handle or no video add nothing.
    EXPECT_EQ(
        PipResume::inProgressVideoIds(open, memory, pipResumeNow, window),
        (std::map<std::string, std::string>{{"recent", "vid00001"}, {"future", "vid00003"}, {"name", "vid00007"}}));
}

// Two windows of one channel decide the same way in any order: the first in
// progress by video id wins, and a finished one does not hide it.
TEST(PipResume, TwoWindowsOfOneChannelDecideByVideoId) {
    const std::map<std::string, PipPrefs> memory{{"chan", remembered("vid00002", 0.0, pipResumeNow)}};
    struct Case {
        std::vector<PipResume::OpenWindow> open;
        std::optional<std::string> expected;
    };
    // chan, @Chan, CHAN and @chan fold to one channel. With two videos in progress, vid00001 beats
    // vid00003 in either order. The finished vid00002 does not mask vid00003, and two windows both
    // on vid00002 leave the channel out.
    const Case cases[] = {
        {{{"chan", "vid00003"}, {"@Chan", "vid00001"}}, "vid00001"},
        {{{"@Chan", "vid00001"}, {"chan", "vid00003"}}, "vid00001"},
        {{{"chan", "vid00002"}, {"CHAN", "vid00003"}}, "vid00003"},
        {{{"CHAN", "vid00003"}, {"chan", "vid00002"}}, "vid00003"},
        {{{"chan", "vid00002"}, {"@chan", "vid00002"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = PipResume::inProgressVideoIds(c.open, memory, pipResumeNow, PipResume::openWindowResumeWindow);
        const auto it = result.find("chan");
        // An absent channel becomes nullopt so it can be compared with the expected optional.
        EXPECT_EQ(it == result.end() ? std::nullopt : std::optional(it->second), c.expected)
            << c.open[0].videoId << " " << c.open[1].videoId;
    }
}

TEST(PipResume, PositionReasonTexts) {
    // Parsing is case-sensitive.
    EXPECT_EQ(enumFromText<R>("seeked"), R::seeked);
    EXPECT_EQ(enumFromText<R>("Seeked"), std::nullopt);
    EXPECT_EQ(textOf(R::unload), "unload");
}

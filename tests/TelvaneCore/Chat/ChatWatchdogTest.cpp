#include "TelvaneCore/Chat/ChatWatchdog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace telvane {
namespace {

using Verdict = ChatWatchdog::Verdict;
using Action = ChatWatchdog::Action;
using Beat = ChatWatchdog::Beat;

constexpr Date watchStart{800000000};

// A page that is well: it polls, paints and follows.
constexpr Beat well{.pollAge = 2, .raf = 5};
constexpr Beat erring{.err = true, .pollAge = 2, .raf = 5};
constexpr Beat unpainted{.pollAge = 2, .raf = 0};
constexpr Beat behind{.pollAge = 2, .raf = 5, .showMore = true};

// One call on the watchdog at a time after the start, and what it must answer.
struct Step {
    enum class Op { beat, silence, action, died, seen, replaced, park, unpark, ask, answer };
    double at = 0;
    Op op = Op::beat;
    Beat beat{};
    bool visible = true;
    // For `action`: the verdict asked about and whether the viewer types.
    Verdict asked = Verdict::healthy;
    bool typing = false;
    // What the call answers: the verdict of a beat or a silence check (none
    // for a silence check that finds nothing), or an action.
    std::optional<Verdict> verdict{};
    Action action = Action::none;
    // For `ask`, the number the question gets; for `answer`, the one answered.
    std::uint64_t question = 0;
};

using Op = Step::Op;

Step beatAt(double at, Beat b, Verdict v, bool visible = true) {
    return {.at = at, .op = Op::beat, .beat = b, .visible = visible, .verdict = v};
}
Step actAt(double at, Verdict asked, Action a, bool typing = false, bool visible = true) {
    return {.at = at, .op = Op::action, .visible = visible, .asked = asked, .typing = typing, .action = a};
}
Step silenceAt(double at, std::optional<Verdict> v, bool visible = true) {
    return {.at = at, .op = Op::silence, .visible = visible, .verdict = v};
}
Step diedAt(double at, bool visible, Action a) { return {.at = at, .op = Op::died, .visible = visible, .action = a}; }
Step seenAt(double at, Action a) { return {.at = at, .op = Op::seen, .action = a}; }
Step replacedAt(double at) { return {.at = at, .op = Op::replaced}; }
Step parkAt(double at, bool parked) { return {.at = at, .op = parked ? Op::park : Op::unpark}; }
Step askAt(double at, std::uint64_t question) { return {.at = at, .op = Op::ask, .question = question}; }
Step answerAt(double at, std::uint64_t question) { return {.at = at, .op = Op::answer, .question = question}; }

struct Ladder {
    const char* name;
    std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const Ladder& ladder) { return out << ladder.name; }

class ChatWatchdogLadder : public ::testing::TestWithParam<Ladder> {};

TEST_P(ChatWatchdogLadder, AnswersEachStep) {
    ChatWatchdog watchdog;
    int index = 0;
    for (const Step& s : GetParam().steps) {
        SCOPED_TRACE(::testing::Message() << "step " << index++ << " at " << s.at << " s");
        const Date now = watchStart + s.at;
        switch (s.op) {
            case Op::beat:
                EXPECT_EQ(watchdog.beat(s.beat, s.visible, now), s.verdict);
                EXPECT_EQ(watchdog.verdict, s.verdict);
                break;
            case Op::silence: EXPECT_EQ(watchdog.silence(s.visible, now), s.verdict); break;
            case Op::action: EXPECT_EQ(watchdog.action(s.asked, s.typing, s.visible, now), s.action); break;
            case Op::died: EXPECT_EQ(watchdog.processDied(s.visible, now), s.action); break;
            case Op::seen: EXPECT_EQ(watchdog.becameVisible(now), s.action); break;
            case Op::replaced: watchdog.documentReplaced(now); break;
            case Op::park: watchdog.parked = true; break;
            case Op::unpark: watchdog.parked = false; break;
            case Op::ask: EXPECT_EQ(watchdog.ask(), s.question); break;
            case Op::answer: watchdog.answered(s.question); break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChatWatchdogLadder,
    ::testing::Values(
        Ladder{"AnErrorTwiceIsDeadAndReloadsOnlyWhenSeen",
               {beatAt(0, erring, Verdict::healthy), beatAt(30, erring, Verdict::dead),
                // Hidden: the error still counts, but nothing is done.
                beatAt(60, erring, Verdict::dead, false), actAt(60, Verdict::dead, Action::none, false, false),
                actAt(60, Verdict::dead, Action::reload), beatAt(90, well, Verdict::healthy),
                actAt(90, Verdict::healthy, Action::none)}},
        Ladder{"AParkedChatIsNeverJudged",
               {parkAt(0, true), beatAt(0, erring, Verdict::healthy), beatAt(30, erring, Verdict::healthy),
                beatAt(60, unpainted, Verdict::healthy), beatAt(90, unpainted, Verdict::healthy),
                actAt(90, Verdict::dead, Action::none),
                // Out of sight for the plugin: no silence either.
                silenceAt(400, std::nullopt), parkAt(400, false), silenceAt(474, std::nullopt),
                silenceAt(475, Verdict::silent)}},
        Ladder{"APollOlderThanAMinuteTwiceIsAStall",
               {beatAt(0, {.pollAge = 60, .raf = 5}, Verdict::healthy),
                beatAt(30, {.pollAge = 60, .raf = 5}, Verdict::healthy),
                beatAt(60, {.pollAge = -1, .raf = 5}, Verdict::healthy),
                beatAt(90, {.pollAge = 61, .raf = 5}, Verdict::healthy),
                beatAt(120, {.pollAge = 61, .raf = 5}, Verdict::pollStalled),
                actAt(120, Verdict::pollStalled, Action::reload)}},
        Ladder{"AHiddenPageBuildsNoStall",
               {beatAt(0, {.pageHidden = true, .pollAge = 90, .raf = 0, .showMore = true}, Verdict::healthy),
                beatAt(30, {.pageHidden = true, .pollAge = 90, .raf = 0, .showMore = true}, Verdict::healthy),
                beatAt(60, {.pollAge = 90, .raf = 0}, Verdict::healthy)}},
        Ladder{"APaintStallEscalatesNudgeReloadRebuild",
               {beatAt(0, unpainted, Verdict::healthy), beatAt(30, unpainted, Verdict::paintStalled),
                // The nudge comes even while the viewer types.
                actAt(30, Verdict::paintStalled, Action::paintNudge, true),
                actAt(60, Verdict::paintStalled, Action::heldForTyping, true),
                actAt(60, Verdict::paintStalled, Action::reload),
                // A frame count the page could not give leaves the escalation as it was.
                beatAt(90, {.pollAge = 2, .raf = -1}, Verdict::healthy), beatAt(120, unpainted, Verdict::healthy),
                beatAt(150, unpainted, Verdict::paintStalled), actAt(150, Verdict::paintStalled, Action::rationed),
                actAt(180, Verdict::paintStalled, Action::rebuild),
                // A painted frame starts it from the nudge again.
                beatAt(210, well, Verdict::healthy), beatAt(240, unpainted, Verdict::healthy),
                beatAt(270, unpainted, Verdict::paintStalled), actAt(300, Verdict::paintStalled, Action::paintNudge)}},
        Ladder{
            "AListThatStopsFollowingIsNudgedUnlessTheViewerScrolled",
            {beatAt(0, {.pollAge = 2, .raf = 5, .showMore = true, .scrollAge = 9}, Verdict::healthy),
             beatAt(30, {.pollAge = 2, .raf = 5, .showMore = true, .scrollAge = 9}, Verdict::healthy),
             beatAt(60, {.pollAge = 2, .raf = 5, .showMore = true, .scrollAge = 10}, Verdict::healthy),
             beatAt(90, behind, Verdict::notFollowing), actAt(90, Verdict::notFollowing, Action::followNudge, true)}},
        Ladder{"ErrorsComeBeforeStallsAndPollsBeforePaints",
               {beatAt(0, {.err = true, .pollAge = 90, .raf = 0, .showMore = true}, Verdict::healthy),
                beatAt(30, {.err = true, .pollAge = 90, .raf = 0, .showMore = true}, Verdict::dead),
                beatAt(60, {.pollAge = 90, .raf = 0, .showMore = true}, Verdict::pollStalled), replacedAt(60),
                beatAt(90, {.pollAge = 90, .raf = 0}, Verdict::healthy)}},
        Ladder{"TypingHoldsAReloadBackWithoutSpendingTheRation",
               {beatAt(0, erring, Verdict::healthy), beatAt(30, erring, Verdict::dead),
                actAt(30, Verdict::dead, Action::heldForTyping, true), actAt(31, Verdict::dead, Action::reload)}},
        Ladder{"TheRationAllowsOneReloadIn120SecondsAndFiveAnHour",
               {actAt(0, Verdict::dead, Action::reload), actAt(119, Verdict::dead, Action::rationed),
                actAt(120, Verdict::dead, Action::reload), actAt(240, Verdict::dead, Action::reload),
                actAt(360, Verdict::dead, Action::reload), actAt(480, Verdict::dead, Action::reload),
                actAt(600, Verdict::dead, Action::rationed), actAt(3599, Verdict::dead, Action::rationed),
                // The first reload is an hour old now and no longer counts.
                actAt(3600, Verdict::dead, Action::reload)}},
        Ladder{
            "SilenceCountsOnlyWatchedTimeFromTheFirstSign",
            {silenceAt(10000, std::nullopt), replacedAt(10000), silenceAt(10074, std::nullopt),
             silenceAt(10075, Verdict::silent), actAt(10075, Verdict::silent, Action::reload),
             silenceAt(10149, std::nullopt), silenceAt(10150, Verdict::silent),
             // Out of sight the clock restarts.
             silenceAt(10200, std::nullopt, false), silenceAt(10274, std::nullopt), silenceAt(10275, Verdict::silent),
             beatAt(10300, well, Verdict::healthy), silenceAt(10374, std::nullopt), silenceAt(10375, Verdict::silent)}},
        Ladder{"ASilenceThatAReloadDoesNotEndIsRebuiltWithinTheRation",
               {replacedAt(0), silenceAt(75, Verdict::silent), actAt(75, Verdict::silent, Action::reload),
                replacedAt(75), silenceAt(150, Verdict::silent), actAt(150, Verdict::silent, Action::rationed),
                // Held back, the next granted remedy is still the rebuild, and so is the one after it.
                silenceAt(225, Verdict::silent), actAt(225, Verdict::silent, Action::heldForTyping, true),
                actAt(225, Verdict::silent, Action::rebuild), replacedAt(225), silenceAt(300, Verdict::silent),
                actAt(300, Verdict::silent, Action::rationed), silenceAt(375, Verdict::silent),
                actAt(375, Verdict::silent, Action::rebuild),
                // A beat: the page lives again, and its next silence starts with a reload.
                beatAt(400, well, Verdict::healthy), silenceAt(475, Verdict::silent),
                actAt(500, Verdict::silent, Action::reload)}},
        Ladder{"ARendererThatAnswersNoQuestionAtTwoChecksIsRebuiltAtOnce",
               {replacedAt(0), actAt(0, Verdict::dead, Action::reload), askAt(15, 1), answerAt(15, 1), askAt(30, 2),
                silenceAt(45, std::nullopt), askAt(45, 3),
                // Two checks unanswered: silent long before 75 s, and no reload into the hung renderer,
                // though the last reload is only a minute old.
                silenceAt(60, Verdict::silent), actAt(60, Verdict::silent, Action::rebuild), replacedAt(60),
                // The new page's renderer answers; what the old one left out counts no more.
                askAt(75, 4), answerAt(76, 4), askAt(90, 5), silenceAt(105, std::nullopt), askAt(105, 6),
                // A beat is a running renderer's: it answers for every question out.
                beatAt(110, well, Verdict::healthy), askAt(120, 7), silenceAt(135, std::nullopt)}},
        Ladder{"AHungRendererIsJudgedOnlyWhileSeenAndRebuiltOnlyWithinTheHourlyCount",
               {replacedAt(0), askAt(15, 1), askAt(30, 2), silenceAt(45, std::nullopt, false), askAt(45, 3),
                parkAt(50, true), silenceAt(60, std::nullopt), parkAt(61, false),
                // Seen again: it hangs still, and it is silent at the first check.
                silenceAt(75, Verdict::silent), actAt(75, Verdict::silent, Action::rebuild),
                actAt(195, Verdict::dead, Action::reload), actAt(315, Verdict::dead, Action::reload),
                actAt(435, Verdict::dead, Action::reload), actAt(555, Verdict::dead, Action::reload),
                // Five in the hour: the next hang waits for the hour like any reload.
                replacedAt(555), askAt(570, 4), askAt(585, 5), silenceAt(600, Verdict::silent),
                actAt(600, Verdict::silent, Action::rationed)}},
        Ladder{"ARendererThatDiesUnseenReloadsWhenSeen",
               {diedAt(0, false, Action::none), seenAt(10, Action::reload), seenAt(20, Action::none),
                diedAt(30, true, Action::rationed), diedAt(200, false, Action::none), seenAt(201, Action::reload)}},
        Ladder{"ARendererThatDiesParkedReloadsAtOnce",
               {parkAt(0, true), diedAt(0, false, Action::reload), seenAt(10, Action::none),
                diedAt(60, false, Action::rationed)}}),
    [](const ::testing::TestParamInfo<Ladder>& ladder) { return std::string(ladder.param.name); });

TEST(ChatWatchdog, TheFiveBeatSummaryCountsEveryBeatAndTheNamesReadBack) {
    ChatWatchdog watchdog;
    for (int i = 0; i < 5; ++i) watchdog.beat(i % 2 ? well : erring, i < 3, watchStart + 30.0 * i);
    EXPECT_EQ(watchdog.beats, 5);
    EXPECT_EQ(watchdog.beats % ChatWatchdog::summaryEveryBeats, 0);
    for (const Verdict v : allCases<Verdict>()) EXPECT_EQ(enumFromText<Verdict>(textOf(v)), v);
    for (const Action a : allCases<Action>()) EXPECT_EQ(enumFromText<Action>(textOf(a)), a);
    EXPECT_FALSE(enumFromText<Verdict>("Healthy"));
    EXPECT_FALSE(enumFromText<Action>("nudge"));
}

}  // namespace
}  // namespace telvane

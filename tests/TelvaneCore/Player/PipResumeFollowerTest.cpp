/*
 * Exercises the follower that brings a player window back to a remembered position. It primes a
 * target from the report state, seeks the page through the bridge on play, and re-seeks while the
 * page jumps away. It also decides which reported positions replace the held one and when the host
 * saves them. A scripted page behind the bridge records each seek as a script, and a logging host
 * records cover requests and saves. The helpers call prime, reassertIfStartedOver and arm in the
 * order of a window that became ready and then played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedPage.h"
#include "TelvaneCore/Player/PipResumeFollower.h"

using namespace telvane;
using R = PipResume::PositionReason;
using Refusal = PipResumeFollower::Refusal;

namespace {

const Date resumeStart{800000000};
const std::string resumeVideo = "vid00000001";

// covered stays empty until the follower asks, so a lowered cover can be told apart from one never
// raised; the two counters separate delayed saves from immediate ones.
struct ResumeHostLog final : PipResumeHost {
    bool isResumable = true;
    std::optional<bool> covered;  // the last cover request
    int soonSaves = 0;
    int nowSaves = 0;

    bool resumable() const override { return isResumable; }
    void coverResumeSeek(bool on) override { covered = on; }
    void saveResumeSoon() override { ++soonSaves; }
    void saveResumeNow() override { ++nowSaves; }
};

class PipResumeFollowerTest : public ::testing::Test {
protected:
    PipResumeFollowerTest() {
        report.videoId = resumeVideo;
        bridge.attach(page.evaluator());
    }
    void remember(std::optional<std::string> id, std::optional<double> seconds) {
        report.resumeVideoId = std::move(id);
        report.resumeSeconds = seconds;
    }
    // Primed and sought at `resumeStart`: the page was ready, then played.
    void primedAndArmed(double seconds) {
        remember(resumeVideo, seconds);
        follower.prime();
        follower.reassertIfStartedOver();
        follower.arm(resumeStart);
    }
    // Counts the scripts equal to the one a seek to `seconds` sends, so repeated seeks to one
    // target add up.
    std::size_t seeksTo(double seconds) const {
        const auto call = PipPageCall::seek(seconds);
        return static_cast<std::size_t>(std::count(page.scripts.begin(), page.scripts.end(), call->script));
    }

    test::ScriptedPage page;
    PipBridge bridge;
    PipReportState report;
    ResumeHostLog host;
    // Declared last because members are built in declaration order, and the follower is given the
    // bridge, report and host above it.
    PipResumeFollower follower{bridge, report, host};
};

TEST_F(PipResumeFollowerTest, PrimesOnlyAUsablePositionOfAResumableWindow) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::optional<double> seconds;
        bool resumable;
        std::optional<double> pending;
    };
    const Case cases[] = {
        {"10.5 s resumes", resumeVideo, 10.5, true, 10.5},
        {"exactly 10 s does not", resumeVideo, 10.0, true, std::nullopt},
        {"another video of the channel", "vid00000002", 300.0, true, std::nullopt},
        {"a live stream", resumeVideo, 300.0, false, std::nullopt},
        {"not a number", resumeVideo, std::nan(""), true, std::nullopt},
        {"nothing remembered", std::nullopt, std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        // reset clears the previous case, because the fixture is shared across cases. Only a
        // finite position above 10 s of this video in a resumable window becomes pending.
        follower.reset();
        remember(c.id, c.seconds);
        host.isResumable = c.resumable;
        follower.prime();
        EXPECT_EQ(follower.state().pendingSeconds, c.pending) << c.name;
    }
}

TEST_F(PipResumeFollowerTest, WithoutAWebViewNothingIsPrimedOrSought) {
    bridge.detach();
    primedAndArmed(300);
    EXPECT_EQ(follower.state(), PipResumeState{});
    EXPECT_TRUE(page.scripts.empty());
}

TEST_F(PipResumeFollowerTest, PlayingSeeksUnderTheCoverAndArmsOnce) {
    // Arming seeks once under the cover and sets the window's end from the arming time.
    primedAndArmed(300);
    EXPECT_EQ(seeksTo(300), 1u);
    EXPECT_EQ(host.covered, true);
    EXPECT_EQ(follower.state().armedUntil, resumeStart + PipResume::armedWindow);
    EXPECT_EQ(follower.state().seeks, 1);

    // A second played report seeks again but keeps the first window.
    follower.arm(resumeStart + 5);
    EXPECT_EQ(seeksTo(300), 2u);
    EXPECT_EQ(follower.state().armedUntil, resumeStart + PipResume::armedWindow);
}

TEST_F(PipResumeFollowerTest, DefendsTheTargetAgainstThePagesJumpsWhileReassertsLast) {
    primedAndArmed(600);
    struct Step {
        const char* name;
        R reason;
        double at;  // seconds after the arming
        double position;
        bool soughtAgain;
        int reassertsLeft;
    };
    // Up to 3 s either side of 600 counts as landed. reassertsLeft changes only on sought rows,
    // one lower each time, so after the third re-seek the fall to 10 is left alone. The cover is
    // raised for each re-seek and lowered on every other row.
    const Step steps[] = {
        {"not there yet", R::tick, 1, 2, true, 2},
        {"landed", R::tick, 2, 600.5, false, 2},
        {"a little before is still landed", R::tick, 3, 597.5, false, 2},
        {"fell back 22 s after landing", R::tick, 4, 578, true, 1},
        {"ahead is fine", R::tick, 5, 640, false, 1},
        {"fell back again", R::pause, 6, 500, true, 0},
        {"no reasserts left", R::tick, 7, 10, false, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(follower.checkTarget(s.reason, resumeStart + s.at, s.position), s.soughtAgain) << s.name;
        EXPECT_EQ(follower.state().reassertsLeft, s.reassertsLeft) << s.name;
        EXPECT_EQ(host.covered, s.soughtAgain) << s.name;
    }
    // The target stays until the window ends, then goes.
    EXPECT_EQ(follower.state().pendingSeconds, 600.0);
    // At exactly armedWindow the window is over: nothing is sought and the target goes.
    EXPECT_FALSE(follower.checkTarget(R::tick, resumeStart + PipResume::armedWindow, 10));
    EXPECT_EQ(follower.state().pendingSeconds, std::nullopt);
}

TEST_F(PipResumeFollowerTest, AUserSeekDropsTheTargetAndIsKept) {
    primedAndArmed(600);
    // A user seek is taken even far behind the target. The 100 s position replaces 600, the target
    // and the cover go, and one delayed save is asked for.
    follower.offer(R::seeked, 100, resumeVideo, resumeStart + 2);
    EXPECT_EQ(follower.state().pendingSeconds, std::nullopt);
    EXPECT_EQ(host.covered, false);
    EXPECT_EQ(report.resumeSeconds, 100.0);
    EXPECT_EQ(host.soonSaves, 1);
}

TEST_F(PipResumeFollowerTest, AnAdvertisementsPositionsNeverReplaceTheHeldOne) {
    primedAndArmed(600);
    // Three re-seeks spent on the ad; the fourth report is only weighed.
    for (int i = 1; i <= 4; ++i) follower.offer(R::tick, 5, resumeVideo, resumeStart + i);
    // One seek from arming plus three re-seeks. The 5 s positions fall far short of the armed 600,
    // so they are neither kept nor saved.
    EXPECT_EQ(seeksTo(600), 4u);
    EXPECT_EQ(report.resumeSeconds, 600.0);
    EXPECT_EQ(host.soonSaves, 0);
}

TEST_F(PipResumeFollowerTest, KeptPositionsAreSavedAtMostEvery15Seconds) {
    remember(resumeVideo, 100);
    struct Step {
        double at;
        double position;
        int saves;
    };
    // Each tick is kept, but a save is asked for only once 15 s have passed since the last one. At
    // 0 it saves, at 5 it does not, at 15 it does, and at 14 it saves again because a last save
    // later than now counts as due.
    const Step steps[] = {{0, 101, 1}, {5, 106, 1}, {15, 116, 2}, {14, 115, 3} /* the clock went back */};
    for (const auto& s : steps) {
        follower.offer(R::tick, s.position, resumeVideo, resumeStart + s.at);
        EXPECT_EQ(report.resumeSeconds, s.position) << s.at;
        EXPECT_EQ(host.soonSaves, s.saves) << s.at;
    }
}

TEST_F(PipResumeFollowerTest, APageThatStartedOverIsSoughtAgain) {
    primedAndArmed(300);
    follower.checkTarget(R::tick, resumeStart + 1, 300);
    // The armed window ends; the page then loads the video again from the start.
    follower.checkTarget(R::tick, resumeStart + 30, 310);
    ASSERT_EQ(follower.state().pendingSeconds, std::nullopt);
    // After the window dropped it, reassertIfStartedOver brings the same 300 s target back, and
    // arm seeks a second time.
    follower.reassertIfStartedOver();
    follower.arm(resumeStart + 31);
    EXPECT_EQ(follower.state().pendingSeconds, 300.0);
    EXPECT_FALSE(follower.state().landed);
    EXPECT_EQ(follower.state().reassertsLeft, PipResume::reassertBudget - 1);
    EXPECT_EQ(seeksTo(300), 2u);
}

TEST(PipResumeRefusal, OnlyATargetNearTheEndIsTheEnd) {
    struct Case {
        double target;
        double duration;
        Refusal expected;
    };
    const Case cases[] = {
        {1800, 30, Refusal::ad},          {1800, 1805, Refusal::end},      {1795, 1805, Refusal::end},
        {1794, 1805, Refusal::elsewhere}, {600, 1805, Refusal::elsewhere}, {-1, 1805, Refusal::elsewhere},
    };
    for (const auto& c : cases) {
        // A target counts as the end when it is at most 10 s before the duration: 1795 of 1805 is,
        // 1794 is not. A 30 s duration under an 1800 s target reads as an ad. Everything else, −1
        // included, is elsewhere.
        EXPECT_EQ(PipResumeFollower::readRefusal(c.target, c.duration), c.expected) << c.target << " of " << c.duration;
    }
}

TEST_F(PipResumeFollowerTest, ARefusalAtTheEndForgetsThePositionAndSavesAtOnce) {
    primedAndArmed(1800);
    // Refused at the end: the position drops to 0 and arming ends, with an immediate save rather
    // than a delayed one.
    follower.seekRefused(1800, 1805, resumeStart + 1);
    EXPECT_EQ(follower.state().pendingSeconds, std::nullopt);
    EXPECT_EQ(follower.state().armedUntil, std::nullopt);
    EXPECT_EQ(host.covered, false);
    EXPECT_EQ(report.resumeSeconds, 0.0);
    EXPECT_EQ(host.nowSaves, 1);
}

TEST_F(PipResumeFollowerTest, ARefusalWellInsideTheVideoKeepsThePosition) {
    primedAndArmed(600);
    // Refused well inside the video: the position stays for next time, there is no immediate save,
    // and the cover is lowered.
    follower.seekRefused(600, 1805, resumeStart + 1);
    EXPECT_EQ(report.resumeSeconds, 600.0);
    EXPECT_EQ(host.nowSaves, 0);
    EXPECT_EQ(host.covered, false);
}

TEST_F(PipResumeFollowerTest, AnAdsRefusalKeepsTheTargetFor20SecondsMore) {
    primedAndArmed(1800);
    // An ad refused the seek at 12 s, so the target stays and the window restarts from 12 s rather
    // than from the arming.
    follower.seekRefused(1800, 30, resumeStart + 12);
    EXPECT_EQ(follower.state().pendingSeconds, 1800.0);
    EXPECT_EQ(follower.state().armedUntil, resumeStart + 12 + PipResume::armedWindow);
    EXPECT_EQ(report.resumeSeconds, 1800.0);
}

TEST_F(PipResumeFollowerTest, AVideoPlayedToItsEndStartsOverNextTime) {
    primedAndArmed(600);
    // The id stays with 0 s. Since 0 is not above 10, a fresh prime finds nothing to resume.
    follower.forgetPosition();
    EXPECT_EQ(follower.state().pendingSeconds, std::nullopt);
    EXPECT_EQ(host.covered, false);
    EXPECT_EQ(report.resumeVideoId, resumeVideo);
    EXPECT_EQ(report.resumeSeconds, 0.0);
    follower.reset();
    follower.prime();
    EXPECT_EQ(follower.state().pendingSeconds, std::nullopt);
}

TEST_F(PipResumeFollowerTest, TheCloseTimeAnswerIsTakenOnlyForThisVideo) {
    struct Case {
        const char* name;
        bool resumable;
        double seconds;
        std::optional<std::string> id;
        double kept;
    };
    const Case cases[] = {
        {"answered", true, 420, resumeVideo, 420},       {"another video", true, 420, "vid00000002", 400},
        {"no id", true, 420, std::nullopt, 400},         {"negative", true, -1, resumeVideo, 400},
        {"a live stream", false, 420, resumeVideo, 400},
    };
    for (const auto& c : cases) {
        // Remembering 400 again in each case keeps one case's adopted answer from reaching the
        // next. Only a non-negative answer for this id in a resumable window replaces it.
        remember(resumeVideo, 400);
        host.isResumable = c.resumable;
        follower.adoptAnswer(c.seconds, c.id, resumeStart);
        EXPECT_EQ(report.resumeSeconds, c.kept) << c.name;
    }
}

}  // namespace

/*
 * Drives PipMediaRecovery with a fake window on a FakeScheduler and checks which host calls it
 * makes and when. In these cases, error 4 while a codec reject list is installed first waives the
 * list and reloads at once. Later errors switch to the forcedH264 script set and schedule counted
 * reloads after 2, 8 and 30 s with falling quality caps, and a fourth counted error shows the
 * decoder card instead. Window records each call as seconds since start plus a word, and Rig wires
 * the clock, the window and the two flags that recovery updates.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/PipMediaRecovery.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_media_recovery_test {

using Set = PlayerPageLoader::ScriptSet;

// Stands in for the host; holds and rejects are set per case before any error.
struct Window : PipMediaRecoveryHost {
    test::FakeScheduler& clock;
    Date start;
    bool holds = true;
    std::vector<std::string> rejects{"av01", "vp09"};
    std::vector<std::string> asked;

    explicit Window(test::FakeScheduler& clock) : clock(clock), start(clock.now()) {}

    // {:g} prints 1.5 as "1.5" and whole seconds without decimals, matching the expected strings.
    void note(const std::string& what) { asked.push_back(fmt::format("{:g} {}", clock.now() - start, what)); }
    std::string videoId() const override { return "abcdefghijk"; }
    bool holdsScripts() const override { return holds; }
    std::vector<std::string> standardRejects() const override { return rejects; }
    void installScriptSet(Set set) override {
        // Indexed by the enum's integer value, so this order must follow ScriptSet's.
        const char* names[] = {"standard", "forcedH264", "waived"};
        note(std::string("install ") + names[static_cast<int>(set)]);
    }
    void refreshDecodeNote() override { note("note"); }
    void startSwapCover() override { note("swap"); }
    void reloadPage() override { note("reload"); }
    void showFailure(PlaybackFailure failure) override { note("card " + std::string(textOf(failure))); }
};

// Members initialise in declaration order, and recovery takes the clock, the window and both
// flags, so it has to stay last.
struct Rig {
    test::FakeScheduler clock;
    Window window{clock};
    bool forcedH264 = false;
    bool rejectsWaived = false;
    PipMediaRecovery recovery{clock, window, forcedH264, rejectsWaived};

    // Each error at its second since the start.
    void errors(const std::vector<std::pair<double, int>>& at) {
        // Seconds must not decrease, because the clock only advances by the difference from the
        // current time.
        for (const auto& [seconds, code] : at) {
            clock.advance(seconds - (clock.now() - window.start));
            recovery.recoverFromMediaError(code, "MEDIA_ERR_DECODE");
        }
        // 60 s covers the longest delay, 30 s, so any scheduled reload has fired before the checks
        // run.
        clock.advance(60);
    }
};

// Looks for the exact line among the messages logged under "player".
bool logged(const LogCapture& log, const std::string& line) {
    const auto lines = log.messages("player");
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PipMediaRecovery, WaiverThenCountedReloadsThenTheDecoderCard) {
    struct Case {
        const char* name;
        bool holds;
        std::vector<std::string> rejects;
        std::vector<std::pair<double, int>> errors;
        std::vector<std::string> asked;
        bool forcedH264;
        bool rejectsWaived;
        std::vector<std::string> lines;
    };
    // Errors at 0, 10 and 30 reload at 2, 18 and 60, and the one at 100 gives the card. With
    // errors at 0 and 1, only the reload at 9 (1 + 8) happens, because the newer one replaces the
    // pending one. At 602, none of the errors at 0, 1 and 2 count any more, so it is reload 1/3 at
    // 604. Error 3 with a reject list skips the waiver, and without a script holder only the
    // reload happens, leaving both flags false.
    const std::vector<Case> cases{
        {"an unsupported source with no reject list is counted",
         true,
         {},
         {{0, 4}},
         {"0 install forcedH264", "0 note", "2 swap", "2 reload"},
         true,
         false,
         {"media decode error 4 (MEDIA_ERR_DECODE) \u2014 reload 1/3 in 2.000000s, quality capped at hd720"}},
        {"two unsupported sources: the waiver at once, then reload 1/3",
         true,
         {"av01"},
         {{0, 4}, {1, 4}},
         {"0 install waived", "0 note", "0 swap", "0 reload", "1 install forcedH264", "1 note", "3 swap", "3 reload"},
         true,
         true,
         {"media error 4 with a codec reject list installed \u2014 taking the list off and reloading once",
          "media decode error 4 (MEDIA_ERR_DECODE) \u2014 reload 1/3 in 2.000000s, quality capped at hd720"}},
        {"three reloads at growing delays and falling caps, then giving up",
         true,
         {"av01"},
         {{0, 3}, {10, 3}, {30, 3}, {100, 3}},
         {"0 install forcedH264", "0 note", "2 swap", "2 reload", "18 swap", "18 reload", "60 swap", "60 reload",
          "100 card decoder"},
         true,
         false,
         {"media decode error 3 (MEDIA_ERR_DECODE) \u2014 reload 2/3 in 8.000000s, quality capped at large",
          "media decode error 3 (MEDIA_ERR_DECODE) \u2014 reload 3/3 in 30.000000s, quality capped at medium",
          "media decode error 3 \u2014 3 reloads did not fix it; giving up"}},
        {"giving up cancels the pending reload",
         true,
         {},
         {{0, 3}, {0.5, 3}, {1, 3}, {1.5, 3}},
         {"0 install forcedH264", "0 note", "1.5 card decoder"},
         true,
         false,
         {}},
        {"a newer error's reload replaces the pending one",
         true,
         {},
         {{0, 3}, {1, 3}},
         {"0 install forcedH264", "0 note", "9 swap", "9 reload"},
         true,
         false,
         {}},
        {"errors older than ten minutes stop counting",
         true,
         {},
         {{0, 3}, {1, 3}, {2, 3}, {602, 3}},
         {"0 install forcedH264", "0 note", "32 swap", "32 reload", "604 swap", "604 reload"},
         true,
         false,
         {"media decode error 3 (MEDIA_ERR_DECODE) \u2014 reload 1/3 in 2.000000s, quality capped at hd720"}},
        {"... one by one",
         true,
         {},
         {{0, 3}, {10, 3}, {30, 3}, {605, 3}},
         {"0 install forcedH264", "0 note", "2 swap", "2 reload", "18 swap", "18 reload", "60 swap", "60 reload",
          "635 swap", "635 reload"},
         true,
         false,
         {}},
        {"without a script holder nothing about scripts happens",
         false,
         {"av01"},
         {{0, 4}},
         {"2 swap", "2 reload"},
         false,
         false,
         {}},
    };
    // A fresh log capture and rig per case, so logs, clock and flags do not carry over.
    for (const auto& c : cases) {
        LogCapture log;
        Rig rig;
        rig.window.holds = c.holds;
        rig.window.rejects = c.rejects;
        rig.errors(c.errors);
        EXPECT_EQ(rig.window.asked, c.asked) << c.name;
        EXPECT_EQ(rig.forcedH264, c.forcedH264) << c.name;
        EXPECT_EQ(rig.rejectsWaived, c.rejectsWaived) << c.name;
        // The extra 60 s must have run every scheduled reload, or giving up must have cancelled
        // it.
        EXPECT_FALSE(rig.recovery.reloadPending()) << c.name;
        for (const auto& line : c.lines) EXPECT_TRUE(logged(log, line)) << c.name << ": " << line;
    }
}

TEST(PipMediaRecovery, ResetRestoresTheStandardSetAndCountsAfresh) {
    Rig rig;
    // The default rejects make the first error 4 a waiver, the second reload 1/3, the errors at 2
    // and 3 schedule 2/3 and 3/3, and the one at 4 gives the card.
    rig.errors({{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 3}});
    EXPECT_EQ(rig.window.asked.back(), "4 card decoder");
    rig.window.asked.clear();
    rig.recovery.resetRecovery();
    // 64 is the last error at 4 plus the 60 s that errors adds; reset reinstalls the standard set
    // and clears both flags and the failure list.
    EXPECT_EQ(rig.window.asked, (std::vector<std::string>{"64 install standard", "64 note"}));
    EXPECT_FALSE(rig.forcedH264);
    EXPECT_FALSE(rig.rejectsWaived);
    EXPECT_TRUE(rig.recovery.recovery().failures.empty());
    // The waiver may be taken again.
    rig.window.asked.clear();
    // The waiver was used before the reset, so taking it again shows that reset made it available
    // once more.
    rig.recovery.recoverFromMediaError(4, "");
    EXPECT_EQ(rig.window.asked, (std::vector<std::string>{"64 install waived", "64 note", "64 swap", "64 reload"}));
    // Nothing to restore: the standard set stays as it is.
    Rig plain;
    // A rig that never left the standard set makes no host calls on reset.
    plain.recovery.resetRecovery();
    EXPECT_TRUE(plain.window.asked.empty());
}

TEST(PipMediaRecovery, ResetCancelsThePendingReload) {
    Rig rig;
    // The clock does not advance, so the reload stays pending.
    rig.recovery.recoverFromMediaError(3, "");
    EXPECT_TRUE(rig.recovery.reloadPending());
    rig.recovery.resetRecovery();
    rig.clock.advance(60);
    EXPECT_EQ(rig.window.asked,
              (std::vector<std::string>{"0 install forcedH264", "0 note", "0 install standard", "0 note"}));
    // Reset cancelled the scheduled reload, so the fake scheduler reports nothing pending and no
    // swap or reload appears.
    EXPECT_EQ(rig.clock.pending(), 0u);
}

}  // namespace pip_media_recovery_test

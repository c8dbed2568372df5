/*
 * Tests PipOpenTrace's stage marks and millisecond arithmetic, the texts of its enums, the
 * document PipSpare loads, and PipSpare's decision to build a spare.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Player/PipSpare.h"

using namespace telvane;
using Stage = PipOpenTrace::Stage;

TEST(PipOpenTrace, MarksAndMilliseconds) {
    const Date t{800000000};
    PipOpenTrace trace(PipOpenTrace::Source::toast, t);
    // Only the first mark of a stage returns its elapsed milliseconds; a repeat returns nullopt.
    EXPECT_EQ(trace.mark(Stage::ready, t + 0.25), 250);
    EXPECT_EQ(trace.mark(Stage::ready, t + 0.5), std::nullopt);
    EXPECT_EQ(trace.mark(Stage::load, t + 0.5), 500);
    // Marks count toward equality, so a marked trace differs from a fresh one with the same source
    // and time.
    EXPECT_NE(trace, PipOpenTrace(PipOpenTrace::Source::toast, t));

    const PipOpenTrace at0(PipOpenTrace::Source::tray, Date{0});
    // Elapsed time is floored at 0, rounds half up (1.4996 ms → 1, 1.5 ms → 2), and is capped at
    // 9e18 for huge spans.
    EXPECT_EQ(at0.elapsedMs(Date{-5}), 0);  // requested "in the future": a clock step
    EXPECT_EQ(at0.elapsedMs(Date{0.0014996}), 1);
    EXPECT_EQ(at0.elapsedMs(Date{0.0015}), 2);
    EXPECT_EQ(at0.elapsedMs(Date{1e300}), 9000000000000000000);
    EXPECT_EQ(PipOpenTrace(PipOpenTrace::Source::tray, Date{0}), at0);
}

TEST(PipOpenTrace, Texts) {
    EXPECT_EQ(textOf(PipOpenTrace::Source::goLive), "go-live");
    // Parsing takes only the hyphenated text, not the case name.
    EXPECT_EQ(enumFromText<PipOpenTrace::Source>("goLive"), std::nullopt);
    EXPECT_EQ(textOf(PipOpenTrace::RevealRoute::fileFirstFrame), "file-first-frame");
    EXPECT_EQ(textOf(PipOpenTrace::RevealRoute::settleBackstop), "settle-backstop");
    EXPECT_EQ(allCases<PipOpenTrace::Stage>().size(), 5U);
    EXPECT_TRUE(PipOpen::revealsOnFirstFrame(false));
    EXPECT_FALSE(PipOpen::revealsOnFirstFrame(true));
}

TEST(PipSpare, Document) {
    // Unarmed gives an empty document.
    EXPECT_EQ(PipSpare::document(false), "");
    EXPECT_EQ(PipSpare::document(true),
              "<!doctype html><html><head><link rel=\"preconnect\" href=\"https://www.youtube.com\"></head><body>"
              "</body></html>");
    EXPECT_EQ(PipSpare::baseURL(), "https://www.youtube.com/");
}

// A spare is built only when armed, with no spare present, no build pending, and any drop at least
// 300 s ago; 299.9 s is still too soon.
TEST(PipSpare, ShouldBuild) {
    const Date now{1000000};
    struct Case {
        const char* name;
        bool armed, hasSpare, pending;
        std::optional<Date> dropped;
        bool expected;
    };
    const Case cases[] = {
        {"armed, nothing else", true, false, false, std::nullopt, true},
        {"not armed", false, false, false, std::nullopt, false},
        {"spare present", true, true, false, std::nullopt, false},
        {"build pending", true, false, true, now - 1000, false},
        {"dropped 299.9 s ago", true, false, false, now - 299.9, false},
        {"dropped 300 s ago", true, false, false, now - 300, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PipSpare::shouldBuild(c.armed, c.hasSpare, c.pending, c.dropped, now), c.expected) << c.name;
}

/*
 * Checks the quality, rate and pick helpers of PipPlayback and the failure back-off of
 * PlaybackRecovery against tables of inputs and expected outputs. The cases lean on edge values:
 * NaN, infinity, zero and negative spans, words off the quality ladder, extreme attempt counts and
 * a clock that steps back. The PlaybackRecovery tests feed dated failures one by one and check
 * each returned Decision and the count kept afterwards, which pins down the 600-second window and
 * the three retry steps before giving up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TelvaneCore/Player/PipPlayback.h"
#include "TelvaneCore/Player/PlaybackRecovery.h"

using namespace telvane;

namespace {
// Non-finite inputs shared by several tables, to show that NaN and infinity fall back to a fixed
// answer rather than propagating.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
}  // namespace

// cappedQuality lowers a preferred quality to what a window span can show: span 1000 turns hd1080
// into hd720, while a preference already below the cap, such as medium at 4000, is kept.
TEST(PipPlayback, CappedQuality) {
    struct Case {
        const char* preferred;
        double span;
        const char* expected;
    };
    // A span that is zero, negative, NaN or infinite leaves the preference untouched, and 1280
    // against 1281 shows the hd720 boundary is inclusive. "HD720" is not recognised as a ladder
    // word, so at span 5000 the span's own level comes back, not the preference.
    const Case cases[] = {
        {"hd1080", 1000, "hd720"}, {"medium", 4000, "medium"}, {"hd1440", 6000, "hd1440"}, {"4k", 1000, "hd720"},
        {"4k", 0, "4k"},           {"4k", -5, "4k"},           {"4k", notANumber, "4k"},          {"4k", infinity, "4k"},
        {"hd2880", 1280, "hd720"}, {"hd2880", 1281, "hd1080"}, {"hd2880", 1, "tiny"},      {"hd2880", 256.5, "small"},
        {"HD720", 5000, "hd2880"}, {"hd2160", 5121, "hd2160"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PipPlayback::cappedQuality(c.preferred, c.span), c.expected) << c.preferred << " @ " << c.span;
}

// qualityAtOpen keeps the preference only when the second argument is true; false or absent caps
// it by the span, and no preference at all gives the span's level (hd720 at 1000).
TEST(PipPlayback, QualityAtOpenAndAfterResize) {
    using O = std::optional<std::string>;
    EXPECT_EQ(PipPlayback::qualityAtOpen(O("hd2160"), true, 1000), "hd2160");
    EXPECT_EQ(PipPlayback::qualityAtOpen(O("hd2160"), false, 1000), "hd720");
    EXPECT_EQ(PipPlayback::qualityAtOpen(O("hd2160"), std::nullopt, 1000), "hd720");
    EXPECT_EQ(PipPlayback::qualityAtOpen(std::nullopt, true, 1000), "hd720");
    EXPECT_EQ(PipPlayback::qualityAtOpen(O("weird"), true, 1000), "weird");
    EXPECT_EQ(PipPlayback::qualityAtOpen(O("weird"), false, 1000), "hd720");
    // Not a token: capped like any other text, so the span level.
    EXPECT_EQ(PipPlayback::qualityAtOpen(O("hd-720"), true, 1000), "hd720");

    // qualityAfterResize takes the first argument when present, then the second, and only with
    // neither falls back to the span level (medium at 600).
    EXPECT_EQ(PipPlayback::qualityAfterResize(O("large"), O("hd1080"), 4000), "large");
    EXPECT_EQ(PipPlayback::qualityAfterResize(std::nullopt, O("hd1080"), 4000), "hd1080");
    EXPECT_EQ(PipPlayback::qualityAfterResize(std::nullopt, std::nullopt, 600), "medium");
}

// lowered returns the lower of a current and a ceiling. An absent or unrecognised current yields
// the ceiling, and a ceiling off the ladder ("odd") is returned as it stands.
TEST(PipPlayback, LoweredNeverRaises) {
    using O = std::optional<std::string>;
    EXPECT_EQ(PipPlayback::lowered(std::nullopt, "large"), "large");
    EXPECT_EQ(PipPlayback::lowered(O("hd1080"), "large"), "large");
    EXPECT_EQ(PipPlayback::lowered(O("small"), "large"), "small");
    EXPECT_EQ(PipPlayback::lowered(O("large"), "large"), "large");
    EXPECT_EQ(PipPlayback::lowered(O("odd"), "large"), "large");
    EXPECT_EQ(PipPlayback::lowered(O("hd1080"), "odd"), "odd");
}

// A token is 1 to 16 characters of ASCII letters and digits; an empty string, a space, a hyphen,
// an accented letter or a 17th character is refused.
TEST(PipPlayback, TokensPicksAndRates) {
    EXPECT_TRUE(PipPlayback::isQualityToken("hd720"));
    EXPECT_TRUE(PipPlayback::isQualityToken("abcdefghij123456"));
    EXPECT_FALSE(PipPlayback::isQualityToken("abcdefghij1234567"));
    EXPECT_FALSE(PipPlayback::isQualityToken(""));
    EXPECT_FALSE(PipPlayback::isQualityToken("hd 720"));
    EXPECT_FALSE(PipPlayback::isQualityToken("hd-720"));
    EXPECT_FALSE(PipPlayback::isQualityToken("hdé"));

    // A pick counts as the user's only when the first argument is false and the age lies within 0
    // to 15 seconds inclusive; negative, NaN or missing ages never count.
    EXPECT_FALSE(PipPlayback::isUserPick(true, 1.0));
    EXPECT_TRUE(PipPlayback::isUserPick(false, 15.0));
    EXPECT_TRUE(PipPlayback::isUserPick(false, 0.0));
    EXPECT_FALSE(PipPlayback::isUserPick(false, 15.1));
    EXPECT_FALSE(PipPlayback::isUserPick(false, -1.0));
    EXPECT_FALSE(PipPlayback::isUserPick(false, notANumber));
    EXPECT_FALSE(PipPlayback::isUserPick(false, std::nullopt));

    // Rates are held to 0.25 through 2.0, while NaN and negative infinity become the normal rate
    // 1.0 instead of the floor.
    EXPECT_EQ(PipPlayback::clampRate(notANumber), 1.0);
    EXPECT_EQ(PipPlayback::clampRate(-infinity), 1.0);
    EXPECT_EQ(PipPlayback::clampRate(0), 0.25);
    EXPECT_EQ(PipPlayback::clampRate(0.25), 0.25);
    EXPECT_EQ(PipPlayback::clampRate(3.5), 2.0);
    EXPECT_EQ(PipPlayback::clampRate(1.5), 1.5);

    // With the first argument true the answer is "tiny" whatever is remembered; with it false,
    // nothing remembered stays nothing.
    EXPECT_EQ(PipPlayback::quality(true, std::string("hd1080")), "tiny");
    EXPECT_EQ(PipPlayback::quality(false, std::nullopt), std::nullopt);
}

// Attempt counts of 1 or less map to hd720, then large and medium, and every count from 4 up, even
// the largest int, stays at small.
TEST(PlaybackRecovery, QualityPerAttempt) {
    const std::pair<int, const char*> cases[] = {{-5, "hd720"}, {0, "hd720"}, {1, "hd720"}, {2, "large"},
                                                 {3, "medium"}, {4, "small"}, {9, "small"}, {2147483647, "small"}};
    for (const auto& [n, q] : cases) EXPECT_EQ(PlaybackRecovery::quality(n), q) << n;
}

// Each record returns a Step carrying attempt, delay and quality, or GiveUp. The table shows that
// 600 s between a failure and the newest drops the old one, that a failure dated ahead of now is
// kept, and that after giving up each later failure is still stored.
TEST(PlaybackRecovery, RecordSequences) {
    using D = PlaybackRecovery::Decision;
    using S = PlaybackRecovery::Step;
    const D giveUp = PlaybackRecovery::GiveUp{};
    struct Case {
        const char* name;
        std::vector<double> at;
        std::vector<D> decisions;
        int storedAfter;
    };
    const std::vector<Case> cases = {
        {"four errors 10 s apart",
         {0, 10, 20, 30},
         {S{1, 2, "hd720"}, S{2, 8, "large"}, S{3, 30, "medium"}, giveUp},
         4},
        {"the first exactly 600 s before the fourth is dropped",
         {0, 10, 20, 600},
         {S{1, 2, "hd720"}, S{2, 8, "large"}, S{3, 30, "medium"}, S{3, 30, "medium"}},
         3},
        {"errors far apart start over", {0, 700, 1400}, {S{1, 2, "hd720"}, S{1, 2, "hd720"}, S{1, 2, "hd720"}}, 1},
        {"an error dated ahead of now stays (clock stepped back)", {1000, 0}, {S{1, 2, "hd720"}, S{2, 8, "large"}}, 2},
        {"giving up keeps every failure",
         {0, 1, 2, 3, 4},
         {S{1, 2, "hd720"}, S{2, 8, "large"}, S{3, 30, "medium"}, giveUp, giveUp},
         5},
    };
    // A fixed base time, so each case's offsets are the only thing that varies.
    const Date base{800000000};
    for (const auto& c : cases) {
        PlaybackRecovery recovery;
        for (std::size_t i = 0; i < c.at.size(); ++i)
            EXPECT_EQ(recovery.record(base + c.at[i]), c.decisions[i]) << c.name << " #" << i;
        EXPECT_EQ(recovery.attempts(), c.storedAfter) << c.name;
    }
}

// The ceiling follows the stored failure count through PlaybackRecovery::quality: four failures
// give small, reset clears it to none, and one failure gives hd720.
TEST(PlaybackRecovery, CeilingFollowsStoredFailures) {
    PlaybackRecovery recovery;
    EXPECT_EQ(recovery.qualityCeiling(), std::nullopt);
    const Date t{1000};
    for (int i = 0; i < 4; ++i) (void)recovery.record(t + i);
    EXPECT_EQ(recovery.qualityCeiling(), "small");
    recovery.reset();
    EXPECT_EQ(recovery.attempts(), 0);
    EXPECT_EQ(recovery.qualityCeiling(), std::nullopt);
    (void)recovery.record(t);
    EXPECT_EQ(recovery.qualityCeiling(), "hd720");
    // Stale failures only go with the next record.
    EXPECT_EQ(recovery.qualityCeiling(), "hd720");
}

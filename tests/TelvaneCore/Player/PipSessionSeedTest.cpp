/*
 * Checks how PipSessionSeed::from builds a session's starting values from optional remembered PiP
 * preferences and a stats flag. With nothing remembered it gives defaults, with the flag passed
 * through. A remembered chat width is clamped to the 300 to 720 range, and a missing or non-finite
 * width falls back to 394. The other remembered fields are copied, but the quality counts as the
 * user's pick only when it is marked as chosen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Player/PipSessionSeed.h"

using namespace telvane;

namespace pip_session_seed_test {

TEST(PipSessionSeed, WithoutRememberedPreferences) {
    const auto seed = PipSessionSeed::from(std::nullopt, true);
    PipSessionSeed expected;
    expected.showsStats = true;
    EXPECT_EQ(seed, expected);
    EXPECT_EQ(seed.volume, 80);
    EXPECT_EQ(seed.chatWidth, 394);
}

struct WidthCase {
    std::optional<double> remembered;
    double width;
};

TEST(PipSessionSeed, ChatWidth) {
    const std::vector<WidthCase> cases{
        {250, 300}, {1000, 720}, {500, 500}, {std::nullopt, 394}, {std::numeric_limits<double>::quiet_NaN(), 394},
        {std::numeric_limits<double>::infinity(), 394},
    };
    // Each case starts from the same preferences and changes only the width, so any difference in
    // the result comes from the clamp.
    for (const auto& c : cases) {
        PipPrefs prefs(60, false);
        prefs.chatWidth = c.remembered;  // as a file may hold it, unclamped
        // A missing width prints as -1 in the failure message, so that case can be told apart from
        // the others.
        EXPECT_EQ(PipSessionSeed::from(prefs, false).chatWidth, c.width) << c.remembered.value_or(-1);
    }
}

TEST(PipSessionSeed, RememberedFields) {
    PipPrefs absent(35, true);
    absent.quality = "hd720";
    const auto plain = PipSessionSeed::from(absent, false);
    EXPECT_EQ(plain.volume, 35);
    EXPECT_TRUE(plain.pinned);
    EXPECT_FALSE(plain.chatOpen);   // absent counts as false
    EXPECT_FALSE(plain.audioOnly);
    EXPECT_EQ(plain.quality, "hd720");
    EXPECT_EQ(plain.userPick, std::nullopt);  // not the user's own pick

    PipPrefs chosen(35, false, std::nullopt, true, 500.0, 1.25, "hd1080", true, true, "abcdefghijk", 42.0);
    const auto seed = PipSessionSeed::from(chosen, false);
    EXPECT_TRUE(seed.chatOpen);
    EXPECT_TRUE(seed.audioOnly);
    EXPECT_EQ(seed.chatWidth, 500);
    EXPECT_EQ(seed.playbackRate, 1.25);
    EXPECT_EQ(seed.userPick, "hd1080");
    EXPECT_EQ(seed.resumeVideoId, "abcdefghijk");
    EXPECT_EQ(seed.resumeSeconds, 42.0);

    // Only the chosen flag changes here while quality stays "hd1080", so this flag alone decides
    // whether userPick is set.
    chosen.qualityChosen = false;
    EXPECT_EQ(PipSessionSeed::from(chosen, false).userPick, std::nullopt);
}

}  // namespace pip_session_seed_test

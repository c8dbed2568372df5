/*
 * Checks PipLiveEdge, which takes samples of live playback, either seconds behind the live edge or
 * an at-edge flag, counts successive drifted samples against the LiveRejoinMode threshold, and
 * answers hold, seek or notLive, with a cool-down after each seek. The same object also yields the
 * chip shown for the stream. The file then checks the text summaries and each mode's title and
 * threshold.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Player/PipLiveEdge.h"

using namespace telvane;
using V = PipLiveEdge::Verdict;
using Sample = PipLiveEdge::Sample;

namespace {

// A fixed instant; sample times are seconds after it.
const Date t0{800000000};

// Brace-initialised cases fill the fields in this order, so {2, 12, false, true} means buffering
// and {3, 12, false, false, false} means not live.
struct Feed {
    double at;                     // seconds after t0
    std::optional<double> behind;  // nothing: an at-edge flag (see edge)
    bool edge = false;
    bool buffering = false;
    bool live = true;
};

// A present behind value makes a seconds-behind sample; otherwise the edge flag is sent.
Sample sampleOf(const Feed& f, LiveRejoinMode mode) {
    if (f.behind) return Sample::behind(*f.behind, f.live, f.buffering, mode, t0 + f.at);
    return Sample::atEdge(f.edge, f.live, f.buffering, mode, t0 + f.at);
}

}  // namespace

// With after10s, the third successive sample at or over 10 s seeks. A sample under the threshold,
// buffering or an at-edge true restarts the count, and off holds even at 500 s behind. After the
// seek at 2, the samples at 22 to 24 hold for the cool-down but keep counting, so the one at 33
// seeks at once. A notLive sample leaves the seek time, so 4 to 6 hold and 40 seeks.
TEST(PipLiveEdge, VerdictSequences) {
    struct Case {
        const char* name;
        LiveRejoinMode mode;
        std::vector<Feed> feed;
        std::vector<V> verdicts;
    };
    const auto m10 = LiveRejoinMode::after10s;
    const std::vector<Case> cases = {
        {"three drifted samples seek", m10, {{0, 12}, {1, 15}, {2, 11}}, {V::hold, V::hold, V::seek}},
        {"a sample under the threshold restarts the count",
         m10,
         {{0, 12}, {1, 9}, {2, 15}, {3, 11}, {4, 13}},
         {V::hold, V::hold, V::hold, V::hold, V::seek}},
        {"exactly the threshold counts", m10, {{0, 10}, {1, 10}, {2, 10}}, {V::hold, V::hold, V::seek}},
        {"buffering restarts the count",
         m10,
         {{0, 12}, {1, 12}, {2, 12, false, true}, {3, 12}, {4, 12}},
         {V::hold, V::hold, V::hold, V::hold, V::hold}},
        {"off never seeks",
         LiveRejoinMode::off,
         {{0, 500}, {1, 500}, {2, 500}, {3, 500}},
         {V::hold, V::hold, V::hold, V::hold}},
        {"cool-down holds, then the next drifted sample seeks at once",
         m10,
         {{0, 12}, {1, 12}, {2, 12}, {22, 12}, {23, 12}, {24, 12}, {33, 12}},
         {V::hold, V::hold, V::seek, V::hold, V::hold, V::hold, V::seek}},
        {"at-edge false counts as drifted whatever the mode",
         LiveRejoinMode::after5m,
         {{0, std::nullopt}, {1, std::nullopt}, {2, std::nullopt}},
         {V::hold, V::hold, V::seek}},
        {"at-edge true holds and restarts the count",
         m10,
         {{0, 12}, {1, 12}, {2, std::nullopt, true}, {3, 12}},
         {V::hold, V::hold, V::hold, V::hold}},
        {"not live keeps the last seek for the cool-down",
         m10,
         {{0, 12}, {1, 12}, {2, 12}, {3, 12, false, false, false}, {4, 12}, {5, 12}, {6, 12}, {40, 12}},
         {V::hold, V::hold, V::seek, V::notLive, V::hold, V::hold, V::hold, V::seek}},
    };
    for (const auto& c : cases) {
        // A fresh edge per case, because the count and the last seek carry over from sample to
        // sample.
        PipLiveEdge edge;
        for (std::size_t i = 0; i < c.feed.size(); ++i)
            EXPECT_EQ(edge.apply(sampleOf(c.feed[i], c.mode)), c.verdicts[i]) << c.name << " #" << i;
    }
}

// Under 4 s behind shows LIVE, 4.0 shows −4s and 4.5 shows −5s. A negative or NaN lag shows LIVE,
// an at-edge false shows BEHIND, and a stream that is not live hides the chip with an empty title.
// Titles use the Unicode minus sign, not a hyphen.
TEST(PipLiveEdge, Chip) {
    struct Case {
        Feed feed;
        PipLiveChip chip;
        const char* title;
    };
    const Case cases[] = {
        {{0, 3.9}, PipLiveChip::atEdge(), "LIVE"},
        {{0, 4.0}, PipLiveChip::behind(4), "\u22124s"},
        {{0, 4.5}, PipLiveChip::behind(5), "\u22125s"},
        {{0, -3}, PipLiveChip::atEdge(), "LIVE"},
        {{0, std::numeric_limits<double>::quiet_NaN()}, PipLiveChip::atEdge(), "LIVE"},
        {{0, std::nullopt, false}, PipLiveChip::behindEdge(), "BEHIND"},
        {{0, std::nullopt, true}, PipLiveChip::atEdge(), "LIVE"},
        {{0, 12, false, false, false}, PipLiveChip::hidden(), ""},
    };
    for (const auto& c : cases) {
        PipLiveEdge edge;
        (void)edge.apply(sampleOf(c.feed, LiveRejoinMode::off));
        EXPECT_EQ(edge.chip(), c.chip) << c.title;
        EXPECT_EQ(edge.chip().title(), c.title);
        // The chip is visible exactly when its title is non-empty.
        EXPECT_EQ(edge.chip().isVisible(), std::string(c.title) != "");
    }
    EXPECT_EQ(PipLiveEdge().chip(), PipLiveChip::hidden());
    EXPECT_EQ(PipLiveChip::saved().title(), "SAVED");
    EXPECT_TRUE(PipLiveChip::saved().isVisible());

    PipLiveEdge edge;
    (void)edge.apply(Sample::behind(std::numeric_limits<double>::infinity(), true, false, LiveRejoinMode::off, t0));
    EXPECT_TRUE(edge.chip().isVisible());  // saturates, never wraps to a negative count
    EXPECT_NE(edge.chip().title().find("\u22129"), std::string::npos);
}

TEST(PipLiveEdge, SeekedAndReset) {
    PipLiveEdge edge;
    // Seeking before any sample only records the time.
    edge.seeked(t0);
    EXPECT_EQ(edge.behind, std::nullopt);  // stays absent
    EXPECT_EQ(edge.lastSeek, t0);
    (void)edge.apply(Sample::behind(40, true, false, LiveRejoinMode::after10s, t0 + 1));
    (void)edge.apply(Sample::behind(40, true, false, LiveRejoinMode::after10s, t0 + 2));
    // After drifted samples, seeked sets the lag to zero, clears the drift count and shows LIVE.
    edge.seeked(t0 + 3);
    EXPECT_EQ(edge.behind, 0.0);
    EXPECT_EQ(edge.drifted, 0);
    EXPECT_EQ(edge.chip(), PipLiveChip::atEdge());
    // reset returns every field to the default-constructed state, which the equality check
    // compares.
    edge.reset();
    EXPECT_EQ(edge, PipLiveEdge());
}

TEST(PipLiveEdge, Summaries) {
    // Summaries round to whole seconds: 12.5 gives 13 and 12.49 gives 12.
    EXPECT_EQ(PipLiveEdge::summary(PipLiveEdge::Seconds{12.5}), "13s behind");
    EXPECT_EQ(PipLiveEdge::summary(PipLiveEdge::Seconds{12.49}), "12s behind");
    EXPECT_EQ(PipLiveEdge::summary(PipLiveEdge::AtEdge{true}), "at the edge");
    EXPECT_EQ(PipLiveEdge::summary(PipLiveEdge::AtEdge{false}), "behind the edge");
}

TEST(LiveRejoinMode, TitlesAndThresholds) {
    struct Case {
        LiveRejoinMode mode;
        const char* title;
        std::optional<double> threshold;
    };
    const Case cases[] = {
        {LiveRejoinMode::off, "Off", std::nullopt}, {LiveRejoinMode::after10s, "10 s", 10},
        {LiveRejoinMode::after30s, "30 s", 30},     {LiveRejoinMode::after60s, "1 min", 60},
        {LiveRejoinMode::after2m, "2 min", 120},    {LiveRejoinMode::after5m, "5 min", 300},
    };
    // allCases must list every mode in this table's order, so a new mode needs a row here.
    ASSERT_EQ(allCases<LiveRejoinMode>().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allCases<LiveRejoinMode>()[i], cases[i].mode);
        EXPECT_EQ(LiveRejoin::title(cases[i].mode), cases[i].title);
        EXPECT_EQ(LiveRejoin::thresholdSeconds(cases[i].mode), cases[i].threshold);
    }
    EXPECT_EQ(LiveRejoin::defaultMode, LiveRejoinMode::after10s);
}

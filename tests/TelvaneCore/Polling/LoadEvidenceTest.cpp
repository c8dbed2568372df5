/*
 * Checks LoadEvidence, the record of what a load learned: whether a stream was confirmed, whether
 * the player or channel answered, the answered and read id sets, and a LiveTabStrikeChange that
 * either leaves the strike counts alone or replaces them. merging combines two records. Also
 * checks that LiveTabAnswer equality tells apart not asked, asked but unreadable, and each
 * distinct list of streams.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TelvaneCore/Polling/LoadEvidence.h"

using namespace telvane;

namespace {

// Builds evidence with every field set explicitly, so the samples differ in each field.
LoadEvidence evidence(bool confirmed, bool player, bool channel, std::set<std::string> answered,
                      std::set<std::string> read, LiveTabStrikeChange strikes) {
    LoadEvidence e;
    e.confirmed = confirmed;
    e.playerAnswered = player;
    e.channelAnswered = channel;
    e.answeredIds = std::move(answered);
    e.readIds = std::move(read);
    e.strikes = std::move(strikes);
    return e;
}

LiveSnapshot stream(const char* videoId) {
    LiveSnapshot s{"chan"};
    s.videoId = videoId;
    return s;
}

}  // namespace

// none() returns one shared instance (the same address on every call) that equals a
// default-constructed value and leaves the strikes unchanged.
TEST(LoadEvidence, NoneIsEmpty) {
    const LoadEvidence& none = LoadEvidence::none();
    EXPECT_FALSE(none.confirmed);
    EXPECT_FALSE(none.playerAnswered);
    EXPECT_FALSE(none.channelAnswered);
    EXPECT_TRUE(none.answeredIds.empty());
    EXPECT_TRUE(none.readIds.empty());
    EXPECT_TRUE(none.strikes.isUnchanged());
    EXPECT_EQ(&none, &LoadEvidence::none());
    EXPECT_EQ(none, LoadEvidence{});
}

// Merging with none is the identity in both orders, including for strike changes that replace
// counts with an empty map.
TEST(LoadEvidence, MergingNoneGivesTheOtherSide) {
    const std::vector<LoadEvidence> samples = {
        LoadEvidence::none(),
        evidence(true, false, false, {}, {}, LiveTabStrikeChange::unchanged()),
        evidence(false, true, true, {"a"}, {"a", "b"}, LiveTabStrikeChange::replacing({})),
        evidence(true, true, false, {}, {"c"}, LiveTabStrikeChange::replacing({{"c", 1}})),
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(LoadEvidence::none().merging(samples[i]), samples[i]) << i;
        EXPECT_EQ(samples[i].merging(LoadEvidence::none()), samples[i]) << i;
    }
}

// Flags are OR-ed and id sets are united, so "x", which is read on both sides, appears once.
TEST(LoadEvidence, MergingUnitesFlagsAndIds) {
    const LoadEvidence left = evidence(true, false, false, {"a"}, {"a", "x"}, LiveTabStrikeChange::unchanged());
    const LoadEvidence right = evidence(false, true, true, {"b"}, {"x", "y"}, LiveTabStrikeChange::unchanged());
    const LoadEvidence merged = left.merging(right);
    EXPECT_TRUE(merged.confirmed);
    EXPECT_TRUE(merged.playerAnswered);
    EXPECT_TRUE(merged.channelAnswered);
    EXPECT_EQ(merged.answeredIds, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(merged.readIds, (std::set<std::string>{"a", "x", "y"}));
}

// The argument's strikes replace the receiver's whenever the argument replaces counts, even with
// an empty map. An unchanged argument keeps the receiver's strikes.
TEST(LoadEvidence, StrikesOfTheArgumentWinOnlyWithCounts) {
    const auto withStrikes = [](LiveTabStrikeChange strikes) {
        return evidence(false, false, false, {}, {}, std::move(strikes));
    };
    const LiveTabStrikeChange held = LiveTabStrikeChange::replacing({{"v1", 1}});
    EXPECT_EQ(withStrikes(held).merging(withStrikes(LiveTabStrikeChange::unchanged())).strikes, held);
    EXPECT_EQ(withStrikes(held).merging(withStrikes(LiveTabStrikeChange::replacing({}))).strikes,
              LiveTabStrikeChange::replacing({}));
    EXPECT_EQ(withStrikes(LiveTabStrikeChange::unchanged()).merging(withStrikes(held)).strikes, held);

    // Replacing with no counts is a real change that clears the counts, so it must differ from
    // unchanged, whose counts() is empty.
    EXPECT_NE(LiveTabStrikeChange::replacing({}), LiveTabStrikeChange::unchanged());
    EXPECT_EQ(LiveTabStrikeChange::replacing({{"v1", 1}}).counts()->at("v1"), 1);
    EXPECT_FALSE(LiveTabStrikeChange::unchanged().counts());
}

// All six answers differ pairwise. The order of streams matters (two vs swapped), and answers
// built separately from equal streams compare equal.
TEST(LiveTabAnswer, Equality) {
    const LiveTabAnswer notAsked = LiveTabAnswer::notAsked();
    const LiveTabAnswer unreadable = LiveTabAnswer::answered(std::nullopt);
    const LiveTabAnswer empty = LiveTabAnswer::answered(std::vector<LiveSnapshot>{});
    const LiveTabAnswer one = LiveTabAnswer::answered(std::vector{stream("v1")});
    const LiveTabAnswer two = LiveTabAnswer::answered(std::vector{stream("v1"), stream("v2")});
    const LiveTabAnswer swapped = LiveTabAnswer::answered(std::vector{stream("v2"), stream("v1")});

    const std::vector<LiveTabAnswer> distinct = {notAsked, unreadable, empty, one, two, swapped};
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = 0; j < distinct.size(); ++j) EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << j;
    }
    EXPECT_EQ(LiveTabAnswer::answered(std::vector{stream("v1")}), one);
    EXPECT_FALSE(notAsked.wasAsked());
    EXPECT_TRUE(unreadable.wasAsked());
    EXPECT_FALSE(unreadable.streams());
    EXPECT_EQ(two.streams()->size(), 2u);
}

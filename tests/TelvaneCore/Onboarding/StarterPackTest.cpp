/*
 * Checks StarterPack, the fixed list of channel sections offered during onboarding, and the
 * helpers that decide which entries show as ticked, which existing group a section joins, and
 * where that group goes in the group order. The sections are built once and read back by
 * reference, and the built-in default channels lead the first two of them. A StarterChannel can be
 * built from a FollowedChannel row. Ticking compares a normalised handle against the followed ids
 * in SetupInputs.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/StarterPack.h"
#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Site/IdShape.h"

using namespace telvane;

namespace {

// Only the id and label vary; the other arguments stay at true, 0 and live-stream mode in every
// test here.
ChannelGroup group(std::string id, std::string label) {
    return ChannelGroup(std::move(id), label, true, 0, GroupMode::liveStreams);
}

}  // namespace

// Order, labels, modes, sizes and ticks are all fixed, and only the first section starts ticked.
// Note that the third section's id is "webcam" while its label is "Webcams".
TEST(StarterPack, SectionsInOrderWithTheirCountsAndTicks) {
    struct Expected {
        std::string id, label;
        GroupMode mode;
        std::size_t count;
        bool preTicked;
    };
    const Expected expected[] = {
        {"vibecoders", "Vibecoders", GroupMode::liveStreams, 16, true},
        {"ambient", "Ambient", GroupMode::liveStreams, 4, false},
        {"webcam", "Webcams", GroupMode::liveStreams, 3, false},
        {"shows", "Shows", GroupMode::shows, 3, false},
    };
    const auto& sections = StarterPack::sections();
    ASSERT_EQ(sections.size(), std::size(expected));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].groupId, expected[i].id);
        EXPECT_EQ(sections[i].label, expected[i].label);
        EXPECT_EQ(sections[i].mode, expected[i].mode);
        EXPECT_EQ(sections[i].channels.size(), expected[i].count) << expected[i].id;
        EXPECT_EQ(sections[i].preTicked, expected[i].preTicked) << expected[i].id;
    }
}

TEST(StarterPack, BuiltInChannelsLeadTheirSectionsAndOnlyTheyCarryAWeight) {
    const auto& sections = StarterPack::sections();
    EXPECT_EQ(sections[0].channels[0], StarterChannel(DefaultChannels::liveOne()));
    EXPECT_EQ(sections[0].channels[1], StarterChannel(DefaultChannels::liveTwo()));
    EXPECT_EQ(sections[1].channels[0], StarterChannel(DefaultChannels::liveThree()));
    EXPECT_EQ(sections[1].channels[1], StarterChannel(DefaultChannels::ambientOne()));
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (std::size_t c = 0; c < sections[s].channels.size(); ++c) {
            const auto& channel = sections[s].channels[c];
            // Only positions 0 and 1 of sections 0 and 1 carry a weight. For example,
            // sections[1].channels[1] has one, and sections[2].channels[0] does not.
            EXPECT_EQ(channel.weight.has_value(), s < 2 && c < 2) << channel.handle;
            // Every handle must pass isHandleShape and every title be non-empty, in all sections.
            EXPECT_TRUE(isHandleShape(channel.handle)) << channel.handle;
            EXPECT_FALSE(channel.title.empty()) << channel.handle;
        }
    }
}

TEST(StarterPack, ChannelFromAFollowedRowTakesItsHandleWhenUntitled) {
    // The FollowedChannel's first argument becomes the handle and its last becomes
    // StarterChannel's third field. With no title, the handle is reused as the title and that
    // field is 0.
    const StarterChannel titled(FollowedChannel("SomeOne", std::nullopt, "Some One", 3));
    EXPECT_EQ(titled, StarterChannel("SomeOne", "Some One", 3));
    const StarterChannel untitled(FollowedChannel("SomeOne"));
    EXPECT_EQ(untitled, StarterChannel("SomeOne", "SomeOne", 0));
}

TEST(StarterPack, TickedWhenItsKeyIsFollowed) {
    SetupInputs in;
    in.followedIds = {"somebody"};
    // The handle is normalised before lookup: "@SomeBody " matches the followed id "somebody", so
    // the at sign, trailing space and case all drop out.
    EXPECT_TRUE(StarterPack::isTicked(StarterChannel("@SomeBody ", "x"), in));
    EXPECT_FALSE(StarterPack::isTicked(StarterChannel("SomeBodyElse", "x"), in));
}

TEST(StarterPack, SectionLandsInTheGroupOfItsLabel) {
    const auto& webcams = StarterPack::sections()[2];
    // groupId compares the section label with group labels regardless of case, so Webcams finds
    // "webcams" and returns cams-7. With no match it falls back to the section's own id.
    EXPECT_EQ(StarterPack::groupId(webcams, {group("live", "Live"), group("cams-7", "webcams")}), "cams-7");
    EXPECT_EQ(StarterPack::groupId(webcams, {group("live", "Live")}), "webcam");
    // "Ambient" is not the built-in "Ambient streams", whose id it shares anyway.
    const auto& ambient = StarterPack::sections()[1];
    // The label match is on the whole label, so nothing matches here, and the fallback id happens
    // to equal the built-in group's id.
    EXPECT_EQ(StarterPack::groupId(ambient, {ChannelGroup::live(), ChannelGroup::ambient()}), "ambient");
}

TEST(StarterPack, PlacedGroupGoesBeforeLive) {
    using Ids = std::vector<std::string>;
    const std::vector<ChannelGroup> withLive{group("live", "Live"), group("ambient", "A"), group("vibecoders", "V")};
    const std::vector<ChannelGroup> withoutLive{group("ambient", "A"), group("vibecoders", "V")};
    struct Case {
        std::string placed;
        const std::vector<ChannelGroup>& groups;
        Ids order;
    };
    const Case cases[] = {
        {"vibecoders", withLive, {"vibecoders", "live", "ambient"}},
        {"live", withLive, {"live", "ambient", "vibecoders"}},
        {"vibecoders", withoutLive, {"ambient", "vibecoders"}},
        {"shows", withLive, {"shows", "live", "ambient", "vibecoders"}},
    };
    // groupOrder puts the placed id just before "live" and keeps the rest in order, adding it
    // there if it is not yet among the groups, as with shows. Placing live itself, or having no
    // live group, leaves the order unchanged.
    for (const auto& c : cases) EXPECT_EQ(StarterPack::groupOrder(c.placed, c.groups), c.order) << c.placed;
}

/*
 * Holds the fixed starter pack the first run offers, plus the small rules that place its choices
 * in the roster: whether a starter is already followed, which existing group a section joins, and
 * how the stored group order changes once a group is added. The pack is built on the first call to
 * sections() and the same vector is returned by reference after that.
 */
#include "TelvaneCore/Onboarding/StarterPack.h"

#include <algorithm>

#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

// A row built from a built-in channel takes that channel's title, or its handle when it has none,
// and keeps its weight.
StarterChannel::StarterChannel(const FollowedChannel& channel)
    : handle(channel.handle), title(channel.title.value_or(channel.handle)), weight(channel.weight) {}

namespace StarterPack {

const std::vector<StarterSection>& sections() {
    // The built-in channels open the first two sections, in their own order.
    static const std::vector<StarterSection> pack{
        {"vibecoders",
         "Vibecoders",
         GroupMode::liveStreams,
         {
             StarterChannel(DefaultChannels::liveOne()),
             StarterChannel(DefaultChannels::liveTwo()),
             {"TsodingDaily", "Tsoding Daily"},
             {"ThePrimeTimeagen", "ThePrimeTime"},
             {"t3dotgg", "Theo - t3.gg"},
             {"TheCodingTrain", "The Coding Train"},
             {"TheCherno", "The Cherno"},
             {"awesomekling", "Andreas Kling"},
             {"jonhoo", "Jon Gjengset"},
             {"LowLevelTV", "Low Level"},
             {"KevinPowell", "Kevin Powell"},
             {"melkeydev", "Melkey"},
             {"TJDeVries", "TJ DeVries"},
             {"bashbunni", "bashbunni"},
             {"NoBoilerplate", "No Boilerplate"},
             {"DreamsofCode", "Dreams of Code"},
         },
         true},
        {"ambient",
         "Ambient",
         GroupMode::liveStreams,
         {
             StarterChannel(DefaultChannels::liveThree()),
             StarterChannel(DefaultChannels::ambientOne()),
             {"ChillhopMusic", "Chillhop Music"},
             {"CafeMusicBGMchannel", "Cafe Music BGM channel"},
         },
         false},
        {"webcam",
         "Webcams",
         GroupMode::liveStreams,
         {
             {"exploreorg", "Explore.org"},
             {"VirtualRailfan", "Virtual Railfan"},
             {"EarthCam", "EarthCam"},
         },
         false},
        {"shows",
         "Shows",
         GroupMode::shows,
         {
             {"LastWeekTonight", "LastWeekTonight"},
             {"TheDailyShow", "The Daily Show"},
             {"FirstWeFeast", "First We Feast"},
         },
         false},
    };
    return pack;
}

bool isTicked(const StarterChannel& channel, const SetupInputs& inputs) {
    // The handle goes through ChannelKey::normalize before the lookup, so it is compared in the
    // form in which followedIds is searched here.
    return inputs.followedIds.contains(ChannelKey::normalize(channel.handle));
}

std::string groupId(const StarterSection& section, const std::vector<ChannelGroup>& groups) {
    const std::string label = text::lowercased(section.label);
    for (const auto& group : groups) {
        // The first group whose label matches wins; example: section label "Ambient" reuses an
        // existing group labelled "ambient" rather than making a new one.
        if (text::lowercased(group.label) == label) return group.id;
    }
    return section.groupId;
}

std::vector<std::string> groupOrder(std::string_view placed, const std::vector<ChannelGroup>& groups) {
    std::vector<std::string> ids;
    ids.reserve(groups.size());
    for (const auto& group : groups) ids.push_back(group.id);
    // When the live group itself is placed, the stored order is returned as it is.
    if (placed == ChannelGroup::liveId) return ids;
    std::vector<std::string> rest;
    for (const auto& id : ids) {
        if (id != placed) rest.push_back(id);
    }
    // Example: groups [a, live, b, p] with placed "p" give rest [a, live, b]; p is then inserted
    // before live, giving [a, p, live, b].
    const auto live = std::find(rest.begin(), rest.end(), ChannelGroup::liveId);
    // Without a live group the original order, including the placed group, is kept; a placed id
    // absent from groups is still inserted before live.
    if (live == rest.end()) return ids;
    rest.insert(live, std::string(placed));
    return rest;
}

}  // namespace StarterPack

}  // namespace telvane

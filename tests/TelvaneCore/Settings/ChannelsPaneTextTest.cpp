/*
 * Tests ChannelsPaneText, the plain functions behind the channels pane. They cover which groups
 * are listed, which group a channel appears in, menu titles and targets, rename and add checks,
 * delete messages with the selection that follows, and row subtitles. paneGroup and channelIn
 * build minimal records. fiveGroups puts the history bucket from ChannelGroup::today() first and
 * Idle last. Many calls pass that full list rather than listedGroups' output, so those functions
 * must skip the history bucket themselves.
 */
#include "TelvaneCore/Settings/ChannelsPaneText.h"

#include <gtest/gtest.h>

#include <vector>

namespace telvane {
namespace {

namespace Text = ChannelsPaneText;

ChannelGroup paneGroup(const char* id, const char* label, GroupMode mode = GroupMode::liveStreams,
                       bool alerts = false) {
    // Only the id, label, alerts flag and mode vary. The fourth argument is always 0 here.
    return ChannelGroup(id, label, alerts, 0, mode);
}

// The history bucket first, as the model may list it; Idle last.
std::vector<ChannelGroup> fiveGroups() {
    // Live is the only group with alerts on, and episodes is the only one in shows mode.
    return {ChannelGroup::today(), paneGroup("live", "Live", GroupMode::liveStreams, true),
            paneGroup("webcams", "Webcams"), paneGroup("episodes", "Episodes", GroupMode::shows), ChannelGroup::idle()};
}

FollowedChannel channelIn(const char* handle, const char* groupId) {
    // Only the handle and group id vary. The other fields are empty or zero.
    return FollowedChannel(handle, std::nullopt, std::nullopt, 0, groupId);
}

std::vector<std::string> groupIdsOf(const std::vector<ChannelGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.id);
    return out;
}

TEST(ChannelsPaneText, ListsEveryGroupButTheHistoryBucketAndFallsBackToTheFirst) {
    const auto listed = Text::listedGroups(fiveGroups());
    // listedGroups drops only the history bucket and keeps the rest in their order.
    EXPECT_EQ(groupIdsOf(listed), (std::vector<std::string>{"live", "webcams", "episodes", "idle"}));
    const struct {
        std::optional<std::string> asked;
        std::optional<std::string> shown;
    } cases[] = {
        {"webcams", "webcams"}, {"idle", "idle"}, {std::nullopt, "live"}, {"gone", "live"}, {"_today", "live"}};
    // selectedGroup returns the asked group when it is listed. Otherwise it returns the first
    // listed group, which happens for no id, an unknown id, and the history id that listedGroups
    // removed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.value_or("none"));
        const auto selected = Text::selectedGroup(listed, c.asked);
        ASSERT_TRUE(selected.has_value());
        EXPECT_EQ(selected->id, c.shown);
    }
    // With nothing listed there is nothing to fall back to, so the result is empty.
    EXPECT_EQ(Text::selectedGroup({}, "live"), std::nullopt);
}

TEST(ChannelsPaneText, WhereAChannelIsShown) {
    auto withoutLive = fiveGroups();
    // Removing live checks the fallback for a channel whose group is missing.
    std::erase_if(withoutLive, [](const ChannelGroup& g) { return g.id == "live"; });
    const struct {
        const char* groupId;
        const char* shown;
        const char* shownWithoutLive;
    } cases[] = {
        {"webcams", "webcams", "webcams"}, {"live", "live", "idle"}, {"idle", "idle", "idle"},  // the group it names
        {"gone", "idle", "idle"},    // a group that no longer exists
        {"_today", "idle", "idle"},  // never the history bucket
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupId);
        // A channel shows in the group it names when that group is present, and otherwise in idle.
        // A live channel also goes to idle once live is gone.
        EXPECT_EQ(Text::paneGroupId(channelIn("alpha", c.groupId), fiveGroups()), c.shown);
        EXPECT_EQ(Text::paneGroupId(channelIn("alpha", c.groupId), withoutLive), c.shownWithoutLive);
    }
    // An empty group id (which the record never keeps) reads as Live.
    FollowedChannel blank = channelIn("bravo", "live");
    // An empty group id counts as live, and falls to idle in the same way when live is absent.
    blank.groupId.clear();
    EXPECT_EQ(Text::paneGroupId(blank, fiveGroups()), "live");
    EXPECT_EQ(Text::paneGroupId(blank, withoutLive), "idle");
}

TEST(ChannelsPaneText, GroupMenuItemsCountTheirChannels) {
    // Bravo's group "gone" does not exist, so it must be counted under idle.
    const std::vector<FollowedChannel> roster = {channelIn("alpha", "webcams"), channelIn("bravo", "gone"),
                                                 channelIn("charlie", "webcams"), channelIn("delta", "live"),
                                                 channelIn("echo", "webcams")};
    const struct {
        const char* id;
        const char* title;
        std::vector<std::string> handles;
    } cases[] = {
        {"webcams", "Webcams \u2014 3 channels", {"alpha", "charlie", "echo"}},
        {"live", "Live \u2014 1 channel", {"delta"}},
        {"episodes", "Episodes \u2014 0 channels", {}},
        {"idle", "Idle \u2014 1 channel", {"bravo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // channelsIn keeps the roster's order and places each channel by the same rule paneGroupId
        // follows, so idle gathers channels whose group is gone.
        const auto shown = Text::channelsIn(c.id, roster, fiveGroups());
        std::vector<std::string> handles;
        for (const auto& channel : shown) handles.push_back(channel.handle);
        EXPECT_EQ(handles, c.handles);
        const auto group = *Text::selectedGroup(Text::listedGroups(fiveGroups()), c.id);
        // The title is the label, a dash and the count, with "channel" for 1 and "channels" for 0
        // or more than 1.
        EXPECT_EQ(Text::groupItemTitle(group, shown.size()), c.title);
    }
}

TEST(ChannelsPaneText, BellsAndEmptyGroupTexts) {
    EXPECT_TRUE(Text::showsBell(paneGroup("live", "Live", GroupMode::liveStreams, true)));
    EXPECT_FALSE(Text::showsBell(paneGroup("webcams", "Webcams")));
    ChannelGroup loudIdle = ChannelGroup::idle();
    loudIdle.alertsEnabled = true;
    // Idle never shows a bell, even with alerts turned on.
    EXPECT_FALSE(Text::showsBell(loudIdle));
    // The flag picks between the text for one empty group and the text for having no channels
    // followed at all.
    EXPECT_EQ(Text::emptyGroupText(false), "No channels in this group; move one here from its \u22ef menu.");
    EXPECT_EQ(Text::emptyGroupText(true), "No channels followed yet \u2014 add one from the tray.");
}

TEST(ChannelsPaneText, WhatTheNameFieldSaves) {
    const ChannelGroup webcams = paneGroup("webcams", "Webcams");
    const struct {
        const char* draft;
        std::optional<std::string> saved;
    } cases[] = {
        {"Cams", "Cams"},       {"  Cams \n", "  Cams \n"},  // as typed: the controller trims
        {"", std::nullopt},     {" \t\n", std::nullopt},    {"Webcams", std::nullopt}, {"  Webcams  ", std::nullopt},
        {"webcams", "webcams"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft);
        // renameCandidate returns nothing for a draft that is blank or, once trimmed, equal to the
        // current label. Otherwise it returns the draft untrimmed. The comparison is
        // case-sensitive, so "webcams" is saved.
        EXPECT_EQ(Text::renameCandidate(c.draft, webcams), c.saved);
    }
    // newGroupName trims itself and returns nothing when only whitespace was typed.
    EXPECT_EQ(Text::newGroupName("  Late night \n"), "Late night");
    EXPECT_EQ(Text::newGroupName(" \t "), std::nullopt);
}

TEST(ChannelsPaneText, TheGroupJustAddedIsTheLastWithItsLabel) {
    const std::vector<ChannelGroup> listed = {paneGroup("news", "News"), paneGroup("webcams", "Webcams"),
                                              paneGroup("news-2", "News"), ChannelGroup::idle()};
    // addedGroup returns the last group with that label, so the duplicate "News" finds the newer
    // news-2. A label with no match gives nothing.
    EXPECT_EQ(Text::addedGroup(listed, "News")->id, "news-2");
    EXPECT_EQ(Text::addedGroup(listed, "Webcams")->id, "webcams");
    EXPECT_EQ(Text::addedGroup(listed, "Music"), std::nullopt);
}

TEST(ChannelsPaneText, DeleteMessageNamesWhereTheChannelsGo) {
    auto relabelled = fiveGroups();
    // Index 1 is live, since the history bucket sits at index 0. Renaming it shows that the
    // message uses the destination's label.
    relabelled[1].label = "Streams";
    const std::vector<ChannelGroup> bare = {paneGroup("live", "Live"), paneGroup("webcams", "Webcams")};
    const std::vector<FollowedChannel> threeCams = {channelIn("alpha", "webcams"), channelIn("bravo", "webcams"),
                                                    channelIn("charlie", "webcams"), channelIn("delta", "live")};
    const std::vector<FollowedChannel> oneCam = {channelIn("alpha", "webcams"), channelIn("delta", "live")};
    const struct {
        const char* name;
        std::vector<ChannelGroup> groups;
        const char* deleted;
        std::vector<FollowedChannel> roster;
        const char* message;
    } cases[] = {
        {"several", fiveGroups(), "webcams", threeCams, "Delete \u201cWebcams\u201d? Its 3 channels move to Live."},
        {"one", fiveGroups(), "webcams", oneCam, "Delete \u201cWebcams\u201d? Its channel moves to Live."},
        {"none", fiveGroups(), "episodes", threeCams, "Delete \u201cEpisodes\u201d? It has no channels."},
        {"live renamed", relabelled, "webcams", oneCam, "Delete \u201cWebcams\u201d? Its channel moves to Streams."},
        {"live itself", fiveGroups(), "live", threeCams, "Delete \u201cLive\u201d? Its channel moves to Idle."},
        {"no idle listed", bare, "live", threeCams, "Delete \u201cLive\u201d? Its channel moves to Idle."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto group = *Text::selectedGroup(c.groups, std::string(c.deleted));
        // Channels are counted in the deleted group: 3 gives "Its 3 channels move", 1 gives "Its
        // channel moves", 0 gives "It has no channels". Deleting live sends its one channel,
        // delta, to Idle, even when no idle group is in the list.
        EXPECT_EQ(Text::deleteMessage(group, c.groups, c.roster), c.message);
    }
    std::vector<ChannelGroup> noLive = fiveGroups();
    std::erase_if(noLive, [](const ChannelGroup& g) { return g.id == "live"; });
    // With live gone, a deleted group's channels go to idle.
    EXPECT_EQ(Text::deleteDestination("webcams", noLive).id, "idle");
}

TEST(ChannelsPaneText, WhichGroupsCanBeDeleted) {
    const struct {
        ChannelGroup group;
        bool deletable;
        const char* help;
    } cases[] = {
        {paneGroup("webcams", "Webcams"), true, "Delete this group"},
        {ChannelGroup::idle(), false, "Idle can\u2019t be deleted"},
        {paneGroup("idle", "Parked"), false, "Idle can\u2019t be deleted"},
        {paneGroup("live", "Streams"), false, "Streams can\u2019t be deleted; other groups\u2019 channels move here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group.id + " " + c.group.label);
        // Deletability follows the id, not the label, so a group with id idle named Parked stays
        // undeletable. The help text uses the group's own label.
        EXPECT_EQ(Text::canDelete(c.group), c.deletable);
        EXPECT_EQ(Text::deleteHelp(c.group), c.help);
    }
}

TEST(ChannelsPaneText, NextSelectionAfterADelete) {
    const std::vector<ChannelGroup> four = {paneGroup("live", "Live"), paneGroup("b", "B"), paneGroup("c", "C"),
                                            paneGroup("d", "D")};
    const std::vector<ChannelGroup> twice = {paneGroup("a", "A"), paneGroup("b", "B"), paneGroup("b", "B again"),
                                             paneGroup("c", "C")};
    const struct {
        const char* name;
        std::vector<ChannelGroup> listed;
        const char* deleted;
        std::optional<std::string> next;
    } cases[] = {
        {"second of four", four, "b", "c"},
        {"first", four, "live", "b"},
        {"last", four, "d", "c"},
        {"not listed", four, "gone", "live"},
        {"the only one", {paneGroup("b", "B")}, "b", std::nullopt},
        {"nothing listed", {}, "b", std::nullopt},
        {"an id listed twice", twice, "b", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto next = Text::nextAfterDelete(c.listed, c.deleted);
        // The next selection is the group after the deleted one, or the one before when it was
        // last, or the first when the id is unlisted. There is none when nothing else remains.
        // With an id listed twice the result skips every entry sharing it, so it is c.
        EXPECT_EQ(next ? std::optional<std::string>(next->id) : std::nullopt, c.next);
    }
}

TEST(ChannelsPaneText, WhatARowsMenusOffer) {
    const std::vector<ChannelGroup> groups = {
        ChannelGroup::today(), paneGroup("live", "Live"), paneGroup("daily", "Daily", GroupMode::dailyUploads),
        paneGroup("episodes", "Episodes", GroupMode::shows), ChannelGroup::idle()};
    const struct {
        const char* groupId;
        std::vector<std::string> move;
        std::vector<std::string> episodes;
    } cases[] = {
        {"live", {"live", "daily", "episodes"}, {"daily", "episodes"}},
        {"daily", {"live", "daily", "episodes"}, {"episodes"}},  // never its own group
        {"idle", {"live", "daily", "episodes", "idle"}, {"daily", "episodes"}},
        {"gone", {"live", "daily", "episodes", "idle"}, {"daily", "episodes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupId);
        const FollowedChannel channel = channelIn("alpha", c.groupId);
        // Move targets include the channel's own group but offer idle only to channels already
        // shown there. Episode targets are the groups not in liveStreams mode, never the channel's
        // own.
        EXPECT_EQ(groupIdsOf(Text::moveTargets(channel, groups)), c.move);
        EXPECT_EQ(groupIdsOf(Text::episodeTargets(channel, groups)), c.episodes);
    }
    const std::vector<ChannelGroup> allLive = {paneGroup("live", "Live"), paneGroup("news", "News"),
                                               ChannelGroup::idle()};
    // With every group in liveStreams mode, no episode target exists.
    EXPECT_TRUE(Text::episodeTargets(channelIn("alpha", "news"), allLive).empty());
}

TEST(ChannelsPaneText, RowSubtitleAndHelp) {
    const std::vector<ChannelGroup> groups = {paneGroup("live", "Live"),
                                              paneGroup("episodes", "Late Shows", GroupMode::shows),
                                              paneGroup("news", "News"), ChannelGroup::idle()};
    auto channel = [](const char* handle, std::optional<std::string> title, std::optional<std::string> episodes,
                      bool hidden) {
        // Every row is filed in live. The episodes argument names a second group, and hidden marks
        // the channel as kept out of the tray.
        return FollowedChannel(handle, std::nullopt, std::move(title), 0, "live", std::move(episodes), hidden);
    };
    const struct {
        const char* name;
        FollowedChannel channel;
        const char* subtitle;
        const char* help;
    } cases[] = {
        {"titled", channel("nasa", "NASA", std::nullopt, false), "@nasa", "NASA \u00b7 @nasa"},
        {"handle only", channel("nasa", std::nullopt, std::nullopt, false), "", "@nasa"},
        {"everything", channel("nasa", "NASA", "episodes", true),
         "@nasa \u00b7 Episodes also in Late Shows \u00b7 Hidden from the tray",
         "NASA \u00b7 @nasa \u00b7 Episodes also in Late Shows \u00b7 Hidden from the tray"},
        {"hidden handle", channel("nasa", std::nullopt, std::nullopt, true), "Hidden from the tray",
         "@nasa \u00b7 Hidden from the tray"},
        {"filed in a live group", channel("nasa", "NASA", "news", false), "@nasa", "NASA \u00b7 @nasa"},
        {"filed in a gone group", channel("nasa", "NASA", "gone", false), "@nasa", "NASA \u00b7 @nasa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Subtitle parts are joined with a middle dot. The handle appears only when a title
        // exists. The episodes note appears only for a present group in a non-live mode. The
        // hidden note comes last. rowHelp puts the title, when set, before the always-present
        // handle.
        EXPECT_EQ(Text::subtitle(c.channel, groups), c.subtitle);
        EXPECT_EQ(Text::rowHelp(c.channel, groups), c.help);
    }
    // The menu name uses the title. The toggle offers showing when the channel is hidden.
    EXPECT_EQ(Text::menuName(channel("nasa", "NASA", std::nullopt, false)), "More for NASA");
    EXPECT_EQ(Text::hiddenToggleTitle(true), "Show in the Tray");
    EXPECT_EQ(Text::hiddenToggleTitle(false), "Hide from the Tray");
}

}  // namespace
}  // namespace telvane

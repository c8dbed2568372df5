/*
 * Tests for the watcher's group edits: renaming, mode and alert switches, adding, ensuring,
 * deleting, reordering and refiling a channel. Each test builds a watcher with makeWatcher from a
 * roster and a group list, calls one editing method and then inspects `state().groups` and
 * `state().channels`. The boolean and optional results are checked against whether anything really
 * changed. A refused edit is expected to leave the state exactly as it was built.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "PassesTestSupport.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {
namespace {

using passes::makeWatcher;
using passes::now;

// Builds a group whose label is its id followed by " label", with alerts on by default and the
// live-streams mode.
ChannelGroup editedGroup(const std::string& id, std::int64_t sortIndex, bool alerts = true,
                     GroupMode mode = GroupMode::liveStreams) {
    return ChannelGroup(id, id + " label", alerts, sortIndex, mode);
}

// Returns a pointer into the watcher's group list, or null for an unknown id; the pointer lasts
// only until the list changes.
const ChannelGroup* findGroup(const Watcher& watcher, const std::string& id) {
    for (const auto& g : watcher.state().groups) {
        if (g.id == id) return &g;
    }
    return nullptr;
}

std::vector<std::string> groupIds(const Watcher& watcher) {
    std::vector<std::string> ids;
    for (const auto& g : watcher.state().groups) ids.push_back(g.id);
    return ids;
}

// A label is trimmed before use. A blank label or an unknown id changes nothing, and no group is
// created for "nothing".
TEST(WatcherGroupEditing, RenameTrimsAndIgnoresABlankLabel) {
    auto watcher = makeWatcher();
    watcher->renameGroup("live", "  Streams \n");
    watcher->renameGroup("idle", "Quiet");
    watcher->renameGroup("ambient", "   ");
    watcher->renameGroup("nothing", "Name");
    EXPECT_EQ(findGroup(*watcher, "live")->label, "Streams");
    EXPECT_EQ(findGroup(*watcher, "idle")->label, "Quiet");
    // Renaming "ambient" to blank keeps its default label.
    EXPECT_EQ(findGroup(*watcher, "ambient")->label, "Ambient streams");
    EXPECT_EQ(watcher->state().groups.size(), ChannelGroup::defaults().size());
}

// The setters return true only when a stored value actually changed. For "idle" and the unknown
// "nothing", both calls return false.
TEST(WatcherGroupEditing, ModeAndAlertsChangeOnlyRealChanges) {
    struct Case {
        const char* id;
        bool modeChanged;
        bool alertsChanged;
    };
    // "live" alerts already on; "ambient" off.
    for (const auto& c :
         std::vector<Case>{{"idle", false, false}, {"nothing", false, false}, {"ambient", true, true}}) {
        SCOPED_TRACE(c.id);
        auto watcher = makeWatcher();
        EXPECT_EQ(watcher->setGroupMode(c.id, GroupMode::shows), c.modeChanged);
        EXPECT_EQ(watcher->setGroupAlerts(c.id, true), c.alertsChanged);
    }
    auto watcher = makeWatcher();
    EXPECT_FALSE(watcher->setGroupMode("live", GroupMode::liveStreams)) << "already that mode";
    EXPECT_FALSE(watcher->setGroupAlerts("live", true)) << "already on";
    // A real mode change is both reported and stored.
    EXPECT_TRUE(watcher->setGroupMode("live", GroupMode::shorts));
    EXPECT_EQ(findGroup(*watcher, "live")->mode, GroupMode::shorts);
}

// Turning a group's alerts on drops the nextDue entries of its channels. A channel whose group id
// names no group is treated as being in "live", so "nowhere" is dropped along with "inlive".
TEST(WatcherGroupEditing, AlertsTurnedOnMakeTheGroupsChannelsDue) {
    const std::vector<FollowedChannel> roster{
        FollowedChannel("inlive", {}, {}, 0, "live"),
        FollowedChannel("nowhere", {}, {}, 0, "missing"),
        FollowedChannel("ambi", {}, {}, 0, "ambient"),
    };
    auto watcher = makeWatcher(roster);
    auto& due = watcher->state().nextDue;
    due = {{"inlive", now + 60}, {"nowhere", now + 60}, {"ambi", now + 60}};

    EXPECT_TRUE(watcher->setGroupAlerts("live", false));
    EXPECT_EQ(due.size(), 3u) << "turning off clears nothing";
    EXPECT_TRUE(watcher->setGroupAlerts("live", true));
    EXPECT_EQ(due, (std::map<std::string, Date>{{"ambi", now + 60}}))
        << "a group id that names no group counts as \"live\"";
}

// addGroup derives the id from the trimmed, lowercased label. The reserved ids "live" and "idle",
// and ids already taken, get "-2" added. A label with no letters becomes "group", and a blank
// label adds nothing. The new sort index is one above the highest group other than idle: 3 after
// 0, 1 and 2, and 0 when only idle exists. It stays at the int64 maximum instead of overflowing.
TEST(WatcherGroupEditing, AddGroupNeverTakesAReservedOrUsedId) {
    struct Case {
        const char* name;
        std::vector<ChannelGroup> groups;
        std::string label;
        std::optional<std::string> id;
        std::int64_t sortIndex;
    };
    const std::vector<Case> cases{
        {"Live without a live group", {editedGroup("idle", 1000)}, "  Live ", "live-2", 0},
        {"Idle", {editedGroup("idle", 1000)}, "Idle", "idle-2", 0},
        {"next index", {editedGroup("a", 0), editedGroup("b", 1), editedGroup("c", 2), editedGroup("idle", 1000)}, "News", "news", 3},
        {"taken", {editedGroup("news", 0), editedGroup("idle", 1000)}, "News", "news-2", 1},
        {"no letters", {editedGroup("idle", 1000)}, "!!!", "group", 0},
        {"at the top of the range",
         {editedGroup("top", std::numeric_limits<std::int64_t>::max()), editedGroup("idle", 1000)},
         "News",
         "news",
         std::numeric_limits<std::int64_t>::max()},
        {"blank", {editedGroup("idle", 1000)}, " \n ", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({}, c.groups);
        const auto added = watcher->addGroup(c.label);
        ASSERT_EQ(added.has_value(), c.id.has_value());
        if (!added) {
            // A refused add still leaves the groups in their normalized form.
            EXPECT_EQ(watcher->state().groups, ChannelGroup::normalized(c.groups));
            continue;
        }
        EXPECT_EQ(added->id, *c.id);
        EXPECT_EQ(added->label, text::trimmed(c.label));
        EXPECT_EQ(added->sortIndex, c.sortIndex);
        EXPECT_TRUE(added->alertsEnabled);
        EXPECT_EQ(added->mode, GroupMode::liveStreams);
        EXPECT_NE(findGroup(*watcher, *c.id), nullptr);
        // The new group is placed before "idle", which stays last.
        EXPECT_EQ(watcher->state().groups.back().id, "idle");
    }
}

// ensureGroup keeps the asked id when it is free and not reserved. "live" becomes "live-2", and a
// blank id falls back to one made from the label. An existing id is returned with `added` false
// and leaves that group untouched. A blank label gives nullopt.
TEST(WatcherGroupEditing, EnsureGroupUsesTheAskedIdWhenItIsFree) {
    struct Case {
        const char* name;
        std::string id;
        std::string label;
        GroupMode mode;
        bool alerts;
        std::optional<Watcher::EnsuredGroup> result;
    };
    const std::vector<Case> cases{
        {"free id", "webcam", "Webcams", GroupMode::liveStreams, true, Watcher::EnsuredGroup{"webcam", true}},
        {"import group", "imported", "Imported", GroupMode::liveStreams, false,
         Watcher::EnsuredGroup{"imported", true}},
        {"shows section", "talks", "Talk shows", GroupMode::shows, true, Watcher::EnsuredGroup{"talks", true}},
        {"reserved id", "live", "Live", GroupMode::liveStreams, true, Watcher::EnsuredGroup{"live-2", true}},
        {"blank id", " ", "Fresh", GroupMode::liveStreams, true, Watcher::EnsuredGroup{"fresh", true}},
        {"existing id", "news", "Other label", GroupMode::shorts, false, Watcher::EnsuredGroup{"news", false}},
        {"blank label", "webcam", "  ", GroupMode::liveStreams, true, std::nullopt},
    };
    const std::vector<ChannelGroup> start{editedGroup("news", 0), editedGroup("idle", 1000, false)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({}, start);
        const auto result = watcher->ensureGroup(c.id, c.label, c.mode, c.alerts);
        EXPECT_EQ(result, c.result);
        if (!result || !result->added) {
            EXPECT_EQ(watcher->state().groups, ChannelGroup::normalized(start)) << "nothing changes";
            continue;
        }
        const ChannelGroup* made = findGroup(*watcher, result->id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->label, text::trimmed(c.label));
        EXPECT_EQ(made->mode, c.mode);
        EXPECT_EQ(made->alertsEnabled, c.alerts);
        // The new group gets sort index 1, one above "news" at 0.
        EXPECT_EQ(made->sortIndex, 1);
    }
}

// Deleting a group moves its channels into "live" and clears any episodes group that pointed at
// it; other fields and other channels stay as they were.
TEST(WatcherGroupEditing, DeleteGroupRefilesItsChannelsIntoLive) {
    const std::vector<ChannelGroup> groups{editedGroup("live", 0), editedGroup("news", 1), editedGroup("eps", 2),
                                           editedGroup("_today", 3), editedGroup("idle", 1000)};
    const std::vector<FollowedChannel> roster{
        FollowedChannel("member", {}, {}, 2, "news", std::string("eps"), true, true, 7),
        FollowedChannel("other", {}, {}, 0, "live", std::string("news")),
        FollowedChannel("bystander", {}, {}, 0, "eps"),
    };
    auto watcher = makeWatcher(roster, groups);
    const Watcher::State before = watcher->state();
    // "live" stays: it is where the channels of a deleted group go.
    for (const char* kept : {"_today", "idle", "live", "missing"}) {
        // "_today", "idle", "live" and an unknown id cannot be deleted, and each refusal returns
        // false.
        EXPECT_FALSE(watcher->deleteGroup(kept)) << kept;
    }
    EXPECT_EQ(watcher->state().groups, before.groups);
    EXPECT_EQ(watcher->state().channels, before.channels);

    EXPECT_TRUE(watcher->deleteGroup("news"));
    EXPECT_EQ(groupIds(*watcher), (std::vector<std::string>{"live", "eps", "_today", "idle"}));
    const auto& channels = watcher->state().channels;
    EXPECT_EQ(channels[0], FollowedChannel("member", {}, {}, 2, "live", std::string("eps"), true, true, 7));
    EXPECT_EQ(channels[1], FollowedChannel("other", {}, {}, 0, "live")) << "episodes group cleared";
    EXPECT_EQ(channels[2], roster[2]);
}

// Ids listed come first, in the given order. Unlisted groups follow in their previous order with
// idle still last, and sort indexes are renumbered from 0. Repeating the current order reports no
// change.
TEST(WatcherGroupEditing, SetGroupOrderReportsWhetherTheListChanged) {
    auto watcher = makeWatcher({}, {editedGroup("a", 0), editedGroup("b", 1), editedGroup("c", 2), editedGroup("idle", 3)});
    EXPECT_FALSE(watcher->setGroupOrder({"a", "b", "c"}));
    EXPECT_TRUE(watcher->setGroupOrder({"c", "a"}));
    EXPECT_EQ(groupIds(*watcher), (std::vector<std::string>{"c", "a", "b", "idle"}));
    EXPECT_EQ(watcher->state().groups[1].sortIndex, 1);
}

// Refiling builds a new entry in the target group. An entry moved into its own episodes group
// loses that episodes group, an empty target becomes "live", and an index past the roster is
// ignored.
TEST(WatcherGroupEditing, RefileRebuildsTheEntryInItsNewGroup) {
    const std::vector<FollowedChannel> roster{
        FollowedChannel("first", std::string("UCaaaaaaaaaaaaaaaaaaaaaa"), std::string("First"), 3, "news",
                        std::string("eps"), false, true, 4),
        FollowedChannel("second", {}, {}, 0, "news"),
    };
    auto watcher = makeWatcher(roster);
    watcher->refileChannel(0, "eps");
    EXPECT_EQ(watcher->state().channels[0],
              FollowedChannel("first", std::string("UCaaaaaaaaaaaaaaaaaaaaaa"), std::string("First"), 3, "eps",
                              std::nullopt, false, true, 4))
        << "moved into its episodes group, it loses that episodes group";
    watcher->refileChannel(1, "");
    EXPECT_EQ(watcher->state().channels[1].groupId, "live");
    watcher->refileChannel(5, "news");  // no such entry
    EXPECT_EQ(watcher->state().channels.size(), 2u);
}

}  // namespace
}  // namespace telvane

/*
 * Checks how a Watcher's roster is edited: adding channels (matching existing entries, choosing
 * group, weight and sort index), removing them, per-field setters, regrouping, reordering with
 * setOrder and moveChannel, adopting an outside roster, and pruning per-channel poll state
 * afterwards. The helpers build bare cards, list one group's cards by sort index, and plant or
 * inspect the five per-key poll maps directly on the watcher's state. Each test or case builds its
 * own watcher with makeWatcher, so no edit leaks from one case into the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PassesTestSupport.h"
#include "TelvaneCore/Roster/DefaultChannels.h"

namespace telvane {
namespace {

using passes::makeWatcher;
using passes::now;

// Builds an entry with only handle, group and sort index set; the other arguments are weight 0, no
// id, title or episodes group, and not hidden or compact, in the same order the setter test spells
// out in full.
FollowedChannel card(const std::string& handle, const std::string& groupId, std::int64_t sortIndex) {
    return FollowedChannel(handle, {}, {}, 0, groupId, {}, false, false, sortIndex);
}

// "handle:sortIndex" of the entries filed under `groupId`, in card order.
std::vector<std::string> cardsOf(const Watcher& watcher, const std::string& groupId) {
    std::vector<FollowedChannel> members;
    for (const auto& c : watcher.state().channels) {
        if (c.groupId == groupId) members.push_back(c);
    }
    // stable_sort keeps roster order among equal sort indices, so a tie shows up in the order the
    // entries sit in the roster vector.
    std::stable_sort(members.begin(), members.end(),
                     [](const FollowedChannel& a, const FollowedChannel& b) { return a.sortIndex < b.sortIndex; });
    std::vector<std::string> out;
    for (const auto& c : members) out.push_back(c.handle + ":" + std::to_string(c.sortIndex));
    return out;
}

std::vector<std::string> handles(const Watcher& watcher) {
    std::vector<std::string> out;
    for (const auto& c : watcher.state().channels) out.push_back(c.handle);
    return out;
}

// Some poll state under the key, as the tick would have left it.
void holdStateFor(Watcher& watcher, const std::string& key) {
    // Writes all five maps that holdsStateFor reads, so a later false proves every one of them was
    // cleared for the key.
    auto& s = watcher.state();
    s.snapshots[key] = LiveSnapshot::offline(key);
    s.streamSets[key] = {passes::stream(key + "-v", key)};
    s.seen[key] = SeenRecord{};
    s.nextDue[key] = now + 60;
    s.lastPhase[key] = StreamPhase::offline;
}

// True if any single map still holds the key, so a prune that misses just one map still fails the
// test.
bool holdsStateFor(const Watcher& watcher, const std::string& key) {
    const auto& s = watcher.state();
    return s.snapshots.contains(key) || s.streamSets.contains(key) || s.seen.contains(key) || s.nextDue.contains(key) ||
           s.lastPhase.contains(key);
}

// The stored entry wins: "@somechan" matches "SomeChan" regardless of case and the '@', and only
// the missing id and the blank title are taken from the request, while the asked group "shows",
// weight 1 and the request's own group and weight are ignored.
TEST(WatcherRosterEditing, AddingAFollowedChannelFillsOnlyWhatItLacks) {
    const std::string id = "UCaaaaaaaaaaaaaaaaaaaaaa";
    auto watcher = makeWatcher({FollowedChannel("SomeChan", {}, std::string(""), 2, "news", {}, false, false, 3)});
    const FollowedChannel asked("@somechan", id, std::string("Some Chan"), 4, "other");
    // addChannel returns the entry as stored, not the entry asked for.
    const auto entry = watcher->addChannel(asked, std::string("shows"), 1);
    const FollowedChannel expected("SomeChan", id, std::string("Some Chan"), 2, "news", {}, false, false, 3);
    EXPECT_EQ(entry, expected);
    EXPECT_EQ(watcher->state().channels, std::vector<FollowedChannel>{expected});

    // Already carrying an id and a title: both stay.
    const auto again = watcher->addChannel(FollowedChannel("somechan", "UCbbbbbbbbbbbbbbbbbbbbbb", std::string("X")));
    EXPECT_EQ(again, expected);

    // Another handle with the same channel id is the same channel.
    const auto sameId = watcher->addChannel(FollowedChannel("renamed", id));
    EXPECT_EQ(sameId, expected);
    EXPECT_EQ(watcher->state().channels.size(), 1u);
}

// Starting roster: news holds alf at 7 and bob at 2, live holds cat at 0. A new card goes after
// its group's largest index (7 gives 8, cat's 0 gives 1, an empty group gives 1); weight is
// clamped so 9 is stored as 5 and -3 as 0. The always-on channel, matched by handle or by the
// ambient channel's id, files under "ambient" with weight 0 unless a group is asked.
TEST(WatcherRosterEditing, ANewChannelsGroupWeightAndPlace) {
    struct Case {
        const char* name;
        FollowedChannel channel;
        std::optional<std::string> groupId;
        std::optional<std::int64_t> weight;
        std::string group;
        std::int64_t weightStored;
        std::int64_t sortIndex;
    };
    const FollowedChannel plain("newchan", {}, {}, 2, "news");
    const std::vector<Case> cases{
        {"own group, after the largest index", plain, std::nullopt, std::nullopt, "news", 2, 8},
        {"empty group id keeps its own", plain, std::string(""), std::nullopt, "news", 2, 8},
        {"idle files under live", plain, std::string("idle"), std::nullopt, "live", 2, 1},
        {"an empty group", plain, std::string("fresh"), std::nullopt, "fresh", 2, 1},
        {"weight 9", plain, std::nullopt, 9, "news", 5, 8},
        {"weight -3", plain, std::nullopt, -3, "news", 0, 8},
        {"always-on by handle", FollowedChannel("lofigirl"), std::nullopt, std::nullopt, "ambient", 0, 1},
        {"always-on by id", FollowedChannel("whatever", *DefaultChannels::ambientOne().channelId), std::string(""),
         std::nullopt, "ambient", 0, 1},
        {"always-on with a group asked", FollowedChannel("lofigirl"), std::string("news"), std::nullopt, "news", 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({card("alf", "news", 7), card("bob", "news", 2), card("cat", "live", 0)});
        const auto entry = watcher->addChannel(c.channel, c.groupId, c.weight);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->groupId, c.group);
        EXPECT_EQ(entry->weight, c.weightStored);
        EXPECT_EQ(entry->sortIndex, c.sortIndex);
        // The new entry is appended at the end of the roster vector; its place among the cards
        // comes only from sortIndex.
        EXPECT_EQ(watcher->state().channels.back(), *entry);
        EXPECT_EQ(watcher->state().channels.size(), 4u);
    }
}

// Text is parsed before anything is added: unparsable text and an empty handle return nullopt and
// leave the roster empty, a leading '@' is stripped while the handle's case is kept, and a
// built-in handle such as "nasa" gets the built-in channel's id.
TEST(WatcherRosterEditing, AddingTextParsesItFirst) {
    auto watcher = makeWatcher();
    EXPECT_EQ(watcher->addChannel(std::string_view("not a channel at all")), std::nullopt);
    EXPECT_EQ(watcher->addChannel(FollowedChannel("")), std::nullopt) << "an empty handle adds nothing";
    EXPECT_TRUE(watcher->state().channels.empty());

    const auto entry = watcher->addChannel(std::string_view("@Typed_Chan"), std::string("news"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->handle, "Typed_Chan");
    EXPECT_EQ(entry->groupId, "news");
    const auto known = watcher->addChannel(std::string_view("nasa"));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->channelId, DefaultChannels::liveOne().channelId) << "a built-in channel is completed";
}

// " DUP " is trimmed and matched without regard to case or a leading '@', so both "Dup" in live
// and "@dup" in news go. Poll state is dropped for every key without an entry, so "gone" is
// cleared even by removing a handle that matches nothing.
TEST(WatcherRosterEditing, RemovingDropsEveryEntryOfTheKeyAndPrunes) {
    auto watcher = makeWatcher({card("Dup", "live", 1), card("keep", "live", 2), card("@dup", "news", 1)});
    for (const auto* key : {"dup", "keep", "gone"}) holdStateFor(*watcher, key);

    watcher->removeChannel(" DUP ");
    EXPECT_EQ(handles(*watcher), std::vector<std::string>{"keep"});
    EXPECT_FALSE(holdsStateFor(*watcher, "dup"));
    EXPECT_TRUE(holdsStateFor(*watcher, "keep"));

    holdStateFor(*watcher, "gone");
    watcher->removeChannel("nobody");
    EXPECT_FALSE(holdsStateFor(*watcher, "gone")) << "a handle that names no entry still prunes";
    EXPECT_TRUE(holdsStateFor(*watcher, "keep"));
}

// The setters find the entry the same loose way as removal; weight 12 is stored as 5 and -1 as 0,
// an unknown handle changes nothing, and the sort index and poll state stay.
TEST(WatcherRosterEditing, FieldSettersChangeOneFieldInPlace) {
    auto watcher = makeWatcher({card("one", "news", 4)});
    holdStateFor(*watcher, "one");
    watcher->setHidden("@ONE", true);
    watcher->setCompact("one", true);
    watcher->setWeight("one", 12);
    watcher->setWeight("nobody", 1);
    EXPECT_EQ(watcher->state().channels[0], FollowedChannel("one", {}, {}, 5, "news", {}, true, true, 4));
    EXPECT_TRUE(holdsStateFor(*watcher, "one")) << "hiding drops no poll state";
    watcher->setWeight("one", -1);
    EXPECT_EQ(watcher->state().channels[0].weight, 0);
}

// A blank group or "idle" is stored as "live", and the sort index 4 is kept whatever the group.
// Filing the channel under the group that is also its episodes group ("eps") clears the episodes
// group; any other group leaves it.
TEST(WatcherRosterEditing, SetGroupFilesUnderTheHomeIdAndKeepsTheIndex) {
    struct Case {
        std::string groupId;
        std::string stored;
    };
    for (const auto& c : std::vector<Case>{{"", "live"}, {"idle", "live"}, {"eps", "eps"}, {"shows", "shows"}}) {
        SCOPED_TRACE(c.groupId);
        auto watcher = makeWatcher({FollowedChannel("one", {}, {}, 0, "news", std::string("eps"), false, false, 4)});
        watcher->setGroup("one", c.groupId);
        const auto& entry = watcher->state().channels[0];
        EXPECT_EQ(entry.groupId, c.stored);
        EXPECT_EQ(entry.sortIndex, 4);
        EXPECT_EQ(entry.episodesGroupId, c.stored == "eps" ? std::nullopt : std::optional<std::string>("eps"));
    }
}

// The episodes group is trimmed; it is cleared when it is blank, absent or equal to the channel's
// own group ("news"), while an id that names no known group ("ghost") is still stored.
TEST(WatcherRosterEditing, SetEpisodesGroupTrimsAndClears) {
    struct Case {
        std::optional<std::string> groupId;
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases{
        {std::string(" eps "), std::string("eps")},
        {std::string("news"), std::nullopt},
        {std::string("  "), std::nullopt},
        {std::nullopt, std::nullopt},
        {std::string("ghost"), std::string("ghost")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupId.value_or("<none>"));
        auto watcher = makeWatcher({FollowedChannel("one", {}, {}, 0, "news", std::string("old"))});
        watcher->setEpisodesGroup("one", c.groupId);
        EXPECT_EQ(watcher->state().channels[0].episodesGroupId, c.stored);
    }
}

// Starting cards: live zed 0, alf 2, bob 5, cat 9, news ned 1. Listed cards take the old places of
// the listed cards in listed order, and the placed live cards are then renumbered from 1, so cat
// and alf swap to give cat:1, bob:2, alf:3. zed at 0 keeps 0 unless listed, when it goes last; a
// repeated or unknown handle is ignored, "idle" changes nothing, and a listed card from news is
// moved into live, leaving news empty.
TEST(WatcherRosterEditing, SetOrderPlacesTheListedCardsInTheirOldPlaces) {
    struct Case {
        const char* name;
        std::vector<std::string> handles;
        std::string groupId;
        std::vector<std::string> live;
        std::vector<std::string> news;
    };
    const std::vector<Case> cases{
        {"idle changes nothing", {"cat", "alf"}, "idle", {"zed:0", "alf:2", "bob:5", "cat:9"}, {"ned:1"}},
        {"a subset swaps its places", {"cat", "alf"}, "live", {"zed:0", "cat:1", "bob:2", "alf:3"}, {"ned:1"}},
        {"listed twice", {"cat", "alf", "cat"}, "", {"zed:0", "cat:1", "bob:2", "alf:3"}, {"ned:1"}},
        {"from another group", {"alf", "ned"}, "live", {"zed:0", "alf:1", "ned:2", "bob:3", "cat:4"}, {}},
        {"unplaced and listed", {"zed"}, "live", {"alf:1", "bob:2", "cat:3", "zed:4"}, {"ned:1"}},
        {"unknown handles", {"ghost", "bob"}, "live", {"zed:0", "alf:1", "bob:2", "cat:3"}, {"ned:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({card("cat", "live", 9), card("alf", "live", 2), card("ned", "news", 1),
                                    card("zed", "live", 0), card("bob", "live", 5)});
        watcher->setOrder(c.handles, c.groupId);
        EXPECT_EQ(cardsOf(*watcher, "live"), c.live);
        EXPECT_EQ(cardsOf(*watcher, "news"), c.news);
    }
}

TEST(WatcherRosterEditing, SetOrderCountsIdleAndBlankFiledChannelsAsLive) {
    // alf and bob are passed to makeWatcher; cat is pushed onto the state afterwards and then
    // given a blank group.
    auto watcher = makeWatcher({card("alf", "live", 1), card("bob", "idle", 3)});
    watcher->state().channels.push_back(card("cat", "live", 2));
    watcher->state().channels.back().groupId = "";
    // Cards filed as "idle" or with a blank group take part in live's numbering: bob is moved into
    // live and gets 3 while cat, still blank-filed and so missing from cardsOf, gets 2.
    watcher->setOrder({"bob"}, "live");
    // b is listed, so it is moved into "live"; the places are 1 (a), 2 (c), 3 (b).
    EXPECT_EQ(cardsOf(*watcher, "live"), (std::vector<std::string>{"alf:1", "bob:3"}));
    EXPECT_EQ(watcher->state().channels[2].sortIndex, 2);
}

TEST(WatcherRosterEditing, SetOrderTiesGoByHandleThenRosterOrder) {
    // All three share index 1, so their order is settled by handle without regard to case ("alpha"
    // before "Beta", which a plain byte comparison would reverse) and then by roster order; gamma,
    // listed alone, keeps the last place 3.
    auto watcher = makeWatcher({card("Beta", "live", 1), card("alpha", "live", 1), card("gamma", "live", 1)});
    watcher->setOrder({"gamma"}, "live");
    EXPECT_EQ(cardsOf(*watcher, "live"), (std::vector<std::string>{"alpha:1", "Beta:2", "gamma:3"}));
}

// Starting cards: live alf 1, bob 4, cat 6, news ned 2, max 5. The moved card lands before
// `before` in the target group and that group is renumbered from 1; with no before, an unmatched
// one, or itself it goes last. A blank group means live, and an unknown handle leaves every index
// as it was, gaps included.
TEST(WatcherRosterEditing, MoveChannelDropsACardInFrontOfAnother) {
    struct Case {
        const char* name;
        std::string handle;
        std::string group;
        std::optional<std::string> before;
        std::vector<std::string> live;
        std::vector<std::string> news;
    };
    const std::vector<Case> cases{
        {"into another group", "ned", "live", std::string("bob"), {"alf:1", "ned:2", "bob:3", "cat:4"}, {"max:5"}},
        {"no before handle", "ned", "", std::nullopt, {"alf:1", "bob:2", "cat:3", "ned:4"}, {"max:5"}},
        {"before itself", "alf", "live", std::string("alf"), {"bob:1", "cat:2", "alf:3"}, {"ned:2", "max:5"}},
        {"before nobody", "alf", "live", std::string("ghost"), {"bob:1", "cat:2", "alf:3"}, {"ned:2", "max:5"}},
        {"within its group", "cat", "live", std::string("alf"), {"cat:1", "alf:2", "bob:3"}, {"ned:2", "max:5"}},
        {"unknown handle", "ghost", "live", std::nullopt, {"alf:1", "bob:4", "cat:6"}, {"ned:2", "max:5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = makeWatcher({card("cat", "live", 6), card("alf", "live", 1), card("ned", "news", 2),
                                    card("bob", "live", 4), card("max", "news", 5)});
        watcher->moveChannel(c.handle, c.group, c.before);
        EXPECT_EQ(cardsOf(*watcher, "live"), c.live);
        EXPECT_EQ(cardsOf(*watcher, "news"), c.news) << "the old group keeps its gaps";
    }
}

TEST(WatcherRosterEditing, MoveChannelLeavesIdleFiledChannelsOutOfLive) {
    // Unlike setOrder, moveChannel leaves the idle-filed ivy out of live's numbering, so max gets
    // 2 after alf and ivy keeps idle:1.
    auto watcher = makeWatcher({card("alf", "live", 1), card("ivy", "idle", 1), card("max", "news", 1)});
    watcher->moveChannel("max", "live", std::nullopt);
    EXPECT_EQ(cardsOf(*watcher, "live"), (std::vector<std::string>{"alf:1", "max:2"}));
    EXPECT_EQ(cardsOf(*watcher, "idle"), std::vector<std::string>{"ivy:1"});
}

// adoptExternalState takes an optional roster and an optional group list; an absent part is left
// as it is. Groups are stored normalized, and a new roster keeps the poll state of every key it
// still holds, since "Bob" maps to the same key as "bob", while alf's state goes. Adopted built-in
// channels are completed with their id.
TEST(WatcherRosterEditing, AdoptingARosterKeepsTheStateOfChannelsStillFollowed) {
    auto watcher = makeWatcher({card("alf", "live", 1), card("bob", "live", 2)});
    holdStateFor(*watcher, "alf");
    holdStateFor(*watcher, "bob");

    const std::vector<ChannelGroup> groups{ChannelGroup("news", "News", true, 0, GroupMode::shows)};
    watcher->adoptExternalState(std::nullopt, groups);
    EXPECT_EQ(watcher->state().groups, ChannelGroup::normalized(groups));
    EXPECT_TRUE(holdsStateFor(*watcher, "alf"));
    EXPECT_TRUE(holdsStateFor(*watcher, "bob"));

    watcher->adoptExternalState(std::vector<FollowedChannel>{card("Bob", "news", 5)}, std::nullopt);
    EXPECT_EQ(handles(*watcher), std::vector<std::string>{"Bob"});
    EXPECT_EQ(watcher->state().groups, ChannelGroup::normalized(groups)) << "an absent group list stays";
    EXPECT_FALSE(holdsStateFor(*watcher, "alf"));
    EXPECT_TRUE(holdsStateFor(*watcher, "bob")) << "same key, whatever changed in its record";

    watcher->adoptExternalState(std::vector<FollowedChannel>{card("nasa", "live", 1)}, std::nullopt);
    EXPECT_EQ(watcher->state().channels[0].channelId, DefaultChannels::liveOne().channelId);
}

TEST(WatcherRosterEditing, OnlyARosterEditLetsAWatcherBuiltFromAnUnreadableRosterPrune) {
    // The roster file could not be read: the watcher starts with no channels
    // but with the caches of the channels the file used to hold.
    const auto unreadable = [] {
        // Only the snapshots map is seeded, with the keys "kept" and "other"; the roster passed in
        // is empty.
        const std::map<std::string, LiveSnapshot> snapshots{{"kept", LiveSnapshot::offline("kept")},
                                                            {"other", LiveSnapshot::offline("other")}};
        return std::make_unique<Watcher>(std::vector<FollowedChannel>{}, nullptr, snapshots, std::nullopt,
                                         ChannelGroup::defaults(), std::map<std::string, SeenRecord>{},
                                         LiveStreamIdMemory{}, std::map<std::string, LiveSnapshot>{}, WatchHistory{},
                                         std::nullopt, now, true);
    };
    // Lists the snapshot keys; std::map iterates in key order, so each expected list is written
    // sorted.
    const auto held = [](const Watcher& watcher) {
        std::vector<std::string> keys;
        for (const auto& [key, snapshot] : watcher.state().snapshots) keys.push_back(key);
        return keys;
    };
    const std::vector<std::string> everything{"kept", "other"};

    struct Case {
        const char* name;
        std::function<void(Watcher&)> edit;
        std::vector<std::string> left;
    };
    // Here only a change to the channel roster lets the prune drop anything: group edits, a setter
    // or removal that matches no entry, and adopting groups alone leave both caches. Adding "kept"
    // leaves only its cache, adding then removing it leaves none, and reading an empty roster
    // leaves none.
    const std::vector<Case> cases{
        {"no edit", [](Watcher&) {}, everything},
        {"a group edit", [](Watcher& w) { (void)w.addGroup("News"); }, everything},
        {"an edit that changes nothing", [](Watcher& w) { w.setHidden("kept", true); }, everything},
        {"a removal of no entry", [](Watcher& w) { w.removeChannel("nobody"); }, everything},
        {"groups adopted alone", [](Watcher& w) { w.adoptExternalState(std::nullopt, ChannelGroup::defaults()); },
         everything},
        {"a channel added", [](Watcher& w) { (void)w.addChannel(FollowedChannel("kept")); }, {"kept"}},
        {"a channel added and removed",
         [](Watcher& w) {
             (void)w.addChannel(FollowedChannel("kept"));
             w.removeChannel("kept");
         },
         {}},
        {"a roster read", [](Watcher& w) { w.adoptExternalState(std::vector<FollowedChannel>{}, std::nullopt); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto watcher = unreadable();
        c.edit(*watcher);
        watcher->pruneChannelState();  // as the tick does for a channel removed while it waited
        EXPECT_EQ(held(*watcher), c.left);
    }
}

}  // namespace
}  // namespace telvane

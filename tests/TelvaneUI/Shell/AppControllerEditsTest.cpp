/*
 * Tests how AppController's edit actions write state files, force poll ticks and keep the model in
 * step with the watcher. holdFiles hard-links each state file into kept. Every write replaces its
 * file, so writtenSinceHold can tell which files were written from whether the path and its link
 * are still the same file. Both helpers flush the shared write queue first, so queued writes are
 * counted. The tests cover refusals while a file doesn't read, the per-action file and tick table,
 * the forced tick during a held tick, removals and group deletion, imports, seen and history
 * records, inert controllers, and which addresses may be opened.
 */
#include "ControllerFixture.h"

#include <algorithm>
#include <set>

#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneUI/Player/PlayerController.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

using Files = std::set<std::string>;
using Calls = std::vector<std::string>;

// The files an edit of channels or groups writes; a poll tick never writes these.
const Files rosterFiles{"channels.json", "groups.json"};
// Caches a poll tick writes, which removing a channel also rewrites.
const Files pollCaches{"snapshots.json",     "streamsets.json", "seen.json",
                       "livestreamids.json", "episodes.json",   "announced.json"};
// Every file writtenSinceHold checks by default.
const Files editFiles{"channels.json",   "groups.json",        "seen.json",     "history.json",   "snapshots.json",
                      "streamsets.json", "livestreamids.json", "episodes.json", "announced.json", "pip.json"};

FollowedChannel titled(const std::string& handle, const std::string& groupId, const std::string& title) {
    return FollowedChannel(handle, channelIdOf(handle), title, 0, groupId);
}

// The phase is live when the shown snapshot has an actual start, and upcoming otherwise.
ChannelStatus row(const FollowedChannel& channel, const LiveSnapshot& shown, std::vector<LiveSnapshot> streams = {}) {
    const StreamPhase phase = shown.actualStart ? StreamPhase::live : StreamPhase::upcoming;
    return ChannelStatus(channel, shown, phase, 120, std::nullopt, std::move(streams));
}

// Returns a pointer into the given vector, valid only while that vector lives; null when the
// handle is not there.
const FollowedChannel* find(const std::vector<FollowedChannel>& roster, const std::string& handle) {
    const auto it = std::ranges::find_if(roster, [&](const FollowedChannel& c) { return c.handle == handle; });
    return it == roster.end() ? nullptr : &*it;
}

const ChannelGroup* findGroup(const std::vector<ChannelGroup>& groups, const std::string& id) {
    const auto it = std::ranges::find_if(groups, [&](const ChannelGroup& g) { return g.id == id; });
    return it == groups.end() ? nullptr : &*it;
}

const MenuSection* sectionOf(const MenuModel& menu, const std::string& id) {
    const auto it = std::ranges::find_if(menu.sections, [&](const MenuSection& s) { return s.id() == id; });
    return it == menu.sections.end() ? nullptr : &*it;
}

struct ControllerEdits : ControllerFixture {
    // Holds hard links to the state files as they were at the last holdFiles.
    test::TempDir kept;  // links to the state files as they were before an action

    // Groups "live" and "news" (both live streams), "idle" last.
    void writeGroups() const {
        const std::vector<ChannelGroup> groups{ChannelGroup::live(), group("news", GroupMode::liveStreams),
                                               ChannelGroup::idle()};
        // An ASSERT inside a helper returns only from the helper, so a failed save still lets the
        // test run on.
        ASSERT_TRUE(GroupStore(state()).save(groups));
    }

    // Every write replaces its file, so a file written after this call is no
    // longer the one linked here.
    void holdFiles() {
        // Flushes first so that writes queued before the hold land now and are not counted as
        // written after it.
        FileWriteQueue::shared().flush();
        for (const auto& name : editFiles) {
            // An old link must be removed because create_hard_link fails when the target exists. A
            // file absent at the hold gets no link, so if it appears later it counts as written.
            fs::remove(kept / name);
            if (hasState(name)) fs::create_hard_link(dir / name, kept / name);
        }
    }
    Files writtenSinceHold(const Files& among = editFiles) {
        FileWriteQueue::shared().flush();
        Files written;
        for (const auto& name : among) {
            // A file counts as written when it exists and has no link or is no longer the linked
            // file. For example, a rewritten channels.json is a new file, so equivalent is false
            // and it is listed. A file deleted since the hold is not listed.
            if (hasState(name) && !(fs::exists(kept / name) && fs::equivalent(dir / name, kept / name))) {
                written.insert(name);
            }
        }
        return written;
    }

    // The model shows what the watcher holds.
    void expectModelFollowsWatcher(const std::string& what) const {
        EXPECT_EQ(controller->model.roster(), controller->watcher->currentChannels()) << what;
        EXPECT_EQ(controller->model.groups(), controller->watcher->currentGroups()) << what;
    }

    // A menu of the test's own, so a re-application shows as its replacement.
    MenuModel handmade(std::vector<ChannelStatus> rows) const {
        // Its headline is "handmade", so a re-applied menu from the watcher shows as a changed
        // headline.
        return MenuModel(StreamPhase::offline, std::move(rows), "handmade", {}, clock);
    }
};

}  // namespace

// A roster or group file that does not read is kept as it is: the panel says
// so, every edit of what it holds is refused with the reason, and nothing is
// written over it. Mended by hand (or on another machine), it is adopted and
// edits are taken again.
TEST_F(ControllerEdits, AFileThatDoesNotReadRefusesItsEditsUntilItIsMended) {
    // A truncated roster and a group file holding one object instead of a list; neither reads.
    const std::string damagedRoster = R"([{"handle":"someone"},{"handle":)";
    const std::string damagedGroups = R"({"id":"news"})";
    writeState("channels.json", damagedRoster);
    writeState("groups.json", damagedGroups);
    started();
    // Both files are reported as kept instead of being replaced with defaults.
    EXPECT_EQ(controller->model.keptFiles(), rosterFiles);

    // Two of these five edits touch the roster and three touch the groups. That matches the 2 and
    // 3 refusals counted below.
    controller->addChannel("@newcomer", "live");
    controller->setHidden("someone", true);
    controller->addGroup("Evening");
    controller->renameGroup("live", "On air");
    controller->deleteGroup("ambient");
    drainEvents();
    // Waits for the controller to settle so any write an edit might start has been queued before
    // the flush.
    ASSERT_TRUE(spinUntil([&] { return idle(); }));
    FileWriteQueue::shared().flush();
    EXPECT_EQ(readState("channels.json"), damagedRoster);
    EXPECT_EQ(readState("groups.json"), damagedGroups);
    // While the files are kept, the watcher works with an empty roster and the default groups.
    EXPECT_TRUE(controller->watcher->currentChannels().empty());
    EXPECT_EQ(controller->watcher->currentGroups(), ChannelGroup::normalized(ChannelGroup::defaults()));
    const auto refusals = log.messages("store");
    const auto refused = [&](std::string_view text) {
        return std::ranges::count_if(refusals, [&](const std::string& line) { return line == text; });
    };
    EXPECT_EQ(refused("edit refused: channels.json is present but not readable as a channel roster; it is kept as it "
                      "is, and nothing is written over it until it is mended or removed"),
              2);
    EXPECT_EQ(refused("edit refused: groups.json is present but not readable as a group list; it is kept as it is, "
                      "and nothing is written over it until it is mended or removed"),
              3);

    // The roster mended: adopted, and its edits go through again.
    writeRoster({channel("someone")});
    // Rereads the state folder; the roster now reads and is adopted, while the groups file stays
    // kept.
    controller->stateFolderChanged();
    EXPECT_EQ(controller->model.keptFiles(), Files{"groups.json"});
    ASSERT_NE(find(controller->watcher->currentChannels(), "someone"), nullptr);
    controller->setHidden("someone", true);
    FileWriteQueue::shared().flush();
    const auto saved = ChannelStore(state()).readRoster(clock);
    ASSERT_EQ(saved.channels.size(), 1u);
    EXPECT_TRUE(saved.channels[0].hidden);
    // The groups file is still byte for byte as damaged, even after a roster write.
    EXPECT_EQ(readState("groups.json"), damagedGroups);
}

TEST_F(ControllerEdits, EachActionWritesItsFilesAndForcesAPollOnlyWhereItShould) {
    writeRoster({channel("someone"), channel("other")});
    writeGroups();
    started();
    // Clears the calls from starting, so each case sees only its own catalog calls.
    catalog->clearCalls();
    struct Case {
        const char* name;
        std::function<void()> action;
        Files written;
        bool polls;
    };
    AppController& c = *controller;
    // The cases run in order and build on each other. For example, "newone" is added and later
    // removed, "found" is added and then ordered, and "evening" is added, ordered and deleted.
    // Unchanged alerts, order or mode, edits to idle, and deleting live, idle, the history or a
    // missing group write nothing.
    const Case cases[] = {
        {"add", [&] { c.addChannel("@newone", "live"); }, {"channels.json"}, true},
        {"add what names no channel", [&] { c.addChannel("not a channel !!", "live"); }, {"channels.json"}, true},
        {"add one already followed", [&] { c.addChannel("@someone", "live"); }, {"channels.json"}, true},
        {"add a found channel", [&] { c.addIdentifiedChannel(channel("found"), "news"); }, {"channels.json"}, true},
        {"hide", [&] { c.setHidden("other", true); }, {"channels.json"}, false},
        {"show again", [&] { c.setHidden("other", false); }, {"channels.json"}, true},
        {"move to a group", [&] { c.setGroup("other", "news"); }, {"channels.json"}, false},
        {"episodes elsewhere", [&] { c.setEpisodesGroup("someone", "news"); }, {"channels.json"}, false},
        {"episodes back", [&] { c.setEpisodesGroup("someone", std::nullopt); }, {"channels.json"}, false},
        {"card order",
         [&] {
             c.setOrder({"found", "other"}, "news");
         },
         {"channels.json"},
         false},
        {"remove",
         [&] { c.removeChannel("newone"); },
         {"channels.json", "snapshots.json", "streamsets.json", "seen.json", "livestreamids.json", "episodes.json",
          "announced.json"},
         false},
        {"remove one not followed",
         [&] { c.removeChannel("nobody"); },
         {"channels.json", "snapshots.json", "streamsets.json", "seen.json", "livestreamids.json", "episodes.json",
          "announced.json"},
         false},
        {"rename", [&] { c.renameGroup("news", "News desk"); }, {"groups.json"}, false},
        {"add a blank group", [&] { c.addGroup("   "); }, {"groups.json"}, false},
        {"add a group", [&] { c.addGroup("Evening"); }, {"groups.json"}, false},
        {"alerts off", [&] { c.setGroupAlerts("news", false); }, {"groups.json"}, false},
        {"alerts off again", [&] { c.setGroupAlerts("news", false); }, {}, false},
        {"alerts of idle", [&] { c.setGroupAlerts("idle", true); }, {}, false},
        {"group order",
         [&] {
             c.setGroupOrder({"evening", "news", "live"});
         },
         {"groups.json"},
         false},
        {"the same group order",
         [&] {
             c.setGroupOrder({"evening", "news", "live"});
         },
         {},
         false},
        {"the same mode", [&] { c.setGroupMode("news", GroupMode::liveStreams); }, {}, false},
        {"mode of idle", [&] { c.setGroupMode("idle", GroupMode::shows); }, {}, false},
        {"another mode", [&] { c.setGroupMode("news", GroupMode::dailyUploads); }, {"groups.json"}, true},
        {"delete a group", [&] { c.deleteGroup("evening"); }, {"groups.json", "channels.json"}, false},
        {"delete live", [&] { c.deleteGroup("live"); }, {}, false},
        {"delete idle", [&] { c.deleteGroup("idle"); }, {}, false},
        {"delete the history", [&] { c.deleteGroup("_today"); }, {}, false},
        {"delete a missing group", [&] { c.deleteGroup("missing"); }, {}, false},
    };
    for (const auto& k : cases) {
        holdFiles();
        // The tick count before the action, so a forced tick shows as one more.
        const int before = ticks;
        k.action();
        if (k.polls) {
            // Polling cases must start exactly one forced tick; the test stops here if none comes.
            ASSERT_TRUE(waitForTicks(before + 1)) << k.name;
            // Forced, and without pages.
            const auto calls = catalog->calls();
            EXPECT_FALSE(calls.empty()) << k.name;
            // A forced tick from an edit must not fetch pages.
            for (const auto& call : discoveries()) EXPECT_FALSE(call.starts_with("discoverAll scrape")) << k.name;
            // The tick writes caches of its own; the roster files are the action's.
            EXPECT_EQ(writtenSinceHold(rosterFiles), k.written) << k.name;
        } else {
            drainEvents();
            // For non-polling cases, no tick may be running and none may have run.
            EXPECT_FALSE(controller->poll.gate.ticking) << k.name;
            EXPECT_EQ(ticks, before) << k.name;
            EXPECT_TRUE(catalog->calls().empty()) << k.name;
            // With no tick, every edit file is compared, including caches such as those a removal
            // clears.
            EXPECT_EQ(writtenSinceHold(), k.written) << k.name;
        }
        catalog->clearCalls();
        // After every action the model must match the watcher.
        expectModelFollowsWatcher(k.name);
    }
    // The files hold the edits.
    const auto roster = ChannelStore(state()).load(clock);
    ASSERT_TRUE(roster);
    EXPECT_EQ(*roster, controller->watcher->currentChannels());
    EXPECT_EQ(find(*roster, "newone"), nullptr);
    ASSERT_NE(find(*roster, "other"), nullptr);
    // "other" was hidden and shown again, then moved to news.
    EXPECT_FALSE(find(*roster, "other")->hidden);
    EXPECT_EQ(find(*roster, "other")->groupId, "news");
    EXPECT_EQ(GroupStore(state()).load(clock), controller->watcher->currentGroups());
    const ChannelGroup* news = findGroup(controller->model.groups(), "news");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->label, "News desk");
    EXPECT_FALSE(news->alertsEnabled);
    EXPECT_EQ(news->mode, GroupMode::dailyUploads);
    // "evening" was added and then deleted.
    EXPECT_EQ(findGroup(controller->model.groups(), "evening"), nullptr);
}

TEST_F(ControllerEdits, AModeChangeShowsWithItsForcedTickAndAnAdditionDuringItWaitsForIt) {
    writeRoster({channel("someone"), channel("other", "news")});
    writeGroups();
    started();
    catalog->clearCalls();
    ASSERT_NE(sectionOf(controller->model.menu(), "news"), nullptr);
    ASSERT_EQ(sectionOf(controller->model.menu(), "news")->group.mode, GroupMode::liveStreams);

    // Holds discovery so the forced tick from the mode change stops at the gate.
    holdDiscovery();
    holdFiles();
    controller->setGroupMode("news", GroupMode::dailyUploads);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting() == 1; }));
    EXPECT_EQ(findGroup(controller->model.groups(), "news")->mode, GroupMode::dailyUploads);
    // The new mode is written and shown in the model's groups before the tick runs.
    EXPECT_EQ(writtenSinceHold(), Files{"groups.json"});
    // No refresh of its own: the panel changes with the tick.
    EXPECT_EQ(sectionOf(controller->model.menu(), "news")->group.mode, GroupMode::liveStreams);

    // Added while the held tick runs: the roster updates at once, but its forced tick is only
    // queued as pendingForce.
    controller->addChannel("@latecomer", "live");
    EXPECT_TRUE(controller->poll.gate.pendingForce);
    EXPECT_NE(find(controller->model.roster(), "latecomer"), nullptr);
    EXPECT_EQ(gate.waiting(), 1) << "no second tick while one runs";
    // Opening the gate lets the held tick finish and then the queued forced tick run, for three
    // ticks in all.
    gate.open();
    ASSERT_TRUE(waitForTicks(3));
    drainEvents();
    EXPECT_FALSE(controller->poll.gate.ticking);
    EXPECT_EQ(ticks, 3);
    // The forced tick loads its channels side by side: their order is the pool's.
    auto calls = discoveries();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "discoverAll someone");
    // The first call is from the held tick; the two from the forced tick run in parallel, so they
    // are sorted before comparing.
    std::sort(calls.begin() + 1, calls.end());
    EXPECT_EQ(calls, (Calls{"discoverAll someone", "discoverAll scrape latecomer", "discoverAll scrape someone"}));
    // The menu shows the new mode only after the ticks.
    EXPECT_EQ(sectionOf(controller->model.menu(), "news")->group.mode, GroupMode::dailyUploads);
}

TEST_F(ControllerEdits, RemovingAChannelForgetsItsWindowPreferencesAndItsRow) {
    writeRoster({channel("someone"), channel("other")});
    writeGroups();
    PipMemoryStore::Map remembered;
    remembered.emplace(PipMemoryStore::key("someone"), PipPrefs(40, false));
    remembered.emplace(PipMemoryStore::key("other"), PipPrefs(70, true));
    const auto bytes = PipMemoryStore::encoded(remembered);
    ASSERT_TRUE(bytes);
    writeState("pip.json", *bytes);
    started();

    // Passed as "@Other": the handle is matched after normalizing, so the stored "other" is
    // removed.
    controller->removeChannel("@Other");
    const auto kept = PipMemoryStore(state()).load();
    EXPECT_TRUE(kept.contains(PipMemoryStore::key("someone")));
    EXPECT_FALSE(kept.contains(PipMemoryStore::key("other")));
    // The preferences are dropped both on disk and in the player's memory; the entry for "someone"
    // stays.
    EXPECT_FALSE(controller->player.memory().contains(PipMemoryStore::key("other")));
    EXPECT_EQ(find(controller->model.roster(), "other"), nullptr);
    for (const auto& r : controller->model.menu().rows) EXPECT_NE(r.channel.handle, "other");
    EXPECT_FALSE(SnapshotStore(state()).load().contains("other"));
}

TEST_F(ControllerEdits, DeletingAGroupMovesItsChannelsToLiveWhichCannotBeDeleted) {
    // "third" is in live but has its episodes in news, so deleting news must clear that link too.
    writeRoster({channel("someone"), channel("other", "news"),
                 FollowedChannel("third", channelIdOf("third"), std::nullopt, 0, "live", std::string("news"))});
    writeGroups();
    started();

    holdFiles();
    controller->deleteGroup("news");
    // The move rewrites the roster and the deletion rewrites the groups.
    EXPECT_EQ(writtenSinceHold(), (Files{"channels.json", "groups.json"}));
    const auto roster = ChannelStore(state()).load(clock);
    ASSERT_TRUE(roster);
    EXPECT_EQ(find(*roster, "other")->groupId, "live");
    // The episodes link to the deleted group is cleared, not moved to live.
    EXPECT_EQ(find(*roster, "third")->episodesGroupId, std::nullopt);
    EXPECT_EQ(findGroup(GroupStore(state()).load(clock), "news"), nullptr);
    EXPECT_EQ(findGroup(controller->model.groups(), "news"), nullptr);
    const auto& rows = controller->model.menu().rows;
    const auto moved = std::ranges::find_if(rows, [](const ChannelStatus& r) { return r.channel.handle == "other"; });
    ASSERT_NE(moved, rows.end());
    EXPECT_EQ(moved->channel.groupId, "live");

    // Deleting "live" would leave its channels in a group that is gone.
    holdFiles();
    // Deleting live is refused outright: nothing is written and its group and menu section remain.
    controller->deleteGroup("live");
    EXPECT_EQ(writtenSinceHold(), Files{});
    EXPECT_NE(findGroup(controller->watcher->currentGroups(), "live"), nullptr);
    EXPECT_NE(sectionOf(controller->model.menu(), "live"), nullptr);
}

TEST_F(ControllerEdits, ImportedPicksLandInOneImportedGroupMadeByTheFirst) {
    writeRoster({channel("someone")});
    writeGroups();
    started();
    const ChannelPick picks[] = {
        ChannelPick(channelIdOf("pickone"), "Pick One", "pickone", std::nullopt, std::nullopt),
        ChannelPick(channelIdOf("picktwo"), "Pick Two", std::nullopt, std::nullopt, std::nullopt),
    };
    // The first pick creates the imported group, so it writes both files; the second finds the
    // group and writes only the roster.
    const Files expected[] = {{"channels.json", "groups.json"}, {"channels.json"}};
    for (int i = 0; i < 2; ++i) {
        const ChannelPick& pick = picks[i];
        holdFiles();
        const int before = ticks;
        controller->importPick(pick);
        // It returns at once; the follow comes on a later turn of the event loop.
        EXPECT_EQ(controller->watcher->currentChannels().size(), static_cast<std::size_t>(1 + i));
        // The import then forces a tick, which the test waits for before checking files.
        ASSERT_TRUE(waitForTicks(before + 1)) << pick.title;
        EXPECT_EQ(writtenSinceHold(rosterFiles), expected[i]) << pick.title;
        const auto roster = controller->model.roster();
        const auto followed = std::ranges::find_if(
            roster, [&](const FollowedChannel& c) { return c.channelId == std::optional(pick.channelId); });
        ASSERT_NE(followed, roster.end()) << pick.title;
        EXPECT_EQ(followed->groupId, "imported");
    }
    const ChannelGroup* imported = findGroup(controller->model.groups(), "imported");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->label, "Imported");
    EXPECT_EQ(imported->mode, GroupMode::liveStreams);
    EXPECT_FALSE(imported->alertsEnabled);
}

TEST_F(ControllerEdits, MarkingSeenRecordsTheVideoAsTheMenuShowsIt) {
    writeRoster({titled("someone", "live", "Some One"), titled("serial", "series", "Serial")});
    ASSERT_TRUE(
        GroupStore(state()).save({ChannelGroup::live(), group("series", GroupMode::shows), ChannelGroup::idle()}));
    started();

    LiveSnapshot onAir = live("someone", "liveVideo01", clock - 600);
    onAir.thumbnailURL = "https://i.ytimg.com/vi/liveVideo01/hqdefault.jpg";
    const LiveSnapshot posted = upload("someone", "uploadVid01", clock - 3600);
    const LiveSnapshot episode = upload("serial", "episode0001", clock - 7200);
    const FollowedChannel someone = titled("someone", "live", "Some One");
    const FollowedChannel serial = titled("serial", "series", "Serial");
    const MenuModel menu = handmade({row(someone, onAir, {onAir, posted}), row(serial, episode)});
    using Kind = WatchHistory::Kind;
    // Builds the expected entry. Title, thumbnail and publish time come from the snapshot when one
    // is given, the time is the clock, and the kind is given.
    const auto entry = [&](const char* videoId, const char* handle, std::optional<std::string> channelId,
                           std::optional<std::string> name, const std::optional<LiveSnapshot>& from, Kind kind) {
        return WatchHistory::Entry(videoId, handle, std::move(channelId), std::move(name),
                                   from ? from->title : std::nullopt, from ? from->thumbnailURL : std::nullopt, clock,
                                   kind, from ? from->publishedAt : std::nullopt);
    };
    struct Case {
        const char* handle;
        const char* videoId;
        WatchHistory::Entry expected;
    };
    // The menu supplies the channel id, display name and snapshot details. A video not on the
    // panel is an upload carrying only what the channel's row gives, and an unknown channel gets
    // no id or name.
    const Case cases[] = {
        {"someone", "liveVideo01",
         entry("liveVideo01", "someone", channelIdOf("someone"), "Some One", onAir, Kind::live)},
        {"someone", "uploadVid01",
         entry("uploadVid01", "someone", channelIdOf("someone"), "Some One", posted, Kind::upload)},
        // The row's own handle, and the kind from the row's group.
        {"@Serial", "episode0001",
         entry("episode0001", "serial", channelIdOf("serial"), "Serial", episode, Kind::episode)},
        // Not on the panel: an upload, with what the channel's row gives and the handle as passed.
        {"@someone", "elsewhere01",
         entry("elsewhere01", "@someone", channelIdOf("someone"), "Some One", std::nullopt, Kind::upload)},
        {"stranger", "strangeVid1",
         entry("strangeVid1", "stranger", std::nullopt, std::nullopt, std::nullopt, Kind::upload)},
    };
    for (const auto& c : cases) {
        // The test's menu is published again each time, because markSeen re-applies the watcher's
        // menu over it.
        controller->model.publishMenu(menu);
        holdFiles();
        controller->markSeen(c.handle, c.videoId);
        EXPECT_EQ(writtenSinceHold(), (Files{"seen.json", "history.json"})) << c.videoId;
        const WatchHistory::Entry* recorded = controller->model.history().entry(c.videoId);
        ASSERT_NE(recorded, nullptr) << c.videoId;
        EXPECT_EQ(*recorded, c.expected) << c.videoId;
        EXPECT_TRUE(HistoryStore(state()).load(clock).contains(c.videoId)) << c.videoId;
        // Seen records are keyed by the normalized handle, so "@Serial" is stored under the same
        // key as "serial".
        const std::string key = ChannelKey::normalize(c.handle);
        ASSERT_TRUE(controller->model.seen.contains(key)) << c.videoId;
        EXPECT_EQ(SeenStore(state()).load(), controller->model.seen) << c.videoId;
        // Re-applied: the watcher's menu replaced the test's.
        EXPECT_EQ(controller->model.menu(), controller->watcher->currentModel(clock)) << c.videoId;
    }
    EXPECT_EQ(controller->model.history(), controller->watcher->currentHistory());
}

TEST_F(ControllerEdits, TheMarkSeenPressTakesOnlyUploadsAndWatchingRecordsHistoryAlone) {
    writeRoster({channel("someone")});
    started();
    const FollowedChannel someone = channel("someone");
    // An upload whose video id is cleared, which the mark press must ignore.
    LiveSnapshot unnamed = upload("someone", "x", clock - 60);
    unnamed.videoId.reset();
    struct Case {
        const char* name;
        ChannelStatus row;
        Files written;
    };
    // Only an upload with a video id is marked; live, scheduled and unnamed rows write nothing and
    // leave no seen record.
    const Case cases[] = {
        {"a live stream", row(someone, live("someone", "liveVideo01", clock - 60)), {}},
        {"a scheduled stream", row(someone, upcoming("someone", "soonVideo01", clock + 600)), {}},
        {"an upload without a video", row(someone, unnamed), {}},
        {"an upload", row(someone, upload("someone", "uploadVid01", clock - 60)), {"seen.json", "history.json"}},
    };
    for (const auto& c : cases) {
        holdFiles();
        controller->markSeen(c.row);
        EXPECT_EQ(writtenSinceHold(), c.written) << c.name;
        EXPECT_EQ(controller->model.seen.contains("someone"), !c.written.empty()) << c.name;
    }
    // Marked again later (the user's mark, or another playback's end): dated anew at the list's newest end,
    // and its history entry gets the new time.
    controller->markSeen("someone", "uploadVid02");
    // The clock moves 30 seconds so the second mark's time differs from the first.
    clock = clock + 30;
    holdFiles();
    controller->markSeen("someone", "uploadVid01");
    EXPECT_EQ(writtenSinceHold(), (Files{"seen.json", "history.json"}));
    const SeenRecord& marked = controller->model.seen.at("someone");
    // Re-marking moves uploadVid01 to the newest end, after uploadVid02, with the new time.
    EXPECT_EQ(marked.ids, (std::vector<std::string>{"uploadVid02", "uploadVid01"}));
    EXPECT_EQ(marked.seenAt.at("uploadVid01"), clock);
    EXPECT_EQ(SeenStore(state()).load(), controller->model.seen);
    EXPECT_EQ(controller->model.history().entries.front().videoId, "uploadVid01");
    EXPECT_EQ(controller->model.history().entries.front().tickedAt, clock);

    holdFiles();
    const ChannelStatus watched = row(someone, live("someone", "liveVideo02", clock - 60));
    controller->noteWatched(watched, "liveVideo02");
    // Watching writes only the history; it does not mark the video seen.
    EXPECT_EQ(writtenSinceHold(), Files{"history.json"});
    ASSERT_NE(controller->model.history().entry("liveVideo02"), nullptr);
    EXPECT_EQ(controller->model.history().entry("liveVideo02")->kind, WatchHistory::Kind::live);
    // Three entries: the two uploads marked above and this live video.
    EXPECT_EQ(controller->model.history().count(), 3u);
    // Watched again later (another playback), the video gets the new time and moves to the front.
    clock = clock + 30;
    controller->markSeen("someone", "uploadVid02");
    clock = clock + 30;
    holdFiles();
    // Watched again: no new entry is made, and the existing one gets the new time and moves to the
    // front.
    controller->noteWatched(watched, "liveVideo02");
    EXPECT_EQ(writtenSinceHold(), Files{"history.json"});
    EXPECT_EQ(controller->model.history().count(), 3u);
    EXPECT_EQ(controller->model.history().entries.front().videoId, "liveVideo02");
    EXPECT_EQ(controller->model.history().entries.front().tickedAt, clock);
    EXPECT_EQ(HistoryStore(state()).load(clock), controller->model.history());

    // An empty list records nothing, writes nothing and re-applies nothing.
    const MenuModel menu = handmade({});
    controller->model.publishMenu(menu);
    holdFiles();
    // With an empty list, the menu is not re-applied, so the handmade headline stays.
    controller->saveHistory({});
    EXPECT_EQ(writtenSinceHold(), Files{});
    EXPECT_EQ(controller->model.menu().headline, "handmade");
}

TEST_F(ControllerEdits, NothingHappensWithoutAWatcherOrAfterShutdown) {
    writeRoster({channel("someone")});
    writeGroups();
    const FollowedChannel someone = channel("someone");
    const ChannelStatus posted = row(someone, upload("someone", "uploadVid01", clock - 60));
    const ChannelPick pick(channelIdOf("pickone"), "Pick One", "pickone", std::nullopt, std::nullopt);
    // One call to every action that writes or records, each given arguments that would normally
    // change state.
    const std::vector<std::pair<const char*, std::function<void(AppController&)>>> actions{
        {"add", [](AppController& c) { c.addChannel("@newone", "live"); }},
        {"add found", [](AppController& c) { c.addIdentifiedChannel(channel("found"), "live"); }},
        {"remove", [](AppController& c) { c.removeChannel("someone"); }},
        {"hide", [](AppController& c) { c.setHidden("someone", true); }},
        {"show", [](AppController& c) { c.setHidden("someone", false); }},
        {"move", [](AppController& c) { c.setGroup("someone", "news"); }},
        {"episodes", [](AppController& c) { c.setEpisodesGroup("someone", "news"); }},
        {"order", [](AppController& c) { c.setOrder({"someone"}, "live"); }},
        {"import", [&](AppController& c) { c.importPick(pick); }},
        {"rename", [](AppController& c) { c.renameGroup("news", "Renamed"); }},
        {"add group", [](AppController& c) { c.addGroup("Evening"); }},
        {"mode", [](AppController& c) { c.setGroupMode("news", GroupMode::shows); }},
        {"alerts", [](AppController& c) { c.setGroupAlerts("news", false); }},
        {"group order",
         [](AppController& c) {
             c.setGroupOrder({"news", "live"});
         }},
        {"delete group", [](AppController& c) { c.deleteGroup("news"); }},
        {"mark seen", [&](AppController& c) { c.markSeen(posted); }},
        {"watched", [&](AppController& c) { c.noteWatched(posted, "uploadVid01"); }},
        {"history", [&](AppController& c) { c.saveHistory({c.historyEntry(posted, "uploadVid01", kT0)}); }},
    };
    // Runs every action and then checks that no file was written, no catalog call was made and no
    // seen or history record appeared.
    const auto runAll = [&](const char* when) {
        holdFiles();
        const auto callsBefore = catalog->calls().size();
        for (const auto& [name, action] : actions) action(*controller);
        drainEvents();
        EXPECT_EQ(writtenSinceHold(), Files{}) << when;
        EXPECT_EQ(catalog->calls().size(), callsBefore) << when;
        EXPECT_TRUE(controller->model.history().isEmpty()) << when;
        EXPECT_TRUE(controller->model.seen.empty()) << when;
    };

    // A controller that is made but not started has no watcher, so every action is dropped.
    make();  // not started: no watcher yet
    runAll("without a watcher");
    EXPECT_TRUE(controller->model.roster().empty());

    // The first controller is destroyed before a started one replaces it.
    controller.reset();
    started();
    const auto roster = controller->watcher->currentChannels();
    const auto groups = controller->watcher->currentGroups();
    // After shutDown the watcher still exists, and its roster and groups must stay exactly as they
    // were.
    controller->shutDown();
    runAll("after shutdown");
    EXPECT_EQ(controller->watcher->currentChannels(), roster);
    EXPECT_EQ(controller->watcher->currentGroups(), groups);
}

TEST_F(ControllerEdits, PagesOpenOnlyOnceThePanelHasGoneAndOnlyWhenSafe) {
    std::vector<std::string> opened;
    // The openURL hook records addresses instead of opening them.
    make([&](AppController::Environment& e) { e.openURL = [&](const std::string& url) { opened.push_back(url); }; });
    writeRoster({channel("someone")});
    started();
    const FollowedChannel someone = channel("someone");
    const ChannelStatus onAir = row(someone, live("someone", "liveVideo01", clock - 60));
    const ChannelStatus watched = row(FollowedChannel("someone", channelIdOf("someone"), std::nullopt, 0, "_today"),
                                      upload("someone", "uploadVid01", clock - 60));
    struct Case {
        const char* name;
        const ChannelStatus& row;
        // The text is compared in its escaped form, so spaces appear as %20.
        const char* text;  // escaped, in the address
    };
    const Case cases[] = {
        {"a live row: the post template", onAir, "is%20live"},
        {"a history row: its own template", watched, "Just%20watched"},
    };
    for (const auto& c : cases) {
        opened.clear();
        controller->presentTray();
        // Composing hides the panel first; the page opens only after it is gone.
        controller->composeTweet(c.row);
        EXPECT_FALSE(controller->model.trayVisible()) << c.name;
        EXPECT_TRUE(opened.empty()) << c.name;
        // Opening the panel again meanwhile does not stop the page.
        controller->presentTray();
        ASSERT_TRUE(spinUntil([&] { return !opened.empty(); })) << c.name;
        ASSERT_EQ(opened.size(), 1u) << c.name;
        // The address must be the compose page with the post text as the text query parameter.
        EXPECT_TRUE(opened[0].starts_with("https://x.com/intent/tweet?text=")) << opened[0];
        EXPECT_NE(opened[0].find(c.text), std::string::npos) << opened[0];
        EXPECT_TRUE(controller->model.trayVisible()) << c.name;
    }

    struct Address {
        const char* url;
        bool opens;
    };
    // Only the https video address opens; plain http, another host and a script address are
    // refused.
    for (const Address a :
         {Address{"https://www.youtube.com/watch?v=liveVideo01", true},
          Address{"http://www.youtube.com/watch?v=liveVideo01", false},
          Address{"https://example.com/watch?v=liveVideo01", false}, Address{"javascript:alert(1)", false}}) {
        opened.clear();
        controller->openInBrowser(a.url);
        EXPECT_EQ(opened.size(), a.opens ? 1u : 0u) << a.url;
    }
    // A share address that is not the compose page is refused too.
    opened.clear();
    // The compose sanitizer refuses a share address that is not the compose page.
    controller->openExternal("https://x.com/home", TweetDraft::sanitizeComposeURL);
    EXPECT_TRUE(opened.empty());

    // Revealing brings forward an open window; it never opens one.
    controller->revealOpenPlayer(onAir);
    // Revealing with no player window open leaves the open count at zero.
    EXPECT_EQ(controller->player.openCount(), 0);
}

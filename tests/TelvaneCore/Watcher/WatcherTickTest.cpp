/*
 * Tests Watcher::tick and the pieces it runs. These are the gap check that forgets live
 * confirmations, the pruning of undatable rows and history, the pre-pass that gathers video ids
 * for one batch request, the per-channel tasks with their due dates and stagger, and the load
 * functions for shows, shorts, uploads and live channels. TickSetup gives each test the same six
 * groups and a ScriptedCatalog that records its calls as strings, so tests can count what was
 * asked. The last tests run ticks alongside other threads, catalog callbacks and roster edits, and
 * check that every tick finishes and that learned ids land on the right roster entries.
 */
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Support/TelLog.h"
#include "WatcherFixture.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// One group for each mode, plus two built with false as the third argument. In these tests
// "quietdaily" raises no upload event, and "quiet" gets a longer pre-pass window than the live
// group.
std::vector<ChannelGroup> tickGroups() {
    return {ChannelGroup::live(),
            group("quiet", GroupMode::liveStreams, false),
            group("shows", GroupMode::shows),
            group("shorts", GroupMode::shorts),
            group("daily", GroupMode::dailyUploads),
            group("quietdaily", GroupMode::dailyUploads, false)};
}

// Keeps the input and the catalog together, so a test can edit `in` or script the catalog before
// make() and count the catalog's calls afterwards.
struct TickSetup {
    WatcherInput in;
    std::shared_ptr<ScriptedCatalog> catalog = std::make_shared<ScriptedCatalog>();
    TickSetup() { in.groups = tickGroups(); }
    std::unique_ptr<Watcher> make() const { return in.make(catalog); }
};

}  // namespace

// A tick that starts more than 600 s after the previous one clears confirmedLive, liveTabStrikes
// and lastReadableLiveAnswer. A gap of exactly 600 s, or no previous tick, keeps them. Either way
// lastTickStarted becomes the new tick's time.
TEST(WatcherTick, AGapOfMoreThan600sForgetsTheConfirmations) {
    struct Case {
        std::optional<double> sinceLastTick;
        bool forgets;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{600, false}, Case{601, true}}) {
        TickSetup setup;
        const auto watcher = setup.make();
        Watcher::State& s = watcher->state();
        if (c.sinceLastTick) s.lastTickStarted = kT0 - *c.sinceLastTick;
        s.confirmedLive = {"someone"};
        s.liveTabStrikes["someone"] = {{"v", 1}};
        s.lastReadableLiveAnswer["someone"] = kT0 - 700;
        (void)watcher->tick(kT0, false, false, 0);
        EXPECT_EQ(s.confirmedLive.empty(), c.forgets) << c.sinceLastTick.value_or(-1);
        EXPECT_EQ(s.liveTabStrikes.empty(), c.forgets);
        EXPECT_EQ(s.lastReadableLiveAnswer.empty(), c.forgets);
        EXPECT_EQ(s.lastTickStarted, kT0);
    }
    // The same, asked for by the application.
    TickSetup setup;
    const auto watcher = setup.make();
    watcher->state().confirmedLive = {"someone"};
    watcher->forgetConfirmations();
    EXPECT_TRUE(watcher->state().confirmedLive.empty());
}

// Rows stay while younger than 7200 s: kT0 - 7199 survives, and kT0 - 7200 is dropped.
TEST(WatcherTick, UndatableRowsAreKeptFor7200s) {
    TickSetup setup;
    const auto watcher = setup.make();
    watcher->state().undatableTabRows = {{"recent", kT0 - 7199}, {"old", kT0 - 7200}};
    (void)watcher->tick(kT0, false, false, 0);
    EXPECT_EQ(watcher->state().undatableTabRows, (std::map<std::string, Date>{{"recent", kT0 - 7199}}));
}

// prePassIds returns the stream-set ids of channels whose state the batch answer can refresh. The
// set built below gives s1 and s2 in set order; the offline entry has no id.
TEST(WatcherTick, ThePrePassAsksForChannelsThatRefreshFromTheBatch) {
    struct Case {
        const char* name;
        std::string groupId;
        std::optional<double> discoveredAgo;
        LiveSnapshot snapshot;
        bool force;
        std::optional<double> dueIn;
        std::vector<std::string> ids;
    };
    const LiveSnapshot quietSnapshot = offline("someone");
    const LiveSnapshot liveSnapshot = live("someone", "s1", kT0 - 60);
    const std::vector<std::string> setIds{"s1", "s2"};
    // Under "live" a channel discovered 119 s ago qualifies and one 121 s ago does not, unless its
    // snapshot is live. Under "quiet" the cut is between 1000 and 1801 s. A forced tick, a due
    // date 1800 s ahead, or a daily or shorts group gives nothing, while a due date 7200 s ahead
    // does not hold the channel back.
    const Case cases[] = {
        {"discovered a minute ago", "live", 60, quietSnapshot, false, std::nullopt, setIds},
        {"alerting, 119 s", "live", 119, quietSnapshot, false, std::nullopt, setIds},
        {"alerting, 121 s, offline", "live", 121, quietSnapshot, false, std::nullopt, {}},
        {"alerting, 121 s, live", "live", 121, liveSnapshot, false, std::nullopt, setIds},
        {"quiet, 1000 s", "quiet", 1000, quietSnapshot, false, std::nullopt, setIds},
        {"quiet, 1801 s, offline", "quiet", 1801, quietSnapshot, false, std::nullopt, {}},
        {"never discovered, live", "live", std::nullopt, liveSnapshot, false, std::nullopt, setIds},
        {"forced", "live", 60, liveSnapshot, true, std::nullopt, {}},
        {"not due for 1800 s", "live", 60, liveSnapshot, false, 1800, {}},
        {"due 7200 s ahead counts as due", "live", 60, liveSnapshot, false, 7200, setIds},
        {"daily uploads", "daily", 60, liveSnapshot, false, std::nullopt, {}},
        {"shorts", "shorts", 60, liveSnapshot, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        TickSetup setup;
        setup.in.channels = {channel("someone", c.groupId)};
        const auto watcher = setup.make();
        Watcher::State& s = watcher->state();
        s.snapshots["someone"] = c.snapshot;
        s.streamSets["someone"] = {live("someone", "s1", kT0 - 60), offline("someone"),
                                   upcoming("someone", "s2", kT0 + 600)};
        if (c.discoveredAgo) s.lastDiscover["someone"] = kT0 - *c.discoveredAgo;
        if (c.dueIn) s.nextDue["someone"] = kT0 + *c.dueIn;
        EXPECT_EQ(watcher->prePassIds(kT0, c.force), c.ids) << c.name;
    }
}

// A channel with no stream-set entry gives its snapshot's id, an empty set gives nothing, and a
// hidden channel gives nothing. A shows channel gives its live and upcoming entries but neither
// its upload nor its ended stream.
TEST(WatcherTick, ThePrePassTakesTheSnapshotOnlyWithoutAStreamSetEntry) {
    TickSetup setup;
    FollowedChannel hidden = channel("hiddenone");
    hidden.hidden = true;
    setup.in.channels = {channel("noset"), channel("emptyset"), hidden, channel("showrunner", "shows")};
    const auto watcher = setup.make();
    Watcher::State& s = watcher->state();
    for (const char* key : {"noset", "emptyset", "hiddenone"}) {
        s.snapshots[key] = live(key, std::string(key) + "-v", kT0 - 60);
        s.lastDiscover[key] = kT0 - 30;
    }
    s.streamSets.erase("noset");
    s.streamSets["emptyset"] = {};
    s.streamSets["showrunner"] = {upload("showrunner", "episode1", kT0 - 600), live("showrunner", "onair1", kT0 - 60),
                                  upcoming("showrunner", "later1", kT0 + 600),
                                  ended("showrunner", "old1", kT0 - 9000, kT0 - 8000)};
    EXPECT_EQ(watcher->prePassIds(kT0, false), (std::vector<std::string>{"noset-v", "onair1", "later1"}));
    // A forced tick asks for the shows channels' broadcasts only.
    EXPECT_EQ(watcher->prePassIds(kT0, true), (std::vector<std::string>{"onair1", "later1"}));
}

// A forced tick whose pre-pass finds no ids sends no batch. liveStatus returns nullopt for an
// empty list without asking, and sends a single "batch <id>" call otherwise.
TEST(WatcherTick, NothingToAskMakesNoBatchRequest) {
    TickSetup setup;
    setup.in.channels = {channel("quietone")};
    const auto watcher = setup.make();
    (void)watcher->tick(kT0, true, false, 0);
    EXPECT_EQ(setup.catalog->count("batch"), 0);
    EXPECT_FALSE(watcher->liveStatus({}, kT0).has_value());
    EXPECT_EQ(setup.catalog->count("batch"), 0);
    (void)watcher->liveStatus({"abcdefghijk"}, kT0);
    EXPECT_EQ(setup.catalog->calls().back(), "batch abcdefghijk");
}

// A hidden channel is never discovered and gets no row or event, while the visible one gets a live
// row and exactly one wentLive event.
TEST(WatcherTick, AHiddenChannelGetsNoLoadNoRowAndNoEvent) {
    TickSetup setup;
    FollowedChannel hidden = channel("hiddenone");
    hidden.hidden = true;
    setup.in.channels = {hidden, channel("visible")};
    setup.catalog->script([](ScriptedCatalog::Answers& a) {
        a.discover["hiddenone"] = std::vector<LiveSnapshot>{live("hiddenone", "h1", kT0 - 30)};
        a.discover["visible"] = std::vector<LiveSnapshot>{live("visible", "v1", kT0 - 30)};
    });
    const auto watcher = setup.make();
    const TickResult result = watcher->tick(kT0, true, false, 0);
    EXPECT_EQ(setup.catalog->count("discoverAll hiddenone"), 0);
    EXPECT_FALSE(rowFor(result.model, "hiddenone").has_value());
    const auto row = rowFor(result.model, "visible");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->phase, StreamPhase::live);
    ASSERT_EQ(result.events.size(), 1u);
    EXPECT_EQ(result.events[0].kind, WatchEvent::Kind::wentLive);
    EXPECT_EQ(result.events[0].status.channel.handle, "visible");
    // The held model still lists the hidden channel's row for the panel to leave out.
    EXPECT_EQ(watcher->heldRow(hidden, kT0).channel.handle, "hiddenone");
}

TEST(WatcherTick, ChannelTasksFollowTheDueDatesAndSkipHiddenChannels) {
    struct Case {
        std::optional<double> dueIn;
        bool force;
        bool loaded;
    };
    // A task is made with no due date, when the due date is now or past, or when the tick is
    // forced. A due date 3600 s ahead waits, but one 3600.5 s ahead loads. The hidden channel
    // never gets a task, even when overdue.
    const Case cases[] = {{std::nullopt, false, true}, {0, false, true},   {3600, false, false},
                          {3600.5, false, true},       {1800, true, true}, {-10, false, true}};
    for (const Case& c : cases) {
        TickSetup setup;
        FollowedChannel hidden = channel("hiddenone");
        hidden.hidden = true;
        setup.in.channels = {channel("someone", "nosuchgroup"), hidden};
        const auto watcher = setup.make();
        if (c.dueIn) watcher->state().nextDue["someone"] = kT0 + *c.dueIn;
        watcher->state().nextDue["hiddenone"] = kT0 - 100;
        const auto tasks = watcher->makeChannelTasks(kT0, c.force, false, 0, setup.catalog, std::nullopt, {});
        ASSERT_EQ(tasks.size(), c.loaded ? 1u : 0u) << c.dueIn.value_or(-1) << " forced " << c.force;
        if (!c.loaded) continue;
        EXPECT_EQ(tasks[0].key, "someone");
        // A spread of 0 gives no stagger.
        EXPECT_EQ(tasks[0].stagger, 0);
        // A group that does not exist counts as a live-streams group: the load discovers.
        (void)tasks[0].run();
        EXPECT_EQ(setup.catalog->count("discoverAll someone"), 1);
    }
}

TEST(WatcherTick, StaggerComesFromTheSpreadWindow) {
    TickSetup setup;
    setup.in.channels = {channel("someone")};
    const auto watcher = setup.make();
    const auto tasks = watcher->makeChannelTasks(kT0, true, false, 5, setup.catalog, std::nullopt, {});
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].stagger, PollPolicy::spreadOffset("someone", 5));
}

// The spread puts this channel's wait over an hour, and the stop is requested before the tick
// starts. The tick must still finish within 60 s, and it still runs the one discover load and
// builds the one row, so the stop shortens the wait without skipping the load.
TEST(WatcherTick, AStopCutsTheSpreadWaitShort) {
    TickSetup setup;
    setup.in.channels = {channel("someone")};
    const auto watcher = setup.make();
    constexpr double spread = 1e6;
    ASSERT_GT(PollPolicy::spreadOffset("someone", spread), 3600);  // the load would wait over an hour
    std::stop_source quit;
    watcher->setStopToken(quit.get_token());
    quit.request_stop();
    auto done = std::async(std::launch::async, [&] { return watcher->tick(kT0, false, true, spread); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(done.get().model.rows.size(), 1u);
    EXPECT_EQ(setup.catalog->count("discoverAll someone"), 1);
}

// shortsChannelLoad returns the held rows only when the catalog has no answer. An empty answer
// replaces them with nothing, sets discovered to now, and asks neither for uploads nor the live
// tab.
TEST(WatcherTick, ShortsAndUploadsTasksFallBackToHeldRowsOnlyWithoutAnAnswer) {
    ScriptedCatalog catalog;
    const FollowedChannel shorty = channel("shorty", "shorts");
    const std::vector<LiveSnapshot> held{upload("shorty", "held1", kT0 - 600)};

    EXPECT_EQ(Watcher::shortsChannelLoad(shorty, catalog, held, kT0).streams, held);
    catalog.script([](ScriptedCatalog::Answers& a) { a.latestShorts["shorty"] = std::vector<LiveSnapshot>{}; });
    const ChannelLoad empty = Watcher::shortsChannelLoad(shorty, catalog, held, kT0);
    EXPECT_TRUE(empty.streams.empty());
    EXPECT_EQ(empty.key, "shorty");
    EXPECT_EQ(empty.discovered, kT0);
    EXPECT_FALSE(empty.uploadAsked);
    EXPECT_FALSE(empty.liveTab.wasAsked());

    const FollowedChannel daily = channel("uploader", "daily");
    const std::vector<LiveSnapshot> heldUpload{upload("uploader", "newer1", kT0 - 600)};
    // uploadsChannelLoad keeps the held upload when the fetched one is older (kT0 - 9000 against
    // kT0 - 600). A fetched upload with the same id replaces it, and its channel title is taken
    // into the load.
    EXPECT_EQ(Watcher::uploadsChannelLoad(daily, catalog, heldUpload, kT0).streams, heldUpload);
    catalog.script(
        [](ScriptedCatalog::Answers& a) { a.latestUpload["uploader"] = upload("uploader", "older1", kT0 - 9000); });
    EXPECT_EQ(Watcher::uploadsChannelLoad(daily, catalog, heldUpload, kT0).streams, heldUpload);
    LiveSnapshot again = upload("uploader", "newer1", kT0 - 600);
    again.title = "Retitled";
    again.channelTitle = "Uploader";
    catalog.script([&](ScriptedCatalog::Answers& a) { a.latestUpload["uploader"] = again; });
    const ChannelLoad replaced = Watcher::uploadsChannelLoad(daily, catalog, heldUpload, kT0);
    EXPECT_EQ(replaced.streams, std::vector<LiveSnapshot>{again});
    EXPECT_EQ(replaced.channel.title, "Uploader");
}

// Episodes are fetched only when episodesDue is set. Otherwise the held rows come back with no
// catalog call and no "catalog" log line.
TEST(WatcherTick, AShowsTaskAsksForEpisodesOnlyWhenDue) {
    ScriptedCatalog catalog;
    catalog.script([](ScriptedCatalog::Answers& a) {
        a.latestEpisodes["showrunner"] = std::vector<LiveSnapshot>{upload("showrunner", "fresh1", kT0 - 60)};
    });
    Watcher::ShowsTask task;
    task.channel = channel("showrunner", "shows");
    task.now = kT0;
    task.held = {upload("showrunner", "held1", kT0 - 6000)};

    LogCapture capture;
    const ChannelLoad notDue = Watcher::showsChannelLoad(task, catalog);
    EXPECT_EQ(catalog.count("latestEpisodes"), 0);
    EXPECT_EQ(notDue.streams, task.held);
    EXPECT_FALSE(notDue.uploadAsked);
    EXPECT_TRUE(capture.messages("catalog").empty());

    task.episodesDue = true;
    const ChannelLoad due = Watcher::showsChannelLoad(task, catalog);
    EXPECT_EQ(due.streams, std::vector<LiveSnapshot>{upload("showrunner", "fresh1", kT0 - 60)});
    EXPECT_TRUE(due.uploadAsked);
    // The log line gives the fetched window's size and the held count. With no scripted answer it
    // reads -1 as the window.
    EXPECT_TRUE(capture.contains("shows: showrunner window 1 (held 1)"));
    catalog.script([](ScriptedCatalog::Answers& a) { a.latestEpisodes.clear(); });
    (void)Watcher::showsChannelLoad(task, catalog);
    EXPECT_TRUE(capture.contains("shows: showrunner window -1 (held 1)"));
}

// The live task's episodes side is fetched only when due. In shorts mode it calls latestShorts and
// never latestUpload, and it stores the first short as the upload.
TEST(WatcherTick, ALiveTaskAsksForItsEpisodesSideOnlyWhenDue) {
    ScriptedCatalog catalog;
    catalog.script([](ScriptedCatalog::Answers& a) {
        a.latestShorts["streamer"] =
            std::vector<LiveSnapshot>{upload("streamer", "short1", kT0 - 60), upload("streamer", "short2", kT0 - 90)};
        a.latestUpload["streamer"] = upload("streamer", "video1", kT0 - 60);
    });
    Watcher::LiveTask task;
    task.request.channel = channel("streamer");
    task.request.snapshot = offline("streamer");
    task.request.now = kT0;
    task.request.force = true;
    task.episodesMode = GroupMode::shorts;

    const ChannelLoad notDue = Watcher::liveChannelLoad(task, catalog);
    EXPECT_EQ(catalog.count("latestShorts"), 0);
    EXPECT_FALSE(notDue.uploadAsked);
    EXPECT_FALSE(notDue.upload.has_value());

    task.episodesDue = true;
    const ChannelLoad due = Watcher::liveChannelLoad(task, catalog);
    EXPECT_TRUE(due.uploadAsked);
    EXPECT_EQ(due.upload, upload("streamer", "short1", kT0 - 60));
    EXPECT_EQ(catalog.count("latestUpload"), 0);

    // A held episode newer than what was fetched leaves nothing to store.
    task.episodesMode = GroupMode::dailyUploads;
    // The held episode at kT0 - 10 is newer than the fetched one at kT0 - 60, so nothing is
    // stored, although latestUpload was called once.
    task.heldEpisode = upload("streamer", "video2", kT0 - 10);
    EXPECT_FALSE(Watcher::liveChannelLoad(task, catalog).upload.has_value());
    EXPECT_EQ(catalog.count("latestUpload"), 1);
}

// collectLoad files each load under its key and copies into the roster only what the roster entry
// lacks. A channel id is taken only in the accepted form, so "not-a-channel-id" is refused, and an
// existing title is kept.
TEST(WatcherTick, LoadsFillInMissingIdsAndTitlesOnly) {
    TickSetup setup;
    FollowedChannel titled("titled");
    titled.title = "Kept Title";
    setup.in.channels = {FollowedChannel("bare"), titled};
    const auto watcher = setup.make();
    std::map<std::string, ChannelLoad> loads;

    ChannelLoad bare;
    bare.key = "bare";
    bare.channel = channel("bare");
    bare.channel.channelId = "UCabcdefghijklmnopqrstuv";
    bare.channel.title = "Bare";
    watcher->collectLoad(bare, loads);

    ChannelLoad other;
    other.key = "titled";
    other.channel = channel("titled");
    other.channel.channelId = "not-a-channel-id";
    other.channel.title = "Another Title";
    watcher->collectLoad(other, loads);

    const auto& roster = watcher->state().channels;
    EXPECT_EQ(roster[0].channelId, "UCabcdefghijklmnopqrstuv");
    EXPECT_EQ(roster[0].title, "Bare");
    EXPECT_FALSE(roster[1].channelId.has_value());
    EXPECT_EQ(roster[1].title, "Kept Title");
    EXPECT_EQ(loads.size(), 2u);

    // An empty title is not copied even into an entry that has none, but the load is still stored,
    // replacing the one already under "bare".
    ChannelLoad emptyTitle = other;
    emptyTitle.key = "bare";
    emptyTitle.channel.title = "";
    watcher->state().channels[0].title.reset();
    watcher->collectLoad(emptyTitle, loads);
    EXPECT_FALSE(watcher->state().channels[0].title.has_value());
    EXPECT_EQ(loads.at("bare"), emptyTitle);
}

// A live channel's episode raises newDailyUpload only when its episodesGroupId names the alerting
// "daily" group, and raises nothing through "quietdaily".
TEST(WatcherTick, TheEpisodeOfALiveChannelFollowsItsEpisodesGroupsAlerts) {
    for (const bool alerts : {false, true}) {
        TickSetup setup;
        FollowedChannel streamer = channel("streamer");
        streamer.episodesGroupId = alerts ? "daily" : "quietdaily";
        setup.in.channels = {streamer};
        setup.catalog->script([](ScriptedCatalog::Answers& a) {
            a.latestUpload["streamer"] = upload("streamer", "episode1", kT0 - 600);
        });
        const auto watcher = setup.make();
        const TickResult result = watcher->tick(kT0, true, false, 0);
        EXPECT_EQ(kinds(result.events),
                  alerts ? std::vector{WatchEvent::Kind::newDailyUpload} : std::vector<WatchEvent::Kind>{})
            << alerts;
    }
}

// The entry is ticked 86000 s before kT0, so it is 86500 s old at the tick time and is expected to
// be pruned.
TEST(WatcherTick, TheHistoryIsPrunedAtTheTickTime) {
    TickSetup setup;
    const auto watcher = setup.make();
    const WatchHistory::Entry entry("watched1", "someone", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    kT0 - 86000, WatchHistory::Kind::upload, std::nullopt);
    watcher->noteWatched(entry, kT0);
    (void)watcher->tick(kT0 + 500, false, false, 0);
    EXPECT_TRUE(watcher->currentHistory().isEmpty());
}

TEST(WatcherTick, EditsAndReadsRunWhileATickWaitsOnTheSite) {
    TickSetup setup;
    setup.in.channels = {channel("alpha"), channel("bravo"), channel("charlie"), channel("delta")};
    const auto watcher = setup.make();
    std::atomic<int> reads{0};
    // Four channels give four discoverAll calls. Each call marks a different id ("seen0" to
    // "seen3"), so four ids under "alpha" show every callback's edit was kept.
    setup.catalog->setOnCall([&](const std::string& call) {
        if (!call.starts_with("discoverAll")) return;
        // Each call runs on a load thread with the watcher's lock released.
        watcher->markSeen("alpha", "seen" + std::to_string(reads++), kT0);
        (void)watcher->currentModel(kT0);
        watcher->setInProgress({{"bravo", "v"}});
        (void)watcher->currentPollCaches();
    });
    // A second thread keeps setting the reminder and reading the model during the tick, and must
    // neither block it nor be blocked for good.
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) {
            watcher->setUpcomingReminder(600);
            (void)watcher->currentModel(kT0);
        }
    });
    const TickResult result = watcher->tick(kT0, true, false, 0);
    other.join();
    EXPECT_EQ(reads.load(), 4);
    EXPECT_EQ(result.model.rows.size(), 4u);
    EXPECT_EQ(watcher->currentSeen().at("alpha").ids.size(), 4u);
}

// Both ticks load "alpha" (two discoverAll calls), but only one wentLive event appears across the
// two results.
TEST(WatcherTick, TwoTicksFromTwoThreadsBothComplete) {
    TickSetup setup;
    setup.in.channels = {channel("alpha"), channel("bravo")};
    setup.catalog->script([](ScriptedCatalog::Answers& a) {
        a.discover["alpha"] = std::vector<LiveSnapshot>{live("alpha", "a1", kT0 - 30)};
    });
    const auto watcher = setup.make();
    TickResult first{MenuModel(StreamPhase::offline, {}, "", {}, kT0), {}};
    std::thread other([&] { first = watcher->tick(kT0, true, false, 0); });
    const TickResult second = watcher->tick(kT0 + 1, true, false, 0);
    other.join();
    // Whichever ran first raised the went-live event; the other found it live already.
    EXPECT_EQ(first.events.size() + second.events.size(), 1u);
    EXPECT_EQ(setup.catalog->count("discoverAll alpha"), 2);
}

TEST(WatcherTick, LoadsAndRowsFollowRosterEditsBetweenAndDuringTicks) {
    TickSetup setup;
    // Without ids: each load resolves its channel, and the roster entry of
    // that channel, and no other, learns its id and title.
    setup.in.channels = {FollowedChannel("alpha"), FollowedChannel("bravo"), FollowedChannel("charlie")};
    setup.catalog->script([](ScriptedCatalog::Answers& a) {
        for (const std::string handle : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"})
            a.resolved[handle] = FollowedChannel(handle, channelIdOf(handle), "Title " + handle);
    });
    const auto watcher = setup.make();
    const auto rowHandles = [](const TickResult& result) {
        std::set<std::string> handles;
        for (const ChannelStatus& row : result.model.rows) handles.insert(row.channel.handle);
        return handles;
    };
    // Each entry's handle with its id and title, in roster order.
    const auto entries = [&] {
        std::vector<std::string> out;
        for (const FollowedChannel& c : watcher->currentChannels())
            out.push_back(c.handle + " " + c.channelId.value_or("-") + " " + c.title.value_or("-"));
        return out;
    };
    const auto entry = [](const std::string& handle) {
        return handle + " " + channelIdOf(handle) + " Title " + handle;
    };

    EXPECT_EQ(rowHandles(watcher->tick(kT0, true, false, 0)), (std::set<std::string>{"alpha", "bravo", "charlie"}));
    EXPECT_EQ(entries(), (std::vector<std::string>{entry("alpha"), entry("bravo"), entry("charlie")}));

    // Between ticks: the first channel removed, one added, and one renamed in
    // its place by a roster written elsewhere.
    watcher->removeChannel("alpha");
    ASSERT_TRUE(watcher->addChannel(FollowedChannel("delta")));
    auto roster = watcher->currentChannels();
    ASSERT_EQ(roster.size(), 3u);
    roster[1] = FollowedChannel("echo");
    watcher->adoptExternalState(roster, std::nullopt);
    EXPECT_EQ(rowHandles(watcher->tick(kT0 + 60, true, false, 0)), (std::set<std::string>{"bravo", "echo", "delta"}));
    EXPECT_EQ(entries(), (std::vector<std::string>{entry("bravo"), entry("echo"), entry("delta")}));

    // During a tick: the first entry goes while the last one's load waits on
    // the site, so every entry after it moves up one place.
    ASSERT_TRUE(watcher->addChannel(FollowedChannel("foxtrot")));
    // Removing bravo while foxtrot resolves shifts every later entry up one place mid-tick.
    // Foxtrot's id and title must still land on foxtrot's entry, and bravo must not come back.
    setup.catalog->setOnCall([&](const std::string& call) {
        if (call == "resolve foxtrot") watcher->removeChannel("bravo");
    });
    EXPECT_EQ(rowHandles(watcher->tick(kT0 + 120, true, false, 0)),
              (std::set<std::string>{"echo", "delta", "foxtrot"}));
    EXPECT_EQ(entries(), (std::vector<std::string>{entry("echo"), entry("delta"), entry("foxtrot")}));
    EXPECT_FALSE(watcher->isFollowed("bravo"));
    EXPECT_TRUE(watcher->isFollowed("foxtrot"));
}

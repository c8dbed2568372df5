#include <gtest/gtest.h>

#include <algorithm>

#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Support/TelLog.h"
#include "WatcherFixture.h"

using namespace telvane;
using namespace telvane::testing;

// One watcher, built from a state folder as the application builds it, driven
// through the ticks of an afternoon: a stream is announced, reminded, goes
// live and ends; a second channel is dropped while its merge waits on the
// site; the application restarts; the user edits the roster and groups.

namespace {

const Date kStart = kT0 + 3 * 3600;  // the stream's scheduled start

class WatcherScenario : public ::testing::Test {
protected:
    void SetUp() override {
        FollowedChannel streamer = channel("streamer");
        streamer.episodesGroupId = "daily";
        folder.channels({streamer, channel("second"), channel("uploader", "daily")})
            .groups({ChannelGroup::live(), group("daily", GroupMode::dailyUploads), ChannelGroup::idle()})
            .snapshots({{"streamer", offline("streamer")}});
        catalog->script([](ScriptedCatalog::Answers& a) {
            a.latestUpload["streamer"] = upload("streamer", "episode1", kT0 - 1200);
            a.latestUpload["uploader"] = upload("uploader", "video1", kT0 - 600);
        });
        start(kT0);
    }

    // As the application starts: load the folder, build the watcher, hand it the lead.
    void start(Date now) {
        LogCapture quiet;
        const AppState state = AppState::load(folder.directory(), now);
        watcher = state.makeWatcher(catalog, 600, now);
        watcher->setUpcomingReminder(600);
    }

    // As the application saves after a tick or an edit.
    void save() {
        folder.pollCaches(watcher->currentPollCaches());
        folder.channels(watcher->currentChannels());
        folder.groups(watcher->currentGroups());
    }

    TickResult tick(Date now) {
        LogCapture quiet;
        return watcher->tick(now, false, false, 0);
    }

    void answerStream(const LiveSnapshot& snapshot) {
        catalog->script([&](ScriptedCatalog::Answers& a) {
            a.discover["streamer"] = std::vector<LiveSnapshot>{snapshot};
            a.refresh[*snapshot.videoId] = snapshot;
        });
    }

    static std::vector<WatchEvent> eventsOf(const TickResult& result, const std::string& handle) {
        std::vector<WatchEvent> out;
        for (const WatchEvent& e : result.events)
            if (e.status.channel.handle == handle) out.push_back(e);
        return out;
    }

    std::optional<ChannelStatus> heldRowOf(const std::string& handle, Date now) {
        return rowFor(watcher->currentModel(now), handle);
    }

    StateFolder folder;
    std::shared_ptr<ScriptedCatalog> catalog = std::make_shared<ScriptedCatalog>();
    std::unique_ptr<Watcher> watcher;
};

}  // namespace

TEST_F(WatcherScenario, AnAfternoonOfTicksARestartAndEdits) {
    using Kind = WatchEvent::Kind;

    // Offline: only the two uploads are news.
    TickResult t = tick(kT0);
    // The streamer is off air; its row offers the new episode.
    EXPECT_EQ(rowFor(t.model, "streamer")->snapshot.videoId, "episode1");
    ASSERT_EQ(kinds(t.events), (std::vector{Kind::newDailyUpload, Kind::newDailyUpload}));
    EXPECT_EQ(t.events[0].status.snapshot.videoId, "episode1");
    EXPECT_EQ(t.events[1].status.snapshot.videoId, "video1");

    // Scheduled three hours ahead: announced, and nothing else.
    answerStream(upcoming("streamer", "stream01", kStart));
    t = tick(kT0 + 300);
    EXPECT_EQ(rowFor(t.model, "streamer")->phase, StreamPhase::upcoming);
    EXPECT_EQ(kinds(t.events), std::vector{Kind::becameUpcoming});

    // Inside the reminder lead: the reminder, once.
    t = tick(kStart - 500);
    EXPECT_EQ(kinds(t.events), std::vector{Kind::startingSoon});
    EXPECT_EQ(t.events[0].status.snapshot.videoId, "stream01");
    t = tick(kStart - 400);
    EXPECT_TRUE(t.events.empty());

    // Live; the second channel goes live too, and is removed by the user
    // while its merge asks the site for its other streams.
    answerStream(live("streamer", "stream01", kStart));
    catalog->script([](ScriptedCatalog::Answers& a) {
        a.discover["second"] = std::vector<LiveSnapshot>{live("second", "second01", kStart)};
    });
    catalog->setOnCall([this](const std::string& call) {
        if (call == "enumerate second") watcher->removeChannel("second");
    });
    t = tick(kStart + 60);
    catalog->setOnCall(nullptr);
    const auto liveRow = rowFor(t.model, "streamer");
    ASSERT_TRUE(liveRow.has_value());
    EXPECT_EQ(liveRow->phase, StreamPhase::live);
    EXPECT_EQ(kinds(eventsOf(t, "streamer")), std::vector{Kind::wentLive});
    EXPECT_EQ(catalog->count("enumerate second"), 1);
    EXPECT_FALSE(rowFor(t.model, "second").has_value());
    EXPECT_TRUE(eventsOf(t, "second").empty());
    const Watcher::State& s = watcher->state();
    EXPECT_FALSE(s.snapshots.contains("second") || s.streamSets.contains("second") || s.lastPhase.contains("second") ||
                 s.nextDue.contains("second") || s.lastDiscover.contains("second"));

    // A tick exactly 600 s later keeps the confirmation; 601 s later it is
    // forgotten before the channels are asked again.
    std::optional<bool> confirmedWhileLoading;
    catalog->setOnCall([&](const std::string& call) {
        if (call == "refresh stream01") confirmedWhileLoading = heldRowOf("streamer", kStart)->confirmed;
    });
    ASSERT_TRUE(heldRowOf("streamer", kStart + 60)->confirmed);
    t = tick(kStart + 660);
    EXPECT_EQ(confirmedWhileLoading, true);
    confirmedWhileLoading.reset();
    t = tick(kStart + 1261);
    EXPECT_EQ(confirmedWhileLoading, false);
    catalog->setOnCall(nullptr);
    EXPECT_TRUE(t.events.empty());
    EXPECT_TRUE(rowFor(t.model, "streamer")->confirmed);

    // Ended: the event carries the stream that was live.
    answerStream(ended("streamer", "stream01", kStart, kStart + 1300));
    t = tick(kStart + 1381);
    ASSERT_EQ(kinds(eventsOf(t, "streamer")), std::vector{Kind::ended});
    EXPECT_EQ(eventsOf(t, "streamer")[0].status.snapshot.videoId, "stream01");
    EXPECT_NE(rowFor(t.model, "streamer")->phase, StreamPhase::live);

    // A restart: the same answers raise nothing again, episode included.
    save();
    start(kStart + 1400);
    EXPECT_TRUE(watcher->state().announcedUploads.contains("streamer|episode1"));
    const int episodeAsks = catalog->count("latestUpload streamer");
    t = tick(kStart + 1501);
    EXPECT_TRUE(t.events.empty()) << t.events.size();
    EXPECT_EQ(catalog->count("latestUpload streamer"), episodeAsks + 1);
    EXPECT_FALSE(rowFor(t.model, "second").has_value());

    // Edits, each shown by the current model at once.
    const Date later = kStart + 1600;
    const auto evening = watcher->addGroup("Evening");
    ASSERT_TRUE(evening.has_value());
    EXPECT_EQ(evening->id, "evening");
    ASSERT_TRUE(watcher->addChannel("@Newcomer", evening->id).has_value());
    std::vector<std::string> handles;
    for (const FollowedChannel& c : watcher->currentChannels()) handles.push_back(c.handle);
    EXPECT_EQ(handles, (std::vector<std::string>{"streamer", "uploader", "Newcomer"}));
    auto row = heldRowOf("newcomer", later);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->channel.groupId, "evening");

    watcher->setHidden("newcomer", true);
    EXPECT_FALSE(heldRowOf("newcomer", later).has_value());
    watcher->setHidden("newcomer", false);
    EXPECT_TRUE(heldRowOf("newcomer", later).has_value());

    watcher->renameGroup("evening", "Late Night");
    const auto groups = watcher->currentGroups();
    const auto renamed =
        std::find_if(groups.begin(), groups.end(), [](const ChannelGroup& g) { return g.id == "evening"; });
    ASSERT_NE(renamed, groups.end());
    EXPECT_EQ(renamed->label, "Late Night");

    EXPECT_TRUE(watcher->deleteGroup("evening"));
    EXPECT_EQ(heldRowOf("newcomer", later)->channel.groupId, "live");
    for (const ChannelGroup& g : watcher->currentGroups()) EXPECT_NE(g.id, "evening");

    watcher->removeChannel("uploader");
    EXPECT_FALSE(heldRowOf("uploader", later).has_value());
    EXPECT_FALSE(watcher->currentPollCaches().streamSets.contains("uploader"));
    handles.clear();
    for (const FollowedChannel& c : watcher->currentChannels()) handles.push_back(c.handle);
    EXPECT_EQ(handles, (std::vector<std::string>{"streamer", "Newcomer"}));

    // The next tick carries the edits: the newcomer is looked at, the uploader is gone.
    t = tick(later + 100);
    EXPECT_TRUE(rowFor(t.model, "newcomer").has_value());
    EXPECT_FALSE(rowFor(t.model, "uploader").has_value());
    EXPECT_GE(catalog->count("discoverAll newcomer"), 1);
}

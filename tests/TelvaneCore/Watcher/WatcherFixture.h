#pragma once

// What the watcher's tests share: a catalog whose answers a test scripts
// before each tick, a builder of state folders, and short ways to make
// channels, snapshots and watchers.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Store/AnnouncedStore.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Watcher/Watcher.h"
#include "TestSupport.h"

namespace telvane::testing {

// A fixed instant the tests count from.
inline const Date kT0 = fromCivilUTC(2026, 12, 12, 12, 0, 0);

// ---- Records ----

// A channel id made from the handle, so every channel of a test has its own.
inline std::string channelIdOf(const std::string& handle) {
    std::string id = "UC" + handle;
    id.resize(24, '_');
    return id;
}

// A followed channel with a known id: the loads then keep only its own streams.
inline FollowedChannel channel(const std::string& handle, const std::string& groupId = "live") {
    return FollowedChannel(handle, channelIdOf(handle), std::nullopt, 0, groupId);
}

inline LiveSnapshot offline(const std::string& handle) { return LiveSnapshot::offline(handle, channelIdOf(handle)); }

inline LiveSnapshot upcoming(const std::string& handle, const std::string& videoId, Date scheduledStart) {
    LiveSnapshot s = offline(handle);
    s.videoId = videoId;
    s.title = "Stream " + videoId;
    s.scheduledStart = scheduledStart;
    return s;
}

inline LiveSnapshot live(const std::string& handle, const std::string& videoId, Date actualStart) {
    LiveSnapshot s = offline(handle);
    s.videoId = videoId;
    s.title = "Stream " + videoId;
    s.actualStart = actualStart;
    return s;
}

inline LiveSnapshot ended(const std::string& handle, const std::string& videoId, Date actualStart, Date actualEnd) {
    LiveSnapshot s = live(handle, videoId, actualStart);
    s.actualEnd = actualEnd;
    return s;
}

inline LiveSnapshot upload(const std::string& handle, const std::string& videoId, Date publishedAt,
                           std::optional<bool> membersOnly = std::nullopt) {
    LiveSnapshot s = offline(handle);
    s.videoId = videoId;
    s.title = "Upload " + videoId;
    s.publishedAt = publishedAt;
    s.membersOnly = membersOnly;
    return s;
}

inline ChannelGroup group(const std::string& id, GroupMode mode, bool alerts = true, std::int64_t sortIndex = 1) {
    return ChannelGroup(id, id, alerts, sortIndex, mode);
}

// ---- The scripted catalog ----

// Answers per channel key (or per video id for re-reads), set by the test
// before each tick through `script`; every call is logged, and `onCall` runs
// (outside the catalog's lock) before a call answers, so a test can act while
// the watcher waits on the site. Unscripted requests answer "nothing".
class ScriptedCatalog final : public CatalogClient {
public:
    struct Answers {
        // Discovery per channel key; a channel without an entry is offline.
        std::map<std::string, CatalogResult<std::vector<LiveSnapshot>>> discover;
        // Per video id; an id without an entry fails as a missing video.
        std::map<std::string, CatalogResult<LiveSnapshot>> refresh;
        std::map<std::string, std::optional<std::vector<LiveSnapshot>>> liveTab;
        std::map<std::string, std::optional<std::vector<LiveSnapshot>>> enumerate;
        std::map<std::string, std::optional<LiveSnapshot>> latestUpload;
        std::map<std::string, std::optional<std::vector<LiveSnapshot>>> latestShorts;
        std::map<std::string, std::optional<std::vector<LiveSnapshot>>> latestEpisodes;
        // Per channel key; without an entry a resolve fails.
        std::map<std::string, FollowedChannel> resolved;
        std::optional<LiveStatusBatch> batch;
    };

    void script(const std::function<void(Answers&)>& edit) {
        std::lock_guard lock(mutex_);
        edit(answers_);
    }
    void setOnCall(std::function<void(const std::string&)> hook) {
        std::lock_guard lock(mutex_);
        onCall_ = std::move(hook);
    }
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clearCalls() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    // How many logged calls begin with `prefix`.
    int count(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const std::string& call : calls_)
            if (call.starts_with(prefix)) ++n;
        return n;
    }

    CatalogResult<FollowedChannel> resolve(const FollowedChannel& c) override {
        return answer<CatalogResult<FollowedChannel>>("resolve " + key(c), [&](const Answers& a) {
            const auto it = a.resolved.find(key(c));
            if (it == a.resolved.end())
                return CatalogResult<FollowedChannel>(std::unexpected(TelvaneError::missingVideo()));
            return CatalogResult<FollowedChannel>(it->second);
        });
    }
    CatalogResult<LiveSnapshot> discover(const FollowedChannel& c) override {
        auto all = discoverAll(c, false);
        if (!all) return std::unexpected(all.error());
        if (all->empty()) return LiveSnapshot::offline(c.handle, c.channelId);
        return all->front();
    }
    using CatalogClient::discoverAll;
    CatalogResult<std::vector<LiveSnapshot>> discoverAll(const FollowedChannel& c, bool allowPageScrape) override {
        using R = CatalogResult<std::vector<LiveSnapshot>>;
        return answer<R>((allowPageScrape ? "discoverAll scrape " : "discoverAll ") + key(c), [&](const Answers& a) {
            const auto it = a.discover.find(key(c));
            return it == a.discover.end() ? R(std::vector<LiveSnapshot>{LiveSnapshot::offline(c.handle, c.channelId)})
                                          : it->second;
        });
    }
    CatalogResult<LiveSnapshot> refresh(const std::string& videoId, const FollowedChannel&) override {
        using R = CatalogResult<LiveSnapshot>;
        return answer<R>("refresh " + videoId, [&](const Answers& a) {
            const auto it = a.refresh.find(videoId);
            return it == a.refresh.end() ? R(std::unexpected(TelvaneError::missingVideo())) : it->second;
        });
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreams(const FollowedChannel& c,
                                                                  const std::vector<LiveSnapshot>&) override {
        return listAnswer("enumerate " + key(c), &Answers::enumerate, c);
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel& c) override {
        return listAnswer("liveTab " + key(c), &Answers::liveTab, c);
    }
    std::optional<LiveSnapshot> latestUpload(const FollowedChannel& c) override {
        using R = std::optional<LiveSnapshot>;
        return answer<R>("latestUpload " + key(c), [&](const Answers& a) {
            const auto it = a.latestUpload.find(key(c));
            return it == a.latestUpload.end() ? R() : it->second;
        });
    }
    std::optional<std::vector<LiveSnapshot>> latestShorts(const FollowedChannel& c) override {
        return listAnswer("latestShorts " + key(c), &Answers::latestShorts, c);
    }
    std::optional<std::vector<LiveSnapshot>> latestEpisodes(const FollowedChannel& c) override {
        return listAnswer("latestEpisodes " + key(c), &Answers::latestEpisodes, c);
    }
    std::optional<LiveStatusBatch> liveStatusBatch(const std::vector<std::string>& videoIds, Date) override {
        std::string call = "batch";
        for (const std::string& id : videoIds) call += " " + id;
        return answer<std::optional<LiveStatusBatch>>(call, [](const Answers& a) { return a.batch; });
    }

private:
    static std::string key(const FollowedChannel& c) { return ChannelKey::normalize(c.handle); }

    template <class R, class Read>
    R answer(const std::string& call, Read read) {
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
            hook = onCall_;
        }
        if (hook) hook(call);
        std::lock_guard lock(mutex_);
        return read(answers_);
    }

    using ListMap = std::map<std::string, std::optional<std::vector<LiveSnapshot>>>;
    std::optional<std::vector<LiveSnapshot>> listAnswer(const std::string& call, ListMap Answers::*map,
                                                        const FollowedChannel& c) {
        using R = std::optional<std::vector<LiveSnapshot>>;
        return answer<R>(call, [&](const Answers& a) {
            const auto it = (a.*map).find(key(c));
            return it == (a.*map).end() ? R() : it->second;
        });
    }

    mutable std::mutex mutex_;
    Answers answers_;
    std::function<void(const std::string&)> onCall_;
    std::vector<std::string> calls_;
};

// ---- Watchers ----

// What a watcher is built from; fields left alone give an empty state.
struct WatcherInput {
    std::vector<FollowedChannel> channels;
    std::map<std::string, LiveSnapshot> snapshots;
    std::optional<std::map<std::string, std::vector<LiveSnapshot>>> streamSets;
    std::vector<ChannelGroup> groups = ChannelGroup::defaults();
    std::map<std::string, SeenRecord> seen;
    LiveStreamIdMemory liveStreamIds;
    std::map<std::string, LiveSnapshot> episodeUploads;
    WatchHistory history;
    std::optional<double> reminderLeadSeconds;
    bool rosterUnreadable = false;
    AnnouncedStreams announced;

    std::unique_ptr<Watcher> make(std::shared_ptr<CatalogClient> catalog, Date now = kT0) const {
        return std::make_unique<Watcher>(channels, std::move(catalog), snapshots, streamSets, groups, seen,
                                         liveStreamIds, episodeUploads, history, reminderLeadSeconds, now,
                                         rosterUnreadable, announced);
    }
};

// The model's row of a channel, when it has one.
inline std::optional<ChannelStatus> rowFor(const MenuModel& model, const std::string& handle) {
    for (const ChannelStatus& row : model.rows)
        if (ChannelKey::normalize(row.channel.handle) == ChannelKey::normalize(handle)) return row;
    return std::nullopt;
}

// The kinds of a list of events, in order.
inline std::vector<WatchEvent::Kind> kinds(const std::vector<WatchEvent>& events) {
    std::vector<WatchEvent::Kind> out;
    for (const WatchEvent& event : events) out.push_back(event.kind);
    return out;
}

// ---- State folders ----

// Writes the files of a state folder through their stores, as the
// application leaves them; the test then loads the folder.
class StateFolder {
public:
    const fs::path& path() const { return dir_.path(); }
    StateDirectory directory() const { return StateDirectory{dir_.path()}; }

    StateFolder& channels(const std::vector<FollowedChannel>& list) {
        check(ChannelStore(directory()).save(list));
        return *this;
    }
    StateFolder& groups(const std::vector<ChannelGroup>& list) {
        check(GroupStore(directory()).save(list));
        return *this;
    }
    StateFolder& snapshots(const std::map<std::string, LiveSnapshot>& map) {
        check(SnapshotStore(directory()).save(map));
        return *this;
    }
    StateFolder& streamSets(const std::map<std::string, std::vector<LiveSnapshot>>& map) {
        check(StreamSetStore(directory()).save(map));
        return *this;
    }
    StateFolder& seen(const std::map<std::string, SeenRecord>& map) {
        check(SeenStore(directory()).save(map));
        return *this;
    }
    StateFolder& episodes(const std::map<std::string, LiveSnapshot>& map) {
        check(EpisodeStore(directory()).save(map));
        return *this;
    }
    StateFolder& history(const WatchHistory& history) {
        check(HistoryStore(directory()).save(history));
        return *this;
    }
    // Any file as raw bytes (a damaged roster, say).
    StateFolder& raw(const std::string& name, const std::string& bytes) {
        test::writeFile(dir_ / name, bytes);
        return *this;
    }
    // Saves what a watcher holds after a tick, as the application does.
    StateFolder& pollCaches(const Watcher::PollCaches& caches) {
        snapshots(caches.snapshots);
        streamSets(caches.streamSets);
        seen(caches.seen);
        check(LiveStreamIdStore(directory()).save(caches.liveStreamIds));
        episodes(caches.episodeUploads);
        check(AnnouncedStore(directory()).save(caches.announced));
        return *this;
    }

private:
    static void check(const Result<void>& result) {
        if (!result) throw std::runtime_error("state folder: a file could not be written");
    }

    test::TempDir dir_;
};

}  // namespace telvane::testing

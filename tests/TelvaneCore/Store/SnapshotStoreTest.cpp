/*
 * Checks SnapshotStore, which keeps one LiveSnapshot per key in snapshots.json, and
 * StreamSetStore, which keeps a list of them per key in streamsets.json. Loading skips entries it
 * cannot read and logs one summary under "store"; saving writes dates as ISO text to the second.
 * saveDeferred goes through FileWriteQueue::shared and has written only after flush. A file over
 * its cap is not read, and encode must give the same bytes as encoding the whole map at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {
// An offline snapshot for handle "h", with only the video id and title chosen by the caller.
LiveSnapshot snap(std::optional<std::string> video, std::string title = "t") {
    LiveSnapshot s = LiveSnapshot::offline("h");
    s.videoId = std::move(video);
    s.title = std::move(title);
    return s;
}
}  // namespace

TEST(SnapshotStore, LoadsTolerantly) {
    struct Case {
        std::optional<std::string> bytes;
        size_t kept;
        std::vector<std::string> logs;
    };
    // No file and an empty object both load empty and log nothing; an array logs that it is
    // unreadable. In the last map "b" lacks channelHandle and "c" gives actualStart as a number,
    // so only "a" is kept.
    const Case cases[] = {
        {std::nullopt, 0, {}},
        {"{}", 0, {}},
        {"[]", 0, {"snapshots.json: unreadable, starting empty"}},
        {R"({"a":{"channelHandle":"a"},"b":{"title":"no handle"},"c":{"channelHandle":"c","actualStart":786240000}})",
         1,
         {"snapshots.json: skipped 2 unreadable entries, kept 1"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const StateDirectory state{dir.path()};
        if (c.bytes) writeFile(dir / "snapshots.json", *c.bytes);
        LogCapture capture;
        EXPECT_EQ(SnapshotStore(state).load().size(), c.kept);
        EXPECT_EQ(capture.messages("store"), c.logs);
    }
}

TEST(SnapshotStore, DatesComeBackAsWholeSeconds) {
    TempDir dir;
    const auto store = SnapshotStore(StateDirectory{dir.path()});
    LiveSnapshot s = snap("v");
    // Three quarters of a second past a whole second.
    s.actualStart = Date{786240000.75};
    ASSERT_TRUE(store.save({{"h", s}}).has_value());
    EXPECT_EQ(readFile(store.fileURL),
              R"({"h":{"actualStart":"2025-12-01T00:00:00Z","channelHandle":"h","title":"t","videoId":"v"}})");
    // The fraction is dropped, not rounded: 786240000.75 comes back as 786240000.
    EXPECT_EQ(store.load().at("h").actualStart, Date{786240000});
}

TEST(SnapshotStore, DeferredSaveSkipsUnchangedBytesSynchronousDoesNot) {
    TempDir dir;
    const auto store = SnapshotStore(StateDirectory{dir.path()});
    const SnapshotStore::Map map{{"h", snap("v")}};
    // Deferred saves reach the disk only when the queue is flushed.
    store.saveDeferred(map);
    FileWriteQueue::shared().flush();
    fs::remove(store.fileURL);
    // The map is unchanged, so nothing is written even though the file was deleted: the bytes are
    // compared with what was saved before, not with the disk.
    store.saveDeferred(map);
    FileWriteQueue::shared().flush();
    EXPECT_FALSE(fs::exists(store.fileURL));
    // save writes even when its bytes match the last ones.
    ASSERT_TRUE(store.save(map).has_value());
    EXPECT_TRUE(fs::exists(store.fileURL));
}

TEST(SnapshotStore, SaveAfterSkippedLoadKeepsSurvivors) {
    TempDir dir;
    const auto store = SnapshotStore(StateDirectory{dir.path()});
    // "b" has a number for channelHandle and is skipped.
    writeFile(store.fileURL, R"({"a":{"channelHandle":"a"},"b":{"channelHandle":7}})");
    LogCapture capture;
    ASSERT_TRUE(store.save(store.load()).has_value());
    // Saving what was loaded leaves only the survivors on disk.
    EXPECT_EQ(readFile(store.fileURL), R"({"a":{"channelHandle":"a"}})");
}

TEST(StreamSetStore, DedupesKeepingFirstPositionLastContent) {
    // "x" keeps its first position with its last content, "C". Entries with no video id are all
    // kept, while the two with an empty id are duplicates of each other and only the later, "G",
    // remains.
    const auto out = StreamSetStore::deduped({snap("x", "A"), snap("y", "B"), snap("x", "C"), snap(std::nullopt, "D"),
                                              snap(std::nullopt, "E"), snap("", "F"), snap("", "G")});
    std::vector<std::string> titles;
    for (const auto& s : out) titles.push_back(*s.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"C", "B", "D", "E", "G"}));
    EXPECT_TRUE(StreamSetStore::deduped({}).empty());
}

TEST(StreamSetStore, SkipsWholeSetsAndDedupesOnLoad) {
    TempDir dir;
    const auto store = StreamSetStore(StateDirectory{dir.path()});
    // One bad record in set "a" drops the whole set, and the two records with the same video id in
    // "b" are deduplicated on load, leaving the later title.
    writeFile(
        store.fileURL,
        R"({"a":[{"channelHandle":"a","videoId":"v"},{"channelHandle":"a"},{"channelHandle":5}],)"
        R"("b":[{"channelHandle":"b","videoId":"v","title":"1"},{"channelHandle":"b","videoId":"v","title":"2"}]})");
    LogCapture capture;
    const auto sets = store.load();
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets.at("b").size(), 1u);
    EXPECT_EQ(sets.at("b")[0].title, "2");
    // The count is of sets, not records.
    EXPECT_EQ(capture.messages("store"),
              std::vector<std::string>{"streamsets.json: skipped 1 unreadable entry, kept 1"});
}

// A cache over its cap is not read: it starts empty, says why, and is
// replaced by the next save. The stream sets, several streams a channel,
// may hold twice as much.
TEST(SnapshotStore, ACacheOverItsCapStartsEmpty) {
    struct Case {
        std::string name;
        std::string map;
        std::size_t cap;
        std::function<std::size_t(const fs::path&)> loadedCount;
    };
    const Case cases[] = {
        {"snapshots.json", R"({"a":{"channelHandle":"a"}})", stateFileCap,
         [](const fs::path& f) { return SnapshotStore(f).load().size(); }},
        {"streamsets.json", R"({"a":[{"channelHandle":"a"}]})", streamSetsFileCap,
         [](const fs::path& f) { return StreamSetStore(f).load().size(); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path file = dir / c.name;
        // A readable map, padded with spaces to the size wanted.
        writeFile(file, c.map + std::string(c.cap - c.map.size(), ' '));
        LogCapture capture;
        // A file of exactly cap bytes still loads.
        EXPECT_EQ(c.loadedCount(file), 1u) << c.name;
        // Loading at the cap logs nothing.
        EXPECT_TRUE(capture.records().empty()) << c.name;
        // One byte more and the file is not read at all.
        writeFile(file, c.map + std::string(c.cap + 1 - c.map.size(), ' '));
        EXPECT_EQ(c.loadedCount(file), 0u) << c.name;
        // The log gives the file's name and its size in bytes.
        EXPECT_TRUE(capture.contains(c.name + " holds " + std::to_string(c.cap + 1) + " bytes")) << c.name;
    }
}

TEST(SnapshotStore, RecordByRecordEncodingWritesTheWholeTreesBytes) {
    // Keys that sort and escape awkwardly, a text that is no valid UTF-8, dates of both forms.
    LiveSnapshot full = snap("vid\"1", "Ünïcode \\ \n title");
    // Fields beyond those snap sets, including a date before the epoch and a false flag, so encode
    // has to write them the same way encodeJSON does.
    full.channelId = "UC" + std::string(22, 'x');
    full.scheduledStart = Date{700000000.25};
    full.publishedAt = Date{-5};
    full.membersOnly = false;
    const std::map<std::string, LiveSnapshot> snapshots{
        {"", snap(std::nullopt)}, {"Zeta", full}, {"alpha\"quote", snap("v", "bad \xff byte")}, {"ålpha", snap("w")}};
    const TempDir dir;
    const StateDirectory state{dir.path()};
    for (const auto& map : {snapshots, std::map<std::string, LiveSnapshot>{}}) {
        // Both a full map and an empty one must match encodeJSON of the whole map, compacted, byte
        // for byte.
        EXPECT_EQ(SnapshotStore(state).encode(map), dumpCompact(encodeJSON(map, DateForm::iso8601)));
    }
    // The stream sets include an empty list.
    const std::map<std::string, std::vector<LiveSnapshot>> sets{{"a", {full, snap("v")}}, {"b", {}}};
    EXPECT_EQ(StreamSetStore(state).encode(sets), dumpCompact(encodeJSON(sets, DateForm::iso8601)));
}

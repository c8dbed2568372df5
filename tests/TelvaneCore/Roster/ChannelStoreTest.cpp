#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

TEST(ChannelStore, MissingFile) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path() / "state"});
    EXPECT_EQ(store.readRoster(Date{0}).kind, RosterOnDisk::Kind::absent);
    EXPECT_TRUE(store.load(Date{0})->empty());
    ASSERT_TRUE(store.save({FollowedChannel("someone")}).has_value());
    EXPECT_EQ(readFile(store.fileURL),
              R"([{"handle":"someone","weight":0,"groupId":"live","hidden":false,"compact":false,"sortIndex":0}])");
}

TEST(ChannelStore, EmptyArrayLoadsEmpty) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path()});
    writeFile(store.fileURL, "[]");
    const auto disk = store.readRoster(Date{0});
    EXPECT_EQ(disk.kind, RosterOnDisk::Kind::loaded);
    EXPECT_TRUE(disk.channels.empty());
}

// A blank roster holds no channel: once its copy is set aside a save replaces
// it. A roster that does not read at all may hold every channel the user
// follows: it is set aside and kept, and no save ever replaces it.
TEST(ChannelStore, UnusableFilesAreSetAsideAndGuarded) {
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
    };
    const Case cases[] = {
        {"zero bytes", "", false},
        {"white space", " \n\t", false},
        {"not JSON", "[{\"handle\":", true},
        {"not an array", R"({"handle":"ok"})", true},
    };
    const Date now = fromCivilUTC(2026, 5, 6, 7, 8, 9);
    const std::string refusedWithoutCopy =
        "channels.json is present but not readable as a channel roster, and no copy of it has been taken; refusing "
        "to overwrite it";
    const std::string refusedForGood =
        "channels.json is present but not readable as a channel roster; it is kept as it is, and nothing is written "
        "over it until it is mended or removed";
    for (const auto& [name, bytes, kept] : cases) {
        TempDir dir;
        const auto store = ChannelStore(StateDirectory{dir.path()});
        writeFile(store.fileURL, bytes);
        LogCapture capture;

        auto refused = store.save({FollowedChannel("replacement")});
        ASSERT_FALSE(refused.has_value()) << name;
        EXPECT_EQ(refused.error().model->text, kept ? refusedForGood : refusedWithoutCopy) << name;
        EXPECT_EQ(readFile(store.fileURL), bytes) << name;

        const auto disk = store.readRoster(now);
        EXPECT_EQ(disk.kind, RosterOnDisk::Kind::unreadable) << name;
        EXPECT_EQ(disk.kept, kept) << name;
        ASSERT_TRUE(disk.quarantine.has_value()) << name;
        EXPECT_EQ(disk.quarantine->filename(), "channels.json.corrupt-20260506-070809");
        EXPECT_EQ(store.readRoster(now).quarantine, disk.quarantine);
        auto loaded = store.load(now);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().model->text, "channels.json is not readable as a channel roster");

        refused = store.save({FollowedChannel("replacement")});
        EXPECT_EQ(refused.has_value(), !kept) << name;
        if (kept) {
            EXPECT_EQ(refused.error().model->text, refusedForGood) << name;
            EXPECT_EQ(readFile(store.fileURL), bytes) << name;
        }
        EXPECT_EQ(readFile(*disk.quarantine), bytes) << name;
    }
}

// One bad value in one row costs that key alone, and a row that is not a
// channel only itself: the rest of the roster loads, and edits may be saved.
TEST(ChannelStore, ABadValueCostsOnlyItsKey) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path()});
    writeFile(store.fileURL, R"([{"handle":"first","weight":"heavy","hidden":true},{"title":"no handle"},)"
                             R"(7,{"handle":"second","sortIndex":1e400,"groupId":5,"compact":true}])");
    LogCapture capture;
    const auto disk = store.readRoster(Date{0});
    ASSERT_EQ(disk.kind, RosterOnDisk::Kind::loaded);
    EXPECT_EQ(disk.channels, (std::vector<FollowedChannel>{
                                 FollowedChannel("first", {}, {}, 0, "live", {}, /*hidden=*/true),
                                 FollowedChannel("second", {}, {}, 0, "live", {}, false, /*compact=*/true),
                             }));
    EXPECT_TRUE(capture.contains("roster entry 0: weight held a bad value; took the default"));
    EXPECT_TRUE(capture.contains("roster entry 1 has no usable handle or channel id; skipped"));
    EXPECT_TRUE(capture.contains("roster entry 2 is not a channel; skipped"));
    EXPECT_TRUE(capture.contains("roster entry 3: groupId, sortIndex held a bad value; took the default"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // nothing set aside
    ASSERT_TRUE(store.save(disk.channels).has_value());
}

TEST(ChannelStore, SavesAsGivenAndReadsBackCompleted) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path()});
    const auto& known = DefaultChannels::liveOne();
    const std::vector<FollowedChannel> roster{FollowedChannel("zeta"), FollowedChannel("alpha"),
                                              FollowedChannel("zeta"), FollowedChannel(known.handle)};
    ASSERT_TRUE(store.save(roster).has_value());
    EXPECT_EQ(readFile(store.fileURL).find('\n'), std::string::npos);
    const auto back = store.load(Date{0});
    ASSERT_EQ(back->size(), 4u);
    EXPECT_EQ((*back)[0].handle, "zeta");
    EXPECT_EQ((*back)[2].handle, "zeta");
    EXPECT_EQ((*back)[3].channelId, known.channelId);
    EXPECT_EQ((*back)[3].title, known.title);
}

TEST(ChannelStore, EntriesWithoutAUsableHandleAreSkippedNotMerged) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path()});
    const std::string id = "UCabcdefghijklmnopqrstuv";
    writeFile(store.fileURL, R"([{"handle":"bad handle!","channelId":")" + id +
                                 R"("},{"handle":"also bad!"},{"handle":"x!y"},{"handle":"good"}])");
    LogCapture capture;
    const auto disk = store.readRoster(Date{0});
    ASSERT_EQ(disk.kind, RosterOnDisk::Kind::loaded);
    ASSERT_EQ(disk.channels.size(), 2u);
    EXPECT_EQ(disk.channels[0].handle, id);  // the id stands in for the bad handle
    EXPECT_EQ(disk.channels[1].handle, "good");
    EXPECT_FALSE(capture.records().empty());
}

// A roster kept elsewhere through a link: read through it, saved through it,
// and a link to nothing is no roster yet (nothing set aside, saves not refused).
TEST(ChannelStore, LinkedRosterIsReadAndSavedThroughTheLink) {
    struct Case {
        const char* name;
        std::optional<std::string> target;  // the linked file's bytes; nullopt: not there
        RosterOnDisk::Kind kind;
    };
    const Case cases[] = {
        {"linked file", R"([{"handle":"first"}])", RosterOnDisk::Kind::loaded},
        {"dangling", std::nullopt, RosterOnDisk::Kind::absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path kept = dir / "synced" / "channels.json";
        fs::create_directories(kept.parent_path());
        if (c.target) writeFile(kept, *c.target);
        const auto store = ChannelStore(StateDirectory{dir / "state"});
        fs::create_directories(store.fileURL.parent_path());
        fs::create_symlink("../synced/channels.json", store.fileURL);

        LogCapture capture;
        const auto disk = store.readRoster(fromCivilUTC(2026, 1, 2));
        EXPECT_EQ(disk.kind, c.kind);
        EXPECT_FALSE(disk.quarantine.has_value());
        ASSERT_TRUE(store.save({FollowedChannel("second")}).has_value());
        EXPECT_TRUE(fs::is_symlink(store.fileURL));
        EXPECT_EQ(readFile(kept), ChannelStore::encode({FollowedChannel("second")}));
        EXPECT_EQ(std::distance(fs::directory_iterator(store.fileURL.parent_path()), fs::directory_iterator()), 1);
    }
}

// Every field of the record, each away from its default, survives a save and
// a load; a second save writes the very same bytes.
TEST(ChannelStore, SavesEveryFieldOfTheRecord) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path()});
    FollowedChannel every("everyfield", "UCabcdefghijklmnopqrstuv", "Every Field", 3, "news", "shows", true, true,
                          std::int64_t{1} << 40);
    const std::vector<FollowedChannel> roster{
        every,
        FollowedChannel("lowest", {}, {}, 0, "live", {}, false, false, INT64_MIN),
        FollowedChannel("highest", {}, {}, 5, "live", {}, false, false, INT64_MAX),
    };
    ASSERT_NE(every, FollowedChannel("everyfield"));
    ASSERT_TRUE(store.save(roster).has_value());
    const std::string once = readFile(store.fileURL);
    const auto back = store.load(Date{0});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, roster);
    ASSERT_TRUE(store.save(*back).has_value());
    EXPECT_EQ(readFile(store.fileURL), once);

    // The file holds each stored field once, in the record's own order.
    const auto entry = nlohmann::ordered_json::parse(once).at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"handle", "channelId", "title", "weight", "groupId", "episodesGroupId",
                                              "hidden", "compact", "sortIndex"}));
    EXPECT_EQ(keys.size(), std::tuple_size_v<decltype(FollowedChannel::storedFields())>);
}

// Loading stamps the set-aside copy with the time it is given, so a read and
// a load at one instant leave one copy, whatever the wall clock says.
TEST(ChannelStore, LoadSetsAsideUnderTheGivenTime) {
    TempDir dir;
    const auto store = ChannelStore(StateDirectory{dir.path()});
    writeFile(store.fileURL, "[{");
    const Date now = fromCivilUTC(2031, 2, 3, 4, 5, 6);
    LogCapture capture;
    EXPECT_FALSE(store.load(now).has_value());
    EXPECT_FALSE(store.load(now).has_value());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"channels.json", "channels.json.corrupt-20310203-040506"}));
}

/*
 * Tests GroupStore on groups.json in a state directory. readGroups reports loaded, empty or
 * unreadable; an unreadable file gets a copy set aside, named from the time it is given. load
 * falls back to ChannelGroup::defaults when nothing usable is read. save is refused until that
 * copy exists; after it, a blank file may be replaced, but a malformed one is kept and refused for
 * good. Loaded groups come back normalised, and saving writes indented JSON with sorted keys in
 * list order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {
// Fixed clock, so the copy's name is predictable: 2026-07-08 09:10:11 becomes the suffix
// "20260708-091011".
const Date kGroupStoreNow = fromCivilUTC(2026, 7, 8, 9, 10, 11);
}

// A blank file is replaced once its copy is set aside; a file that does not
// read at all may hold the user's groups and is never replaced.
TEST(GroupStore, BlankAndMalformedFilesAreSetAside) {
    struct Case {
        const char* bytes;
        bool kept;
    };
    // White space is blank and may later be replaced; an object where an array belongs and
    // truncated JSON are both kept.
    for (const auto& [bytes, kept] : {Case{"  \n ", false}, Case{R"({"id":"live"})", true}, Case{"[{\"id\":", true}}) {
        TempDir dir;
        const auto store = GroupStore(StateDirectory{dir.path()});
        writeFile(store.fileURL, bytes);
        LogCapture capture;
        // This save comes before readGroups has taken a copy, so it is refused even for the blank
        // file, and the bytes stay as they were.
        EXPECT_FALSE(store.save(ChannelGroup::defaults()).has_value()) << bytes;  // nothing set aside yet
        EXPECT_EQ(readFile(store.fileURL), bytes);
        // Taking the copy happens here, in readGroups; only after it does the blank case's save
        // succeed.
        const auto disk = store.readGroups(kGroupStoreNow);
        EXPECT_EQ(disk.kind, GroupsOnDisk::Kind::unreadable) << bytes;
        EXPECT_EQ(disk.kept, kept) << bytes;
        ASSERT_TRUE(disk.quarantine.has_value()) << bytes;
        EXPECT_EQ(disk.quarantine->filename(), "groups.json.corrupt-20260708-091011");
        // An unreadable file loads as the defaults, whether or not it is kept.
        EXPECT_EQ(store.load(kGroupStoreNow), ChannelGroup::defaults());
        const auto saved = store.save(ChannelGroup::defaults());
        EXPECT_EQ(saved.has_value(), !kept) << bytes;
        if (kept) {
            ASSERT_TRUE(saved.error().model.has_value());
            EXPECT_EQ(saved.error().model->text,
                      "groups.json is present but not readable as a group list; it is kept as it is, and nothing "
                      "is written over it until it is mended or removed");
            EXPECT_EQ(readFile(store.fileURL), bytes);
        }
    }
}

// One bad value in one group costs that key alone, and a group without an id
// only itself: the others load, and the file may be saved over.
TEST(GroupStore, ABadValueCostsOnlyItsKey) {
    TempDir dir;
    const auto store = GroupStore(StateDirectory{dir.path()});
    // "yes" is the wrong type for alertsEnabled and falls back to false; 1e400 is out of range and
    // falls back to 0. The object without an id and the bare number 7 are each logged as having no
    // id.
    writeFile(store.fileURL, R"([{"id":"a","label":"A","alertsEnabled":"yes","sortIndex":2},)"
                             R"({"label":"no id"},7,{"id":"b","label":"B","sortIndex":1e400}])");
    LogCapture capture;
    const auto disk = store.readGroups(kGroupStoreNow);
    ASSERT_EQ(disk.kind, GroupsOnDisk::Kind::loaded);
    // readGroups returns normalised groups, so the expectation is run through the same
    // normalisation.
    EXPECT_EQ(disk.groups, ChannelGroup::normalized({ChannelGroup("a", "A", false, 2, GroupMode::liveStreams),
                                                     ChannelGroup("b", "B", false, 0, GroupMode::liveStreams)}));
    EXPECT_TRUE(capture.contains("group entry 0: alertsEnabled held a bad value; took the default"));
    EXPECT_TRUE(capture.contains("group entry 1 has no id; skipped"));
    EXPECT_TRUE(capture.contains("group entry 2 has no id; skipped"));
    EXPECT_TRUE(capture.contains("group entry 3: sortIndex held a bad value; took the default"));
    // Only groups.json is in the directory: bad values inside a readable list take no copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // nothing set aside
    ASSERT_TRUE(store.save(disk.groups).has_value());
}

// "[]" reads as empty, not unreadable, so load gives the defaults, save goes through, and no copy
// is made.
TEST(GroupStore, EmptyListIsEmptyAndNotGuarded) {
    TempDir dir;
    const auto store = GroupStore(StateDirectory{dir.path()});
    writeFile(store.fileURL, "[]");
    EXPECT_EQ(store.readGroups(kGroupStoreNow).kind, GroupsOnDisk::Kind::empty);
    EXPECT_EQ(store.load(kGroupStoreNow), ChannelGroup::defaults());
    EXPECT_TRUE(store.save(ChannelGroup::defaults()).has_value());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(GroupStore, LoadedGroupsAreNormalised) {
    TempDir dir;
    const auto store = GroupStore(StateDirectory{dir.path()});
    // Both "a" entries become a single "a" carrying the later label; "idle" is not in the file but
    // appears at the end of the list.
    writeFile(store.fileURL, R"([{"id":"b","label":"B","alertsEnabled":true,"sortIndex":2,"mode":"shows"},
                                {"id":"a","label":"A first","alertsEnabled":true,"sortIndex":1},
                                {"id":"a","label":"A later","alertsEnabled":false,"sortIndex":3}])");
    const auto disk = store.readGroups(kGroupStoreNow);
    ASSERT_EQ(disk.kind, GroupsOnDisk::Kind::loaded);
    std::vector<std::string> ids;
    for (const auto& g : disk.groups) ids.push_back(g.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "a", "idle"}));
    EXPECT_EQ(disk.groups[1].label, "A later");
}

// Keys come out alphabetically with two-space indent, and "z" stays before "a" even though its
// sortIndex is larger: the list order is written, not the index order.
TEST(GroupStore, SavesPrettyWithSortedKeysInListOrder) {
    TempDir dir;
    const auto store = GroupStore(StateDirectory{dir.path()});
    const std::vector<ChannelGroup> groups{ChannelGroup("z", "Zed", true, 5, GroupMode::shorts),
                                           ChannelGroup("a", "Ay", false, 1, GroupMode::liveStreams)};
    ASSERT_TRUE(store.save(groups).has_value());
    const std::string saved = readFile(store.fileURL);
    EXPECT_TRUE(
        saved.starts_with("[\n  {\n    \"alertsEnabled\": true,\n    \"id\": \"z\",\n    \"label\": \"Zed\",\n    "
                          "\"mode\": \"shorts\",\n    \"sortIndex\": 5\n  },"))
        << saved;
    EXPECT_LT(saved.find("\"z\""), saved.find("\"a\""));
}

// Sort indexes keep their 64-bit range through a save and a load; one beyond
// it is a bad value, which makes the list unusable like any other.
TEST(GroupStore, SortIndexesKeepSixtyFourBits) {
    TempDir dir;
    const auto store = GroupStore(StateDirectory{dir.path()});
    const std::vector<ChannelGroup> groups{
        ChannelGroup("low", "Low", false, INT64_MIN, GroupMode::liveStreams),
        ChannelGroup("below", "Below", false, -(std::int64_t{1} << 32) - 1, GroupMode::shows),
        ChannelGroup("above", "Above", true, std::int64_t{1} << 32, GroupMode::shorts),
        ChannelGroup("high", "High", false, INT64_MAX - 1, GroupMode::liveStreams),
    };
    // Normalising lifts the last index from INT64_MAX - 1 to INT64_MAX, which puts both 64-bit
    // ends in the file.
    const auto normal = ChannelGroup::normalized(groups);
    ASSERT_EQ(normal.back().sortIndex, INT64_MAX);
    ASSERT_TRUE(store.save(normal).has_value());
    const std::string once = readFile(store.fileURL);
    // The minimum and 2^32 are written as exact integers, and a load plus a second save reproduces
    // the same bytes.
    EXPECT_NE(once.find("\"sortIndex\": -9223372036854775808"), std::string::npos);
    EXPECT_NE(once.find("\"sortIndex\": 4294967296"), std::string::npos);
    EXPECT_EQ(store.load(kGroupStoreNow), normal);
    ASSERT_TRUE(store.save(store.load(kGroupStoreNow)).has_value());
    EXPECT_EQ(readFile(store.fileURL), once);

    // Beyond 64 bits is a bad value: the key's default.
    for (const char* beyond : {"9223372036854775808", "-9223372036854775809", "1e19", "1e400"}) {
        writeFile(store.fileURL, std::string(R"([{"id":"a","label":"A","sortIndex":)") + beyond + "}]");
        LogCapture capture;
        const auto disk = store.readGroups(kGroupStoreNow);
        ASSERT_EQ(disk.kind, GroupsOnDisk::Kind::loaded) << beyond;
        EXPECT_EQ(disk.groups.front().sortIndex, 0) << beyond;
    }
}

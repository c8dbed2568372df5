/*
 * Checks SyncedFiles, which reads a fixed set of synced state files into a name-to-bytes map,
 * compares later reads against it, and finds conflict copies named base.sync-conflict-tag.json in
 * the state folder. snapshot and entries read the folder; same and record work on the map, taking
 * an optional content where nullopt means the file could not be read. conflictCopyOf maps a copy's
 * name to the file it shadows, and newConflictCopies keeps a caller-held set so each copy is
 * reported only once across calls.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Shell/SyncedFiles.h"
#include "TestSupport.h"

using namespace telvane;

TEST(SyncedFiles, SnapshotHoldsOnlyTheFilesThatRead) {
    test::TempDir dir;
    test::writeFile(dir / "channels.json", "[]");
    test::writeFile(dir / "settings.json", "");
    test::writeFile(dir / "seen.json", "{}");  // not a synced file
    const auto bytes = SyncedFiles::snapshot(StateDirectory{dir.path()});
    // seen.json is on disk but left out because it is not a synced file, while an empty
    // settings.json still counts as read.
    EXPECT_EQ(bytes, (SyncedFiles::Bytes{{"channels.json", "[]"}, {"settings.json", ""}}));
}

TEST(SyncedFiles, SameBytes) {
    const SyncedFiles::Bytes recorded{{"channels.json", "[]"}, {"settings.json", ""}};
    EXPECT_TRUE(SyncedFiles::same(recorded, "channels.json", std::string("[]")));
    EXPECT_FALSE(SyncedFiles::same(recorded, "channels.json", std::string("[ ]")));
    EXPECT_FALSE(SyncedFiles::same(recorded, "channels.json", std::nullopt));  // turned unreadable
    EXPECT_TRUE(SyncedFiles::same(recorded, "groups.json", std::nullopt));     // missing both times
    EXPECT_FALSE(SyncedFiles::same(recorded, "groups.json", std::string("[]")));
    // An empty file is not a missing one.
    EXPECT_FALSE(SyncedFiles::same(recorded, "settings.json", std::nullopt));

    SyncedFiles::Bytes bytes = recorded;
    // Recording nullopt removes the name from the map; recording content adds it or replaces it.
    SyncedFiles::record(bytes, "channels.json", std::nullopt);
    SyncedFiles::record(bytes, "groups.json", std::string("[1]"));
    EXPECT_EQ(bytes, (SyncedFiles::Bytes{{"groups.json", "[1]"}, {"settings.json", ""}}));
}

TEST(SyncedFiles, ConflictCopies) {
    struct Case {
        const char* entry;
        std::optional<std::string_view> file;
    };
    // A name maps to its file only when it starts with a synced base name exactly, case included,
    // then .sync-conflict- and ends in .json; the tag between is not checked.
    const Case cases[] = {
        {"channels.sync-conflict-20261212-101010-ABCDEF.json", "channels.json"},
        {"groups.sync-conflict-x.json", "groups.json"},
        {"settings.sync-conflict-20261212-101010-ABCDEF.json", "settings.json"},
        {"channels.json", std::nullopt},
        {"channels-old.sync-conflict-1.json", std::nullopt},  // starts with "channels" only
        {"channels.json.sync-conflict-1", std::nullopt},
        {"seen.sync-conflict-1.json", std::nullopt},
        {"Settings.sync-conflict-1.json", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SyncedFiles::conflictCopyOf(c.entry), c.file) << c.entry;
}

TEST(SyncedFiles, EachConflictCopyIsReportedOnce) {
    std::set<std::string> reported;
    const auto first = SyncedFiles::newConflictCopies(
        {"settings.sync-conflict-b.json", "channels.json", "channels.sync-conflict-a.json"}, reported);
    // Non-copies such as channels.json are skipped, and the copies come out ordered by name rather
    // than in input order.
    ASSERT_EQ(first.size(), 2U);
    EXPECT_EQ(first[0], (SyncedFiles::ConflictCopy{"channels.sync-conflict-a.json", "channels.json"}));
    EXPECT_EQ(first[1], (SyncedFiles::ConflictCopy{"settings.sync-conflict-b.json", "settings.json"}));
    // The set is taken by reference and keeps what was already reported, so this call returns only
    // the groups copy.
    const auto second = SyncedFiles::newConflictCopies(
        {"settings.sync-conflict-b.json", "channels.sync-conflict-a.json", "groups.sync-conflict-c.json"}, reported);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0].copy, "groups.sync-conflict-c.json");
}

TEST(SyncedFiles, EntriesOfAMissingFolderAreNone) {
    test::TempDir dir;
    // A missing folder gives an empty list instead of an error, and entries returns bare file
    // names.
    EXPECT_TRUE(SyncedFiles::entries(StateDirectory{dir / "missing"}).empty());
    test::writeFile(dir / "a", "");
    EXPECT_EQ(SyncedFiles::entries(StateDirectory{dir.path()}), std::vector<std::string>{"a"});
}

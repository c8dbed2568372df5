/*
 * Checks how SeenStore and EpisodeStore load and save their JSON maps in a StateDirectory. An
 * entry that cannot be read is skipped and counted in one line logged under "store", and a file
 * whose top level is not an object loads empty.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

TEST(SeenStore, BareStringIsAMarkAndNumbersAreSkipped) {
    TempDir dir;
    const auto store = SeenStore(StateDirectory{dir.path()});
    // "a" is a bare string and becomes a record whose mark it is; "c" is a record with ids; "b", a
    // number, is the one skipped.
    writeFile(store.fileURL, R"({"a":"vid123","b":42,"c":{"ids":["x"]}})");
    LogCapture capture;
    const auto seen = store.load();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.at("a").mark, "vid123");
    EXPECT_EQ(capture.messages("store"), std::vector<std::string>{"seen.json: skipped 1 unreadable entry, kept 2"});
}

TEST(SeenStore, DatesKeepTheirFractions) {
    TempDir dir;
    const auto store = SeenStore(StateDirectory{dir.path()});
    SeenRecord record;
    record.ids = {"v1"};
    // An eighth of a second is exact in binary, so the saved date can be compared for equality
    // after loading.
    record.seenAt["v1"] = Date{786240000.125};
    ASSERT_TRUE(store.save({{"chan", record}}).has_value());
    EXPECT_EQ(store.load().at("chan").seenAt.at("v1"), Date{786240000.125});
}

TEST(EpisodeStore, IsoDatesAndTolerantEntries) {
    TempDir dir;
    const auto store = EpisodeStore(StateDirectory{dir.path()});
    writeFile(
        store.fileURL,
        R"({"a":{"channelHandle":"a","publishedAt":786240000},"b":{"channelHandle":"b","publishedAt":"2025-12-01T00:00:00Z"}})");
    LogCapture capture;
    auto episodes = store.load();
    ASSERT_EQ(episodes.size(), 1u);
    EXPECT_EQ(episodes.at("b").publishedAt, Date{786240000});
    EXPECT_EQ(capture.messages("store"), std::vector<std::string>{"episodes.json: skipped 1 unreadable entry, kept 1"});
    ASSERT_TRUE(store.save(episodes).has_value());
    // Saving writes the date back as ISO text, and the skipped entry "a" is gone from the file.
    EXPECT_EQ(readFile(store.fileURL), R"({"b":{"channelHandle":"b","publishedAt":"2025-12-01T00:00:00Z"}})");
}

TEST(EpisodeStore, ArrayFileIsUnreadable) {
    TempDir dir;
    const auto store = EpisodeStore(StateDirectory{dir.path()});
    // An array at the top level is refused whole, not entry by entry.
    writeFile(store.fileURL, "[]");
    LogCapture capture;
    EXPECT_TRUE(store.load().empty());
    EXPECT_EQ(capture.messages("store"), std::vector<std::string>{"episodes.json: unreadable, starting empty"});
}

/*
 * Exercises PipPrefsMemory, a map of remembered prefs keyed by channel that merges deltas into
 * entries and writes through to a PipMemoryStore file in a temporary directory. The store is read
 * when setStore is called, so each test writes any seed file first. The tests check that it writes
 * only when the map really changes, refuses a write that would empty a non-empty file, re-reads
 * the file after its modification time moves, copies unreadable content aside as
 * pip.json.corrupt-* before its first write, and keeps changes in memory when no store was set.
 * The clock is a lambda fixed at one date.
 */
#include "TelvaneCore/Player/PipPrefsMemory.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

namespace telvane {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// A delta carrying only a volume, so each remember changes a single known field.
PipPrefsDelta volumeDelta(int volume) {
    PipPrefsDelta delta;
    delta.volume = volume;
    return delta;
}

// Pairs a real store in a fresh temp directory with a memory on a fixed clock; nothing is read
// until a test calls setStore.
class MemoryRig {
public:
    TempDir dir;
    PipMemoryStore store{StateDirectory{dir.path()}};
    PipPrefsMemory memory{[] { return Date{700000000}; }};

    // Writes raw bytes straight to the store's path, bypassing the memory, as another process or
    // machine would.
    void write(const std::string& bytes) { writeFile(store.fileURL, bytes); }
    std::optional<PipMemoryStore::Map> onDisk() const { return store.loadIfReadable(); }
    bool exists() const { return std::filesystem::exists(store.fileURL); }
    // Counts the set-aside copies by filename prefix, since their names carry a suffix the test
    // cannot predict.
    int corruptCopies() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("pip.json.corrupt-")) ++n;
        return n;
    }
};

TEST(PipPrefsMemory, RememberingOntoAnEmptyMapWritesOneEntry) {
    MemoryRig rig;
    rig.memory.setStore(rig.store);
    EXPECT_TRUE(rig.memory.remember(volumeDelta(30), "alpha"));
    const auto disk = rig.onDisk();
    ASSERT_TRUE(disk);
    ASSERT_EQ(disk->size(), 1u);
    EXPECT_EQ(disk->at("alpha").volume, 30);
    EXPECT_EQ(rig.memory.remembered("alpha")->volume, 30);
}

// Remembering a value already held, forgetting an unknown channel and pruning down to every
// existing channel each return false, and the file's bytes are left as they were.
TEST(PipPrefsMemory, ChangesThatChangeNothingWriteNothing) {
    MemoryRig rig;
    rig.write(R"({"alpha":{"volume":30,"pinned":false}})");
    rig.memory.setStore(rig.store);
    const std::string before = readFile(rig.store.fileURL);
    EXPECT_FALSE(rig.memory.remember(volumeDelta(30), "alpha")) << "the entry already holds it";
    EXPECT_FALSE(rig.memory.forget("nobody"));
    EXPECT_FALSE(rig.memory.prune({"alpha"}));
    EXPECT_EQ(readFile(rig.store.fileURL), before);
}

// Both changes would leave an empty map over a file holding one entry, so each returns false, logs
// the refusal and keeps the entry on disk and in memory.
TEST(PipPrefsMemory, NeverEmptiesANonEmptyFile) {
    struct Case {
        const char* name;
        std::function<bool(PipPrefsMemory&)> change;
    };
    const Case cases[] = {
        {"forget", [](PipPrefsMemory& m) { return m.forget("alpha"); }},
        {"prune", [](PipPrefsMemory& m) { return m.prune({"beta"}); }},
    };
    for (const auto& c : cases) {
        MemoryRig rig;
        rig.write(R"({"alpha":{"volume":30,"pinned":false}})");
        rig.memory.setStore(rig.store);
        LogCapture capture;
        EXPECT_FALSE(c.change(rig.memory)) << c.name;
        EXPECT_TRUE(capture.contains("refused a write that would have emptied 1 remembered channels")) << c.name;
        EXPECT_EQ(rig.onDisk()->size(), 1u) << c.name;
        EXPECT_TRUE(rig.memory.remembered("alpha")) << c.name;
    }
}

TEST(PipPrefsMemory, AnotherMachinesEditIsReadAtTheNextLook) {
    MemoryRig rig;
    rig.write(R"({"alpha":{"volume":30,"pinned":false}})");
    rig.memory.setStore(rig.store);
    ASSERT_EQ(rig.memory.reloadedIfChanged()->at("alpha").volume, 30);
    // Same length, so only the stamp's time or a re-read can tell.
    rig.write(R"({"alpha":{"volume":80,"pinned":false}})");
    // The new content has the same length, so the modification time is pushed 2 s forward to make
    // the change visible to reloadedIfChanged.
    std::filesystem::last_write_time(rig.store.fileURL,
                                     std::filesystem::last_write_time(rig.store.fileURL) + std::chrono::seconds(2));
    const auto reread = rig.memory.reloadedIfChanged();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->at("alpha").volume, 80);
    // A change starts from what the file holds now.
    EXPECT_TRUE(rig.memory.remember(volumeDelta(10), "beta"));
    EXPECT_EQ(rig.onDisk()->at("alpha").volume, 80);
    EXPECT_EQ(rig.onDisk()->at("beta").volume, 10);
}

// Once the file is gone the map reads empty; pruning it returns false and does not recreate the
// file, while a real change creates a new one.
TEST(PipPrefsMemory, AFileDeletedElsewhereReadsEmpty) {
    MemoryRig rig;
    rig.write(R"({"alpha":{"volume":30,"pinned":false}})");
    rig.memory.setStore(rig.store);
    (void)rig.memory.reloadedIfChanged();
    std::filesystem::remove(rig.store.fileURL);
    EXPECT_TRUE(rig.memory.reloadedIfChanged()->empty());
    EXPECT_FALSE(rig.memory.prune({"alpha"})) << "nothing to prune";
    EXPECT_FALSE(rig.exists());
    EXPECT_TRUE(rig.memory.remember(volumeDelta(40), "gamma"));
    EXPECT_EQ(rig.onDisk()->size(), 1u);
}

// Unparseable content gives an empty memory and a reload of nothing, and the first write keeps the
// old bytes as exactly one corrupt copy before replacing them.
TEST(PipPrefsMemory, AnUnreadableFileIsSetAsideBeforeAnyWrite) {
    MemoryRig rig;
    rig.write("{not json");
    rig.memory.setStore(rig.store);
    EXPECT_TRUE(rig.memory.memory().empty());
    EXPECT_FALSE(rig.memory.reloadedIfChanged());
    EXPECT_TRUE(rig.memory.remember(volumeDelta(40), "alpha"));
    EXPECT_EQ(rig.corruptCopies(), 1) << "what it held lies beside it";
    EXPECT_EQ(rig.onDisk()->at("alpha").volume, 40);
    // Once read, a file replaced elsewhere with valid content is adopted.
    rig.write(R"({"beta":{"volume":60,"pinned":true}})");
    std::filesystem::last_write_time(rig.store.fileURL,
                                     std::filesystem::last_write_time(rig.store.fileURL) + std::chrono::seconds(2));
    EXPECT_TRUE(rig.memory.reloadedIfChanged()->contains("beta"));
}

// Setting the same store again does not re-read, so the entry written in between stays unseen;
// switching to another store and back triggers a fresh read.
TEST(PipPrefsMemory, TheSameStoreAgainReadsNothing) {
    MemoryRig rig;
    rig.memory.setStore(rig.store);
    rig.write(R"({"alpha":{"volume":30,"pinned":false}})");
    rig.memory.setStore(rig.store);
    EXPECT_TRUE(rig.memory.memory().empty()) << "read when first set, not again";
    rig.memory.setStore(PipMemoryStore(rig.dir.path() / "other.json"));
    EXPECT_TRUE(rig.memory.memory().empty());
    rig.memory.setStore(rig.store);
    EXPECT_EQ(rig.memory.memory().size(), 1u);
}

// With no store, remember still returns true and reloadedIfChanged returns the in-memory map.
TEST(PipPrefsMemory, WithoutAStoreItKeepsChangesInMemory) {
    PipPrefsMemory memory([] { return Date{0}; });
    EXPECT_TRUE(memory.remember(volumeDelta(25), "alpha"));
    EXPECT_EQ(memory.remembered("alpha")->volume, 25);
    EXPECT_EQ(memory.reloadedIfChanged()->size(), 1u);
}

}  // namespace
}  // namespace telvane

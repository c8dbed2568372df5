/*
 * Tests how the controller keeps its state folder in step with copies written by other machines.
 * For each state file it records the bytes it last saw or wrote. A changed roster or settings file
 * is adopted into the model, the watcher and the player without being written back. A file that
 * changes under a local edit is adopted first, and each sync-conflict copy is logged only once.
 * writeSynced refuses to overwrite a file that changed since it was recorded, but only while the
 * folder is watched. Nothing is adopted after shutdown.
 */
#include "ControllerFixture.h"

#include <algorithm>

#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Store/JSONStateStore.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneUI/Player/PlayerController.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

bool follows(const std::vector<FollowedChannel>& roster, const std::string& handle) {
    return std::ranges::any_of(roster, [&](const FollowedChannel& c) { return c.handle == handle; });
}

// Returns a pointer into the roster, or null if no channel has that handle. The pointer is valid
// only while that vector lives.
const FollowedChannel* appControllerSyncedStateFind(const std::vector<FollowedChannel>& roster, const std::string& handle) {
    const auto it = std::ranges::find_if(roster, [&](const FollowedChannel& c) { return c.handle == handle; });
    return it == roster.end() ? nullptr : &*it;
}

struct ControllerSyncedState : ControllerFixture {
    // Decodes channels.json as it is now on disk.
    std::vector<FollowedChannel> rosterOnDisk() const { return ChannelStore(state()).readRoster(clock).channels; }

    // The bytes the controller last recorded for the file, or nullopt if it has no record for it.
    std::optional<std::string> recorded(std::string_view name) const {
        const auto& bytes = controller->syncedState.bytes;
        const auto it = bytes.find(std::string(name));
        return it == bytes.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    long linesOn(std::string_view category, std::string_view fragment) const {
        const auto lines = log.messages(category);
        return std::ranges::count_if(lines, [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
};

// Logged when a local edit finds the file changed before writing and adopts the other copy first.
constexpr std::string_view underUs = "channels.json changed under us \u2014 adopting before writing over it";
// Logged when the file changes during the guarded write itself, so the other copy is kept.
constexpr std::string_view insideTheWrite = "changed inside the write \u2014 keeping the other machine's copy";

TEST_F(ControllerSyncedState, AnotherMachinesNewChannelIsAdoptedWithoutWritingTheFileBack) {
    writeRoster({channel("first")});
    started();
    ASSERT_FALSE(follows(controller->model.roster(), "second"));

    // Trailing space no encoder of ours writes: a rewrite would lose it.
    const std::string theirs = ChannelStore::encode({channel("first"), channel("second")}) + "\n \n";
    writeState("channels.json", theirs);
    ASSERT_TRUE(spinUntil([&] { return follows(controller->model.roster(), "second"); }));
    EXPECT_TRUE(follows(controller->watcher->currentChannels(), "second"));
    EXPECT_EQ(controller->syncedState.adoptedEdits, 1);
    EXPECT_EQ(recorded("channels.json"), theirs);

    // Waits long enough for another coalescing round to pass, so a write-back would have happened
    // if one were coming.
    spinFor(700);  // past another coalescing round
    EXPECT_EQ(readState("channels.json"), theirs);
    EXPECT_EQ(linesOn("store", insideTheWrite), 0);
    EXPECT_EQ(linesOn("store", "changed under us"), 0);
}

TEST_F(ControllerSyncedState, ALocalEditOverAnUnadoptedFileAdoptsTheOtherCopyFirst) {
    writeRoster({channel("first")});
    started();

    // Lands on disk; the event loop does not run before the edit.
    writeRoster({channel("first"), channel("second")});
    controller->setHidden("first", true);

    EXPECT_EQ(linesOn("store", underUs), 1);
    EXPECT_EQ(linesOn("store", insideTheWrite), 0);
    EXPECT_EQ(controller->syncedState.adoptedEdits, 1);
    const auto onDisk = rosterOnDisk();
    EXPECT_TRUE(follows(onDisk, "second"));
    EXPECT_EQ(onDisk, controller->watcher->currentChannels());
    EXPECT_EQ(onDisk, controller->model.roster());
    // The other copy replaces the roster the edit was made on, edit included.
    ASSERT_NE(appControllerSyncedStateFind(onDisk, "first"), nullptr);
    // The hidden flag was lost, because adopting the other copy replaced the roster that held the
    // edit.
    EXPECT_FALSE(appControllerSyncedStateFind(onDisk, "first")->hidden);
    EXPECT_EQ(recorded("channels.json"), readState("channels.json"));
}

TEST_F(ControllerSyncedState, BytesThatDecodeToTheSameRosterAreRecordedNotAdopted) {
    writeRoster({channel("first")});
    started();
    ASSERT_TRUE(hasState("channels.json"));
    // The extra newlines change the bytes but decode to the same roster.
    const std::string reformatted = readState("channels.json") + "\n\n";
    writeState("channels.json", reformatted);

    ASSERT_TRUE(spinUntil([&] { return recorded("channels.json") == reformatted; }));
    EXPECT_EQ(controller->syncedState.adoptedEdits, 0);
    EXPECT_EQ(readState("channels.json"), reformatted);

    controller->setHidden("first", true);
    EXPECT_EQ(linesOn("store", "changed under us"), 0);
    EXPECT_EQ(linesOn("store", insideTheWrite), 0);
    const auto onDisk = rosterOnDisk();
    ASSERT_NE(appControllerSyncedStateFind(onDisk, "first"), nullptr);
    EXPECT_TRUE(appControllerSyncedStateFind(onDisk, "first")->hidden);
    EXPECT_EQ(recorded("channels.json"), readState("channels.json"));
}

TEST_F(ControllerSyncedState, EachConflictCopyIsLoggedOnceAndOnlyRealOnesCount) {
    started();
    // The channels-old copy produces no log line and does not enter the conflict set. Only the two
    // copies of known state files are reported.
    writeState("channels-old.sync-conflict-1.json", "[]");
    writeState("settings.sync-conflict-20261212-120000-ABCDEFG.json", "{}");
    const std::string settingsLine =
        "Syncthing kept a losing edit of settings.json beside it as <private> \u2014 the other copy won";
    ASSERT_TRUE(spinUntil([&] { return linesOn("store", settingsLine) > 0; }));

    // A later change: only the new copy is reported.
    writeState("groups.sync-conflict-20261212-120500-HIJKLMN.json", "[]");
    ASSERT_TRUE(spinUntil([&] { return linesOn("store", "losing edit of groups.json") > 0; }));
    const auto lines = log.messages("store");
    EXPECT_EQ(std::ranges::count(lines, settingsLine), 1);
    EXPECT_EQ(linesOn("store", "losing edit of groups.json"), 1);
    EXPECT_EQ(linesOn("store", "losing edit of channels.json"), 0);
    EXPECT_EQ(controller->syncedState.conflictCopies,
              (std::set<std::string>{"groups.sync-conflict-20261212-120500-HIJKLMN.json",
                                     "settings.sync-conflict-20261212-120000-ABCDEFG.json"}));
    // The copies are left where the sync tool put them.
    EXPECT_TRUE(hasState("settings.sync-conflict-20261212-120000-ABCDEFG.json"));
}

TEST_F(ControllerSyncedState, AnAdoptedSettingsRecordRunsAndIsNotWrittenBack) {
    started();
    ASSERT_EQ(controller->player.corner, ScreenCorner::topRight);
    AppSettings theirs = AppSettings::defaults();
    theirs.toastCorner = ScreenCorner::bottomLeft;
    theirs.upcomingReminderMinutes = 15;
    // Written in compact form plus a newline, so a rewrite in another layout would change the
    // bytes.
    const std::string bytes = encodeStateJSON(theirs, /*pretty=*/false) + "\n";
    writeState("settings.json", bytes);

    ASSERT_TRUE(spinUntil([&] { return controller->model.settings() == theirs; }));
    EXPECT_EQ(controller->syncedState.settingsOnDisk, theirs);
    EXPECT_EQ(controller->syncedState.appliedSettings, theirs);
    EXPECT_EQ(controller->player.corner, ScreenCorner::bottomLeft);
    EXPECT_EQ(controller->watcher->state().reminderLeadSeconds, 900);
    EXPECT_EQ(controller->syncedState.adoptedEdits, 1);
    EXPECT_EQ(controller->syncedState.pendingSettingsWrite, nullptr);

    // Waits past the settings write delay to show that the adopted settings are not written back.
    spinFor(700);  // longer than the settings write delay
    EXPECT_EQ(readState("settings.json"), bytes);
}

TEST_F(ControllerSyncedState, AnUnreadableSettingsFileIsNotAdopted) {
    AppSettings mine = AppSettings::defaults();
    mine.toastCorner = ScreenCorner::bottomRight;
    ASSERT_TRUE(SettingsStore(state()).save(mine));
    started();
    writeState("settings.json", "{ not json");
    // The unreadable bytes are still recorded, but the settings decoded from disk stay empty and
    // the current settings keep applying.
    ASSERT_TRUE(spinUntil([&] { return recorded("settings.json") == "{ not json"; }));
    EXPECT_EQ(controller->syncedState.settingsOnDisk, std::nullopt);
    EXPECT_EQ(controller->model.settings(), mine);
    EXPECT_EQ(controller->player.corner, ScreenCorner::bottomRight);
    EXPECT_EQ(controller->syncedState.adoptedEdits, 0);
}

// The guard compares the file with what was recorded only while the folder
// is watched; a failing save is still recorded as what is on disk.
TEST_F(ControllerSyncedState, AGuardedWriteRefusesAFileChangedBehindItsBack) {
    struct Case {
        const char* name;
        bool watching;
        bool changedOnDisk;
        bool saveFails;
        AppController::SyncedWrite expected;
    };
    const Case cases[] = {
        {"changed, watched", true, true, false, AppController::SyncedWrite::refused},
        {"changed, not watched", false, true, false, AppController::SyncedWrite::written},
        {"unchanged, save fails", true, false, true, AppController::SyncedWrite::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        writeRoster({channel("first")});
        // Each case starts a fresh controller on the roster it just wrote.
        startAnother();
        if (!c.watching) {
            controller->syncedState.watcher->stop();
            controller->syncedState.watcher.reset();
        }
        const std::string theirs = ChannelStore::encode({channel("first"), channel("second")});
        if (c.changedOnDisk) writeState("channels.json", theirs);
        const std::string before = readState("channels.json");
        // The failure count is read before the write so the three cases can be compared against
        // it.
        const long failuresBefore = Persist::failureCount("channels.json");

        bool ran = false;
        const auto result = controller->writeSynced(ChannelStore::filename, [&]() -> Result<void> {
            ran = true;
            if (c.saveFails) return failure("disk full");
            return ChannelStore(state()).save({channel("mine")});
        });

        EXPECT_EQ(result, c.expected);
        const bool refused = c.expected == AppController::SyncedWrite::refused;
        EXPECT_EQ(ran, !refused);
        EXPECT_EQ(linesOn("store", std::string("channels.json ") + std::string(insideTheWrite)), refused ? 1 : 0);
        if (c.expected == AppController::SyncedWrite::written) {
            EXPECT_TRUE(follows(rosterOnDisk(), "mine"));
        } else {
            EXPECT_EQ(readState("channels.json"), before);
        }
        // A failing save adds one to the count, a refusal leaves it alone, and a successful write
        // resets it to 0.
        EXPECT_EQ(Persist::failureCount("channels.json"),
                  c.saveFails ? failuresBefore + 1 : (refused ? failuresBefore : 0));
        // A refusal keeps the old record, so the adoption still sees the change.
        if (refused) {
            EXPECT_NE(recorded("channels.json"), readState("channels.json"));
        } else {
            EXPECT_EQ(recorded("channels.json"), readState("channels.json"));
        }
        controller->shutDown();
        controller.reset();
    }
}

TEST_F(ControllerSyncedState, WithoutAFolderWatchAChannelSaveWritesOverTheOtherCopy) {
    writeRoster({channel("first")});
    started();
    // Without the folder watch, the guard has nothing to compare against and lets every write
    // through.
    controller->syncedState.watcher->stop();
    controller->syncedState.watcher.reset();

    writeRoster({channel("first"), channel("second")});
    controller->setHidden("first", true);

    EXPECT_EQ(linesOn("store", "changed under us"), 0);
    EXPECT_EQ(linesOn("store", insideTheWrite), 0);
    const auto onDisk = rosterOnDisk();
    // The other machine's second channel is lost, because the local save wrote over it.
    EXPECT_FALSE(follows(onDisk, "second"));
    ASSERT_NE(appControllerSyncedStateFind(onDisk, "first"), nullptr);
    EXPECT_TRUE(appControllerSyncedStateFind(onDisk, "first")->hidden);
}

TEST_F(ControllerSyncedState, NothingIsAdoptedOnceShutDown) {
    writeRoster({channel("first")});
    started();
    controller->shutDown();
    EXPECT_FALSE(controller->syncedState.watcher);
    writeRoster({channel("first"), channel("second")});
    // An adoption asked for after shutdown changes neither the roster nor the count of adopted
    // edits.
    controller->adoptExternalEdits();
    EXPECT_FALSE(follows(controller->model.roster(), "second"));
    EXPECT_EQ(controller->syncedState.adoptedEdits, 0);
}

}  // namespace

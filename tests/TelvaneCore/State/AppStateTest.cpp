/*
 * Checks AppState::load against fixture and hand-written state folders, along with the stores that
 * save each file back. A load reads every JSON file through its store, measures history and
 * announcement ages against the instant it is given, and keeps whatever entries it can read. For
 * the guarded files it sets damaged bytes aside as "<name>.corrupt-<stamp>" copies, unless the
 * read-only mode is passed. The tests also check that saves write stable bytes with owner read and
 * write, that long texts and bad numbers are handled per key, and that makeWatcher passes the
 * loaded state on to a watcher.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Store/AnnouncedStore.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;

namespace {

// The fixture folders were written for this instant: the history's "watched1"
// is an hour old, its "expired" eleven days, and one stream id is from 2020.
const Date kNow = fromCivilUTC(2026, 12, 12, 12, 0, 0);

// A copy of a fixture state folder: the load may set damaged files aside.
void copyState(const std::string& name, const fs::path& to) {
    // The load works on the temporary copy, so any corrupt copies it makes never land in the
    // shared fixture folder.
    fs::copy(test::fixture("state/" + name), to, fs::copy_options::recursive);
}

// Sorted so that later comparisons do not depend on directory order, and so that
// std::set_difference can work on two listings.
std::vector<std::string> folderNames(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Saves one file of the state folder through its store.
Result<void> saveFile(const StateDirectory& state, const AppState& s, std::string_view file) {
    // Each store is built over the same directory and saves the AppState field that matches its
    // file name.
    if (file == ChannelStore::filename) return ChannelStore(state).save(s.channels);
    if (file == GroupStore::filename) return GroupStore(state).save(s.groups);
    if (file == SettingsStore::filename) return SettingsStore(state).save(s.settings);
    if (file == SnapshotStore::filename) return SnapshotStore(state).save(s.snapshots);
    if (file == StreamSetStore::filename) return StreamSetStore(state).save(s.streamSets);
    if (file == SeenStore::filename) return SeenStore(state).save(s.seen);
    if (file == LiveStreamIdStore::filename) return LiveStreamIdStore(state).save(s.liveStreamIds);
    if (file == EpisodeStore::filename) return EpisodeStore(state).save(s.episodeUploads);
    if (file == AnnouncedStore::filename) return AnnouncedStore(state).save(s.announced);
    // Any name not matched above ends here, so "history.json" in stateFiles is saved through
    // HistoryStore.
    return HistoryStore(state).save(s.history);
}

// The ten files that the ordinary save path writes. The quota file is not in this list and is
// tested on its own.
constexpr std::string_view stateFiles[] = {"channels.json",   "groups.json",   "settings.json",      "snapshots.json",
                                           "streamsets.json", "seen.json",     "livestreamids.json", "episodes.json",
                                           "history.json",    "announced.json"};

void saveAll(const StateDirectory& state, const AppState& s) {
    // A fatal assertion inside this void helper returns from the helper only, and the file name is
    // streamed into the failure message.
    for (const auto file : stateFiles) ASSERT_TRUE(saveFile(state, s, file).has_value()) << file;
}

// Compares every loaded field that the tests care about, including the rosterKept and groupsKept
// flags, and tags each failure with the case label.
void expectSameState(const AppState& a, const AppState& b, const std::string& label) {
    EXPECT_EQ(a.channels, b.channels) << label;
    EXPECT_EQ(a.rosterUnreadable, b.rosterUnreadable) << label;
    EXPECT_EQ(a.rosterKept, b.rosterKept) << label;
    EXPECT_EQ(a.groups, b.groups) << label;
    EXPECT_EQ(a.groupsKept, b.groupsKept) << label;
    EXPECT_EQ(a.settings, b.settings) << label;
    EXPECT_EQ(a.snapshots, b.snapshots) << label;
    EXPECT_EQ(a.streamSets, b.streamSets) << label;
    EXPECT_EQ(a.seen, b.seen) << label;
    EXPECT_EQ(a.liveStreamIds, b.liveStreamIds) << label;
    EXPECT_EQ(a.episodeUploads, b.episodeUploads) << label;
    EXPECT_EQ(a.history, b.history) << label;
    EXPECT_EQ(a.announced, b.announced) << label;
}

// Replaces the first occurrence of the mark only. The mark must be present, because find would
// return npos and replace would then throw std::out_of_range.
std::string replaced(std::string text, std::string_view mark, std::string_view with) {
    text.replace(text.find(mark), mark.size(), with);
    return text;
}

}  // namespace

TEST(AppState, NewFolderGivesDefaultsAndWritesNothing) {
    TempDir dir;
    LogCapture capture;
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    EXPECT_TRUE(state.channels.empty());
    EXPECT_FALSE(state.rosterUnreadable);
    EXPECT_EQ(state.groups, ChannelGroup::defaults());
    EXPECT_EQ(state.settings, AppSettings::defaults());
    EXPECT_TRUE(state.snapshots.empty() && state.streamSets.empty() && state.seen.empty() &&
                state.episodeUploads.empty());
    EXPECT_TRUE(state.liveStreamIds.ids.empty());
    EXPECT_TRUE(state.history.isEmpty());
    // An empty folder stays empty: defaults are built in memory, and no file is created by the
    // load.
    EXPECT_TRUE(folderNames(dir.path()).empty());
    // Missing files are not worth a log record, so the capture stays empty.
    EXPECT_TRUE(capture.records().empty());
}

TEST(AppState, LoadsAGoodFolderLosingOnlyWhatCannotBeRead) {
    TempDir dir;
    copyState("good", dir.path());
    LogCapture capture;
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    ASSERT_EQ(state.channels.size(), 2u);
    EXPECT_EQ(state.channels[0].channelId, "UCLA_DiR1FfKNvjuUpBHmylQ");  // completed by the built-in row
    EXPECT_EQ(state.groups.size(), 3u);                                  // idle added
    // These settings values come from the fixture's settings.json, not from the defaults.
    EXPECT_EQ(state.settings.toastCorner, ScreenCorner::bottomLeft);
    EXPECT_EQ(state.settings.listHeight, 512);
    EXPECT_EQ(state.snapshots.size(), 1u);  // the number-dated snapshot is skipped
    EXPECT_EQ(state.streamSets.at("nasa").size(), 1u);
    EXPECT_EQ(state.seen.at("somechannel").mark, "markonly");
    // A seenAt time stored as a number loads as a Date that keeps its fractional part.
    EXPECT_EQ(state.seen.at("nasa").seenAt.at("old1"), Date{786240000.5});
    EXPECT_EQ(state.liveStreamIds.ids.at("nasa"),
              (LiveStreamIdMemory::IdDates{{"live12345", fromCivilUTC(2026, 12, 1)}}));  // "ancient" aged out
    EXPECT_EQ(state.episodeUploads.size(), 1u);
    // Announcements last seen more than a week ago are gone.
    EXPECT_EQ(state.announced.entries.size(), 2u);
    // The lookup takes the event kind together with the key string used in the fixture.
    EXPECT_TRUE(state.announced.announced(WatchEvent::Kind::ended, "nasa|moon01"));
    EXPECT_FALSE(state.announced.entries.contains("nasa|old"));
    // The log gives the file name and the counts of skipped and kept entries.
    EXPECT_TRUE(capture.contains("snapshots.json: skipped 1 unreadable entry, kept 1"));
    EXPECT_FALSE(state.rosterUnreadable);
    // History is pruned against kNow while loading, so which entries survive follows from the
    // fixture ages described at kNow.
    EXPECT_TRUE(state.history.contains("watched1"));
    EXPECT_FALSE(state.history.contains("expired"));
}

TEST(AppState, DamagedFolderLoadsAndSetsAsideOnlyTheGuardedFiles) {
    TempDir dir;
    copyState("damaged", dir.path());
    // The listing is taken before the load so that the names the load adds can be found
    // afterwards.
    const auto before = folderNames(dir.path());
    // The cache bytes are kept so that the check below can show the load did not rewrite or move
    // seen.json.
    const std::string cacheBytes = readFile(dir / "seen.json");
    LogCapture capture;
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    EXPECT_TRUE(state.channels.empty());
    EXPECT_TRUE(state.rosterUnreadable);
    EXPECT_EQ(state.groups, ChannelGroup::defaults());
    EXPECT_EQ(state.settings, AppSettings::defaults());
    EXPECT_TRUE(state.snapshots.empty() && state.streamSets.empty() && state.seen.empty() &&
                state.episodeUploads.empty());
    EXPECT_TRUE(state.history.isEmpty());

    auto after = folderNames(dir.path());
    std::vector<std::string> added;
    // Both listings are sorted by folderNames, which std::set_difference needs in order to give
    // only the added names.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    // channels.json and settings.json, stamped with the load's instant; an empty group list is no damage
    EXPECT_EQ(added, (std::vector<std::string>{"channels.json.corrupt-20261212-120000",
                                               "settings.json.corrupt-20261212-120000"}));
    EXPECT_EQ(readFile(dir / "seen.json"), cacheBytes);  // caches are never touched by a load
}

// Read-only, a load learns what the setting-aside load learns and leaves the
// folder exactly as it was: damaged files, and blank ones the roster and
// groups would have set aside too.
TEST(AppState, AReadOnlyLoadLeavesTheFolderAsItWas) {
    // Maps each name to its bytes, so that both a new file and a changed file show up as a
    // difference.
    const auto contents = [](const fs::path& dir) {
        std::map<std::string, std::string> out;
        for (const auto& name : folderNames(dir)) out[name] = readFile(dir / name);
        return out;
    };
    // Each maker is run into two separate folders, so the read-only load and the guarded load
    // start from identical bytes.
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> folders = {
        {"damaged", [](const fs::path& dir) { copyState("damaged", dir); }},
        {"blank roster and groups",
         [](const fs::path& dir) {
             // Whitespace-only files count as blank; for the roster and groups, such files are set
             // aside by a guarded load.
             test::writeFile(dir / "channels.json", " \n");
             test::writeFile(dir / "groups.json", "\t");
         }},
    };
    for (const auto& [name, make] : folders) {
        TempDir readOnly, settingAside;
        make(readOnly.path());
        make(settingAside.path());
        const auto before = contents(readOnly.path());
        // The roster argument is nullopt, so the roster is still read from the file and only the
        // mode differs from the guarded load.
        const AppState read =
            AppState::load(StateDirectory{readOnly.path()}, kNow, std::nullopt, StateReadMode::readOnly);
        // Compares names and bytes, so any file written, changed or removed by the read-only load
        // would fail the test.
        EXPECT_EQ(contents(readOnly.path()), before) << name;
        const AppState guarded = AppState::load(StateDirectory{settingAside.path()}, kNow);
        // Both modes must produce the same in-memory state; only what happens on disk may differ.
        expectSameState(read, guarded, name);
        // The guarded load adds at least one file, which shows the folder really held something to
        // set aside and keeps the check above from passing for no reason.
        EXPECT_GT(folderNames(settingAside.path()).size(), before.size()) << name;
    }
}

TEST(AppState, APassedRosterIsUsedAndTheFileLeftAlone) {
    TempDir dir;
    copyState("damaged", dir.path());
    // An explicit roster, even an empty one, is used in place of channels.json, so that file is
    // not read and not judged.
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow, std::vector<FollowedChannel>{});
    EXPECT_TRUE(state.channels.empty());
    EXPECT_FALSE(state.rosterUnreadable);
    // The damaged fixture's channels.json is set aside by a plain load (see the damaged-folder
    // test), but here no such copy appears.
    for (const auto& name : folderNames(dir.path())) EXPECT_FALSE(name.starts_with("channels.json.corrupt-")) << name;
}

TEST(AppState, EveryFileEmptyOrTheWrongType) {
    // The inputs are an empty file, null, a string, a number and a truncated object; each is
    // written to all ten state files.
    for (const char* bytes : {"", "null", "\"text\"", "42", "{\"a\":"}) {
        TempDir dir;
        for (const auto name : stateFiles) test::writeFile(dir / std::string(name), bytes);
        LogCapture capture;
        const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
        EXPECT_TRUE(state.channels.empty()) << bytes;
        // Whatever the bytes, a roster that is present but not a valid list is marked unreadable
        // instead of being taken as empty.
        EXPECT_TRUE(state.rosterUnreadable) << bytes;
        EXPECT_EQ(state.groups, ChannelGroup::defaults()) << bytes;
        EXPECT_EQ(state.settings, AppSettings::defaults()) << bytes;
        EXPECT_TRUE(state.history.isEmpty()) << bytes;
    }
}

// A cache file that is there but cannot be read (a folder in its place,
// which no one can read, root included) loads as nothing, and the log says
// which file and why; announced.json's loss is marked, a missing one's is not.
TEST(AppState, ACacheFileThatCannotBeReadIsLoggedWithWhy) {
    // file names the store; empty reports whether that part of the loaded state came out empty.
    struct Case {
        std::string_view file;
        std::function<bool(const AppState&)> empty;
    };
    // QuotaStore is not loaded into an AppState field, so its case loads the quota again through
    // the state's directory and expects nothing back.
    const std::vector<Case> cases = {
        {SnapshotStore::filename, [](const AppState& s) { return s.snapshots.empty(); }},
        {StreamSetStore::filename, [](const AppState& s) { return s.streamSets.empty(); }},
        {SeenStore::filename, [](const AppState& s) { return s.seen.empty(); }},
        {LiveStreamIdStore::filename, [](const AppState& s) { return s.liveStreamIds.ids.empty(); }},
        {EpisodeStore::filename, [](const AppState& s) { return s.episodeUploads.empty(); }},
        {HistoryStore::filename, [](const AppState& s) { return s.history.isEmpty(); }},
        {AnnouncedStore::filename, [](const AppState& s) { return s.announced.entries.empty(); }},
        {QuotaStore::filename, [](const AppState& s) { return !QuotaStore(s.directory).load(); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copyState("good", dir.path());
        const std::string name(c.file);
        // A folder put in the file's place exists but fails to read as a file, so the store
        // reports an error instead of treating the file as missing.
        fs::remove(dir / name);
        fs::create_directory(dir / name);
        LogCapture capture;
        const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
        EXPECT_TRUE(c.empty(state)) << name;
        // "Is a directory" is the system error text for reading a folder. The log joins the file
        // name, that reason and the note that the load goes on.
        EXPECT_TRUE(capture.contains("could not read " + name + ": Is a directory; going on without it"))
            << name << "\n"
            << ::testing::PrintToString(capture.messages("store"));
        // Only an unreadable announced.json sets unreadAtStart; a failure in any other cache
        // leaves it false.
        EXPECT_EQ(state.announced.unreadAtStart, c.file == AnnouncedStore::filename) << name;
    }
    TempDir fresh;
    // With no announced.json present, the flag stays false.
    EXPECT_FALSE(AppState::load(StateDirectory{fresh.path()}, kNow).announced.unreadAtStart);
    test::writeFile(fresh / "announced.json", "[]");
    LogCapture capture;
    // An announced.json that holds "[]" sets the flag, just as an unreadable one does.
    EXPECT_TRUE(AppState::load(StateDirectory{fresh.path()}, kNow).announced.unreadAtStart);
}

// Whatever mode a state file was left with, the file a store writes in its
// place is one the program can read back: the owner reads and writes it.
TEST(AppState, EveryStoreWritesAFileItCanReadBack) {
    TempDir dir;
    copyState("good", dir.path());
    const StateDirectory state{dir.path()};
    LogCapture capture;
    const AppState loaded = AppState::load(state, kNow);
    // Saved files are expected to carry exactly these bits once masked with perms::all.
    const auto ownerReadsAndWrites = fs::perms::owner_read | fs::perms::owner_write;
    for (const auto name : stateFiles) {
        const fs::path file = dir / std::string(name);
        // The existing file is left with no permission bits at all before its store saves over it.
        fs::permissions(file, fs::perms::none);
        ASSERT_TRUE(saveFile(state, loaded, name).has_value()) << name;
        // Masking with perms::all drops the type and special bits, so only the nine rwx bits are
        // compared.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, ownerReadsAndWrites) << name;
    }
    // The quota file is handled apart from the loop, because it is not in stateFiles.
    const fs::path quota = dir / std::string(QuotaStore::filename);
    // The file is created first so that the save has to replace an existing file with no
    // permissions, as the loop does.
    test::writeFile(quota, "{}");
    fs::permissions(quota, fs::perms::none);
    ASSERT_TRUE(QuotaStore(state).save(DataAPILedger{}).has_value());
    EXPECT_EQ(fs::status(quota).permissions() & fs::perms::all, ownerReadsAndWrites);
}

// Loading what was saved and saving it again writes the very same bytes.
TEST(AppState, EveryStoreSavesStableBytes) {
    TempDir dir;
    copyState("good", dir.path());
    const StateDirectory state{dir.path()};
    auto snapshotBytes = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& name : folderNames(dir.path())) bytes[name] = readFile(dir / name);
        return bytes;
    };
    LogCapture capture;
    const AppState first = AppState::load(state, kNow);
    // The first save may rewrite the fixture's own formatting, so stability is measured between
    // the first and second saves, not against the fixture.
    saveAll(state, first);
    const auto once = snapshotBytes();
    const AppState second = AppState::load(state, kNow);
    EXPECT_EQ(second.channels, first.channels);
    EXPECT_EQ(second.settings, first.settings);
    EXPECT_EQ(second.seen, first.seen);
    saveAll(state, second);
    // Every file in the folder is compared, including any that neither save touched.
    EXPECT_EQ(snapshotBytes(), once);
}

// A number beyond the double range reads as a bad value of its key: each file
// loads just as with a value of the wrong type in that place. The caches lose
// only that entry; the settings, the roster and the groups only that key,
// which takes its default. A save afterwards keeps every other record.
TEST(AppState, ANumberBeyondTheDoubleRangeIsABadValueOfItsKey) {
    // Each case gives a file template with a %N mark and a check of the records that must survive.
    struct Case {
        const char* file;
        const char* bytes;  // "%N" stands for the number
        std::function<void(const AppState&)> kept;
    };
    const std::vector<Case> cases = {
        {"seen.json", R"({"a":{"ids":[%N]},"b":{"ids":["v2"],"seenAt":{"v2":786240000.5}}})",
         [](const AppState& s) {
             EXPECT_FALSE(s.seen.contains("a"));
             EXPECT_EQ(s.seen.at("b").seenAt.at("v2"), Date{786240000.5});
         }},
        {"seen.json", R"({"a":{"ids":["v1"],"seenAt":{"v1":%N}},"b":"m"})",
         [](const AppState& s) {
             EXPECT_EQ(s.seen.at("a").ids, std::vector<std::string>{"v1"});
             EXPECT_EQ(s.seen.at("b").mark, "m");
         }},
        {"snapshots.json", R"({"a":{"channelHandle":"a","title":%N},"b":{"channelHandle":"b","videoId":"v"}})",
         [](const AppState& s) {
             EXPECT_FALSE(s.snapshots.contains("a"));
             EXPECT_EQ(s.snapshots.at("b").videoId, "v");
         }},
        {"streamsets.json", R"({"a":[{"channelHandle":"a","title":%N}],"b":[{"channelHandle":"b","videoId":"v"}]})",
         [](const AppState& s) {
             EXPECT_FALSE(s.streamSets.contains("a"));
             EXPECT_EQ(s.streamSets.at("b").size(), 1u);
         }},
        {"episodes.json", R"({"a":{"channelHandle":"a","membersOnly":%N},"b":{"channelHandle":"b","videoId":"v"}})",
         [](const AppState& s) {
             EXPECT_FALSE(s.episodeUploads.contains("a"));
             EXPECT_EQ(s.episodeUploads.at("b").videoId, "v");
         }},
        {"livestreamids.json", R"({"a":{"x":%N},"b":{"y":"2026-12-01T00:00:00Z"}})",
         [](const AppState& s) {
             EXPECT_FALSE(s.liveStreamIds.ids.contains("a"));
             EXPECT_EQ(s.liveStreamIds.ids.at("b").at("y"), fromCivilUTC(2026, 12, 1));
         }},
        {"history.json", R"([{"videoId":"x","tickedAt":%N},{"videoId":"y","tickedAt":"2026-12-12T11:00:00Z"}])",
         [](const AppState& s) {
             EXPECT_FALSE(s.history.contains("x"));
             EXPECT_TRUE(s.history.contains("y"));
         }},
        {"settings.json", R"({"listHeight":%N,"toastCorner":"bottomLeft","showPlaybackStats":true})",
         [](const AppState& s) {
             EXPECT_EQ(s.settings.listHeight, AppSettings::defaults().listHeight);
             EXPECT_EQ(s.settings.toastCorner, ScreenCorner::bottomLeft);
             EXPECT_TRUE(s.settings.showPlaybackStats);
         }},
        {"groups.json", R"([{"id":"a","label":"A","sortIndex":%N},{"id":"b","label":"B","sortIndex":1}])",
         [](const AppState& s) {
             ASSERT_EQ(s.groups.size(), 3u);
             // The group whose sortIndex was bad keeps its other keys and gets the default
             // sortIndex of 0 and the default mode.
             EXPECT_EQ(s.groups[0], ChannelGroup("a", "A", false, 0, GroupMode::liveStreams));
             EXPECT_EQ(s.groups[1].id, "b");
             // A bad value in one key is not damage, so the groups file is not marked as kept.
             EXPECT_FALSE(s.groupsKept);
         }},
        {"channels.json", R"([{"handle":"first","sortIndex":%N},{"handle":"second"}])",
         [](const AppState& s) {
             EXPECT_FALSE(s.rosterUnreadable);
             ASSERT_EQ(s.channels.size(), 2u);
             // The first channel loses only its bad sortIndex and keeps its place before the
             // second.
             EXPECT_EQ(s.channels[0], FollowedChannel("first"));
             EXPECT_EQ(s.channels[1], FollowedChannel("second"));
         }},
    };
    // A 1 followed by 400 zeros is 10^400, a plain integer beyond the largest double (about
    // 1.8e308).
    const std::string hugeInteger = "1" + std::string(400, '0');
    LogCapture capture;
    for (const auto& c : cases) {
        // The same place holding a value of the wrong type: what the number must match.
        TempDir referenceDir;
        // The reference folder holds the same template with {} in place of the number, a value of
        // the wrong type in the same place.
        test::writeFile(referenceDir / c.file, replaced(c.bytes, "%N", "{}"));
        const AppState reference = AppState::load(StateDirectory{referenceDir.path()}, kNow);

        // The three cases are an exponent overflow, its negative and a long integer literal.
        for (const std::string& number : {std::string("1e400"), std::string("-1e400"), hugeInteger}) {
            // Only the first 8 characters of the number go into the label, so the 401-digit
            // integer shows as "10000000".
            const std::string label = std::string(c.file) + " with " + number.substr(0, 8);
            const std::string bytes = replaced(c.bytes, "%N", number);
            TempDir dir;
            const StateDirectory state{dir.path()};
            test::writeFile(dir / c.file, bytes);
            const AppState loaded = AppState::load(state, kNow);
            expectSameState(loaded, reference, label);
            c.kept(loaded);

            // A bad value spoils no file: nothing is set aside, and a save goes ahead.
            EXPECT_EQ(folderNames(dir.path()).size(), 1u) << label;
            ASSERT_TRUE(saveFile(state, loaded, c.file).has_value()) << label;
            const AppState again = AppState::load(state, kNow);
            // Saving the loaded state and reading it again gives the same state, so the save kept
            // every surviving record.
            expectSameState(again, loaded, label + ", saved and loaded again");
            c.kept(again);
        }
    }
}

TEST(AppState, MakeWatcherHandsOverTheLoadedState) {
    TempDir dir;
    copyState("good", dir.path());
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    // The watcher gets a null first argument, a lead of 600 seconds and the same instant as the
    // load.
    const auto watcher = state.makeWatcher(nullptr, 600, kNow);
    // The watcher holds the loaded roster after merging with known channels, not the raw list.
    EXPECT_EQ(watcher->currentChannels(), WatchList::mergingKnown(state.channels));
    // Groups reach the watcher in their normalized form.
    EXPECT_EQ(watcher->currentGroups(), ChannelGroup::normalized(state.groups));
    EXPECT_EQ(watcher->storedSnapshots(), state.snapshots);
    EXPECT_EQ(watcher->currentSeen(), state.seen);
    EXPECT_EQ(watcher->currentEpisodeUploads(), state.episodeUploads);
    EXPECT_EQ(watcher->currentLiveStreamIds(), state.liveStreamIds);
    // The watcher holds the history pruned at the instant passed to makeWatcher.
    EXPECT_EQ(watcher->currentHistory(), state.history.pruned(kNow));
    EXPECT_EQ(watcher->currentPollCaches().announced, state.announced);
    // The lead is used for seeding only; the application hands it over afterwards.
    EXPECT_FALSE(watcher->state().reminderLeadSeconds.has_value());
    // The watcher's own state carries the announced upload key from the fixture.
    EXPECT_TRUE(watcher->state().announcedUploads.contains("somechannel|ep123456"));
}

TEST(AppState, MakeWatcherOverAnUnreadableRosterKeepsTheCaches) {
    TempDir dir;
    copyState("good", dir.path());
    // Text that does not parse as JSON makes the roster unreadable, while the cache files still
    // load.
    test::writeFile(dir / "channels.json", "{ not a roster");
    LogCapture capture;
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    ASSERT_TRUE(state.rosterUnreadable);
    ASSERT_FALSE(state.seen.empty());
    const auto watcher = state.makeWatcher(nullptr, std::nullopt, kNow);
    // The watcher gets no channels, but the caches are handed over unchanged.
    EXPECT_TRUE(watcher->currentChannels().empty());
    EXPECT_EQ(watcher->storedSnapshots(), state.snapshots);
    EXPECT_EQ(watcher->currentSeen(), state.seen);
    EXPECT_EQ(watcher->currentEpisodeUploads(), state.episodeUploads);
    // An unreadable roster reaches the watcher as a pending roster.
    EXPECT_TRUE(watcher->rosterPending());
}

// No stored title, label or handle comes to the panel longer than the cap,
// whatever a damaged or hand-made file holds.
TEST(AppState, LongTextsAreCappedWhenRead) {
    TempDir dir;
    // 100000 characters is far longer than the cap; each stored text is cut to storedTextCap
    // characters while reading.
    const std::string longText(100000, 'a');
    test::writeFile(dir / "channels.json", R"([{"handle":"someone","title":")" + longText + R"("}])");
    test::writeFile(dir / "groups.json", R"([{"id":"g","label":")" + longText + R"("}])");
    test::writeFile(dir / "snapshots.json", R"({"someone":{"channelHandle":"someone","title":")" + longText +
                                                R"(","channelTitle":")" + longText + R"("}})");
    test::writeFile(dir / "history.json", R"([{"videoId":"v","tickedAt":"2026-12-12T11:00:00Z","title":")" + longText +
                                              R"(","channelName":")" + longText + R"("}])");
    LogCapture capture;
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    const std::string capped(storedTextCap, 'a');
    ASSERT_EQ(state.channels.size(), 1u);
    EXPECT_EQ(state.channels[0].title, capped);
    // The group read from the file comes first in the loaded list, ahead of any groups the load
    // adds.
    EXPECT_EQ(state.groups.front().label, capped);
    EXPECT_EQ(state.snapshots.at("someone").title, capped);
    EXPECT_EQ(state.snapshots.at("someone").channelTitle, capped);
    ASSERT_EQ(state.history.entries.size(), 1u);
    EXPECT_EQ(state.history.entries[0].title, capped);
    EXPECT_EQ(state.history.entries[0].channelName, capped);
}

// A roster over the size cap is never read whole: it loads as an unreadable
// roster, kept as it is beside its copy, and no save replaces it.
TEST(AppState, AnOversizedRosterIsKeptAsItIs) {
    TempDir dir;
    test::writeFile(dir / "channels.json", R"([{"handle":"someone"}])");
    // resize_file pads the valid JSON with zero bytes, one byte past stateFileCap, so the size
    // check fails before any parsing happens.
    fs::resize_file(dir / "channels.json", stateFileCap + 1);
    LogCapture capture;
    const AppState state = AppState::load(StateDirectory{dir.path()}, kNow);
    EXPECT_TRUE(state.channels.empty());
    EXPECT_TRUE(state.rosterUnreadable);
    EXPECT_TRUE(state.rosterKept);
    // The set-aside copy holds the same bytes, and the original file stays in place.
    EXPECT_TRUE(sameFileBytes(dir / "channels.json", dir / "channels.json.corrupt-20261212-120000"));
    // With the oversized file in place, a save through ChannelStore fails instead of replacing it.
    EXPECT_FALSE(ChannelStore(StateDirectory{dir.path()}).save({FollowedChannel("other")}).has_value());
    // The size check shows the file is still the oversized original.
    EXPECT_EQ(fs::file_size(dir / "channels.json"), stateFileCap + 1);
}

/*
 * Tests the store of PipPrefs records kept in one JSON file. It covers how each entry is repaired
 * or dropped on load, how the constructor clamps values, which whole-file contents count as
 * unusable, and how maps are encoded and read back. It also covers how an unreadable file is
 * copied aside before anything writes over it. Each test works in its own TempDir: it writes raw
 * bytes to store.fileURL, calls loadIfReadable, load, encoded, writeBase, save or
 * quarantineUnreadable, and compares the results and the captured log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

// Wraps a field list in braces so each case row holds one complete JSON object, which is later
// spliced into the file under the case's name.
std::string entry(const std::string& fields) { return "{" + fields + "}"; }

}  // namespace

TEST(PipMemoryStore, EntriesAreRepairedOrSkippedOneByOne) {
    // One row per stored entry. An absent volume means the loader must drop the whole entry. For
    // the other optionals, nullopt means the field is expected to be missing after load, and a
    // value is what it must read as after repair.
    struct Case {
        const char* name;
        std::string json;
        std::optional<int> volume;  // absent: the entry is skipped
        std::optional<double> chatWidth;
        std::optional<double> playbackRate = {};
        std::optional<std::string> quality = {};
        std::optional<double> resumeSeconds = {};
    };
    // The "ages" case expects a position of 1e300 to be cut down to PipPrefs::maxResumeSeconds, so
    // the row compares against that constant rather than a literal.
    const double week = PipPrefs::maxResumeSeconds;
    // The rows show the load rules. Volume is clamped to 0..100 (150 becomes 100, -3 becomes 0),
    // and 40.0 counts as a whole number while 50.5 drops the entry. pinned must be present and not
    // null. A text rate or a frame missing one of its four fields drops the entry. A chatWidth of
    // 380 reads as 394; others are clamped to 300..720, while 1e999 overflows and drops the entry.
    // The rate is clamped to 0.25..2.0, an unknown quality reads as absent, and a position is
    // clamped to 0..max. Unknown keys are ignored.
    const Case cases[] = {
        {"loud", entry(R"("volume":150,"pinned":false)"), 100, std::nullopt},
        {"negative", entry(R"("volume":-3,"pinned":true)"), 0, std::nullopt},
        {"wholeFraction", entry(R"("volume":40.0,"pinned":true)"), 40, std::nullopt},
        {"fractional", entry(R"("volume":50.5,"pinned":false)"), std::nullopt, std::nullopt},
        {"noPinned", entry(R"("volume":50)"), std::nullopt, std::nullopt},
        {"nullPinned", entry(R"("volume":50,"pinned":null)"), std::nullopt, std::nullopt},
        {"textRate", entry(R"("volume":50,"pinned":false,"playbackRate":"1")"), std::nullopt, std::nullopt},
        {"shortFrame", entry(R"("volume":50,"pinned":false,"frame":{"x":1,"y":2,"width":3})"), std::nullopt,
         std::nullopt},
        {"oldDefault", entry(R"("volume":50,"pinned":false,"chatWidth":380)"), 50, 394},
        {"narrow", entry(R"("volume":50,"pinned":false,"chatWidth":299)"), 50, 300},
        {"widest", entry(R"("volume":50,"pinned":false,"chatWidth":720)"), 50, 720},
        {"tooWide", entry(R"("volume":50,"pinned":false,"chatWidth":5000)"), 50, 720},
        {"almost", entry(R"("volume":50,"pinned":false,"chatWidth":719.5)"), 50, 719.5},
        {"hugeWidth", entry(R"("volume":50,"pinned":false,"chatWidth":1e999)"), std::nullopt, std::nullopt},
        {"unknownKey", entry(R"("volume":50,"pinned":false,"shade":"blue")"), 50, std::nullopt},
        // A page once had any rate stored as it came; it reads as a player plays it.
        {"crawl", entry(R"("volume":50,"pinned":false,"playbackRate":0.0001)"), 50, std::nullopt, 0.25},
        {"rush", entry(R"("volume":50,"pinned":false,"playbackRate":3.5)"), 50, std::nullopt, 2.0},
        {"brisk", entry(R"("volume":50,"pinned":false,"playbackRate":1.5)"), 50, std::nullopt, 1.5},
        // So with a quality off the ladder and a position before the start or past any video.
        {"sharp", entry(R"("volume":50,"pinned":false,"quality":"hd1080")"), 50, std::nullopt, {}, "hd1080"},
        {"madeUp", entry(R"("volume":50,"pinned":false,"quality":"hd9999")"), 50, std::nullopt, {}, std::nullopt},
        {"midway", entry(R"("volume":50,"pinned":false,"resumeSeconds":754.5)"), 50, std::nullopt, {}, {}, 754.5},
        {"beforeStart", entry(R"("volume":50,"pinned":false,"resumeSeconds":-3)"), 50, std::nullopt, {}, {}, 0.0},
        {"ages", entry(R"("volume":50,"pinned":false,"resumeSeconds":1e300)"), 50, {}, {}, {}, week},
    };
    // Builds one object of all rows. After "{" the size is 1, so no comma goes before the first
    // entry; every later entry gets a comma, for example {"loud":{...},"negative":{...}}.
    std::string file = "{";
    for (const auto& c : cases) file += std::string(file.size() > 1 ? "," : "") + "\"" + c.name + "\":" + c.json;
    file += "}";

    TempDir dir;
    // Built from a directory, so the store picks its own file name inside it.
    const PipMemoryStore store(StateDirectory{dir.path()});
    writeFile(store.fileURL, file);
    // Started after the file is written, so only the load's log lines are captured.
    LogCapture capture;
    const auto map = store.loadIfReadable();
    // A file whose top level is a readable object is usable even though some of its entries are
    // dropped.
    ASSERT_TRUE(map.has_value());
    // Counted from the table so the summary line below is checked against the same number of
    // dropped rows.
    long skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto it = map->find(c.name);
        if (!c.volume) {
            EXPECT_EQ(it, map->end());
            ++skipped;
            continue;
        }
        ASSERT_NE(it, map->end());
        EXPECT_EQ(it->second.volume, *c.volume);
        EXPECT_EQ(it->second.chatWidth, c.chatWidth);
        EXPECT_EQ(it->second.playbackRate, c.playbackRate);
        EXPECT_EQ(it->second.quality, c.quality) << c.name;
        EXPECT_EQ(it->second.resumeSeconds, c.resumeSeconds) << c.name;
    }
    // The loader writes one summary line per load. With these 23 rows, 6 are dropped (fractional,
    // noPinned, nullPinned, textRate, shortFrame, hugeWidth), so the line reads "skipped 6
    // unreadable entries, kept 17".
    EXPECT_EQ(capture.messages("store"),
              std::vector<std::string>{"pip.json: skipped " + std::to_string(skipped) + " unreadable entries, kept " +
                                       std::to_string(map->size())});
}

TEST(PipMemoryStore, ConstructionClampsButKeepsTheOldDefaultWidth) {
    EXPECT_EQ(PipPrefs(150, false).volume, 100);
    EXPECT_EQ(PipPrefs(-3, false).volume, 0);
    EXPECT_EQ(PipPrefs(50, false, std::nullopt, std::nullopt, 380.0).chatWidth, 380);
    EXPECT_EQ(PipPrefs(50, false, std::nullopt, std::nullopt, 100.0).chatWidth, 300);
    EXPECT_EQ(PipPrefs(50, false, std::nullopt, std::nullopt, std::numeric_limits<double>::quiet_NaN()).chatWidth, 394);
    EXPECT_EQ(PipPrefs(50, false, std::nullopt, std::nullopt, std::nullopt, 0.0001).playbackRate, 0.25);
    EXPECT_EQ(PipPrefs(50, false, std::nullopt, std::nullopt, std::nullopt, 1e9).playbackRate, 2.0);
    EXPECT_EQ(PipPrefs(50, false, std::nullopt, std::nullopt, std::nullopt, std::numeric_limits<double>::infinity())
                  .playbackRate,
              1.0);
}

TEST(PipMemoryStore, FileStatesThatAreNotUsable) {
    // usable means loadIfReadable returns a map; unreadableLine means the "unreadable, starting
    // empty" line is logged. A missing file is usable and silent, and "[]" is usable but still
    // logs the line; every other malformed file yields nullopt.
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // absent: no file
        bool usable;
        bool unreadableLine;
    };
    const Case cases[] = {
        {"missing", std::nullopt, true, false}, {"zero bytes", "", false, false}, {"blank", " \n", false, false},
        {"lone brace", "{", false, false},      {"number", "42", false, false},   {"null", "null", false, false},
        {"text", "\"x\"", false, false},        {"array", "[]", true, true},      {"empty object", "{}", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Built from an explicit file path instead of a directory.
        const PipMemoryStore store(dir / "pip.json");
        if (c.bytes) writeFile(store.fileURL, *c.bytes);
        LogCapture capture;
        const auto map = store.loadIfReadable();
        EXPECT_EQ(map.has_value(), c.usable);
        if (map) {
            EXPECT_TRUE(map->empty());
        }
        // load never fails: in every row it gives an empty map, whether loadIfReadable returned
        // nullopt or an empty map.
        EXPECT_TRUE(store.load().empty());
        EXPECT_EQ(capture.contains("pip.json: unreadable, starting empty"), c.unreadableLine);
        if (c.bytes) {
            // Loading must never rewrite the file, even when its content is unusable, so the bytes
            // are compared afterwards.
            EXPECT_EQ(readFile(store.fileURL), *c.bytes);  // never touched
        }
    }
}

// The encoder writes indented output with newlines, omits absent optionals instead of writing
// null, and sorts both the map keys and each record's field names. Reading the bytes back gives an
// equal map.
TEST(PipMemoryStore, EncodesSortedPrettyAndReadsBack) {
    PipMemoryStore::Map map{
        {"b", PipPrefs(80, true)},
        {"a", PipPrefs(20, false, PipRect{10.5, 20, 400, 225}, true, 500.0, 1.25, "hd720", true, false, "vid12345",
                       95.5, Date{786240000.25})},
    };
    const auto bytes = PipMemoryStore::encoded(map);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->find("\n"), std::string::npos);
    EXPECT_EQ(bytes->find("null"), std::string::npos);
    EXPECT_LT(bytes->find("\"a\""), bytes->find("\"b\""));
    EXPECT_LT(bytes->find("\"audioOnly\""), bytes->find("\"chatOpen\""));
    // A record without optional fields writes only its two required keys.
    EXPECT_NE(bytes->find("\"b\": {\n    \"pinned\": true,\n    \"volume\": 80\n  }"), std::string::npos);

    TempDir dir;
    const PipMemoryStore store(dir / "pip.json");
    writeFile(store.fileURL, *bytes);
    EXPECT_EQ(store.loadIfReadable(), map);
    // Encoding what load read gives the identical bytes, so the output depends only on the map's
    // contents.
    EXPECT_EQ(PipMemoryStore::encoded(store.load()).value_or(""), *bytes);
}

// encoded returns nullopt when any number in the map is not finite, whether it is a position, a
// frame coordinate or a date.
TEST(PipMemoryStore, RefusesNumbersThatAreNotFinite) {
    const double inf = std::numeric_limits<double>::infinity();
    // Set past the constructor, which keeps a position finite.
    PipPrefs withSeconds(50, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt, "vid12345", 20.0);
    withSeconds.resumeSeconds = inf;
    // A NaN in a frame passes the constructor, and only the encoder refuses it.
    const PipPrefs withFrame(50, false, PipRect{0, std::nan(""), 1, 1});
    const PipPrefs withStamp(50, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, "vid12345", 20.0, Date{inf});
    for (const auto& prefs : {withSeconds, withFrame, withStamp}) {
        EXPECT_FALSE(PipMemoryStore::encoded({{"a", prefs}}).has_value());
    }
}

TEST(PipMemoryStore, WritesPointsUnderADecimalCommaLocale) {
    // Switches the process locale to one whose decimal separator is a comma; the expected "719.5"
    // shows that numbers are still written with a point and still read back equal.
    test::DecimalCommaScope locale;
    // Skips rather than fails on a machine without such a locale.
    if (!locale.active) GTEST_SKIP() << "no decimal-comma locale (de_DE, fr_FR) is installed";
    const PipMemoryStore::Map map{{"a", PipPrefs(50, false, std::nullopt, std::nullopt, 719.5, 1.25)}};
    const auto bytes = PipMemoryStore::encoded(map);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->find("719.5"), std::string::npos);
    TempDir dir;
    const PipMemoryStore store(dir / "pip.json");
    writeFile(store.fileURL, *bytes);
    EXPECT_EQ(store.load(), map);
}

// quarantineUnreadable copies whatever file exists to a name stamped with the given time's UTC
// year, month, day, hour, minute and second, and leaves the original in place.
TEST(PipMemoryStore, SetsAnUnreadableFileAsideAsACopy) {
    TempDir dir;
    const PipMemoryStore store(StateDirectory{dir.path()});
    const Date now = fromCivilUTC(2026, 3, 4, 5, 6, 7);
    // With no file there is nothing to copy.
    EXPECT_EQ(store.quarantineUnreadable(now), std::nullopt);

    writeFile(store.fileURL, "{");
    const auto copy = store.quarantineUnreadable(now);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->filename(), "pip.json.corrupt-20260304-050607");
    EXPECT_EQ(readFile(*copy), "{");
    EXPECT_EQ(readFile(store.fileURL), "{");
}

// An unreadable file is set aside and then written over: the preferences it
// held are in the copy, and new ones are saved from then on. Without a copy
// nothing is written.
TEST(PipMemoryStore, OnceTheCopyExistsNewPreferencesAreSaved) {
    TempDir dir;
    const PipMemoryStore store(StateDirectory{dir.path()});
    const Date now = fromCivilUTC(2026, 3, 4, 5, 6, 7);
    const PipMemoryStore::Map prefs{{"somechan", PipPrefs(40, true)}};
    writeFile(store.fileURL, "{damaged");
    LogCapture capture;

    // On a damaged file, writeBase copies it aside and returns an empty map to build on.
    const auto base = store.writeBase(now);
    ASSERT_TRUE(base.has_value());
    EXPECT_TRUE(base->empty());
    EXPECT_EQ(readFile(dir / "pip.json.corrupt-20260304-050607"), "{damaged");
    // Once the copy exists, saving over the damaged file is allowed.
    ASSERT_TRUE(store.save(prefs, now).has_value());
    EXPECT_EQ(store.loadIfReadable(), prefs);
    // On a readable file, writeBase returns what the file holds.
    EXPECT_EQ(store.writeBase(now + 60), prefs);

    // Damaged again later: a save sets the new bytes aside before it writes.
    writeFile(store.fileURL, "[broken");
    // An hour later the stamp differs, so the new copy does not replace the first one.
    ASSERT_TRUE(store.save(prefs, now + 3600).has_value());
    EXPECT_EQ(readFile(dir / "pip.json.corrupt-20260304-060607"), "[broken");
    EXPECT_EQ(store.loadIfReadable(), prefs);

    // A file that cannot even be copied is never written over.
    fs::remove(store.fileURL);
    // A directory at the file's path cannot be copied, so writeBase and save both return nullopt
    // and leave it as it is.
    fs::create_directory(store.fileURL);
    EXPECT_FALSE(store.writeBase(now + 7200).has_value());
    EXPECT_FALSE(store.save(prefs, now + 7200).has_value());
    EXPECT_TRUE(fs::is_directory(store.fileURL));
}

TEST(PipMemoryStore, KeysAndPruning) {
    // key trims surrounding whitespace, removes the '@' characters and lowercases. A name made
    // only of '@' gives an empty key.
    EXPECT_EQ(PipMemoryStore::key("  @@Name@ \n"), "name");
    EXPECT_EQ(PipMemoryStore::key("@"), "");
    const PipMemoryStore::Map map{{"first", PipPrefs(10, false)}, {"second", PipPrefs(20, false)}};
    // pruned keeps only the entries whose key is among the normalised given names, so "@First"
    // keeps "first"; an empty name list drops everything.
    EXPECT_EQ(PipMemoryStore::pruned(map, {"@First"}), (PipMemoryStore::Map{{"first", PipPrefs(10, false)}}));
    EXPECT_TRUE(PipMemoryStore::pruned(map, {}).empty());
    // Stored keys are taken as they are, not normalised again.
    EXPECT_TRUE(PipMemoryStore::pruned({{"@First", PipPrefs(10, false)}}, {"first"}).empty());
}

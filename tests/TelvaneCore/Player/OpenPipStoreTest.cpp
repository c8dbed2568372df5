/*
 * Checks that a snapshot of open windows, a write time plus a list of handle and video id entries
 * with an optional recorded time, survives a save and load through one JSON file. Saving writes
 * compact JSON with object keys in sorted order, and loading returns an equal snapshot. A file
 * that is malformed or has a wrong type loads as nothing, logs nothing and is left in place. The
 * tests also cover clearing, refusing a non-finite time and writing decimal points under a
 * decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

// Keys come out sorted ("handle" before "videoId", "pips" before "writtenAt"), but entries keep
// the order given: "alpha" stays ahead of "@Beta" even though "@" sorts first.
TEST(OpenPipStore, WritesCompactSortedAndReadsBack) {
    TempDir dir;
    const OpenPipStore store(StateDirectory{dir.path()});
    // The half second shows that fractional times are written and read back exactly.
    const OpenPipSnapshot snapshot{Date{786240000.5}, {{"alpha", "vid00001"}, {"@Beta", "vid00002"}}};
    ASSERT_TRUE(store.save(snapshot).has_value());
    EXPECT_EQ(readFile(store.fileURL),
              R"({"pips":[{"handle":"alpha","videoId":"vid00001"},{"handle":"@Beta","videoId":"vid00002"}],)"
              R"("writtenAt":786240000.5})");
    EXPECT_EQ(store.load(), snapshot);

    // A window still waiting to reopen carries the time it was first recorded.
    const OpenPipSnapshot carried{Date{786240000.5}, {{"alpha", "vid00001"}, {"gamma", "vid00003", Date{786200000.25}}}};
    ASSERT_TRUE(store.save(carried).has_value());
    // "recordedAt" appears only on the entry that has one, sorted between "handle" and "videoId".
    EXPECT_EQ(readFile(store.fileURL),
              R"({"pips":[{"handle":"alpha","videoId":"vid00001"},)"
              R"({"handle":"gamma","recordedAt":786200000.25,"videoId":"vid00003"}],"writtenAt":786240000.5})");
    EXPECT_EQ(store.load(), carried);

    // An empty "pips" array is a valid snapshot, unlike a file that lacks the key.
    const OpenPipSnapshot none{Date{1}, {}};
    ASSERT_TRUE(store.save(none).has_value());
    EXPECT_EQ(store.load(), none);
}

TEST(OpenPipStore, AnythingUnreadableRestoresNothingAndStaysPut) {
    // Each case fails differently: not JSON, a truncated object, the wrong top-level type, a
    // missing key, a mistyped field, a time that overflows to infinity, or a mistyped
    // "recordedAt".
    const char* cases[] = {
        "",
        "{",
        "[]",
        R"({"pips":[]})",
        R"({"writtenAt":1})",
        R"({"writtenAt":"1","pips":[]})",
        R"({"writtenAt":1,"pips":[{"handle":"a"}]})",
        R"({"writtenAt":1,"pips":[{"handle":"a","videoId":7}]})",
        R"({"writtenAt":1e999,"pips":[]})",
        R"({"writtenAt":1,"pips":[{"handle":"a","videoId":"b","recordedAt":"1"}]})",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        TempDir dir;
        const OpenPipStore store(dir / "openpips.json");
        writeFile(store.fileURL, bytes);
        LogCapture capture;
        EXPECT_EQ(store.load(), std::nullopt);
        // A failed load stays silent on the "store" log channel.
        EXPECT_TRUE(capture.messages("store").empty());
        // The bytes are untouched and the folder still holds only this file, so nothing was
        // renamed or copied aside.
        EXPECT_EQ(readFile(store.fileURL), bytes);
        EXPECT_TRUE(fs::directory_iterator(dir.path()) != fs::directory_iterator());
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, 1u);  // nothing set aside
    }
}

TEST(OpenPipStore, ExtraKeysAreIgnored) {
    TempDir dir;
    const OpenPipStore store(dir / "openpips.json");
    // Unknown keys are skipped both at the top level ("v") and inside an entry ("x").
    writeFile(store.fileURL, R"({"v":2,"writtenAt":3,"pips":[{"handle":"a","videoId":"b","x":1}]})");
    EXPECT_EQ(store.load(), (OpenPipSnapshot{Date{3}, {{"a", "b"}}}));
}

TEST(OpenPipStore, ClearNeverFails) {
    TempDir dir;
    const OpenPipStore store(dir / "openpips.json");
    // Clearing when no file exists yet must not fail.
    store.clear();
    ASSERT_TRUE(store.save({Date{1}, {}}).has_value());
    store.clear();
    EXPECT_FALSE(fs::exists(store.fileURL));
    EXPECT_EQ(store.load(), std::nullopt);
}

TEST(OpenPipStore, RefusesATimeThatIsNotFinite) {
    TempDir dir;
    const OpenPipStore store(dir / "openpips.json");
    // An infinite time is rejected before any file is created.
    EXPECT_FALSE(store.save({Date{std::numeric_limits<double>::infinity()}, {{"a", "vid00001"}}}).has_value());
    EXPECT_FALSE(fs::exists(store.fileURL));
}

TEST(OpenPipStore, WritesPointsUnderADecimalCommaLocale) {
    test::DecimalCommaScope locale;
    if (!locale.active) GTEST_SKIP() << "no decimal-comma locale (de_DE, fr_FR) is installed";
    TempDir dir;
    const OpenPipStore store(dir / "openpips.json");
    const OpenPipSnapshot snapshot{Date{12.75}, {{"a", "vid00001"}}};
    ASSERT_TRUE(store.save(snapshot).has_value());
    // The number must be written with a point, not as "12,75".
    EXPECT_NE(readFile(store.fileURL).find("12.75"), std::string::npos);
    EXPECT_EQ(store.load(), snapshot);
}

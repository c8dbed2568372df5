#include <gtest/gtest.h>

#include "TelvaneCore/Store/JSONStateStore.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

struct Group {
    std::string id;
    static Decoded<Group> fromJSON(const Json& j, DateForm form) {
        JsonFields f(j, form);
        Group g{f.required<std::string>("id")};
        if (!f) return f.failure();
        return g;
    }
    Json toJSON(DateForm form) const { return JsonObjectWriter(form).set("id", id).take(); }
};
using Groups = std::vector<Group>;

const Date kNow = fromCivilUTC(2026, 3, 4, 5, 6, 7);

std::vector<std::string> corruptCopies(const fs::path& dir, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const auto n = e.path().filename().string();
        if (n.starts_with(name + ".corrupt-")) out.push_back(n);
    }
    return out;
}

}  // namespace

TEST(JSONStateRead, ClassifiesFiles) {
    using Kind = JSONStateRead<Groups>::Kind;
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // nullopt: no file
        Kind kind;
        bool logged;
    };
    const Case cases[] = {
        {"absent", std::nullopt, Kind::absent, false},
        {"empty", "", Kind::blank, false},
        {"white", " \t\r\n ", Kind::blank, false},
        {"bom", "\xEF\xBB\xBF", Kind::unreadable, true},
        {"nbsp", "\xC2\xA0", Kind::unreadable, true},
        {"wrong shape", R"({"id":"a"})", Kind::unreadable, true},
        {"bad element", R"([{"id":"a"},{"id":3}])", Kind::unreadable, true},
        {"truncated", R"([{"id":"a"})", Kind::unreadable, true},
        {"good", R"([{"id":"a"},{"id":"b"}])", Kind::decoded, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path file = dir / "groups.json";
        if (c.bytes) writeFile(file, *c.bytes);
        LogCapture capture;
        auto read = readStateJSON<Groups>(file, kNow, /*quarantine=*/false);
        EXPECT_EQ(read.kind, c.kind) << c.name;
        EXPECT_EQ(!capture.records().empty(), c.logged) << c.name;
        EXPECT_TRUE(corruptCopies(dir.path(), "groups.json").empty()) << c.name;
        if (c.kind == Kind::decoded) {
            EXPECT_EQ(read.value->size(), 2u);
        }
        if (c.bytes) {
            EXPECT_EQ(readFile(file), *c.bytes) << c.name;
        }
    }
}

TEST(JSONStateRead, QuarantineCopiesAsideUnderAUTCStamp) {
    TempDir dir;
    const fs::path file = dir / "groups.json";
    writeFile(file, "{not json");
    LogCapture capture;
    auto read = readStateJSON<Groups>(file, kNow, true);
    ASSERT_EQ(read.kind, JSONStateRead<Groups>::Kind::unreadable);
    ASSERT_TRUE(read.quarantine.has_value());
    EXPECT_EQ(read.quarantine->filename(), "groups.json.corrupt-20260304-050607");
    EXPECT_EQ(readFile(*read.quarantine), "{not json");
    EXPECT_EQ(readFile(file), "{not json");
    EXPECT_TRUE(capture.contains("groups.json did not decode; leaving the file alone"));
    EXPECT_TRUE(capture.contains("kept a copy of the unreadable groups.json at groups.json.corrupt-20260304-050607"));

    // Same second: the name is taken, nothing is copied or logged again.
    writeFile(*read.quarantine, "something else");
    capture.clear();
    auto again = readStateJSON<Groups>(file, kNow + 0.5, true);
    EXPECT_EQ(again.quarantine, read.quarantine);
    EXPECT_EQ(readFile(*read.quarantine), "something else");
    EXPECT_FALSE(capture.contains("kept a copy"));
}

TEST(JSONStateRead, UnreadableFileWhoseCopyFails) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    fs::create_directory(file);  // present, but not readable as a file
    LogCapture capture;
    auto read = readStateJSON<Groups>(file, kNow, true);
    EXPECT_EQ(read.kind, JSONStateRead<Groups>::Kind::unreadable);
    EXPECT_FALSE(read.quarantine.has_value());
    EXPECT_TRUE(capture.contains("settings.json is present but could not be read; leaving the file alone"));
    EXPECT_TRUE(capture.contains("could not copy the unreadable settings.json aside: "));
}

TEST(GuardedWrite, RefusesUntilAnIdenticalCopyExists) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    writeFile(file, "garbage v2");
    writeFile(dir / "settings.json.corrupt-20200101-000000", "garbage v1");
    auto refused = refuseOverwriteUnreadable(file, true, "settings");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(),
              TelvaneError::parse("settings.json is present but not readable as settings, and no copy of "
                                  "it has been taken; refusing to overwrite it"));
    writeFile(dir / "settings.json.corrupt-anything", "garbage v2");
    EXPECT_TRUE(refuseOverwriteUnreadable(file, true, "settings").has_value());
}

TEST(GuardedWrite, UnreadableFileCanNeverBeReplaced) {
    TempDir dir;
    const fs::path file = dir / "channels.json";
    fs::create_directory(file);
    EXPECT_FALSE(refuseOverwriteUnreadable(file, true, "a channel roster").has_value());
}

TEST(GuardedWrite, UsableFileGoesAheadWithoutLooking) {
    EXPECT_TRUE(refuseOverwriteUnreadable("/nonexistent/folder/groups.json", false, "a group list").has_value());
}

TEST(GuardedWrite, WritesPrettyOrCompactAndCreatesTheFolder) {
    TempDir dir;
    const Groups groups{{"b"}, {"a"}};
    ASSERT_TRUE(writeStateJSON(groups, dir / "new" / "groups.json", true).has_value());
    EXPECT_EQ(readFile(dir / "new" / "groups.json"), "[\n  {\n    \"id\": \"b\"\n  },\n  {\n    \"id\": \"a\"\n  }\n]");
    ASSERT_TRUE(writeStateJSON(groups, dir / "compact.json", false).has_value());
    EXPECT_EQ(readFile(dir / "compact.json"), R"([{"id":"b"},{"id":"a"}])");
}

// The whole round: damaged file set aside on load, then the save goes ahead.
TEST(GuardedWrite, LoadThenSaveKeepsTheDamagedBytes) {
    TempDir dir;
    const fs::path file = dir / "groups.json";
    writeFile(file, "[{\"id\":");
    auto loaded = readStateJSON<Groups>(file, kNow, true);
    ASSERT_TRUE(loaded.quarantine.has_value());
    auto beforeSave = readStateJSON<Groups>(file, kNow, false);
    const bool unusable = beforeSave.kind == JSONStateRead<Groups>::Kind::unreadable;
    ASSERT_TRUE(refuseOverwriteUnreadable(file, unusable, "a group list").has_value());
    ASSERT_TRUE(writeStateJSON(Groups{{"x"}}, file, true).has_value());
    EXPECT_EQ(readFile(*loaded.quarantine), "[{\"id\":");
}

/*
 * Tests the shared state-file layer. readStateJSON sorts a file into absent, blank, unreadable or
 * decoded and, when asked, copies an unreadable file aside as name.corrupt-YYYYMMDD-HHMMSS without
 * touching the file itself. refuseOverwriteUnreadable refuses to replace an unusable file until a
 * copy with identical bytes sits beside it. writeStateJSON writes the file, and guardedWrite runs
 * the check and the write as one job on FileWriteQueue.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/JSONStateStore.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {

// A minimal element type: fromJSON requires a string "id" and returns the field failure, so one
// element lacking it, or holding another type, makes the whole list unreadable.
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

const Date kJSONStateStoreNow = fromCivilUTC(2026, 3, 4, 5, 6, 7);

// Lists the names in dir that begin with name + ".corrupt-", the prefix every set-aside copy here
// uses, so tests can count copies whatever their time stamp.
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
    // BOM and no-break-space bytes are not taken as whitespace, so they are unreadable and logged,
    // whereas spaces, tabs, CR and LF read as blank.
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
        auto read = readStateJSON<Groups>(file, kJSONStateStoreNow, /*quarantine=*/false);
        EXPECT_EQ(read.kind, c.kind) << c.name;
        EXPECT_EQ(!capture.records().empty(), c.logged) << c.name;
        // With quarantine false nothing is copied aside, and the later check confirms the file
        // keeps exactly the bytes written.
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
    auto read = readStateJSON<Groups>(file, kJSONStateStoreNow, true);
    ASSERT_EQ(read.kind, JSONStateRead<Groups>::Kind::unreadable);
    ASSERT_TRUE(read.quarantine.has_value());
    // The stamp is kJSONStateStoreNow in UTC, 2026-03-04 05:06:07, written as YYYYMMDD-HHMMSS.
    EXPECT_EQ(read.quarantine->filename(), "groups.json.corrupt-20260304-050607");
    EXPECT_EQ(readFile(*read.quarantine), "{not json");
    EXPECT_EQ(readFile(file), "{not json");
    EXPECT_TRUE(capture.contains("groups.json did not decode; leaving the file alone"));
    EXPECT_TRUE(capture.contains("kept a copy of the unreadable groups.json at groups.json.corrupt-20260304-050607"));

    // Same second: the name is taken, nothing is copied or logged again.
    writeFile(*read.quarantine, "something else");
    capture.clear();
    auto again = readStateJSON<Groups>(file, kJSONStateStoreNow + 0.5, true);
    EXPECT_EQ(again.quarantine, read.quarantine);
    EXPECT_EQ(readFile(*read.quarantine), "something else");
    EXPECT_FALSE(capture.contains("kept a copy"));
}

TEST(JSONStateRead, UnreadableFileWhoseCopyFails) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    fs::create_directory(file);  // present, but not readable as a file
    LogCapture capture;
    // A directory at the path cannot be read as a file, so it is unreadable, and copying it aside
    // fails, leaving no quarantine path.
    auto read = readStateJSON<Groups>(file, kJSONStateStoreNow, true);
    EXPECT_EQ(read.kind, JSONStateRead<Groups>::Kind::unreadable);
    EXPECT_FALSE(read.quarantine.has_value());
    EXPECT_TRUE(capture.contains("settings.json is present but could not be read; leaving the file alone"));
    EXPECT_TRUE(capture.contains("could not copy the unreadable settings.json aside: "));
}

// A link to nothing is none of the user's data: read as absent, nothing set aside, nothing logged.
TEST(JSONStateRead, DanglingLinksAreAbsent) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link -> what it holds
    };
    const Case cases[] = {
        {"to a missing file", {{"groups.json", "gone.json"}}},
        {"into a missing folder", {{"groups.json", "gone/groups.json"}}},
        {"chain", {{"groups.json", "middle.json"}, {"middle.json", "gone.json"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const auto& [link, to] : c.links) fs::create_symlink(to, dir / link);
        LogCapture capture;
        auto read = readStateJSON<Groups>(dir / "groups.json", kJSONStateStoreNow, /*quarantine=*/true);
        EXPECT_EQ(read.kind, JSONStateRead<Groups>::Kind::absent);
        EXPECT_FALSE(read.quarantine.has_value());
        EXPECT_TRUE(capture.records().empty());
        EXPECT_TRUE(corruptCopies(dir.path(), "groups.json").empty());
        // The link itself stays in place; a dangling link is neither removed nor replaced.
        EXPECT_TRUE(fs::is_symlink(dir / "groups.json"));
    }
}

// Setting aside under a file-size limit fails part-way: no cut copy may sit
// under the copy's name, the failure is reported, and the guard keeps refusing.
TEST(JSONStateRead, CopyAsideCutShortLeavesNoCopy) {
    TempDir dir;
    const fs::path file = dir / "groups.json";
    const std::string damaged = "[{\"id\":" + std::string(8192, ' ');
    writeFile(file, damaged);
    // The size limit is set in a forked child, so it binds only that process and cannot affect
    // later tests in this run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto read = readStateJSON<Groups>(file, kJSONStateStoreNow, /*quarantine=*/true);
        const bool reported = read.kind == JSONStateRead<Groups>::Kind::unreadable && !read.quarantine;
        ::_exit(reported ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed copy should be reported as no copy";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"groups.json"}) << "no copy and no temporary file";
    // With no whole copy beside it, the guard still refuses to overwrite the damaged file.
    EXPECT_FALSE(refuseOverwriteUnreadable(file, true, "a group list").has_value());

    // With room again, the same second's copy is made, whole.
    auto again = readStateJSON<Groups>(file, kJSONStateStoreNow, /*quarantine=*/true);
    ASSERT_TRUE(again.quarantine.has_value());
    EXPECT_EQ(readFile(*again.quarantine), damaged);
    EXPECT_TRUE(refuseOverwriteUnreadable(file, true, "a group list").has_value());
}

TEST(GuardedWrite, RefusesUntilAnIdenticalCopyExists) {
    TempDir dir;
    const fs::path file = dir / "settings.json";
    writeFile(file, "garbage v2");
    // This copy holds older bytes than the file now has, so it does not count. The later copy with
    // matching bytes under a non-stamp suffix is accepted, so the guard compares bytes, not the
    // name's stamp.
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
    // A directory can never be copied aside, so no copy can satisfy the guard.
    EXPECT_FALSE(refuseOverwriteUnreadable(file, true, "a channel roster").has_value());
}

TEST(GuardedWrite, UsableFileGoesAheadWithoutLooking) {
    // With the unusable flag false, the guard returns success without touching the disk, even for
    // a path inside a folder that does not exist.
    EXPECT_TRUE(refuseOverwriteUnreadable("/nonexistent/folder/groups.json", false, "a group list").has_value());
}

TEST(GuardedWrite, WritesPrettyOrCompactAndCreatesTheFolder) {
    TempDir dir;
    const Groups groups{{"b"}, {"a"}};
    // The missing "new" folder is created. Pretty output uses two-space indents and no trailing
    // newline, and both forms keep the list's order rather than sorting it.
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
    auto loaded = readStateJSON<Groups>(file, kJSONStateStoreNow, true);
    ASSERT_TRUE(loaded.quarantine.has_value());
    // The load's copy already matches the file, so the guard lets the save go ahead, and
    // afterwards the copy still holds the damaged bytes.
    auto beforeSave = readStateJSON<Groups>(file, kJSONStateStoreNow, false);
    const bool unusable = beforeSave.kind == JSONStateRead<Groups>::Kind::unreadable;
    ASSERT_TRUE(refuseOverwriteUnreadable(file, unusable, "a group list").has_value());
    ASSERT_TRUE(writeStateJSON(Groups{{"x"}}, file, true).has_value());
    EXPECT_EQ(readFile(*loaded.quarantine), "[{\"id\":");
}

// The check and the write are one job on the shared queue: a write of the
// file queued before the save lands first, and the check sees it.
TEST(GuardedWrite, ChecksAndWritesAsOneJobOnTheSharedQueue) {
    TempDir dir;
    const fs::path file = dir / "groups.json";
    writeFile(file, R"([{"id":"a"}])");
    FileWriteQueue& queue = FileWriteQueue::shared();
    std::thread::id queueThread;
    // Queued before the save, this producer records the queue's thread and returns damaged bytes,
    // which land before the guarded write's check runs.
    queue.write(file, [&]() -> Result<std::string> {
        queueThread = std::this_thread::get_id();
        return std::string("[{\"id\":");  // a damaged list, queued just before the save
    });
    std::thread::id checkThread;
    auto unusable = [&] {
        checkThread = std::this_thread::get_id();
        const bool damaged = readStateJSON<Groups>(file, kJSONStateStoreNow, false).kind == JSONStateRead<Groups>::Kind::unreadable;
        return damaged ? OnDisk::unusable : OnDisk::replaceable;
    };
    // guardedWrite returns only after its job has run, so checkThread is already set. The check
    // runs on the queue thread, sees the damaged list and refuses with an error whose model is
    // set, leaving the damaged bytes in place.
    auto saved = guardedWrite(file, "a group list", R"([{"id":"b"}])", unusable);
    EXPECT_EQ(checkThread, queueThread);
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().model.has_value());
    EXPECT_EQ(readFile(file), "[{\"id\":");

    // Recorded by the queue like any other write of the file.
    writeFile(file, "[]");
    ASSERT_TRUE(guardedWrite(file, "a group list", R"([{"id":"c"}])", unusable).has_value());
    // The guarded save went through the queue, so a queue write of the identical bytes afterwards
    // is expected to return false.
    EXPECT_FALSE(queue.write(R"([{"id":"c"}])", file));
    EXPECT_EQ(readFile(file), R"([{"id":"c"}])");
}

// A file that stays damaged across starts is set aside once; once it changes,
// its new bytes get a copy of their own.
TEST(JSONStateRead, AFileThatStaysDamagedIsKeptOnce) {
    TempDir dir;
    const fs::path file = dir / "groups.json";
    writeFile(file, "{damaged");
    LogCapture capture;
    const auto first = readStateJSON<Groups>(file, kJSONStateStoreNow, true);
    // A day later the bytes are unchanged, so the existing copy is returned instead of a new one
    // under the later stamp.
    const auto later = readStateJSON<Groups>(file, kJSONStateStoreNow + 86400, true);
    ASSERT_TRUE(first.quarantine.has_value());
    EXPECT_EQ(later.quarantine, first.quarantine);
    EXPECT_EQ(corruptCopies(dir.path(), "groups.json").size(), 1u);

    writeFile(file, "{damaged otherwise");
    const auto changed = readStateJSON<Groups>(file, kJSONStateStoreNow + 2 * 86400, true);
    ASSERT_TRUE(changed.quarantine.has_value());
    // Two days after kJSONStateStoreNow, the changed bytes get a fresh copy stamped
    // 20260306-050607.
    EXPECT_EQ(changed.quarantine->filename(), "groups.json.corrupt-20260306-050607");
    EXPECT_EQ(readFile(*changed.quarantine), "{damaged otherwise");
    EXPECT_EQ(corruptCopies(dir.path(), "groups.json").size(), 2u);
}

// A file over the cap is not read (a sparse file of the size: reading it would
// show up as megabytes of spaces): it is unreadable, and set aside whole.
TEST(JSONStateRead, AFileOverTheCapIsUnreadableAndSetAside) {
    TempDir dir;
    const fs::path file = dir / "groups.json";
    writeFile(file, "[");
    // resize_file grows the file to stateFileCap + 1 = 8388609 bytes, one past 8 MiB, without
    // writing them.
    fs::resize_file(file, stateFileCap + 1);
    LogCapture capture;
    const auto read = readStateJSON<Groups>(file, kJSONStateStoreNow, true);
    EXPECT_EQ(read.kind, JSONStateRead<Groups>::Kind::unreadable);
    EXPECT_TRUE(
        capture.contains("groups.json holds 8388609 bytes, more than the 8 MiB a state file may hold; "
                         "not reading it"));
    EXPECT_TRUE(capture.contains("groups.json is present but could not be read; leaving the file alone"));
    ASSERT_TRUE(read.quarantine.has_value());
    // Although the content is not read for decoding, the copy set aside holds exactly the file's
    // bytes.
    EXPECT_TRUE(sameFileBytes(*read.quarantine, file));
    EXPECT_TRUE(refuseOverwriteUnreadable(file, true, "a group list").has_value());

    // At the cap it is read as any other file.
    fs::resize_file(file, stateFileCap);
    capture.clear();
    EXPECT_EQ(readStateJSON<Groups>(file, kJSONStateStoreNow, false).kind, JSONStateRead<Groups>::Kind::unreadable);
    EXPECT_FALSE(capture.contains("not reading it"));
    EXPECT_TRUE(capture.contains("groups.json did not decode"));
}

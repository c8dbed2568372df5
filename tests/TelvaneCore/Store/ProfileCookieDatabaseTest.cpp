/*
 * Checks how ProfileCookieDatabase reads the engine's cookie store. Rows are written with
 * test::writeEngineCookies at the path that location gives, then read back with read. read takes
 * the instant that expiries are judged against and returns either the host and name of each cookie
 * or an error whose description says why. Each result also goes through
 * YouTubeAccount::isSignedInToYouTube, so every case pins down sign-in as well. The last test
 * reads while a second SQLite connection holds the file under an exclusive lock with an
 * uncommitted write open.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "EngineCookieDatabase.h"
#include "TelvaneCore/Site/YouTubeAccount.h"
#include "TelvaneCore/Store/ProfileCookieDatabase.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::EngineCookie;
using telvane::test::TempDir;

namespace {

// A fixed instant, passed to read in place of the clock, so which cookies count as expired never
// depends on when the tests run.
const Date cookieNow = Date::fromUnix(1'800'000'000);

using Pairs = std::vector<ProfileCookieDatabase::Cookie>;

}  // namespace

TEST(ProfileCookieDatabase, EngineInstantsCountFromSixteenHundredAndOne) {
    // 1970-01-01 in the engine's microseconds, and back.
    EXPECT_EQ(ProfileCookieDatabase::engineTime(Date::fromUnix(0)), 11'644'473'600'000'000LL);
    // A whole-second Date survives the trip to engine microseconds and back unchanged.
    EXPECT_EQ(ProfileCookieDatabase::fromEngineTime(ProfileCookieDatabase::engineTime(cookieNow)), cookieNow);
}

TEST(ProfileCookieDatabase, ReadsTheCookiesTheEngineWouldBringBackAndNeverAValue) {
    // rows are written to the database; read is the host and name pairs expected back, in order,
    // since the vectors are compared element by element; signedIn is what YouTubeAccount makes of
    // them.
    struct Case {
        const char* name;
        std::vector<EngineCookie> rows;
        Pairs read;
        bool signedIn;
    };
    // One day past cookieNow, so these rows are unexpired at the read.
    const Date later = cookieNow + 86400;
    // In the expired case SID's expiry equals cookieNow and it is dropped, so an expiry at the
    // read instant already counts as past. A row with an empty Date is read back only when its
    // fourth field is true. Only a SID or LOGIN_INFO on a YouTube host counts as signed in; the
    // same SID under .google.com does not.
    const Case cases[] = {
        {"a session of the site",
         {{".youtube.com", "SID", later}, {".youtube.com", "PREF", later}, {".google.com", "SID", later}},
         {{".youtube.com", "SID"}, {".youtube.com", "PREF"}, {".google.com", "SID"}},
         true},
        {"its session expired",
         {{".youtube.com", "SID", cookieNow}, {".youtube.com", "PREF", later}},
         {{".youtube.com", "PREF"}},
         false},
        {"a session cookie the engine drops at its start", {{".youtube.com", "LOGIN_INFO", Date{}, false}}, {}, false},
        {"kept without an expiry",
         {{"www.youtube.com", "LOGIN_INFO", Date{}, true}},
         {{"www.youtube.com", "LOGIN_INFO"}},
         true},
        {"signed out: the consent cookies are left",
         {{".youtube.com", "PREF", later}, {".youtube.com", "SOCS", later}},
         {{".youtube.com", "PREF"}, {".youtube.com", "SOCS"}},
         false},
        {"the provider's session alone", {{".google.com", "SID", later}}, {{".google.com", "SID"}}, false},
        {"no cookies", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, so no rows carry over from the case before.
        TempDir dir;
        const fs::path database = ProfileCookieDatabase::location(dir / "Telvane-web");
        ASSERT_TRUE(test::writeEngineCookies(database, c.rows, cookieNow - 60));
        const auto read = ProfileCookieDatabase::read(database, cookieNow);
        // The description is printed only when the read failed.
        ASSERT_TRUE(read.has_value()) << read.error().description;
        EXPECT_EQ(*read, c.read);
        EXPECT_EQ(YouTubeAccount::isSignedInToYouTube(*read), c.signedIn);
    }
    TempDir dir;
    // location only appends "Cookies" to the folder it is given.
    EXPECT_EQ(ProfileCookieDatabase::location(dir.path()), dir / "Cookies");
}

TEST(ProfileCookieDatabase, AMissingDamagedOrForeignDatabaseFailsWithWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    // Only a prefix of the description is compared. A folder at the path reads as no database at
    // all. SQLite takes a zero-length file for an empty database, so that case fails on the
    // missing table rather than on the file. The cut-short case fixes only the common prefix,
    // leaving open which SQLite error the truncation gives.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "no cookie database"},
        {"a folder", [](const fs::path& at) { fs::create_directories(at); }, "no cookie database"},
        {"damaged", [](const fs::path& at) { test::writeFile(at, std::string(4096, '\x5a')); },
         "cookie database unreadable: file is not a database"},
        {"empty", [](const fs::path& at) { test::writeFile(at, ""); },
         "cookie database unreadable: no such table: cookies"},
        {"cut short",
         [](const fs::path& at) {
             std::vector<EngineCookie> many;
             // Four hundred rows give the file enough pages for half of it to be lost.
             for (int i = 0; i < 400; ++i) many.push_back({".youtube.com", "C" + std::to_string(i), cookieNow + 60});
             ASSERT_TRUE(test::writeEngineCookies(at, many, cookieNow));
             fs::resize_file(at, fs::file_size(at) / 2);
         },
         "cookie database unreadable: "},
        {"another layout",
         [](const fs::path& at) {
             // A table named cookies, but without the columns the read selects.
             ASSERT_TRUE(test::runOnDatabase(at, {"CREATE TABLE cookies(host_key TEXT, name TEXT)"}));
         },
         "cookie database unreadable: no such column: expires_utc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path database = dir / "Cookies";
        // The missing case writes nothing, so the read meets an absent path.
        c.make(database);
        const auto read = ProfileCookieDatabase::read(database, cookieNow);
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(read.error().description.starts_with(c.why)) << read.error().description;
    }
}

// The engine holds its database with an exclusive lock while it runs, and
// the folder may be anywhere the user's data folder is.
TEST(ProfileCookieDatabase, ADatabaseTheEngineHoldsIsReadAsLastWrittenAndLeftAsItIs) {
    TempDir dir;
    // The folder name holds a space and ?, #, % and &, so the read must open the path with these
    // characters as they are.
    const fs::path database = ProfileCookieDatabase::location(dir / "a b?c#d%e&f" / "Telvane-web");
    ASSERT_TRUE(test::writeEngineCookies(database, {{".youtube.com", "SID", cookieNow + 60}}, cookieNow));

    sqlite3* engine = nullptr;
    // A separate connection plays the engine's part.
    ASSERT_EQ(sqlite3_open(database.c_str(), &engine), SQLITE_OK);
    // As the engine keeps it: exclusive, and a write under way that is not yet committed.
    for (const char* statement :
         {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "INSERT INTO cookies SELECT * FROM cookies WHERE 0"}) {
        // BEGIN EXCLUSIVE takes the write lock at once, and the INSERT selects no rows, so a write
        // transaction is open without changing any data.
        ASSERT_EQ(sqlite3_exec(engine, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    // The modification time before and after the read shows the read writes nothing to the
    // database.
    const auto before = fs::last_write_time(database);
    const auto read = ProfileCookieDatabase::read(database, cookieNow);
    ASSERT_TRUE(read.has_value()) << read.error().description;
    // The read returns the last committed contents, the single SID row.
    EXPECT_EQ(*read, (Pairs{{".youtube.com", "SID"}}));
    EXPECT_EQ(fs::last_write_time(database), before);
    // The engine goes on as if nobody had looked.
    for (const char* statement : {"DELETE FROM cookies", "COMMIT"}) {
        // Both statements must still succeed, so the read left nothing that blocks the engine.
        EXPECT_EQ(sqlite3_exec(engine, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    sqlite3_close(engine);
    const auto after = ProfileCookieDatabase::read(database, cookieNow);
    ASSERT_TRUE(after.has_value()) << after.error().description;
    // A new read after the commit sees the deletion.
    EXPECT_TRUE(after->empty());
}

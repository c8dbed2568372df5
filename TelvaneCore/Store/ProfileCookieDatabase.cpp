/*
 * Reads the web engine's cookie file directly with SQLite, opened read-only and immutable through
 * a URI, and returns the domain and name of each persistent, unexpired cookie. Engine times are
 * microseconds since 1601, so the converters shift by the 1601-to-1970 offset and scale by a
 * million. `read` converts `now` once and compares it with each row's expiry. The database and
 * statement handles sit in `unique_ptr`s with closing deleters, so every early failure return
 * releases them.
 */
#include "TelvaneCore/Store/ProfileCookieDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <system_error>

#include "TelvaneCore/Support/URL.h"

namespace telvane::ProfileCookieDatabase {

namespace {

// 1601-01-01 to 1970-01-01, in seconds.
constexpr long long engineEpochToUnix = 11644473600LL;

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// A NULL column comes back as a null pointer, which becomes an empty string instead of being
// handed to `std::string`.
std::string text(const unsigned char* column) {
    return column == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(column));
}

}  // namespace

fs::path location(const fs::path& storageFolder) { return storageFolder / filename; }

Date fromEngineTime(long long microseconds) {
    // For example, 11644473600000000 microseconds gives Unix second 0.
    return Date::fromUnix(static_cast<double>(microseconds) / 1e6 - static_cast<double>(engineEpochToUnix));
}

long long engineTime(Date date) {
    // `llround` takes the nearest whole microsecond, so converting a time from `fromEngineTime`
    // back gives the same integer.
    return std::llround((date.unixSeconds() + static_cast<double>(engineEpochToUnix)) * 1e6);
}

Result<std::vector<Cookie>> read(const fs::path& database, Date now) {
    std::error_code error;
    const fs::path absolute = fs::absolute(database, error);
    if (error || !fs::is_regular_file(absolute, error)) return failure("no cookie database");
    // Read only, and "immutable": no lock is taken or waited for, and no
    // journal is looked for or rolled back, so the engine's own locks and
    // files are never touched.
    const std::string uri = "file://" + percentEncodedPath(absolute.string()) + "?mode=ro&immutable=1";
    sqlite3* opened = nullptr;
    const int openStatus = sqlite3_open_v2(uri.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // The handle is owned even when opening fails, because SQLite may still return one that must
    // be closed.
    std::unique_ptr<sqlite3, CloseDatabase> db(opened);
    if (openStatus != SQLITE_OK)
        return failure(std::string("cookie database not opened: ") + sqlite3_errstr(openStatus));

    sqlite3_stmt* prepared = nullptr;
    const int prepareStatus = sqlite3_prepare_v2(
        db.get(), "SELECT host_key, name, expires_utc, is_persistent FROM cookies", -1, &prepared, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(prepared);
    if (prepareStatus != SQLITE_OK)
        return failure(std::string("cookie database unreadable: ") + sqlite3_errmsg(db.get()));

    const long long nowInEngineTime = engineTime(now);
    std::vector<Cookie> cookies;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        // A session cookie is dropped when the engine next loads the store.
        if (sqlite3_column_int64(statement.get(), 3) == 0) continue;
        // 0: no expiry.
        const long long expires = sqlite3_column_int64(statement.get(), 2);
        // An expiry equal to now counts as expired.
        if (expires != 0 && expires <= nowInEngineTime) continue;
        cookies.emplace_back(text(sqlite3_column_text(statement.get(), 0)),
                             text(sqlite3_column_text(statement.get(), 1)));
    }
    // Any status other than `SQLITE_DONE` means stepping stopped on an error, so the cookies
    // gathered so far are dropped.
    if (status != SQLITE_DONE) return failure(std::string("cookie database unreadable: ") + sqlite3_errmsg(db.get()));
    return cookies;
}

}  // namespace telvane::ProfileCookieDatabase

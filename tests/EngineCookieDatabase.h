#pragma once

// A web profile's cookie database as the web engine writes it, made by a
// test: the engine's tables (as a real engine run wrote them into a profile
// signed in against the stand-in account site) and the rows the test asks for.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TelvaneCore/Store/ProfileCookieDatabase.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane::test {

struct EngineCookie {
    std::string hostKey;
    std::string name;
    Date expires;  // the engine's "no expiry" is its 0
    bool persistent = true;
};

// The layout the engine wrote, statement by statement.
inline const std::vector<std::string>& engineCookieSchema() {
    static const std::vector<std::string> statements{
        "CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)",
        "CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,top_frame_site_key TEXT NOT "
        "NULL,name TEXT NOT NULL,value TEXT NOT NULL,encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc "
        "INTEGER NOT NULL,is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT "
        "NULL,has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,samesite INTEGER "
        "NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,is_same_party INTEGER NOT NULL)",
        "CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key, name, path)",
        "INSERT INTO meta VALUES('mmap_status','-1')",
        "INSERT INTO meta VALUES('version','17')",
        "INSERT INTO meta VALUES('last_compatible_version','17')",
    };
    return statements;
}

// Runs each statement on a database at `path` (made when missing); false
// when one fails.
inline bool runOnDatabase(const std::filesystem::path& path, const std::vector<std::string>& statements) {
    std::filesystem::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
    for (const auto& statement : statements) {
        if (!ok) break;
        ok = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

// The engine's row for a cookie: a value the reader never reads, the
// engine's instants and flags.
inline std::string engineCookieRow(const EngineCookie& cookie, Date created) {
    const long long expires = cookie.expires == Date{} ? 0 : ProfileCookieDatabase::engineTime(cookie.expires);
    const std::string made = std::to_string(ProfileCookieDatabase::engineTime(created));
    return "INSERT INTO cookies VALUES(" + made + ",'" + cookie.hostKey + "','','" + cookie.name +
           "','stand-in-value',X'','/'," + std::to_string(expires) + ",0,0," + made + "," + (expires == 0 ? "0" : "1") +
           "," + (cookie.persistent ? "1" : "0") + ",1,-1,1,80,0)";
}

// Writes a profile's cookie database holding `cookies`, made at `created`.
inline bool writeEngineCookies(const std::filesystem::path& database, const std::vector<EngineCookie>& cookies,
                               Date created) {
    std::vector<std::string> statements = engineCookieSchema();
    for (const auto& cookie : cookies) statements.push_back(engineCookieRow(cookie, created));
    return runOnDatabase(database, statements);
}

}  // namespace telvane::test

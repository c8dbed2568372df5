#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// The web engine's cookie database in the web profile's storage folder, read
// as a file: at launch it tells whether the profile holds the site's session
// without starting the engine, which the idle footprint cannot afford.
namespace ProfileCookieDatabase {

using Cookie = std::pair<std::string, std::string>;  // domain, name

inline constexpr std::string_view filename = "Cookies";

// Where the engine keeps it in a profile's storage folder.
fs::path location(const fs::path& storageFolder);

// The (domain, name) of every cookie the engine would bring back at its next
// start: kept across restarts and not expired at `now`; never a value. Read
// only and without taking the engine's locks, so a database the engine holds
// is read as last written. A missing, unreadable or damaged database, or one
// of another layout, fails with why.
[[nodiscard]] Result<std::vector<Cookie>> read(const fs::path& database, Date now);

// The engine's instants: microseconds since 1601-01-01T00:00:00Z.
Date fromEngineTime(long long microseconds);
long long engineTime(Date date);

}  // namespace ProfileCookieDatabase

}  // namespace telvane

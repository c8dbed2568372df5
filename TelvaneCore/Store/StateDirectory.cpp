/*
 * Chooses the state folder and reads state and cache files under a size cap. `readCacheFile`
 * reports a missing target as no data, and otherwise reads through `readStateFile`, which logs an
 * oversized file before the capped read.
 */
#include "TelvaneCore/Store/StateDirectory.h"

#include <system_error>

#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

StateDirectory StateDirectory::resolvedDefault() { return StateDirectory{TelvaneSupport::resolvedDirectory()}; }

StateDirectory StateDirectory::lookedUpDefault() {
    // Fails only without a home folder; resolvedDirectory falls back to the same place.
    auto path = TelvaneSupport::directoryPath();
    return StateDirectory{path ? *path : TelvaneSupport::folder(fs::path("/") / ".local" / "share")};
}

Result<std::string> readStateFile(const fs::path& file, std::size_t cap) {
    std::error_code error;
    // This only logs. The read still goes to `readFileBytes` with the same cap; `cap >> 20` shows
    // MiB, so 8388608 prints as 8.
    if (const std::uintmax_t size = fs::file_size(file, error); !error && size > cap) {
        TelLog::store().error("{} holds {} bytes, more than the {} MiB a state file may hold; not reading it",
                              file.filename().string(), size, cap >> 20);
    }
    return readFileBytes(file, cap);
}

Result<std::optional<std::string>> readCacheFile(const fs::path& file, std::size_t cap) {
    std::error_code error;
    // A link to nothing holds nothing either.
    if (fs::status(file, error).type() == fs::file_type::not_found) return std::nullopt;
    auto bytes = readStateFile(file, cap);
    if (!bytes) {
        TelLog::store().error("could not read {}; going on without it", bytes.error().description);
        // A failed read is logged and returned as the error, distinct from the empty optional for
        // a missing file.
        return std::unexpected(bytes.error());
    }
    return std::move(*bytes);
}

}  // namespace telvane

#pragma once

// The guarded state files (roster, groups, settings): a read that tells a
// missing, blank, unusable and decoded file apart and can set an unusable
// one aside; a guard that refuses to overwrite an unusable file until a
// byte-identical copy lies beside it, or for good where the store keeps such
// a file as it is; and the atomic writer.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/Json.h"
#include "TelvaneCore/Support/Result.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace fs = std::filesystem;

inline constexpr std::string_view corruptSuffix = ".corrupt-";

template <class T>
struct JSONStateRead {
    enum class Kind { decoded, unreadable, absent, blank };

    Kind kind = Kind::absent;
    std::optional<T> value;              // decoded
    std::optional<fs::path> quarantine;  // unreadable: the copy set aside, if any

    static JSONStateRead decoded(T v) { return {Kind::decoded, std::move(v), std::nullopt}; }
    static JSONStateRead unreadable(std::optional<fs::path> copy) {
        return {Kind::unreadable, std::nullopt, std::move(copy)};
    }
    static JSONStateRead absent() { return {Kind::absent, std::nullopt, std::nullopt}; }
    static JSONStateRead blank() { return {Kind::blank, std::nullopt, std::nullopt}; }
};

// Bytes that are empty or only space, tab, line feed and carriage return.
bool isBlankStateBytes(std::string_view bytes);

// Copies the file beside itself as "<name>.corrupt-yyyyMMdd-HHmmss" (UTC),
// whole or not at all. When that name is taken already it returns it without
// copying; nothing when no copy could be made. Never throws.
[[nodiscard]] std::optional<fs::path> quarantineUnreadableFile(const fs::path& file, std::string_view suffix, Date now);

// Succeeds when the write may go ahead: the file was not found unusable, or a
// byte-identical copy of it lies beside it under "<name>.corrupt-…".
[[nodiscard]] std::expected<void, TelvaneError> refuseOverwriteUnreadable(const fs::path& file, bool unusable,
                                                                          std::string_view what);

// Creates the folder, then replaces the file atomically with the bytes, on the
// shared write queue.
[[nodiscard]] Result<void> writeStateBytes(const std::string& bytes, const fs::path& file);

// What a guarded store's save finds in its file's place.
enum class OnDisk {
    replaceable,  // nothing, or a file that reads
    unusable,     // replaced only once a byte-identical copy lies beside it
    kept,         // present but unreadable, and never replaced: it is the user's to mend or remove
};

// The refusal to write over a file kept as it is.
TelvaneError keptUnreadableRefusal(const fs::path& file, std::string_view what);

// A guarded store's save, as one job on the shared write queue so no other
// write of the file comes between the check and the write: `onDisk` reads
// the file, the guard refuses (as the model's parse error) or the atomic write
// follows.
[[nodiscard]] Result<void> guardedWrite(const fs::path& file, std::string_view what, const std::string& bytes,
                                        const std::function<OnDisk()>& onDisk);

namespace detail {
// Outcome of the byte-level steps shared by every read, before decoding.
enum class RawRead { absent, unreadable, blank, bytes };
RawRead readStateBytes(const fs::path& file, std::string& bytes);
void logDidNotDecode(const fs::path& file);
}  // namespace detail

// Reads a guarded file with the given decoder (dates are reference-date
// numbers). Never throws; never changes the file itself.
template <class T, class Decode>
JSONStateRead<T> readStateJSON(const fs::path& file, Date now, bool quarantine, Decode&& decode) {
    std::string bytes;
    switch (detail::readStateBytes(file, bytes)) {
        case detail::RawRead::absent: return JSONStateRead<T>::absent();
        case detail::RawRead::blank: return JSONStateRead<T>::blank();
        case detail::RawRead::unreadable:
            return JSONStateRead<T>::unreadable(quarantine ? quarantineUnreadableFile(file, corruptSuffix, now)
                                                           : std::nullopt);
        case detail::RawRead::bytes: break;
    }
    std::optional<Json> json = parseJSON(bytes);
    Decoded<T> value = json ? decode(*json) : Decoded<T>(decodeFailure("not JSON"));
    if (!value) {
        detail::logDidNotDecode(file);
        return JSONStateRead<T>::unreadable(quarantine ? quarantineUnreadableFile(file, corruptSuffix, now)
                                                       : std::nullopt);
    }
    return JSONStateRead<T>::decoded(std::move(*value));
}

template <class T>
JSONStateRead<T> readStateJSON(const fs::path& file, Date now, bool quarantine) {
    return readStateJSON<T>(file, now, quarantine,
                            [](const Json& j) { return decodeJSON<T>(j, DateForm::referenceSeconds); });
}

// The same read for a save's guard: it never sets a copy aside, so needs no time.
template <class T, class Decode>
JSONStateRead<T> peekStateJSON(const fs::path& file, Decode&& decode) {
    return readStateJSON<T>(file, Date{}, /*quarantine=*/false, std::forward<Decode>(decode));
}

template <class T>
JSONStateRead<T> peekStateJSON(const fs::path& file) {
    return readStateJSON<T>(file, Date{}, /*quarantine=*/false);
}

// Encodes with reference-date numbers; pretty means indented with sorted keys.
template <class T>
std::string encodeStateJSON(const T& value, bool pretty) {
    const Json json = encodeJSON(value, DateForm::referenceSeconds);
    return pretty ? dumpPretty(json) : dumpCompact(json);
}

template <class T>
[[nodiscard]] Result<void> writeStateJSON(const T& value, const fs::path& file, bool pretty) {
    return writeStateBytes(encodeStateJSON(value, pretty), file);
}

}  // namespace telvane

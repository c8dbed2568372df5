#include "TelvaneCore/Store/JSONStateStore.h"

#include <system_error>

#include "TelvaneCore/Store/FileWriteQueue.h"

namespace telvane {

bool isBlankStateBytes(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

namespace detail {

RawRead readStateBytes(const fs::path& file, std::string& bytes) {
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) return RawRead::absent;
    // A link to nothing holds none of the user's data; a save writes through it.
    if (status.type() == fs::file_type::symlink && fs::status(file, ec).type() == fs::file_type::not_found)
        return RawRead::absent;
    auto read = readStateFile(file);
    if (!read) {
        TelLog::store().error("{} is present but could not be read; leaving the file alone", file.filename().string());
        return RawRead::unreadable;
    }
    bytes = std::move(*read);
    return isBlankStateBytes(bytes) ? RawRead::blank : RawRead::bytes;
}

void logDidNotDecode(const fs::path& file) {
    TelLog::store().error("{} did not decode; leaving the file alone", file.filename().string());
}

}  // namespace detail

namespace {

// A file beside `file` named "<name><suffix>…" that holds the same bytes.
std::optional<fs::path> identicalCopy(const fs::path& file, std::string_view suffix) {
    const std::string prefix = file.filename().string() + std::string(suffix);
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->path().filename().string().starts_with(prefix)) continue;
        if (sameFileBytes(it->path(), file)) return it->path();
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> quarantineUnreadableFile(const fs::path& file, std::string_view suffix, Date now) {
    const std::string name = file.filename().string();
    const fs::path target = file.parent_path() / (name + std::string(suffix) + formatCompactStampUTC(now));
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) return target;
    // A file that stays damaged is kept once, not once per start.
    if (auto kept = identicalCopy(file, suffix)) return kept;
    // Written aside and renamed into place: a copy cut short (a full disk)
    // must never lie under the name, where a later read would report it as
    // the copy. Piece by piece: the file may be far too large to hold.
    const fs::file_status status = fs::status(file, ec);
    // The copy is as private as the file.
    const fs::perms permissions = ec ? fs::perms::owner_read | fs::perms::owner_write : status.permissions();
    const Result<void> copied = copyFileAtomically(file, target, permissions);
    if (!copied) {
        // A failed copy leaves nothing under the name: anything there now was put there meanwhile.
        if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) return target;
        TelLog::store().error("could not copy the unreadable {} aside: {}", name, copied.error().description);
        return std::nullopt;
    }
    TelLog::store().error("kept a copy of the unreadable {} at {}", name, target.filename().string());
    return target;
}

std::expected<void, TelvaneError> refuseOverwriteUnreadable(const fs::path& file, bool unusable,
                                                            std::string_view what) {
    if (!unusable || identicalCopy(file, corruptSuffix)) return {};
    return std::unexpected(TelvaneError::parse(file.filename().string() + " is present but not readable as " +
                                               std::string(what) +
                                               ", and no copy of it has been taken; refusing to overwrite it"));
}

TelvaneError keptUnreadableRefusal(const fs::path& file, std::string_view what) {
    return TelvaneError::parse(file.filename().string() + " is present but not readable as " + std::string(what) +
                               "; it is kept as it is, and nothing is written over it until it is mended or removed");
}

Result<void> writeStateBytes(const std::string& bytes, const fs::path& file) {
    return FileWriteQueue::shared().writeNow(bytes, file);
}

Result<void> guardedWrite(const fs::path& file, std::string_view what, const std::string& bytes,
                          const std::function<OnDisk()>& onDisk) {
    return FileWriteQueue::shared().writeNow(bytes, file, [&]() -> Result<void> {
        const OnDisk found = onDisk();
        if (found == OnDisk::kept) return std::unexpected(Error::from(keptUnreadableRefusal(file, what)));
        if (auto guard = refuseOverwriteUnreadable(file, found == OnDisk::unusable, what); !guard)
            return std::unexpected(Error::from(guard.error()));
        return {};
    });
}

}  // namespace telvane

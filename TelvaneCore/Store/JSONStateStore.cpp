#include "TelvaneCore/Store/JSONStateStore.h"

#include <system_error>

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
    auto read = readFileBytes(file);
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

std::optional<fs::path> quarantineUnreadableFile(const fs::path& file, std::string_view suffix, Date now) {
    const std::string name = file.filename().string();
    const fs::path target = file.parent_path() / (name + std::string(suffix) + formatCompactStampUTC(now));
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) return target;
    fs::copy_file(file, target, fs::copy_options::none, ec);
    if (ec) {
        TelLog::store().error("could not copy the unreadable {} aside: {}", name, ec.message());
        return std::nullopt;
    }
    TelLog::store().error("kept a copy of the unreadable {} at {}", name, target.filename().string());
    return target;
}

std::expected<void, TelvaneError> refuseOverwriteUnreadable(const fs::path& file, bool unusable,
                                                            std::string_view what) {
    if (!unusable) return {};
    const std::string name = file.filename().string();
    if (auto present = readFileBytes(file)) {
        const std::string prefix = name + std::string(corruptSuffix);
        std::error_code ec;
        for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string candidate = it->path().filename().string();
            if (!candidate.starts_with(prefix)) continue;
            auto copy = readFileBytes(it->path());
            if (copy && *copy == *present) return {};
        }
    }
    return std::unexpected(TelvaneError::parse(name + " is present but not readable as " + std::string(what) +
                                               ", and no copy of it has been taken; refusing to overwrite it"));
}

Result<void> writeStateBytes(const std::string& bytes, const fs::path& file) {
    return writeFileAtomically(file, bytes);
}

Result<void> guardedWrite(const fs::path& file, bool unusable, std::string_view what, const std::string& bytes) {
    if (auto guard = refuseOverwriteUnreadable(file, unusable, what); !guard)
        return std::unexpected(Error::from(guard.error()));
    return writeStateBytes(bytes, file);
}

}  // namespace telvane

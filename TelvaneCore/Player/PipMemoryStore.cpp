/*
 * Reads and writes pip.json, each channel's player preferences, through the state-store helpers.
 * loadIfReadable tells a missing file (the empty map) from an unusable one (nothing). writeBase
 * and save use that split to set an unusable file aside first, and save's callback rereads the
 * file when the write runs. Keys are normalized channel keys, and pruned compares handles after
 * the same normalization.
 */
#include "TelvaneCore/Player/PipMemoryStore.h"

#include <set>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Store/JSONStateStore.h"
#include "TelvaneCore/Store/TolerantDecode.h"

namespace telvane {

namespace {

// How a refusal names what the file holds.
constexpr std::string_view preferencesWhat = "player preferences";

}  // namespace

std::string PipMemoryStore::key(std::string_view handle) { return ChannelKey::normalize(handle); }

PipMemoryStore::Map PipMemoryStore::pruned(const Map& map, const std::vector<std::string>& handles) {
    std::set<std::string> keys;
    // The handles are normalized once into a set; entries that match none are dropped, and a
    // handle with no entry adds nothing.
    for (const auto& handle : handles) keys.insert(key(handle));
    Map kept;
    for (const auto& [k, prefs] : map) {
        if (keys.contains(k)) kept.emplace(k, prefs);
    }
    return kept;
}

std::optional<PipMemoryStore::Map> PipMemoryStore::loadIfReadable() const {
    std::string bytes;
    switch (detail::readStateBytes(fileURL, bytes)) {
        case detail::RawRead::absent: return Map{};
        case detail::RawRead::unreadable:
        // A blank file counts as unusable, not missing, so it is not written over as if it were
        // absent.
        case detail::RawRead::blank: return std::nullopt;
        case detail::RawRead::bytes: break;
    }
    const std::optional<Json> json = parseJSON(bytes);
    // The bytes must parse as an object or an array before the tolerant decode reads the entries.
    if (!json || !json->is_structured()) return std::nullopt;
    return TolerantDecode::map<PipPrefs>(bytes, DateForm::referenceSeconds, filename);
}

PipMemoryStore::Map PipMemoryStore::load() const { return loadIfReadable().value_or(Map{}); }

Result<std::string> PipMemoryStore::encoded(const Map& map) {
    const Json json = encodeJSON(map, DateForm::referenceSeconds);
    // Checked before dumping, so a non-finite number fails the save and no file is written.
    if (holdsNonFiniteNumber(json)) return failure(std::string(filename) + ": a number is not finite; nothing written");
    return dumpPretty(json);
}

std::optional<PipMemoryStore::Map> PipMemoryStore::writeBase(Date now) const {
    if (auto map = loadIfReadable()) return map;
    (void)quarantineUnreadable(now);
    if (refuseOverwriteUnreadable(fileURL, /*unusable=*/true, preferencesWhat)) return Map{};
    return std::nullopt;
}

Result<void> PipMemoryStore::save(const Map& map, Date now) const {
    auto bytes = encoded(map);
    if (!bytes) return std::unexpected(bytes.error());
    // An unusable file is set aside before writing. The callback rereads the file when the write
    // runs, so guardedWrite judges the file as it is then.
    if (!loadIfReadable()) (void)quarantineUnreadable(now);
    return guardedWrite(fileURL, preferencesWhat, *bytes,
                        [this] { return loadIfReadable() ? OnDisk::replaceable : OnDisk::unusable; });
}

std::optional<fs::path> PipMemoryStore::quarantineUnreadable(Date now) const {
    std::error_code ec;
    // symlink_status looks at a link itself, so a dangling link still counts as present; only a
    // missing path yields nothing.
    if (fs::symlink_status(fileURL, ec).type() == fs::file_type::not_found) return std::nullopt;
    return quarantineUnreadableFile(fileURL, corruptSuffix, now);
}

}  // namespace telvane

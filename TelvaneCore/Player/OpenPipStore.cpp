/*
 * Loads, encodes, saves and removes the open-window record at one path, storing dates as reference
 * seconds in both directions. Each kind of load failure, from a missing file to a failed decode,
 * comes back as no snapshot.
 */
#include "TelvaneCore/Player/OpenPipStore.h"

#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane {

std::optional<OpenPipSnapshot> OpenPipStore::load() const {
    auto bytes = readStateFile(fileURL);
    if (!bytes) return std::nullopt;
    const std::optional<Json> json = parseJSON(*bytes);
    if (!json) return std::nullopt;
    auto snapshot = decodeJSON<OpenPipSnapshot>(*json, DateForm::referenceSeconds);
    if (!snapshot) return std::nullopt;
    return std::move(*snapshot);
}

Result<std::string> OpenPipStore::encoded(const OpenPipSnapshot& snapshot) {
    const Json json = encodeJSON(snapshot, DateForm::referenceSeconds);
    // Checked before dumping, so a non-finite date fails with a message naming the file instead of
    // being written.
    if (holdsNonFiniteNumber(json)) return failure(std::string(filename) + ": the time is not finite; nothing written");
    return dumpCompact(json);
}

Result<void> OpenPipStore::save(const OpenPipSnapshot& snapshot) const {
    auto bytes = encoded(snapshot);
    if (!bytes) return std::unexpected(bytes.error());
    return FileWriteQueue::shared().writeNow(*bytes, fileURL);
}

void OpenPipStore::clear() const {
    std::error_code ec;
    // The error code absorbs every failure, including a file that is already gone.
    fs::remove(fileURL, ec);
}

}  // namespace telvane

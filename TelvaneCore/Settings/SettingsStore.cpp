/*
 * Reads and writes "settings.json" through the shared JSON state store. fromRead translates each
 * store read result into SettingsOnDisk. load falls back to the defaults on anything but a decoded
 * file. save hands the pretty-printed encoding to guardedWrite, with a callback that reports
 * whether the file now on disk may be replaced.
 */
#include "TelvaneCore/Settings/SettingsStore.h"

#include "TelvaneCore/Store/JSONStateStore.h"

namespace telvane {

namespace {

SettingsOnDisk fromRead(JSONStateRead<AppSettings> read) {
    using Kind = JSONStateRead<AppSettings>::Kind;
    switch (read.kind) {
        case Kind::decoded: return {SettingsOnDisk::Kind::loaded, std::move(read.value), std::nullopt};
        case Kind::unreadable: return {SettingsOnDisk::Kind::unreadable, std::nullopt, std::move(read.quarantine)};
        case Kind::absent: return {SettingsOnDisk::Kind::absent, std::nullopt, std::nullopt};
        // A blank file is reported as empty, apart from an absent one.
        case Kind::blank: return {SettingsOnDisk::Kind::empty, std::nullopt, std::nullopt};
    }
    // Reached only if kind holds none of the four; the result is the default, which reads as
    // absent with no settings.
    return {};
}

}  // namespace

SettingsOnDisk SettingsStore::readSettings(Date now, StateReadMode mode) const {
    // The flag is true only in settingAside mode; readOnly passes false to readStateJSON.
    return fromRead(readStateJSON<AppSettings>(fileURL, now, mode == StateReadMode::settingAside));
}

AppSettings SettingsStore::load(Date now, StateReadMode mode) const {
    SettingsOnDisk disk = readSettings(now, mode);
    if (disk.kind == SettingsOnDisk::Kind::loaded) return std::move(*disk.settings);
    return AppSettings::defaults();
}

Result<void> SettingsStore::save(const AppSettings& settings) const {
    return guardedWrite(fileURL, "settings", encodeStateJSON(settings, /*pretty=*/true), [this] {
        // Only an unreadable file counts as unusable; absent, blank and decodable files are all
        // reported replaceable.
        const bool unusable = fromRead(peekStateJSON<AppSettings>(fileURL)).kind == SettingsOnDisk::Kind::unreadable;
        return unusable ? OnDisk::unusable : OnDisk::replaceable;
    });
}

}  // namespace telvane

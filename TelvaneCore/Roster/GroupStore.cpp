/*
 * Reads and writes the user's group list through the shared state-JSON helpers. Reading maps the
 * helper's four outcomes onto GroupsOnDisk, and load falls back to the built-in defaults for
 * anything but a loaded list. Saving hands the write to guardedWrite with a check that peeks at
 * the file on disk, using the same decoder, so reading and saving judge a file alike.
 */
#include "TelvaneCore/Roster/GroupStore.h"

#include "TelvaneCore/Store/JSONStateStore.h"

namespace telvane {

namespace {

Decoded<std::vector<ChannelGroup>> decodeGroups(const Json& j) { return decodeGroupList(j, DateForm::referenceSeconds); }

GroupsOnDisk read(const fs::path& file, Date now, bool quarantine) {
    auto r = readStateJSON<std::vector<ChannelGroup>>(file, now, quarantine, decodeGroups);
    using Kind = decltype(r)::Kind;
    switch (r.kind) {
        case Kind::decoded:
            // A list that decodes but holds no group is reported as empty, not loaded, so load
            // falls back to the defaults for it too.
            if (r.value->empty()) return {GroupsOnDisk::Kind::empty, {}, std::nullopt};
            return {GroupsOnDisk::Kind::loaded, ChannelGroup::normalized(*r.value), std::nullopt};
        // An undecodable file is kept, so save callers refuse to replace it; any quarantine copy
        // the helper made is passed on.
        case Kind::unreadable: return {GroupsOnDisk::Kind::unreadable, {}, std::move(r.quarantine), /*kept=*/true};
        case Kind::absent: return {GroupsOnDisk::Kind::absent, {}, std::nullopt};
        // A blank file is reported unreadable but not kept, and is set aside with the corrupt
        // suffix only in settingAside mode.
        case Kind::blank:
            return {GroupsOnDisk::Kind::unreadable,
                    {},
                    quarantine ? quarantineUnreadableFile(file, GroupStore::corruptSuffix, now) : std::nullopt};
    }
    // Reached only for a kind outside the switch, which yields the default of absent.
    return {};
}

}  // namespace

GroupsOnDisk GroupStore::readGroups(Date now, StateReadMode mode) const {
    return read(fileURL, now, mode == StateReadMode::settingAside);
}

std::vector<ChannelGroup> GroupStore::load(Date now) const {
    GroupsOnDisk disk = readGroups(now);
    if (disk.kind == GroupsOnDisk::Kind::loaded) return std::move(disk.groups);
    return ChannelGroup::defaults();
}

Result<void> GroupStore::save(const std::vector<ChannelGroup>& groups) const {
    return guardedWrite(fileURL, description, encodeStateJSON(groups, /*pretty=*/true), [this] {
        const auto disk = peekStateJSON<std::vector<ChannelGroup>>(fileURL, decodeGroups);
        using Kind = decltype(disk)::Kind;
        // The check's verdict: an undecodable file is kept, a blank one unusable, and a decoded or
        // absent one may be replaced.
        if (disk.kind == Kind::unreadable) return OnDisk::kept;
        return disk.kind == Kind::blank ? OnDisk::unusable : OnDisk::replaceable;
    });
}

TelvaneError GroupStore::keptRefusal() const { return keptUnreadableRefusal(fileURL, description); }

}  // namespace telvane

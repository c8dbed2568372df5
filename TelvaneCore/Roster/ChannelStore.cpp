/*
 * Reads and writes the followed-channel roster through the shared JSON state helpers. readRoster
 * and load serve the app and set a damaged or blank file aside; read serves a file the user named
 * and changes nothing on disk. save goes through guardedWrite, which asks how the file on disk
 * stands before replacing it. Every read path completes a decoded roster with
 * WatchList::mergingKnown.
 */
#include "TelvaneCore/Roster/ChannelStore.h"

#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Store/JSONStateStore.h"

namespace telvane {

namespace {

Decoded<std::vector<FollowedChannel>> decode(const Json& j) { return decodeRoster(j, DateForm::referenceSeconds); }

}  // namespace

RosterOnDisk ChannelStore::readRoster(Date now, StateReadMode mode) const {
    const bool setAside = mode == StateReadMode::settingAside;
    auto read = readStateJSON<std::vector<FollowedChannel>>(fileURL, now, setAside, decode);
    using Kind = decltype(read)::Kind;
    switch (read.kind) {
        case Kind::decoded: return {RosterOnDisk::Kind::loaded, WatchList::mergingKnown(*read.value), std::nullopt};
        // An unreadable, non-blank file is kept as it is, so later saves refuse to replace it;
        // quarantine holds whatever copy the helper made.
        case Kind::unreadable: return {RosterOnDisk::Kind::unreadable, {}, std::move(read.quarantine), /*kept=*/true};
        case Kind::absent: return {RosterOnDisk::Kind::absent, {}, std::nullopt};
        case Kind::blank:
            // A blank roster is as unusable as a damaged one: keep it before anything replaces it.
            return {RosterOnDisk::Kind::unreadable,
                    {},
                    setAside ? quarantineUnreadableFile(fileURL, corruptSuffix, now) : std::nullopt};
    }
    // Reached only if the kind holds a value outside the enumerators.
    return {};
}

Result<std::vector<FollowedChannel>> ChannelStore::load(Date now) const {
    RosterOnDisk disk = readRoster(now);
    // An absent file passes through as an empty roster; only an unreadable one is an error.
    if (disk.kind == RosterOnDisk::Kind::unreadable) {
        return std::unexpected(
            Error::from(TelvaneError::parse(fileURL.filename().string() + " is not readable as a channel roster")));
    }
    return std::move(disk.channels);
}

Result<std::vector<FollowedChannel>> ChannelStore::read() const {
    auto read = peekStateJSON<std::vector<FollowedChannel>>(fileURL, decode);
    using Kind = decltype(read)::Kind;
    switch (read.kind) {
        case Kind::decoded: return WatchList::mergingKnown(*read.value);
        case Kind::absent: return failure(fileURL.string() + ": no such file");
        case Kind::unreadable:
        // A blank file is no more readable than a damaged one here.
        case Kind::blank: break;
    }
    return std::unexpected(
        Error::from(TelvaneError::parse(fileURL.filename().string() + " is not readable as a channel roster")));
}

TelvaneError ChannelStore::keptRefusal() const { return keptUnreadableRefusal(fileURL, description); }

std::string ChannelStore::encode(const std::vector<FollowedChannel>& channels) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& channel : channels) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        channel.writeFields(DateForm::referenceSeconds,
                            [&](std::string_view key, const Json& value) { entry[std::string(key)] = value; });
        out.push_back(std::move(entry));
    }
    // An indent of -1 gives compact output; ordered_json keeps keys in the order writeFields sends
    // them; invalid UTF-8 is replaced instead of throwing.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<void> ChannelStore::save(const std::vector<FollowedChannel>& channels) const {
    // The lambda handed to guardedWrite classifies the file on disk: unreadable gives kept, blank
    // gives unusable, and a decoded or absent file gives replaceable.
    return guardedWrite(fileURL, description, encode(channels), [this] {
        const auto read = peekStateJSON<std::vector<FollowedChannel>>(fileURL, decode);
        using Kind = decltype(read)::Kind;
        // A roster that does not read may still hold every channel the user
        // follows: it is theirs to mend, never ours to replace.
        if (read.kind == Kind::unreadable) return OnDisk::kept;
        return read.kind == Kind::blank ? OnDisk::unusable : OnDisk::replaceable;
    });
}

}  // namespace telvane

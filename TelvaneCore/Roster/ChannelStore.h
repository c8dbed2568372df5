#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// What reading "channels.json" found.
struct RosterOnDisk {
    enum class Kind { loaded, unreadable, absent };

    Kind kind = Kind::absent;
    std::vector<FollowedChannel> channels;  // loaded: completed by the built-in rows
    std::optional<fs::path> quarantine;     // unreadable: the copy set aside, if any
    // Unreadable and not blank: the file is kept as it is, and no save
    // replaces it until it is mended or removed.
    bool kept = false;

    bool operator==(const RosterOnDisk&) const = default;
};

// "channels.json": the roster, guarded, written compact in roster order.
class ChannelStore {
public:
    static constexpr std::string_view filename = "channels.json";
    static constexpr std::string_view corruptSuffix = ".corrupt-";
    // What the file is, as refusals name it.
    static constexpr std::string_view description = "a channel roster";

    explicit ChannelStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit ChannelStore(const StateDirectory& directory) : ChannelStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    // Never fails; an unusable (or blank) file is set aside, stamped with
    // `now`, unless the mode is read-only.
    RosterOnDisk readRoster(Date now, StateReadMode mode = StateReadMode::settingAside) const;
    // The roster, empty when there is none; TelvaneError::parse when unreadable.
    [[nodiscard]] Result<std::vector<FollowedChannel>> load(Date now) const;
    // For a file the user named: reads only, never sets a copy aside. A
    // missing file is an error here ("PATH: no such file"), not an empty roster.
    [[nodiscard]] Result<std::vector<FollowedChannel>> read() const;
    // Writes the list as given. Refuses to replace a file that cannot be read
    // or decoded at all, and a blank one that has no copy beside it.
    [[nodiscard]] Result<void> save(const std::vector<FollowedChannel>& channels) const;

    // Why an edit is refused while the file is kept as it is.
    TelvaneError keptRefusal() const;

    // The file's bytes for a roster: one compact array, keys in field order.
    static std::string encode(const std::vector<FollowedChannel>& channels);
};

}  // namespace telvane

#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// What reading "groups.json" found.
struct GroupsOnDisk {
    enum class Kind { loaded, unreadable, absent, empty };

    Kind kind = Kind::absent;
    std::vector<ChannelGroup> groups;    // loaded: normalised
    std::optional<fs::path> quarantine;  // unreadable: the copy set aside, if any
    // Unreadable and not blank: the file is kept as it is, and no save
    // replaces it until it is mended or removed.
    bool kept = false;

    bool operator==(const GroupsOnDisk&) const = default;
};

// "groups.json": the user's groups, guarded, pretty with sorted keys.
class GroupStore {
public:
    static constexpr std::string_view filename = "groups.json";
    static constexpr std::string_view corruptSuffix = ".corrupt-";
    // What the file is, as refusals name it.
    static constexpr std::string_view description = "a group list";

    explicit GroupStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit GroupStore(const StateDirectory& directory) : GroupStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    GroupsOnDisk readGroups(Date now, StateReadMode mode = StateReadMode::settingAside) const;
    // The groups to use: the file's, else the built-in defaults.
    std::vector<ChannelGroup> load(Date now) const;
    // Writes the list as given. Refuses to replace a file that cannot be read
    // or decoded at all, and a blank one that has no copy beside it.
    [[nodiscard]] Result<void> save(const std::vector<ChannelGroup>& groups) const;
    // Why an edit is refused while the file is kept as it is.
    TelvaneError keptRefusal() const;
};

}  // namespace telvane

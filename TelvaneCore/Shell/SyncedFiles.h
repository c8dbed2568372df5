#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane {

// The three state files the user edits, which a file-sync tool may share
// between machines: their exact bytes, compared to notice another
// machine's edit, and the conflict copies the sync tool leaves beside them.
namespace SyncedFiles {

inline constexpr std::array<std::string_view, 3> names{ChannelStore::filename, GroupStore::filename,
                                                       SettingsStore::filename};

// File name to bytes; a file that is missing or cannot be read has no entry.
using Bytes = std::map<std::string, std::string>;

[[nodiscard]] std::optional<std::string> read(const StateDirectory& directory, std::string_view name);
// The three files as they are now.
Bytes snapshot(const StateDirectory& directory);

// Both missing, or both present with the same contents.
bool same(const Bytes& a, const Bytes& b, std::string_view name);
bool same(const Bytes& recorded, std::string_view name, const std::optional<std::string>& current);
void record(Bytes& bytes, std::string_view name, const std::optional<std::string>& current);

// The synced file whose conflict copy the folder entry is: its name starts
// with the file's name without ".json" and ".sync-conflict-".
[[nodiscard]] std::optional<std::string_view> conflictCopyOf(std::string_view entry);

struct ConflictCopy {
    std::string copy;
    std::string_view file;

    bool operator==(const ConflictCopy&) const = default;
};

// The conflict copies among the entries not reported yet, in name order;
// each is added to `reported`.
std::vector<ConflictCopy> newConflictCopies(std::vector<std::string> entries, std::set<std::string>& reported);

// The folder's entry names; empty when it cannot be listed.
std::vector<std::string> entries(const StateDirectory& directory);

}  // namespace SyncedFiles

}  // namespace telvane

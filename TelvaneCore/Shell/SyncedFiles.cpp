/*
 * Reads the three synced state files into a name-to-bytes map, where a missing file simply has no
 * entry. same compares a file across a recorded map and a later one, and record updates a map with
 * a new reading. Separately, entries lists the state folder, and newConflictCopies matches those
 * names against the files' stems, reporting each conflict copy only once through the caller's
 * `reported` set.
 */
#include "TelvaneCore/Shell/SyncedFiles.h"

#include <algorithm>
#include <system_error>

#include "TelvaneCore/Store/StateDirectory.h"

namespace telvane::SyncedFiles {

std::optional<std::string> read(const StateDirectory& directory, std::string_view name) {
    auto bytes = readStateFile(directory.fileURL(name));
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

Bytes snapshot(const StateDirectory& directory) {
    Bytes out;
    for (const auto name : names) {
        // Unreadable files are left out of the map, which is how `same` later sees them as
        // missing.
        if (auto bytes = read(directory, name)) out.emplace(name, std::move(*bytes));
    }
    return out;
}

bool same(const Bytes& recorded, std::string_view name, const std::optional<std::string>& current) {
    const auto it = recorded.find(std::string(name));
    // A name missing from the record matches only a current value that is also missing.
    if (it == recorded.end()) return !current.has_value();
    return current && *current == it->second;
}

bool same(const Bytes& a, const Bytes& b, std::string_view name) {
    const auto it = b.find(std::string(name));
    // Turns the second map's lookup into an optional, so both overloads follow one rule.
    return same(a, name, it == b.end() ? std::nullopt : std::optional<std::string>(it->second));
}

void record(Bytes& bytes, std::string_view name, const std::optional<std::string>& current) {
    if (current) {
        // A present value is stored and an absent one erases the entry, keeping the rule that a
        // missing file has no entry.
        bytes.insert_or_assign(std::string(name), *current);
    } else {
        bytes.erase(std::string(name));
    }
}

std::optional<std::string_view> conflictCopyOf(std::string_view entry) {
    for (const auto name : names) {
        // The stem runs up to the last dot, so a file named "x.json" gives the prefix
        // "x.sync-conflict-". A name without a dot keeps its whole name as the stem.
        const std::string_view stem = name.substr(0, name.rfind('.'));
        const std::string prefix = std::string(stem) + ".sync-conflict-";
        if (entry.starts_with(prefix)) return name;
    }
    return std::nullopt;
}

std::vector<ConflictCopy> newConflictCopies(std::vector<std::string> entries, std::set<std::string>& reported) {
    // Sorting gives name order, so the same folder contents always report in the same order.
    std::sort(entries.begin(), entries.end());
    std::vector<ConflictCopy> out;
    for (auto& entry : entries) {
        if (reported.contains(entry)) continue;
        const auto file = conflictCopyOf(entry);
        if (!file) continue;
        // Only conflict copies are added to `reported`. Other entries are checked again on every
        // call.
        reported.insert(entry);
        out.push_back({std::move(entry), *file});
    }
    return out;
}

std::vector<std::string> entries(const StateDirectory& directory) {
    std::vector<std::string> out;
    std::error_code error;
    // The error_code overloads stop listing from throwing. An error at the start or midway returns
    // an empty list, never a partial one.
    fs::directory_iterator it(directory.url, error);
    if (error) return {};
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) return {};
        out.push_back(it->path().filename().string());
    }
    return out;
}

}  // namespace telvane::SyncedFiles

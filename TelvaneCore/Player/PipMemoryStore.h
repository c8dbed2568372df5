#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

namespace fs = std::filesystem;

// "pip.json": each followed channel's player-window settings, keyed by
// channel key. The store holds only the file's location and reads afresh on
// every call; when and what to write is the player controller's business.
class PipMemoryStore {
public:
    using Map = std::map<std::string, PipPrefs>;

    static constexpr std::string_view filename = "pip.json";
    static constexpr std::string_view corruptSuffix = ".corrupt-";

    explicit PipMemoryStore(fs::path fileURL) : fileURL(std::move(fileURL)) {}
    explicit PipMemoryStore(const StateDirectory& directory) : PipMemoryStore(directory.fileURL(filename)) {}

    fs::path fileURL;

    static std::string key(std::string_view handle);
    // The entries whose key is the channel key of one of the handles.
    static Map pruned(const Map& map, const std::vector<std::string>& handles);

    // A missing file is the empty map. Nothing when the file is present but
    // unusable (unreadable, empty, not JSON, or JSON that is neither an object
    // nor an array): the caller must then not write over it.
    [[nodiscard]] std::optional<Map> loadIfReadable() const;
    Map load() const;

    // Pretty-printed with sorted keys; fails on a number that is not finite.
    [[nodiscard]] static Result<std::string> encoded(const Map& map);

    // Copies the file aside as "pip.json.corrupt-<stamp>"; the copy's path.
    [[nodiscard]] std::optional<fs::path> quarantineUnreadable(Date now) const;

    // The map a change is made to before it is written: the file's entries,
    // or none for a missing file. An unusable file is first set aside; once
    // a byte-identical copy of it lies beside it, what it held is kept there
    // and the change starts from none, so new preferences are saved from then
    // on. Nothing when no copy could be made: the file must not be written over.
    [[nodiscard]] std::optional<Map> writeBase(Date now) const;

    // Writes the map through the shared write queue; an unusable file is
    // replaced only once a byte-identical copy lies beside it (set aside now
    // when missing).
    [[nodiscard]] Result<void> save(const Map& map, Date now) const;
};

}  // namespace telvane
